// TEMPORARY STAND-INS for routines whose own groups have not landed yet (see
// flash_pending.h): each reports its failure code.
#include "library/flash/flash_pending.h"
#include "library/services/errors.h"

namespace valmeko {

void SATD(double, const CompVec&, int, int& kr, double& T, double&, double&, double&, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  kr = 0, T = 0.0;
  ERRSET(144, 0, "SATD", " ", 0.0, 0.0, 0.0, ierr, herr);
}

void TDFL2(double, double, const CompVec&, double&, double&, double&, CompVec&, CompVec&, double&, int& ierr,
           std::string& herr) {
  ERRSET(226, 0, "TDFL2", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
