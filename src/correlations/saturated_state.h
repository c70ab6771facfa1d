#pragma once
// Saturated two-phase states from pressure and quality, evaluated with the
// property library, and the void fractions built on them. Pressure in kPa,
// molar densities in mol/L, temperature in K, library units elsewhere.
#include <string>

#include "props/access/host_blocks.h"

namespace condenser {

// State at pressure P and quality X (KQ: kQualityMolar or kQualityMass, the
// flashes' basis of a given quality) for composition Z.
// Inside the dome (0 < X < 1) the quality-pressure flash fills every output;
// a quality below 0.01 is raised to 0.01 when Z(1) > 0 and X returns it.
// At X <= 0 (bubble point) or X >= 1 (dew point) the saturation point gives
// T, DL, DV, XL and Y, the enthalpy H = hl + (hv - hl) X is flashed at P to
// the one-phase T and D, and CV, CP follow; E, S and W are left untouched.
// On a saturation or flash failure IERR and HERR carry the library's error.
void SATPRX(double P, double& X, const CompVec& Z, int KQ, double& T, double& D, double& DL, double& DV, CompVec& XL,
            CompVec& Y, double& E, double& H, double& S, double& CV, double& CP, double& W, int& IERR,
            std::string& HERR);

// Void fraction EPS at pressure P and mass quality X for the composition of
// HTCPRM, from quality, density ratio and viscosity ratio. EPS is NaN (with a
// diagnostic line) when the library cannot evaluate the state.
void SATPR2(double P, double X, double& EPS);

// Drift-flux void fraction EPS at pressure P, mass quality X and mass flux G
// (kg/(m2 s)) for the composition of HTCPRM, with the saturated-liquid
// surface tension from the library. NaN (with a diagnostic line) on failure.
void SATPR3(double P, double X, double G, double& EPS);

}  // namespace condenser
