// TEMPORARY STAND-IN until the mixture saturation and fugacity routines are
// built: each reports its documented failure code. SATTP already takes its
// documented fall-back for bubble and dew points (SATT at given T, SATP at
// given P, with the fall-back flag held), which is all a pure fluid gets from
// it; its own Newton iteration and its flash mode report non-convergence.
#include "library/flash/mixture_calls.h"

#include "library/flash/flash_flags.h"
#include "library/flash/flash_pending.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

void SATTP(double& T, double& P, const CompVec& z, int kind, int, double& D, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  if (kind < 1 || kind > 4) {
    ERRSET(124, 0, "SATTP", " ", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  {
    SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
    const int kph = kind == 1 || kind == 3 ? 1 : 2;
    if (kind <= 2) {
      SATT(T, z, kph, P, Dl, Dv, x, y, ierr, herr);
    } else {
      SATP(P, z, kph, T, Dl, Dv, x, y, ierr, herr);
    }
    D = kph == 1 ? Dl : Dv;
    q = kph == 1 ? 0.0 : 1.0;
  }
}

void SAT0EST(double, double, const CompVec&, CompVec&, CompVec&, int& ierr, std::string& herr) {
  ERRSET(321, 0, "SAT0EST", " ", 0.0, 0.0, 0.0, ierr, herr);
}

void SATKEST(int, double&, double&, const CompVec&, CompVec&, CompVec&, int& ierr, std::string& herr) {
  ERRSET(321, 0, "SATKEST", " ", 0.0, 0.0, 0.0, ierr, herr);
}

void FUGX(double, double, const CompVec&, CompVec& f, int& ierr, std::string& herr) {
  f = CompVec{};
  for (int i = 1; i <= FLDCONST.nc; ++i) f[i] = -9999970.0;
  ERRSET(151, 0, "FUGX", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
