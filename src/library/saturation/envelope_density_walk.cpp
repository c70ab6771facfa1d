#include "library/saturation/envelope_density_walk.h"

#include <cmath>

#include "library/eos/logp.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/arithmetic.h"
#include "library/services/flash_flags.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 40;          // density steps of one walk, the halved ones included
constexpr double kSmallestStep = 1e-7;  // relative to the density: below it the walk has stalled
constexpr double kStepReached = 1e-6;  // |ln(D/Dsat)| of an accepted step towards its density
constexpr double kLastStep = 1.5;      // a step that would leave less than half of itself goes all the way
constexpr int kMaxRestarts = 3;        // iterations restarted from their own answer to reach the density

double density_miss(const FeedSideState& s, double d) { return std::abs(LOGP(DIVZ(s.d_feed, d))); }

// The saturated state whose feed phase has density d, solved from s (replaced
// when the solution reproduces d within kStepReached).
bool solve_at(double d, const CompVec& z, FeedSideState& s) {
  FeedSideState trial = s;
  const bool feed_liquid = s.d_feed > s.d_incipient;
  FLASHFLAGS.rootx = feed_liquid ? kPhaseLiquid : kPhaseVapour;
  FLASHFLAGS.rooty = feed_liquid ? kPhaseVapour : kPhaseLiquid;
  if (!FeedDensitySaturation(d, z, trial.t, trial.p, trial.d_feed, trial.d_incipient, trial.incipient) ||
      trial.d_feed <= 0.0 || trial.d_incipient <= 0.0 || density_miss(trial, d) > kStepReached) {
    return false;
  }
  s = trial;
  return true;
}

// The walk from s to density d; s holds the last state reached.
bool walk(double d, const CompVec& z, FeedSideState& s) {
  double step = d - s.d_feed;
  for (int k = 1; k <= kMaxSteps; ++k) {
    const bool last = std::abs(d - s.d_feed) <= kLastStep * std::abs(step);
    const double target = last ? d : s.d_feed + step;
    if (solve_at(target, z, s)) {
      if (last) return true;
      step *= 2.0;
    } else {
      step *= 0.5;
      if (std::abs(step) < kSmallestStep * d) return false;
    }
  }
  return false;
}

}  // namespace

bool FollowEnvelopeToDensity(double d, const CompVec& z, const FeedSideState& from, FeedSideState& to) {
  // The root words carry the phases of the caller's last mixture solution: the walk leaves them as it found them.
  const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
  FeedSideState s = from;
  bool reached = walk(d, z, s);
  for (int k = 1; reached && k <= kMaxRestarts && density_miss(s, d) > kDensityReproduced; ++k) {
    reached = solve_at(d, z, s);
  }
  FLASHFLAGS.rootx = rootx;
  FLASHFLAGS.rooty = rooty;
  if (!reached || density_miss(s, d) > kDensityReproduced) return false;
  to = s;
  return true;
}

}  // namespace valmeko
