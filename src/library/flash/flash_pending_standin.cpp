// TEMPORARY STAND-IN for a routine whose own group has not landed yet (see
// flash_pending.h): it reports its failure code.
#include "library/flash/flash_pending.h"
#include "library/services/errors.h"

namespace valmeko {

void SATD(double, const CompVec&, int, int& kr, double& T, double&, double&, double&, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  kr = 0, T = 0.0;
  ERRSET(144, 0, "SATD", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
