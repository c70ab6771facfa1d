// TEMPORARY STAND-IN for the standard property set until the properties at
// temperature and density are built: every property is the value of a
// quantity that was not calculated.
#include "library/properties/property_set.h"

namespace valmeko {

void PROPSTD(double, double, const CompVec&, double& P, double& e, double& h, double& s, double& Cv, double& Cp,
             double& w, double& hjt) {
  constexpr double kNotCalculated = -9999990.0;
  P = e = h = s = Cv = Cp = w = hjt = kNotCalculated;
}

}  // namespace valmeko
