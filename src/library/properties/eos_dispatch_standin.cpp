// Stand-ins for the residual dispatch, the reducing step and the range check
// until the equation-of-state dispatch is built: pure fluids described by
// Helmholtz terms are evaluated; mixtures and other models give the
// not-available value; the range check reports nothing.
#include "library/eos/phihlm.h"
#include "library/setup/compositions.h"
#include "library/eos/limits_check.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

double PHIRX(int itau, int idel, double tau, double delta, const CompVec& x) {
  if (LIBFLAGS.nomodel) return kNoModelValue;
  int i = 0;
  PURECMP(x, i);
  if (i > 0 && LIBFLAGS.imodel[i] == 20) return PHIHLM(i, itau, idel, tau, delta);
  return kNoModelValue;
}

void REDTD(const CompVec& x, double& tred, double& dred) {
  int i = 0;
  PURECMP(x, i);
  tred = i > 0 ? REDPARS.tzred[i] : 300.0;
  dred = i > 0 ? REDPARS.rhoz[i] : 1.0;
  if (tred <= 0.0) tred = 300.0;
  if (dred <= 0.0) dred = 1.0;
  if (LIBFLAGS.gergactive || (LIBFLAGS.aga8 & 1) != 0) {
    GASCONST.rxgas = 8.314472;
  } else if (LIBFLAGS.rstandard && LIBFLAGS.runiform) {
    GASCONST.rxgas = kStandardGasConstant;
  } else if (i > 0) {
    GASCONST.rxgas = FLDCONST.reos[i];
  }
}

void LIMCHK(const std::string&, double, double, double, const CompVec&, double&, double&, double&, double&,
            int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}

}  // namespace valmeko
