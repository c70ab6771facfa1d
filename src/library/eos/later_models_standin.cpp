// Stand-ins for the routines of later_models.h until the mixture, auxiliary, saturation and transport
// subsystems provide them. Each gives its routine's failure result: no model
// (-9.99e99), no envelope splines; the two
// low-temperature reference densities stand here until the saturation cache exists.
#include "library/eos/later_models.h"

#include "library/eos/residual_dispatch.h"

namespace valmeko {

double AGASUM(int, int, double, double, const CompVec&) { return kNoModelValue; }

double& LowReferenceLiquidDensity() {
  static double dl = 0.0;
  return dl;
}

double& LowReferenceVapourDensity() {
  static double dv = 0.0;
  return dv;
}

void EnvelopeExtremePoint(int, bool& available, CompVec& xenv, double& t, double& p, double& d, int& status) {
  available = false;
  xenv.fill(0.0);
  t = 0.0;
  p = 0.0;
  d = 0.0;
  status = 1;
}

}  // namespace valmeko
