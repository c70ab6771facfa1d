#pragma once
// The general two-phase flash at given pressure with h, s or e, started from
// the converged states kept at this pressure, or mapped from those kept at a
// nearby one (see two_phase_isobar_store.h).
#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// The states kept at the pressure, with the ends, as known points of the
// residual (none when no state is kept, or the points do not bracket the root).
void isobar_points(Ab2& a, const State& s, double rb, double rd);

// The iterate as a polynomial in the residual through the known points
// nearest to the root (the nearest of each sign and the next nearest, up to
// kFitPoints), where it falls between the nearest of each sign; from_points
// otherwise. The temperature is a smooth function of h, s or e across the
// glide: through up to five points the first pass lands within the accepted
// residual more often than through three.
double from_known_points(const Ab2& a);

// Slope of the residual at x from the mapped points: the derivative of the
// quadratic through the three nearest to x. NaN when fewer than three.
double mapped_slope(const Ab2& a, double x);

// The first pass from the states kept at the pressure: the temperature from
// the known points, the phases interpolated in temperature between the two
// kept states nearest to it (the split's Newton iteration then starts some
// 1e-5 off rather than 1e-3), or those of the one state kept.
void estimate_from_isobar(const Ab2& a, State& s, double& iterate);

// The first pass from a nearby pressure's kept states: the phases of the one
// nearest in its fraction of the glide.
void estimate_from_neighbour(const Ab2& a, const Bounds& b, State& s, double& iterate);

}  // namespace two_phase
}  // namespace valmeko
