// Stand-in for the routine of later_models.h until the AGA8 model is built:
// no model (-9.99e99).
#include "library/eos/later_models.h"

#include "library/eos/residual_dispatch.h"

namespace valmeko {

double AGASUM(int, int, double, double, const CompVec&) { return kNoModelValue; }

}  // namespace valmeko
