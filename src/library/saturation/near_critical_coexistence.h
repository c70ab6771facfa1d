#pragma once
// Coexisting liquid and vapour of a pure fluid close to the critical point of
// its equation of state, found from the isotherm alone.
#include "library/setup/compositions.h"

namespace valmeko {

// Share of a pure fluid's Tmax above which the line's top is solved on its
// own loop and the pairs polished below.
constexpr double kTopBand = 0.99;

// At T [K] for the pure composition x: the inflection point of the isotherm
// (d2P/dD2 = 0) is searched from d_start [mol/dm3], then the spinodals
// (dP/dD = 0) on either side of it, then between the spinodals' pressures the
// pressure at which both phases have equal Gibbs energy. True with p [kPa] and
// the densities dl > dv [mol/dm3]. False (outputs unchanged) when the isotherm
// has no loop (T at or above the equation's own critical temperature, which
// may lie below the file's), when the loop reaches down to P <= 0, or when the
// loop or the balance of Gibbs energies across it is lost in the rounding of
// the Helmholtz sum: there the phases cannot be told apart in double precision.
bool NearCriticalCoexistence(double T, const CompVec& x, double d_start, double& p, double& dl, double& dv);

// Newton's iteration on a coexisting pair close to the top of the line at
// T [K] for the pure composition x: dl > dv [mol/dm3] are moved until equal
// pressure and Gibbs energy hold to the rounding of the equation (next to the
// top as integrals across the gap, which keep it to some 1e-10 in ln D 1e-5 K
// below the top where the differences of P and G leave some 1e-8). True with
// p [kPa] (the vapour's) and the densities; false (outputs unchanged) where a
// step would leave the branches or move ln D by 0.05 or more, or where the
// polished pair misses equal P and G by more than their rounding.
bool PolishCoexistingPair(double T, const CompVec& x, double& p, double& dl, double& dv);

// The same with the density D [mol/dm3] of one phase given (liquid: the
// denser): T [K] and the other phase's density d_other are moved by Newton's
// iteration in ln T and ln d_other until equal pressure and Gibbs energy hold
// to the rounding, so that the pair carries D exactly. True with T, p [kPa]
// (the vapour's) and d_other; false (outputs unchanged) as above, or where D
// would change sides with the other density.
bool PolishSaturationAtDensity(double D, const CompVec& x, bool liquid, double& T, double& p, double& d_other);

// True when the isotherm at T [K] crosses pressure p [kPa] once, so that the
// state at T and p is a single phase: the isotherm rises through its
// inflection point (searched from d_start [mol/dm3]; T at or above the
// equation's own critical temperature), or p lies outside the loop's range
// of pressures (above its vapour spinodal's or below its liquid spinodal's),
// whichever side of the coexistence pressure it lies on, also where that
// pressure is lost in the rounding. liquid_side tells whether the root lies
// above the inflection's (or the loop's) pressures. False when p lies within
// the loop or the inflection or the spinodals are not found.
bool SingleRootOnIsotherm(double T, const CompVec& x, double d_start, double p, bool& liquid_side);

}  // namespace valmeko
