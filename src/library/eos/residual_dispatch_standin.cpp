// TEMPORARY STAND-IN for the residual Helmholtz dispatch until it is built:
// pure components on the Helmholtz-term (20) and corresponding-states (60)
// models only; a mixture gives the no-model value and reducing values of
// 300 K and 1 mol/dm3.
#include "library/eos/ecs.h"
#include "library/eos/phihlm.h"
#include "library/eos/residual_dispatch.h"
#include "library/setup/compositions.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

double PHIRX(int itau, int idel, double tau, double delta, const CompVec& x) {
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp < 1 || icomp > static_cast<int>(kMaxComponents)) return kNoModelValue;
  switch (LIBFLAGS.imodel[static_cast<std::size_t>(icomp)]) {
    case 20: return PHIHLM(icomp, itau, idel, tau, delta);
    case 60: return PHIECS(icomp, itau, idel, tau, delta);
    default: return kNoModelValue;
  }
}

void REDTD(const CompVec& x, double& Tred, double& Dred) {
  int icomp = 0;
  PURECMP(x, icomp);
  Tred = 300.0;
  Dred = 1.0;
  if (icomp < 1 || icomp > static_cast<int>(kMaxComponents)) return;
  const auto k = static_cast<std::size_t>(icomp);
  if (REDPARS.tzred[k] > 0.0) Tred = REDPARS.tzred[k];
  if (REDPARS.rhoz[k] > 0.0) Dred = REDPARS.rhoz[k];
  GASCONST.rxgas = FLDCONST.reos[k];
}

void PRESTD(double T, double D, const CompVec& x, double& P) {
  if (T <= 0.0 || D < 0.0) return;
  double Tred = 0.0, Dred = 0.0;
  REDTD(x, Tred, Dred);
  P = GASCONST.rxgas * T * D * (1.0 + PHIRX(0, 1, Tred / T, D / Dred, x));
}

}  // namespace valmeko
