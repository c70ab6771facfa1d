#pragma once
// The start of the two-phase worker of the temperature-pressure flash from
// the tangent-plane test of z, where its substitution fails near the critical
// point.
#include "library/setup/compositions.h"

namespace valmeko {
namespace tpfl2 {

// Near the critical point the substitution can settle on the trivial
// solution, or wander when the liquid root of its composition is lost. The
// tangent-plane test of z then gives the start: its unstable trial phase w is
// the phase that would form, and the tie line through z runs along w - z
// (the first start: w and its mirror image through z). A z denser than its
// critical density is liquid-like: the phase that forms is vapour-like, and
// the vapour-like trial runs first (the liquid-like one would creep to the
// trivial solution). True, with the split, when a start ends on a genuine
// split; the arguments are left alone otherwise. Not while the saturation
// routine runs its fall-back calls.
bool split_from_stability_trial(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x,
                                CompVec& y, double& q);

}  // namespace tpfl2
}  // namespace valmeko
