#pragma once
// Constants and small helpers shared by the viscosity, conductivity and
// corresponding-states routines.
#include <array>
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
inline constexpr double kPi = 3.14159265358979323846;

// A model code as its first three characters, blank-padded (as `three` gives
// it), held without forming a text: the correlations test it on every call.
class ModelCode {
 public:
  explicit ModelCode(std::string_view code) {
    for (std::size_t k = 0; k < 3; ++k) c_[k] = k < code.size() ? code[k] : ' ';
  }
  char operator[](std::size_t k) const { return c_[k]; }
  bool operator==(std::string_view other) const { return std::string_view(*this) == other; }
  operator std::string_view() const { return {c_.data(), c_.size()}; }
  std::string text() const { return std::string(*this); }

 private:
  std::array<char, 3> c_{};
};

// Model codes of slot i.
inline ModelCode EtaModel(int i) { return ModelCode(MODELCODES.code[slot_index(i)][kModelEta]); }
inline ModelCode TcxModel(int i) { return ModelCode(MODELCODES.code[slot_index(i)][kModelTcx]); }

// True for a slot that the per-slot tables hold (1..41).
inline bool IsSlot(int i) { return i >= 1 && i <= static_cast<int>(kComponentSlots); }
// True for a loaded component (1..nc), whose equation of state the property routines reach.
inline bool IsComponent(int i) { return i >= 1 && i <= FLDCONST.nc && i <= static_cast<int>(kMaxComponents); }

// Powers x^e of one base over the terms of a sum: the powers already formed
// are kept (up to kKept exponents), so terms that share an exponent take the
// same value without forming it again. F is PowerOf or POWZ.
template <double (*F)(double, double)>
class PowerMemo {
 public:
  explicit PowerMemo(double x) : x_(x) {}
  double operator()(double e) {
    for (std::size_t k = 0; k < n_; ++k) {
      if (e_[k] == e) return value_[k];
    }
    const double v = F(x_, e);
    if (n_ < kKept) e_[n_] = e, value_[n_++] = v;
    return v;
  }

 private:
  static constexpr std::size_t kKept = 8;
  double x_;
  std::size_t n_ = 0;
  std::array<double, kKept> e_, value_;
};

// Composition with component i alone (all zero when i is not a component).
inline CompVec UnitComposition(int i) {
  CompVec x{};
  if (IsComponent(i)) x[static_cast<std::size_t>(i)] = 1.0;
  return x;
}

}  // namespace valmeko
