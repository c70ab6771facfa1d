#pragma once
// A blend's saturated state at given density, followed along the envelope in
// density from a neighbouring saturated state. Near the top of the envelope
// the temperature and the pressure of the saturated states turn (the
// cricondentherm, the cricondenbar), so that an iteration on either creeps
// towards the turn and stops short of it; the density of the feed's phase
// still moves steadily along the envelope there, through the critical point.
#include "library/setup/compositions.h"

namespace valmeko {

// A saturated state seen from the feed: the phase of composition z (the feed)
// and the incipient phase in equilibrium with it.
struct FeedSideState {
  double t = 0.0, p = 0.0;
  double d_feed = 0.0, d_incipient = 0.0;  // mol/dm3
  CompVec incipient{};                     // composition of the incipient phase
};

// The saturated state of z whose feed phase has density d [mol/dm3], reached
// from the saturated state `from` in steps of density, each solved by the
// K-value iteration with the density given (FeedDensitySaturation), the step
// halved where it fails. Where the walk stalls next to the critical point, or
// reaches a state within kCriticalRounding of it, the state at d is
// interpolated between states solved on both sides of it.
// True when a state reproducing d to within kDensityReproduced is
// found; it is then in `to` (a bubble point when its feed phase is the
// denser, a dew point otherwise). False leaves `to` untouched.
bool FollowEnvelopeToDensity(double d, const CompVec& z, const FeedSideState& from, FeedSideState& to);

// |ln(D/Dsat)| up to which a saturated state reproduces a given density.
inline constexpr double kDensityReproduced = 1e-10;

// |ln(Dl/Dv)| below which the phases of a blend's saturated state lie within
// the rounding of their fugacities from the critical point: the fugacities
// (their differences grow with a high power of the distance) no longer tell
// the states there apart, so that an iteration may stop on a state of the
// wrong side of the critical point. Such a state is interpolated instead
// (FollowEnvelopeToDensity).
inline constexpr double kCriticalRounding = 2e-3;
bool WithinCriticalRounding(const FeedSideState& s);

}  // namespace valmeko
