// Stand-ins for the routines of later_models.h until the AGA8 model and the
// phase-envelope splines are built: no model (-9.99e99), no envelope splines.
#include "library/eos/later_models.h"

#include "library/eos/residual_dispatch.h"

namespace valmeko {

double AGASUM(int, int, double, double, const CompVec&) { return kNoModelValue; }


void EnvelopeExtremePoint(int, bool& available, CompVec& xenv, double& t, double& p, double& d, int& status) {
  available = false;
  xenv.fill(0.0);
  t = 0.0;
  p = 0.0;
  d = 0.0;
  status = 1;
}

}  // namespace valmeko
