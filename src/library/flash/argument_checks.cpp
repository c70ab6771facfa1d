/*
 * Tests a call's fluid, then its input values in list order, then its composition, and stops at
 * the first failure. CheckedInputs makes the decisions and refuse records the error, so ierr and
 * herr stay untouched when everything passes.
 */
#include "library/flash/argument_checks.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Returns false so that a check can record its error and leave in one statement.
bool refuse(int number, std::string_view tag, const std::string& name, int& ierr, std::string& herr) {
  ERRSET(number, 0, std::string(tag), name, 0.0, 0.0, 0.0, ierr, herr);
  return false;
}

}  // namespace

bool CheckedInputs(std::string_view tag, std::initializer_list<Input> inputs, const CompVec& z, int& ierr,
                   std::string& herr) {
  if (FLDCONST.nc < 1) return refuse(kNoFluidSetUp, tag, " ", ierr, herr);
  for (const Input& in : inputs) {
    if (!std::isfinite(in.value)) return refuse(kInputNotFinite, tag, in.name, ierr, herr);
    const bool ok = in.rule == InputRule::kPositive      ? in.value > 0.0
                    : in.rule == InputRule::kNonNegative ? in.value >= 0.0
                                                         : true;
    if (!ok) return refuse(kInputNotPositive, tag, in.name, ierr, herr);
  }
  // With one component, or a pure one forced, the composition is not examined.
  if (FLDCONST.nc < 2 || LIBFLAGS.icomppure > 0) return true;
  double sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const double zi = z[static_cast<std::size_t>(i)];
    if (!std::isfinite(zi)) return refuse(kCompositionSumNotOne, tag, " ", ierr, herr);
    // Slightly negative fractions within the margin are accepted and still count in the sum.
    if (zi < -kFractionMargin) return refuse(kNegativeMoleFraction, tag, " ", ierr, herr);
    sum += zi;
  }
  if (!(std::abs(sum - 1.0) <= kCompositionSumTolerance)) return refuse(kCompositionSumNotOne, tag, " ", ierr, herr);
  return true;
}

}  // namespace valmeko
