#pragma once
// Newton iteration on temperature and density together for a single-phase
// state of given pressure and enthalpy, entropy or internal energy: both
// residuals and the four derivatives (dP/dT, dP/dD, dy/dT, dy/dD) come from
// one evaluation of the reduced Helmholtz derivatives, without a full
// property set per step.
#include "library/setup/compositions.h"

namespace valmeko {

// Solves P(T, D) = P and y(T, D) = b, y named by letter ('H', 'S' or 'E'),
// from the start T [K], D [mol/dm3]. True when the residuals are below 1e-12
// (relative, b against max(|b|, R T), the entropy against max(|s|, R)) or the
// Newton step has shrunk below 1e-11 of T and D, so that the state reproduces
// P and b to the rounding of the Helmholtz sum, with (dP/dD)_T > 0 on the way;
// then T and D hold the state. False leaves T and D as they were.
bool PressureCaloricNewton(char letter, double P, double b, const CompVec& x, double& T, double& D);

// The larger of the relative misses of P(T, D) against P and of y(T, D)
// against b, as the Newton above measures them.
double PressureCaloricMiss(char letter, double P, double b, const CompVec& x, double T, double D);

}  // namespace valmeko

namespace valmeko {

// Newton on the density alone at temperature T [K]: P(T, D) = P [kPa], from
// the start D, to the rounding of the Helmholtz sum. For a stiff liquid whose
// density came from a looser solve. False (D unchanged) when (dP/dD)_T <= 0
// is met or it does not settle within a few steps.
bool PressureNewtonDensity(double T, double P, const CompVec& x, double& D);

// One Newton step of the above from a density D within 1e-8 of its root
// (taken between two nearby states): D on P(T, D) = P to the rounding of the
// Helmholtz sum, from one evaluation. D farther off, or (dP/dD)_T <= 0,
// leaves D as it was.
void PressureNewtonStep(double T, double P, const CompVec& x, double& D);

}  // namespace valmeko

namespace valmeko {

// Newton on the density alone at temperature T [K]: y(T, D) = b, y named by
// letter as above, from the start D, kept within [Dlo, Dhi] (the branch of
// the isotherm the caller chose). False (D unchanged) when a step leaves the
// bracket or it does not settle within a few steps.
bool CaloricNewtonDensity(char letter, double T, double b, const CompVec& x, double Dlo, double Dhi, double& D);

}  // namespace valmeko

namespace valmeko {

// Pressure of a saturated end given by its liquid density D at T: Psat where
// P(T, D) agrees with it to what the equation resolves there
// (PressureResolution: the rounding of P(T, D) and the last digit of D; near
// the triple point these move P by more than 1e-7, while the vapour fixes
// Psat exactly; butane's liquid resolves P to 4e-16 of D dP/dD, R22's to
// 1e-12), P otherwise. A blend's liquid takes Psat within 2e-13 of D dP/dD.
double SaturatedEndPressure(double T, double D, const CompVec& x, double P, double Psat);

}  // namespace valmeko
