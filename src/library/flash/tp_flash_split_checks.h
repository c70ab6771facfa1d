#pragma once
// The checks of a split of a blend at T and P into liquid x and vapour y that
// the two-phase worker of the temperature-pressure flash has converged, by
// the saturation routine's Newton iteration or by its own substitution: two
// phases of different composition that close the balance of z and have equal
// fugacities, and whose liquid the liquid of z does not undercut.
#include "library/setup/compositions.h"

namespace valmeko {
namespace tpfl2 {

inline constexpr double kSaturationTolerance = 1e-9;  // outer tolerance the saturation routine's split is held to
inline constexpr double kEqualFugacities = 5e-7;  // largest relative difference of the phases' fugacities in a split

// The densities of x and y at P (from the values in Dl and Dv), the
// fugacities fl, fv of the phases and the largest relative difference of
// those of the components of z. False when one fails or the liquid is not the
// denser phase.
bool phase_fugacities(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double& Dl,
                      double& Dv, CompVec& fl, CompVec& fv, double& unequal);

// A converged split must have two phases of different composition, a vapour
// fraction within [0, 1] that closes the balance of z, and phase densities that belong to the final
// compositions at the given pressure (both iterations leave the densities of
// the compositions before their last update).
enum class Split { kGenuine, kNearlyEqual, kNone };

// kNearlyEqual: a split whose fugacities agree to kNearlyEqualFugacities
// only, a start for the substitution that finishes it.
Split classify_split(double T, double P, const CompVec& z, double tol, CompVec& x, CompVec& y, double& Dl,
                     double& Dv, double& q);

// True when z as one phase at its liquid root at T and P has a lower Gibbs
// energy than a converged split whose liquid (density Dl) has the fugacities
// fl: at equal fugacities the split's G / RT per mole is sum z_i ln f_i. Such
// a split is an equilibrium that is not the stable state (next to a bubble
// point at low temperature: a vapour of about z beside a liquid rich in one
// component, while the liquid of z lies lower). The liquid root of z is solved from Dl.
// fz returns the fugacities of that liquid.
bool liquid_of_z_lower(double T, double P, const CompVec& z, double Dl, const CompVec& fl, CompVec& fz);

}  // namespace tpfl2
}  // namespace valmeko
