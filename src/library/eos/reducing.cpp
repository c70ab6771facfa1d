/*
 * Works out the reducing temperature and density of a composition and then brings the shared gas
 * constant into line with it. When PURECMP names a single component, its stored values are read;
 * otherwise the mixture model in force supplies them, with kept values taken before new ones are
 * formed. Both outputs start at the fallback values and are tested again before the gas constant
 * is chosen.
 */
#include "library/eos/reducing.h"

#include <string>

#include "library/eos/ecs.h"
#include "library/eos/gas_constant.h"
#include "library/eos/peng_robinson.h"
#include "library/mixture/hmx_model.h"
#include "library/services/lib_flags.h"
#include "library/setup/compositions.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
// Reducing values of a composition without usable ones of its own.
constexpr double kFallbackTred = 300.0;  // K
constexpr double kFallbackDred = 1.0;    // mol/dm3

bool valid_slot(int k) { return k >= 1 && k <= static_cast<int>(kComponentSlots); }

void mixture_reducing(const CompVec& x, double& tred, double& dred) {
  if (LIBFLAGS.imixmodel == kModelHmx || Aga8InForce()) {
    if (KeptReducingValues(x, tred, dred)) return;
    int ierr = 0;  // a missing mixing rule shows as reducing values that are not positive
    std::string herr;
    FormReducingValues(x, tred, dred, ierr, herr);
  } else if (LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3) {
    REDLIN(x, tred, dred);
  }
}
}  // namespace

void REDTD(const CompVec& x, double& tred, double& dred) {
  int icomp = 0;
  PURECMP(x, icomp);
  tred = kFallbackTred;
  dred = kFallbackDred;
  if (icomp != 0) {
    // A slot outside the table is not used as an index; the fallbacks set above then stand.
    if (valid_slot(icomp)) {
      tred = REDPARS.tzred[static_cast<std::size_t>(icomp)];
      dred = REDPARS.rhoz[static_cast<std::size_t>(icomp)];
    }
  } else {
    mixture_reducing(x, tred, dred);
  }
  // The negated test also catches NaN, which a plain tred <= 0.0 would let through.
  if (!(tred > 0.0)) tred = kFallbackTred;
  if (!(dred > 0.0)) dred = kFallbackDred;

  if (GergOrAgaInForce()) {
    GASCONST.rxgas = GergOrAgaGasConstant();
  } else if (StandardGasConstantInForce()) {
    GASCONST.rxgas = kStandardGasConstant;
  } else if (icomp != 0 && valid_slot(icomp)) {
    GASCONST.rxgas = FLDCONST.reos[static_cast<std::size_t>(icomp)];
  }
}

}  // namespace valmeko
