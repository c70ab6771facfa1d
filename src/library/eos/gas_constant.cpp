/*
 * Chooses a composition's gas constant by fixed precedence, first match winning, and leaves it in
 * GASCONST.rxgas.
 */
#include "library/eos/gas_constant.h"

#include <algorithm>
#include <cstdint>

#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
// A mean gas constant at or below this is no gas constant (no fluid, zero fractions).
constexpr double kNoMean = 1e-10;

std::size_t loaded_count() {
  // Clamped before the cast, since a negative count would become a huge loop bound.
  return static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
}
}  // namespace

void RGASMX(const CompVec& x, double& r) {
  const int forced = LIBFLAGS.icomppure;
  if (GergOrAgaInForce()) {
    r = GergOrAgaGasConstant();
  } else if (StandardGasConstantInForce()) {
    r = kStandardGasConstant;
  } else if (FLDCONST.nc <= 1) {
    r = FLDCONST.reos[1];
  } else if (forced > 0 && forced <= static_cast<int>(kComponentSlots)) {
    // Reached only with nc above 1; a zero or out-of-range slot falls to the mean.
    r = FLDCONST.reos[static_cast<std::size_t>(forced)];
  } else {
    double sum = 0.0;
    for (std::size_t i = 1; i <= loaded_count(); ++i) sum += x[i] * FLDCONST.reos[i];
    // Fractions are not normalised: 0.5 and 0.3 at 8.314 give 6.6512.
    r = sum < kNoMean ? kStandardGasConstant : sum;
  }
  GASCONST.rxgas = r;
}

void SETRGAS(const CompVec& x) {
  double r = 0.0;
  // r is dropped; the stored GASCONST.rxgas is the result.
  RGASMX(x, r);
}

}  // namespace valmeko
