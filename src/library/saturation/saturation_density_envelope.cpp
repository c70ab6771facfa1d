// SATD for a blend next to the top of its envelope: the answer finished by a
// walk along the envelope in density where the line iterations stopped short
// of D.
#include <cmath>
#include <string>
#include <utility>

#include "library/eos/logp.h"
#include "library/saturation/envelope_density_walk.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_density_work.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace satd {
namespace {

constexpr double kDensityAnswered = 1e-9;  // |ln(D/Dsat)| of a blend's state answered
// |ln(D/Dsat)| of the nearest saturated state a walk along the envelope starts
// from: the walk finishes what the line iterations nearly did, it does not
// search the envelope (nor leave the range of the equation of state).
constexpr double kWalkReach = 0.1;

// A blend's saturated state as seen from its feed phase (branch kr), and back.
FeedSideState feed_side(const SatDResult& r, int kr) {
  const bool bubble = kr == kPhaseLiquid;
  return {r.t, r.p, bubble ? r.dl : r.dv, bubble ? r.dv : r.dl, bubble ? r.y : r.x};
}

void from_feed_side(const FeedSideState& s, const CompVec& z, int& kr, SatDResult& r) {
  kr = s.d_feed >= s.d_incipient ? kPhaseLiquid : kPhaseVapour;
  r.t = s.t, r.p = s.p;
  r.dl = s.d_feed, r.dv = s.d_incipient;
  r.x = z, r.y = s.incipient;
  if (kr == kPhaseVapour) {
    std::swap(r.dl, r.dv);
    std::swap(r.x, r.y);
  }
}

}  // namespace

// A blend's answer must reproduce D. Next to the top of the envelope the line
// iterations creep towards the turn of temperature or pressure: they stop a
// little off D, or not at all. The state is then followed along the envelope
// in density from the nearest saturated state they met, on either branch,
// and kept within the temperature range of the equation of state. So is a
// converged state within the rounding of the fugacities from the critical
// point (WithinCriticalRounding), which may lie on the wrong side of it.
// A converged state that misses D by more than kDensityAnswered when no walk
// reaches D is refused (a failed line iteration has been already).
Outcome onto_density(SatDCall& c, Outcome o, SatDResult& r, int& ierr, std::string& herr) {
  const double miss = std::abs(LOGP(DIVZ(c.d, c.kr == kPhaseLiquid ? r.dl : r.dv)));
  if (o == Outcome::kConverged && miss <= kDensityReproduced && !WithinCriticalRounding(feed_side(r, c.kr))) return o;
  const NearestOnBranch* order[] = {&c.nearest_bubble, &c.nearest_dew};
  if (c.nearest_dew.found && (!c.nearest_bubble.found || c.nearest_dew.f < c.nearest_bubble.f)) {
    std::swap(order[0], order[1]);
  }
  for (const NearestOnBranch* n : order) {
    if (!n->found || n->f > kWalkReach) continue;
    FeedSideState to;
    const int kr = n == &c.nearest_bubble ? kPhaseLiquid : kPhaseVapour;
    if (!FollowEnvelopeToDensity(c.d, c.z, feed_side(n->r, kr), to) || to.t < c.tmin) continue;
    from_feed_side(to, c.z, c.kr, r);
    ierr = 0;
    herr.clear();
    return Outcome::kConverged;
  }
  if (o == Outcome::kConverged && miss <= kDensityAnswered) return o;
  // A walk's own failures have replaced the error record: the refusal is recorded anew.
  ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
  return Outcome::kFailed;
}

}  // namespace satd
}  // namespace valmeko
