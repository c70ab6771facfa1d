#pragma once
// Gas constant of a composition (GASCONST.rxgas).
#include <algorithm>
#include <cstdint>

#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// True while the AGA8 model is in force.
inline bool Aga8InForce() { return (LIBFLAGS.aga8 & 1) != 0; }
// True while GERG-2008 or AGA8 is in force: their own gas constant applies.
inline bool GergOrAgaInForce() { return LIBFLAGS.gergactive || Aga8InForce(); }
// That gas constant: 8.31451 while AGA8 is in force, else GERG-2008's 8.314472.
inline double GergOrAgaGasConstant() { return Aga8InForce() ? kAga8GasConstant : kGergGasConstant; }
// True while the standard gas constant 8.3144598 is in force for every fluid
// (the standard switch is on and no fluid file kept its own value).
inline bool StandardGasConstantInForce() { return LIBFLAGS.rstandard && LIBFLAGS.runiform; }

// A mean gas constant at or below this is no gas constant (no fluid, zero fractions).
inline constexpr double kNoMeanGasConstant = 1e-10;

// SETRGAS that also returns the value in r. Inline, as PURECMP: every
// evaluation of a mixture asks it, often several times.
inline void RGASMX(const CompVec& x, double& r) {
  const int forced = LIBFLAGS.icomppure;
  if (GergOrAgaInForce()) {
    r = GergOrAgaGasConstant();
  } else if (StandardGasConstantInForce()) {
    r = kStandardGasConstant;
  } else if (FLDCONST.nc <= 1) {
    r = FLDCONST.reos[1];
  } else if (forced > 0 && forced <= static_cast<int>(kComponentSlots)) {
    r = FLDCONST.reos[static_cast<std::size_t>(forced)];
  } else {
    const auto loaded = static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
    double sum = 0.0;
    for (std::size_t i = 1; i <= loaded; ++i) sum += x[i] * FLDCONST.reos[i];
    r = sum < kNoMeanGasConstant ? kStandardGasConstant : sum;
  }
  GASCONST.rxgas = r;
}

// Sets GASCONST.rxgas to the gas constant of composition x [J/(mol K)]:
// 8.31451 while AGA8 is in force (the value its equation is written with),
// 8.314472 while GERG-2008 is, else 8.3144598 while the
// standard gas constant is in force for every fluid, else the pure component's
// own value, else the mole-fraction mean of the components' values (8.3144598
// when that mean is not positive).
inline void SETRGAS(const CompVec& x) {
  double r = 0.0;
  RGASMX(x, r);
}

}  // namespace valmeko
