#pragma once
// A blend's two-phase state next to its azeotrope, at given T or P (and at
// given T and density).
//
// There the bubble and dew points at T (or P) all but coincide: the pressure
// (or temperature) moves with the vapour fraction by the glide only (1e-9 of
// P for R513A at 305 K, 1e-12 for R507A at 220 K), so that neither the double
// precision of the iterate nor the splits at it resolve the fraction (a TP
// split's own fraction scatters by 1e-2 at one pressure), and the iteration
// of the general two-phase flash finds no pass within its tolerance. The
// state itself is well defined, as for a pure fluid: at the given fraction
// the fugacity equalities with the balance of z fix the phases and P (or T)
// through a Jacobian that stays regular at the azeotrope.
#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// Relative span of the saturation bounds (|Pbub/Pdew - 1| at given T,
// |Tdew/Tbub - 1| at given P) below which a blend counts as next to its
// azeotrope: the iteration resolves its fraction to 1e-9 down to some 1e-9
// of span only, and the bubble and dew points' tie lines, which start the
// Newton iteration here, place the phases to the square of their composition
// gap.
inline constexpr double kNearAzeotropeSpan = 1e-6;

// The saturation bounds the state is started from (taken before the
// iteration, which may move the phase estimates the bounds hold).
struct AzeotropeEnds {
  double bubble = 0.0, dew = 0.0;  // P at given T, T at given P
  double Dl = 0.0, Dv = 0.0;       // the bubble point's liquid, the dew point's vapour
  CompVec ybub{}, xdew{};          // their incipient phases
};

// True for a blend at given T or P with the quality, h, s or e when the
// bounds lie within kNearAzeotropeSpan, away from the critical point.
bool near_azeotrope(const Ab2& a, const Bounds& b);

// The state at the value a.b2 solved at the vapour fraction (a Newton
// iteration on the fugacity equalities at each fraction, the fraction then
// moved by the lever rule onto h, s, e or, given the density, the bulk
// volume): true with the state in s when it converges within [0, 1]; false
// leaves s as it was.
bool near_azeotrope_state(const Ab2& a, const AzeotropeEnds& ends, State& s);

// The state at temperature T and bulk density D next to the azeotrope, from
// the bubble and dew points at T (P in bubble and dew): the fraction moved by
// the lever rule on the specific volumes. False, the outputs untouched, when
// the ends lie kNearAzeotropeSpan or more apart or next to the critical
// point, or the iteration leaves [0, 1] or does not converge.
bool near_azeotrope_state_at_density(double T, double D, const CompVec& z, const AzeotropeEnds& ends, double& P,
                                     double& Dl, double& Dv, CompVec& x, CompVec& y, double& q);

}  // namespace two_phase
}  // namespace valmeko
