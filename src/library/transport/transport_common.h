#pragma once
// Constants and small helpers shared by the viscosity, conductivity and
// corresponding-states routines.
#include <limits>
#include <string>
#include <string_view>

#include "library/limits.h"
#include "library/services/arithmetic.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {

// The transport formulas use this gas constant whatever a fluid file gives.
inline constexpr double kTransportGasConstant = 8.3144598;  // J/(mol K)
inline constexpr double kAvogadro = 6.022140857e23;         // 1/mol
inline constexpr double kBoltzmann = kTransportGasConstant / kAvogadro;  // J/K
inline constexpr double kUnsetTransport = -9999990.0;       // a property that was not calculated
inline constexpr double kPi = 3.14159265358979323846;

// Model codes of slot i (three characters, blank-padded).
inline std::string EtaModel(int i) { return three(MODELCODES.code[slot_index(i)][kModelEta]); }
inline std::string TcxModel(int i) { return three(MODELCODES.code[slot_index(i)][kModelTcx]); }

// True for a slot that the per-slot tables hold (1..41).
inline bool IsSlot(int i) { return i >= 1 && i <= static_cast<int>(kComponentSlots); }
// True for a loaded component (1..nc), whose equation of state the property routines reach.
inline bool IsComponent(int i) { return i >= 1 && i <= FLDCONST.nc && i <= static_cast<int>(kMaxComponents); }

// Powers x^e of one base along a run of terms: the last exponent's power is
// kept, so terms in a row that share an exponent take the same value without
// forming it again. F is PowerOf or POWZ.
template <double (*F)(double, double)>
class PowerRun {
 public:
  explicit PowerRun(double x) : x_(x) {}
  double operator()(double e) {
    if (!(e == e_)) {
      e_ = e;
      value_ = F(x_, e);
    }
    return value_;
  }

 private:
  double x_;
  double e_ = std::numeric_limits<double>::quiet_NaN();
  double value_ = 0.0;
};

// Composition with component i alone (all zero when i is not a component).
inline CompVec UnitComposition(int i) {
  CompVec x{};
  if (IsComponent(i)) x[static_cast<std::size_t>(i)] = 1.0;
  return x;
}

}  // namespace valmeko
