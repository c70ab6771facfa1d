// TEMPORARY STAND-IN until saturation by K-values is built: reports
// non-convergence.
#include "library/saturation/mixture_saturation.h"

#include "library/services/errors.h"

namespace valmeko {

void SATGV(double&, double&, const CompVec&, double, double, int, int, int, double&, double&, CompVec&, CompVec&,
           int& ierr, std::string& herr) {
  ERRSET(151, 0, "SATGV", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
