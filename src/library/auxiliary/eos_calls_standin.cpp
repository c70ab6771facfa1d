// Stand-ins for the equation-of-state routines that the auxiliary equations
// call (pressure for the dielectric model "DE1", the model limits for the
// melting and sublimation inverses), until the equation-of-state subsystem
// defines them. Remove this file when it does.
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Returns without writing, as the routine does for a state it cannot evaluate.
void PRESTD(double, double, const CompVec&, double&) {}

// The lower temperature limit of a pure component's equation of state; the
// other limits as the routine presets them.
void MODLIMIT(const std::string&, const CompVec& x, double& tmin, double& tmax, double& dmax, double& pmax) {
  int i = 0;
  PURECMP(x, i);
  const auto s = static_cast<std::size_t>(i > 0 ? i : 1);
  tmin = FLDCONST.tmeos[s];
  tmax = FLDCONST.txeos[s];
  dmax = FLDCONST.deos[s];
  pmax = FLDCONST.peos[s];
}

}  // namespace valmeko
