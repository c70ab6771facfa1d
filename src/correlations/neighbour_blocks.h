#pragma once
// Data blocks that the driver, the coil model and the property access fill and
// the correlations read. Only the fields the correlations use are declared
// here; the owners' own headers replace this one when they arrive.
#include <cstddef>

#include "library/limits.h"
#include "platform/one_based.h"

namespace condenser {

inline constexpr std::size_t kMaxRefrigerantComponents = valmeko::kMaxComponents;
inline constexpr std::size_t kCoilSlots = 2;
inline constexpr std::size_t kMaxRows = 5;
inline constexpr std::size_t kMaxTubes = 130;

using CompVec = platform::OneBased<double, kMaxRefrigerantComponents>;

// Refrigerant composition data (filled by the driver and the table reader).
struct RefComp {
  CompVec WM{};       // component molar masses, g/mol
  double PCH = 0.0;   // critical pressure of the composition, kPa (refreshed by CRITW)
  CompVec XMOLE{};    // overall mole fractions
  double WMIX = 0.0;  // mixture molar mass, g/mol
};
extern RefComp REFCOMP;

// Refrigerant component count and component list (filled by the table reader).
struct HostNc {
  int NC = 0;
  platform::OneBased<int, kMaxRefrigerantComponents> ICOMP{};
};
extern HostNc HOSTNC;

// Inputs of the tube-side correlations of the current coil (written by the coil
// solver at entry).
struct HtcPrm {
  double DI = 0.0;  // tube inner diameter, m
  double WM = 0.0;  // mixture molar mass, g/mol
  CompVec Z{};      // overall mole fractions
  double PC = 0.0;  // critical pressure, kPa
};
extern HtcPrm HTCPRM;

// Coil geometry per coil slot (written by the coil-description reader).
struct CoilGeo {
  platform::OneBased<double, kCoilSlots> DOTUBE{};         // tube outer diameter, m
  platform::OneBased<double, kCoilSlots> PTUBE{};          // tube pitch across the air flow, m
  platform::OneBased<double, kCoilSlots> PROW{};           // row pitch along the air flow, m
  platform::OneBased<double, kCoilSlots> TLEN{};           // tube length, m
  platform::OneBased<double, kCoilSlots> FPITCH{};         // fin pitch, m
  platform::OneBased<double, kCoilSlots> FTHICK{};         // fin thickness, m
  platform::OneBased<int, kCoilSlots> NROW{};              // tube rows
  platform::OneBased2<int, kCoilSlots, kMaxRows> NTROW{};  // tubes in each row
  platform::OneBased<int, kCoilSlots> NTUBE{};             // tube count
};
extern CoilGeo COILGEO;

}  // namespace condenser
