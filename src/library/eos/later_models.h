#pragma once
// Routines and stores of the mixture models, the extended-corresponding-states
// and Peng-Robinson models, the auxiliary equations, the saturation envelope and
// the transport models that the dispatch, the critical-point routines and the
// range checks call, with their final signatures. Until their own subsystems
// provide them, stand-ins (later_models_standin.cpp) give each one's failure
// result.
#include <span>
#include <string>

#include "library/mixture/hmx_model.h"  // HMXSUM, RDXHMX, CRTHMX moved there; include it directly
#include "library/services/arithmetic.h"

namespace valmeko {

// AGA8 mixture model.
double AGASUM(int itau, int idel, double tau, double delta, const CompVec& x);


// Logarithmic fugacities of one phase at T [K] and P [kPa] (mode 2: ln(phi_i P),
// P in MPa); d is the density passed in and got back, kph the phase flag.
void LNPHITP(int mode, int& kph, double t, double& d, double& p, const CompVec& z, CompVec& lnf, double& dpdt,
             double& dpdd, double& dddt, int& ierr, std::string& herr);

// Reads of other subsystems' stores, until those stores exist.
// A stored point of the phase envelope (which 0: critical point, 1: maximum
// temperature, 2: maximum pressure): available is false without envelope splines; xenv is
// the composition the splines were built for; status non-zero when the tracer
// did not find the point.
// The fugacity derivatives of MIXDERIV after the last LNPHITP call: dphidnj
// (n d ln phi_i/dn_j at constant T, P; by columns with leading dimension 20),
// dphidt (d ln phi_i/dT) and dphidp (d ln phi_i/dP).
void FugacityDerivatives(std::span<double> dphidnj, CompVec& dphidt, CompVec& dphidp);

// The two low-temperature reference densities of the saturation cache
// (liquid, vapour; 0 after a library reset), which SATLOWREF fills.
double& LowReferenceLiquidDensity();
double& LowReferenceVapourDensity();
void EnvelopeExtremePoint(int which, bool& available, CompVec& xenv, double& t, double& p, double& d,
                          int& status);

}  // namespace valmeko
