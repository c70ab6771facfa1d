#pragma once
// Ideal-gas, residual and free-energy property sets at temperature T [K],
// molar density D [mol/dm3] and composition x (kPa, J/mol, J/(mol K), m/s).
// T <= 0 or D < 0 leaves the outputs as the caller set them (AGTD gives
// -9999960 there and at D <= 1e-40).
#include "library/setup/compositions.h"

namespace valmeko {

// The ideal gas at T and D: s, a and g are -9999960 below 1e-40 mol/dm3; w is
// left unwritten when cv is not positive.
void IDGPRP(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& cv,
            double& cp, double& w, double& a, double& g);

// Residual parts (real fluid minus ideal gas at the same T and D).
void RESPRP(double T, double D, const CompVec& x, double& Pr, double& er, double& hr, double& sr, double& cvr,
            double& cpr, double& ar, double& gr);

// Helmholtz and Gibbs energies.
void AGTD(double T, double D, const CompVec& x, double& a, double& g);

// Residual Helmholtz energy ar and gx = g minus the ideal-gas Gibbs energy at T
// and 1 mol/dm3: at equal T, differences of gx are differences of g.
void RESAG(double T, double D, const CompVec& x, double& ar, double& gx);

// Supercompressibility factor sqrt(Zb/Zf) of natural-gas metering for the
// flowing state (T, D, P), base state 60 F and 14.73 psia; 0 when no base density is found.
void STDGAS(double T, double D, double P, const CompVec& x, double& Fpv);

}  // namespace valmeko
