// TEMPORARY STAND-IN for the routine whose own group has not landed yet (see
// flash_pending.h): it reports its failure code.
#include "library/flash/flash_pending.h"
#include "library/services/errors.h"

namespace valmeko {

void TDFL2(double, double, const CompVec&, double&, double&, double&, CompVec&, CompVec&, double&, int& ierr,
           std::string& herr) {
  ERRSET(226, 0, "TDFL2", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
