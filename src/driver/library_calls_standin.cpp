// TEMPORARY STAND-IN until the saturation and flash routines are built: both
// report non-convergence and leave NaN results.
#include "driver/library_calls_standin.h"

#include <limits>

#include "library/services/errors.h"

namespace valmeko {

namespace {
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
constexpr int kNotConverged = 151;
}  // namespace

void SATP(double, const CompVec&, int, double& T, double& Dl, double& Dv, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  T = Dl = Dv = kNoValue;
  ERRSET(kNotConverged, 0, "SATP", "", 0.0, 0.0, 0.0, ierr, herr);
}

void TPFLSH(double, double, const CompVec&, double& D, double& Dl, double& Dv, CompVec&, CompVec&, double& q,
            double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr, std::string& herr) {
  D = Dl = Dv = q = e = h = s = Cv = Cp = w = kNoValue;
  ERRSET(kNotConverged, 0, "TPFLSH", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
