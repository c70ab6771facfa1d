#pragma once
// Viscosity data of each slot, filled by RDETA from the viscosity section of
// the fluid file and read by the viscosity routines and the transport checks.
// They live until the next set-up reads a section for the same slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/transport/transport_slots.h"
#include "platform/lazy_block.h"

namespace valmeko {

inline constexpr std::size_t kMaxViscosityTerms = 99;  // term records per slot, all groups together
inline constexpr std::size_t kFrictionRows = 8;        // friction-theory coefficient rows ("VS4")
inline constexpr std::size_t kFrictionColumns = 5;
inline constexpr std::size_t kMaxChungRows = 10;       // Chung dense-fluid rows ("VS5")
inline constexpr std::size_t kChungColumns = 5;        // size, energy, acentric factor, dipole, association
inline constexpr std::size_t kViscosityParts = 7;      // rows of ETAPARTS

// Term groups of the term table, in the order they are stored and walked:
// each group occupies the positions after the groups before it.
enum ViscosityGroup : std::size_t {
  kViscDilute = 1, kViscDiluteNum, kViscDiluteDen, kViscChung, kViscInitial, kViscClosePacked,
  kViscPolynomial, kViscRationalNum, kViscRationalDen, kViscExponentialNum, kViscExponentialDen
};
inline constexpr std::size_t kViscGroups = kViscExponentialDen;

// VISCCOEF
struct ViscCoef {
  TrnSlots<double> tmin{};  // lower temperature limit [K]
  TrnSlots<double> tmax{};  // upper temperature limit [K]
  TrnSlots<double> pmax{};  // upper pressure limit [kPa]
  TrnSlots<double> dmax{};  // upper density limit [mol/dm3]
  // Term records: coefficient a, exponents t (temperature), d (density), r (close-packed density), integer l.
  TrnSlotRows<double, kMaxViscosityTerms> a{}, t{}, d{}, r{};
  TrnSlotRows<std::int32_t, kMaxViscosityTerms> l{};
  // Friction-theory coefficients c1..c5 of rows 1..8 ("VS4", components only).
  platform::OneBased<platform::OneBased2<double, kFrictionRows, kFrictionColumns>, kMaxComponents> friction{};
  // Chung form ("VS5", components only): size [nm] and energy [K] of the dilute part,
  // acentric factor, reduced dipole moment and association factor, and the dense-fluid
  // rows (only row 1 is evaluated) with their count.
  platform::OneBased<double, kMaxComponents> chungSigma{}, chungEpsk{};
  platform::OneBased<double, kMaxComponents> chungOmega{}, chungMur{}, chungKappa{};
  platform::OneBased<platform::OneBased2<double, kMaxChungRows, kChungColumns>, kMaxComponents> chungRows{};
  platform::OneBased<std::int32_t, kMaxComponents> nChungRows{};
};
extern thread_local constinit platform::LazyBlock<ViscCoef> VISCCOEF;

// VISCNT: term counts (by ViscosityGroup) and form flags.
struct ViscCnt {
  // Counts of the groups; the close-packed count is signed (its sign selects the
  // form of the close-packed density, its magnitude is the number of terms).
  TrnSlotRows<std::int32_t, kViscGroups> n{};
  TrnSlots<std::int32_t> vs2Flag{};  // 1 for a "VS2" section
  TrnSlots<std::int32_t> vs5Flag{};  // 1 for a "VS5" section
};
extern thread_local constinit ViscCnt VISCNT;

// Number of term records of group g of slot i (the magnitude of a signed count).
inline std::size_t ViscosityGroupSize(std::size_t i, std::size_t g) {
  return static_cast<std::size_t>(std::abs(VISCNT.n[i][g]));
}
// Position of the first term of group g of slot i in the term table.
inline std::size_t ViscosityGroupStart(std::size_t i, std::size_t g) {
  std::size_t start = 1;
  for (std::size_t h = kViscDilute; h < g; ++h) start += ViscosityGroupSize(i, h);
  return start;
}

// TRNVARS
struct TrnVars {
  TrnSlots<double> sigma{};        // Lennard-Jones size [nm]
  TrnSlots<double> epsk{};         // Lennard-Jones energy epsilon/k [K]
  TrnSlots<double> rpnConst1{};    // equation constants of a "VS7" section
  TrnSlots<double> rpnConst2{};
  TrnSlots<double> tDilute{};      // dilute-gas reducing temperature [K]
  TrnSlots<double> fDilute{};      // dilute-gas viscosity factor
  TrnSlots<double> tInitial{};     // initial-density reducing temperature [K]
  TrnSlots<double> fInitial{};     // initial-density factor
  TrnSlots<double> tResidual{};    // residual reducing temperature [K]
  TrnSlots<double> dResidual{};    // residual reducing density [mol/dm3]
  TrnSlots<double> fResidual{};    // residual viscosity factor
};
extern thread_local constinit TrnVars TRNVARS;

// ETAPARTS: the parts of the last transport properties of each component:
// rows 1-4 viscosity (dilute gas, initial density, residual, critical
// enhancement), rows 5-7 thermal conductivity.
struct EtaParts {
  platform::OneBased2<double, kMaxComponents, kViscosityParts> part{};
};
extern thread_local constinit EtaParts ETAPARTS;

}  // namespace valmeko
