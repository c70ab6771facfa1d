#pragma once
// Stability of a single mixture phase at given temperature and pressure: does
// a trial phase of another composition lower the Gibbs energy (the tangent
// plane test)? The temperature-pressure flash uses it to tell states outside
// the two-phase envelope near and above the critical point, where bubble and
// dew points do not exist, from states that must be split.
#include "library/setup/compositions.h"

namespace valmeko {

// kWithinSpread: undecided because a trial fell below the negative distance
// only within what the spread of the components' gas constants leaves open
// (a blend with CO2, whose gas constant is its own); callers that do not ask
// take it as kUndecided.
enum class PhaseStability { kStable, kUnstable, kUndecided, kWithinSpread };

// Tangent-plane distance below which a trial point proves the phase unstable:
// distances of rounding size prove nothing.
inline constexpr double kNegativeDistance = -1e-8;

// The top of a blend's envelope lies below this factor times the critical-point
// estimate's temperature (CRITMX; the linear estimate is up to 0.9 % above it,
// R410A, or 0.2 % below, R404A and R507A). Above it no state splits, and the
// flashes take a single phase without the test: far above it a tangent-plane
// test may meet a root of the equation that is no phase (a gas model's
// liquid-like root) and is not trusted against the saturation points.
inline constexpr double kEnvelopeTopReach = 1.01;

// T [K], P [kPa], composition z and its density root D [mol/dm3] at (T, P).
// A vapour-like and a liquid-like trial phase (in this order unless
// liquid_first), started from Wilson K-values, are iterated by successive
// substitution. kUnstable as soon as a trial point has a negative
// tangent-plane distance; kStable when both trials end on the trivial
// solution or on a stationary point of non-negative distance; kUndecided when
// a density or fugacity fails or a trial does not settle. The order decides
// only how soon an unstable phase is found. A caller that must not take a
// state just inside the envelope for stable passes a distance nearer zero
// than kNegativeDistance as negative.
PhaseStability phase_stability(double T, double P, const CompVec& z, double D, bool liquid_first = false,
                               double negative = kNegativeDistance);

// Largest change of ln W_i in a pass at which a trial counts as stationary.
inline constexpr double kStationaryTrial = 1e-10;

// The same test with each trial iterated on to its stationary point (until
// ln W_i change by less than stationary in a pass), the liquid-like trial
// first unless vapour_first: on kUnstable W holds the mole numbers of the
// unstable trial there (their sum above one; W over the sum is the
// composition of the phase that would form), else zeros.
PhaseStability stability_with_trial(double T, double P, const CompVec& z, double D, CompVec& W,
                                    bool vapour_first = false, double stationary = kStationaryTrial);

}  // namespace valmeko
