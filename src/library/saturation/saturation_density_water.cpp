// Water's two saturation temperatures of one liquid density (SATD): between
// the triple point's liquid and the density maximum a density is saturated
// once on either side of the maximum; the warmer root is searched above the
// colder one, and a liquid a little lighter than the triple point's from the
// triple point on.
#include <cmath>
#include <string>

#include "library/eos/logp.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_density_line.h"
#include "library/saturation/saturation_density_work.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace satd {
namespace {

// Steps above the colder root of a water density saturated at two
// temperatures: from a thousandth of a kelvin, doubled until the saturated
// liquid is lighter than D again (the warmer root lies within some 8 K of the
// colder for ordinary water; the last step leaves room for heavy water's).
constexpr double kFirstStepAboveColdRoot = 1e-3;  // K
constexpr double kLastStepAboveColdRoot = 64.0;   // K
// |ln(D/Dl)| within which a water liquid's answer of the line iteration is
// taken as saturated at D itself.
constexpr double kOnGivenDensity = 1e-9;

// Water's root on the warm side of the saturated liquid's density maximum,
// searched from t_inside, where the saturated liquid is at least as dense as
// D (f <= 0): growing steps find a temperature where it is lighter, and the
// root is solved in that bracket, whose only root is the warm one. kOpen
// when the first step already lies beyond it (a root within the step of
// t_inside, r unchanged).
Outcome warm_side_root(SatDCall& c, double t_inside, SatDResult& r, int& ierr, std::string& herr) {
  const LineIteration it{c};
  double f_inside = 0.0;  // taken from the first step on
  const double t0 = t_inside;
  for (double step = kFirstStepAboveColdRoot; step <= kLastStepAboveColdRoot; step *= 2.0) {
    SatDResult trial = r;
    int e = 0;
    std::string eh;
    const double t = t0 + step;
    const double dsat = it.saturated_density(t, trial, e, eh);
    if (e != 0 || dsat <= 0.0) break;
    const double f = LOGP(DIVZ(c.d, dsat));
    if (f > 0.0) {
      if (step == kFirstStepAboveColdRoot) return Outcome::kOpen;
      if (bracketed_root(it, t_inside, f_inside, t, f, trial) != Outcome::kConverged) break;
      r = trial;
      return Outcome::kConverged;
    }
    t_inside = t, f_inside = f;
  }
  ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
  return Outcome::kFailed;
}

}  // namespace

int water_kind(int icomp) {
  if (icomp < 1) return 0;
  const int id = FLDCONST.ifluidid[slot(icomp)];
  return is_water_code(id) ? id : kNoFluidCode;
}

// The warmer of water's two saturation temperatures of D: above the colder
// root the saturated liquid is denser than D up to the warmer one. Roots
// closer than the first step are one within the resolution of D: the colder
// stands.
Outcome warmer_water_root(SatDCall& c, SatDResult& r, int& ierr, std::string& herr) {
  const Outcome cold = along_line(c, r, ierr, herr);
  if (cold != Outcome::kConverged) return cold;
  const Outcome warm = warm_side_root(c, r.t, r, ierr, herr);
  return warm == Outcome::kOpen ? cold : warm;
}

// A water liquid a little lighter than the triple point's liquid is saturated
// on the warm side of the density maximum only; where the line iteration
// wandered to the cold side and failed, or stopped there on its loosened
// tolerance (next to the triple point, where the saturated liquid is never
// lighter than D, it comes within some 1e-6 of D), the root is searched from
// the triple point (whose liquid is denser than D). An answer off D within
// the search's reach that it cannot mend is refused.
Outcome water_liquid_retry(SatDCall& c, Outcome o, SatDResult& r, int& ierr, std::string& herr) {
  if (water_kind(c.icomp) == 0 || c.kr != kPhaseLiquid || c.d > FLDCONST.dtpn[slot(c.icomp)]) return o;
  const double ttp = FLDCONST.ttpn[slot(c.icomp)];
  const bool off_d = o == Outcome::kConverged && r.t < ttp + kLastStepAboveColdRoot &&
                     !(std::abs(LOGP(DIVZ(c.d, r.dl))) <= kOnGivenDensity);
  if (o != Outcome::kFailed && !off_d) return o;
  if (off_d) {
    ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
    o = Outcome::kFailed;
  }
  SatDResult tp = r;
  int e = 0;
  std::string eh;
  LineIteration it{c};
  if (it.saturated_density(ttp, tp, e, eh) <= 0.0 || e != 0) return o;
  int werr = 0;
  std::string wherr;
  const Outcome warm = warm_side_root(c, ttp, tp, werr, wherr);
  if (warm != Outcome::kConverged) return o;
  r = tp;
  ierr = 0;
  herr.clear();
  return warm;
}

}  // namespace satd
}  // namespace valmeko
