#pragma once
// Bubble or dew points of a blend close to its critical point: reached along
// the envelope from a lower temperature, or refined in place. Near the critical point
// the mixture solver, started from its own estimates, falls into the trivial
// solution x = y; started from a neighbouring point of the envelope it
// converges. Used by SATT when its own attempts have failed.
#include "library/saturation/envelope_tops.h"
#include "library/setup/compositions.h"

namespace valmeko {


// True for phase densities of a point near the critical point (the liquid
// less than five times denser than the vapour, or a start estimate that puts
// the phases together), where the mixture solvers stop on loose points.
bool NearCriticalDensities(double dl, double dv);

// How a continuation ended.
enum class EnvelopeReach {
  kReached,  // the point sought was found
  kAbove,    // the envelope ends next to its critical point short of the point sought
  kFailed,   // no answer: the continuation could not start or broke off far from the critical point
};

// kph 1 bubble point, 2 dew point at t [K], followed along the envelope from a
// point a few kelvin below. On kReached p [kPa], the phase densities dl, dv
// [mol/dm3] and compositions x, y (the feed's phase equal to z) hold the
// point; on kAbove top holds the last point reached, kept for the blend so
// that a later t above it is answered without a walk (see envelope_tops.h);
// otherwise the outputs are untouched. A point reached is kept for the blend
// and a later request at the same t answered from it, bit for bit (see
// envelope_points.h).
EnvelopeReach SaturationByContinuationAtT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv,
                                          CompVec& x, CompVec& y, EnvelopeTop& top);

// kph 1 bubble, 2 dew point at p [kPa]: the envelope is followed in T from a
// point a few kelvin below t_guess [K] until its pressure passes p, and the
// point at p is then solved from the nearer neighbour. On kReached t, dl, dv,
// x, y hold the point; on kAbove top holds the last point reached, kept for
// the blend so that a later p above it is answered without a walk (see
// envelope_tops.h); otherwise the outputs are untouched. A dew-point walk
// that breaks off away from the critical point (at the highest temperature of
// a wide-glide blend's envelope) asks the bubble points at p: when p lies
// above their top, no dew point exists there either, and the answer is kAbove
// with that top.
EnvelopeReach SaturationByContinuationAtP(double p, const CompVec& z, int kph, double t_guess, double& t, double& dl,
                                          double& dv, CompVec& x, CompVec& y, EnvelopeTop& top);

// Checks a point of the same kind at t as found by the mixture solvers: near
// the critical point they stop on loose tolerances, with phase fugacities and
// pressures that differ by up to 1e-4, or on a point beyond the critical
// temperature. A point whose liquid is less than five times denser than its
// vapour and whose fugacities or pressures differ by more than 1e-9
// is refined by the K-value solver with the phase densities as variables (the
// refined point replaces it when it is better). True when the point, refined
// or not, holds to 1e-6; false when it is no saturation point.
bool RefineSaturationAtT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x,
                         CompVec& y);

// The same check for a point at given pressure p [kPa] (temperature t [K]),
// refined at p; near the critical point true only when the point, refined or
// not, holds to 1e-9: the pressure is given, so a looser point is a wrong
// state there. Farther from it a point whose fugacities differ by more than
// 1e-8 is refined when that succeeds, and true is returned unless they still
// differ by more than 1e-6.
bool RefineSaturationAtP(double p, const CompVec& z, int kph, double& t, double& dl, double& dv, CompVec& x,
                         CompVec& y);

}  // namespace valmeko
