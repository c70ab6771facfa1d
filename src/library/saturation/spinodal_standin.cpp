// TEMPORARY STAND-IN until the density solver provides the spinodals: both
// report error 633 and no density.
#include "library/saturation/saturation_internal.h"
#include "library/services/errors.h"

namespace valmeko {

void LIQSPNDL(double, const CompVec&, double& d, int& ierr, std::string& herr) {
  d = 0.0;
  ERRSET(633, 0, "LIQSPNDL", "", 0.0, 0.0, 0.0, ierr, herr);
}

void VAPSPNDL(double, const CompVec&, double& d, int& ierr, std::string& herr) {
  d = 0.0;
  ERRSET(633, 0, "VAPSPNDL", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
