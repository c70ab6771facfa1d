// Stand-in for the routine of later_models.h until the phase-envelope splines
// are built: no envelope splines.
#include "library/eos/later_models.h"

namespace valmeko {

void EnvelopeExtremePoint(int, bool& available, CompVec& xenv, double& t, double& p, double& d, int& status) {
  available = false;
  xenv.fill(0.0);
  t = 0.0;
  p = 0.0;
  d = 0.0;
  status = 1;
}

}  // namespace valmeko
