// Stand-ins for the Peng-Robinson densities and pair estimate, and the blocks
// of later layers declared in peng_robinson_standin.h. The routines give the
// failure results: no density, and no kij estimate (warning -117).
#include "library/eos/peng_robinson.h"
#include "library/eos/peng_robinson_standin.h"

namespace valmeko {

PrKijs PRKIJS;
MixDeriv MIXDERIV;

void PRRHO(double, double, const CompVec&, double& Dl, double& Dv) {
  Dl = 0.0;
  Dv = 0.0;
}

void PRKIJ(int, int, double, double& kij, int& ierr, std::string& herr) {
  kij = 0.0;
  ierr = -117;
  herr.clear();
}

}  // namespace valmeko
