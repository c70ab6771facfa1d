#pragma once
// Estimates of the phases a pass of the general two-phase flash starts its
// split from, when no state kept at this or a nearby pressure places it.
#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// True near the critical point (the dew point's vapour denser than
// kNearCriticalDensities of the bubble point's liquid) when the bounds hold
// both incipient phases.
bool near_critical_bounds(const Bounds& b);

// First estimate of the phases from the bounds alone: the phases interpolated
// between the bubble and dew points' tie lines at the start quality, with the
// bulk phases' densities, and for T given the pressure interpolated between
// the bubble and dew pressures (the temperature for P given already is). The
// split converges from these about as fast as from the saturation points of
// two trial compositions, which cost more than a pass of the iteration (near
// the critical point, several passes). Below kLowPressure the K-values
// between the tie lines place the first pass instead, unless a run from them
// has failed. False when the bounds lack an incipient phase.
bool estimate_from_bounds(Ab2& a, const Bounds& b, State& s, double& iterate);

// Fresh estimate of the phases at the current iterate (T or P first), the
// quality moved off the last successful pass qp by an amount growing with the
// count k of failed splits since.
void estimate_phases(Ab2& a, Bounds& b, State& s, int k, double qp, double Tp, double& iterate);

}  // namespace two_phase
}  // namespace valmeko
