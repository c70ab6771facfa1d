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
  return static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
}
}  // namespace

double GasConstantOf(const CompVec& x) {
  const int forced = LIBFLAGS.icomppure;
  if (GergOrAgaInForce()) return GergOrAgaGasConstant();
  if (StandardGasConstantInForce()) return kStandardGasConstant;
  if (FLDCONST.nc <= 1) return FLDCONST.reos[1];
  if (forced > 0 && forced <= static_cast<int>(kComponentSlots)) return FLDCONST.reos[static_cast<std::size_t>(forced)];
  double sum = 0.0;
  for (std::size_t i = 1; i <= loaded_count(); ++i) sum += x[i] * FLDCONST.reos[i];
  return sum < kNoMean ? kStandardGasConstant : sum;
}

void RGASMX(const CompVec& x, double& r) {
  r = GasConstantOf(x);
  GASCONST.rxgas = r;
}

void SETRGAS(const CompVec& x) {
  double r = 0.0;
  RGASMX(x, r);
}

}  // namespace valmeko
