#pragma once
// General saturation of a mixture by K-values (SATGV), the phase compositions
// of a set of K-values (KVALXY) and the logarithmic fugacities of one phase at
// temperature and pressure with its phase identification (LNPHITP).
#include <span>
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// SATGV's codes: what is given beside the vapour fraction (its ityp), the
// variables it iterates on (its ipv) and whether it may start from the
// envelope splines (its isp).
inline constexpr int kPressureGiven = 0;
inline constexpr int kTemperatureGiven = 1;
inline constexpr int kEntropyGiven = 5;  // entropy b
inline constexpr int kDensityGiven = 6;  // density b of the phase of composition z
inline constexpr int kIterateOnPressure = 1;
inline constexpr int kIterateOnDensities = 2;  // the two phase densities in place of the pressure
inline constexpr int kNoSplineStart = 0;
inline constexpr int kSplineStart = 1;  // start values from the envelope splines when they exist

// Saturation or two-phase state of vapour fraction vf (0 bubble, 1 dew) with
// one of pressure, temperature, entropy b or density b given (ityp). T, P, Dl,
// Dv, x, y hold start values and get the result; on failure x and y are
// restored. ipv kIterateOnDensities is kDerivativeNotAvailable with the
// Peng-Robinson mixture models; with it a converged state stands when its
// phase densities differ (the phase identification only labels them). An error of the fugacities of either phase
// ends the call with that error.
void SATGV(double& T, double& P, const CompVec& z, double vf, double b, int ipv, int ityp, int isp, double& Dl,
           double& Dv, CompVec& x, CompVec& y, int& ierr, std::string& herr);

// SATGV's iteration (pressure-iterated, no spline start) for the saturated
// state of blend z whose feed phase (vapour fraction 0: composition z) has
// density d, from the start T, P, Dl (the feed's density), Dv and y (the
// incipient phase's) on the envelope next to it, with the root words rootx
// and rooty as the caller set them. Next to the critical point the curvature
// test of LNPHITP calls both phases vapour-like and SATGV refuses the state;
// here a converged state stands when its phases differ in density. True with
// the state in the arguments; false leaves them untouched.
bool FeedDensitySaturation(double d, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& y);

// K_i = exp(lnK_i) (capped) and the phase compositions x_i = z_i/(1 - vf + vf K_i),
// y_i = K_i x_i, each normalised.
void KVALXY(const CompVec& z, double vf, const CompVec& lnk, CompVec& k, CompVec& x, CompVec& y);

// LNPHITP's modes: what its lnf holds, and whether P or D is given.
inline constexpr int kLnPhi = 1;          // ln phi_i at the given P [kPa]
inline constexpr int kLnFugacityAtP = 2;  // ln(phi_i P) with P in MPa, at the given P
inline constexpr int kLnFugacityAtD = 3;  // the same at the given density D, with P returned

// Logarithmic fugacities of composition x at T [K] as mode asks. kph (0
// lower Gibbs energy, 1 liquid, 2 vapour) chooses the root and returns the
// phase identified. dpdt, dpdd, dddt are the
// phase's derivatives. Errors: 999 for D <= 0 on input; those of TPRHO and
// PHIDERV; 151 when the state is outside the range of the fugacity forms
// (|Z| > 100, or a residual chemical potential of magnitude 100 or more).
// MIXDERIV then holds the phase's composition derivatives.
void LNPHITP(int mode, int& kph, double T, double& D, double& P, const CompVec& x, CompVec& lnf, double& dpdt,
             double& dpdd, double& dddt, int& ierr, std::string& herr);

// The fugacity derivatives of MIXDERIV after the last LNPHITP call: dphidnj
// (n d ln phi_i/dn_j at constant T, P; by columns with leading dimension 20),
// dphidt (d ln phi_i/dT) and dphidp (d ln phi_i/dP).
void FugacityDerivatives(std::span<double> dphidnj, CompVec& dphidt, CompVec& dphidp);

}  // namespace valmeko
