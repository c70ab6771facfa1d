#pragma once
// Routines of the saturation, flash and ancillary subsystems that the property
// routines call, with their final signatures.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Density [mol/dm3] at T [K] and P [kPa]; kph 1 liquid, 2 vapour; kguess 1: D holds a start value.
void TPRHO(double T, double P, const CompVec& x, int kph, int kguess, double& D, int& ierr, std::string& herr);

// Saturated-liquid and saturated-vapour ancillary densities [mol/dm3] of component icomp at T [K].
void DLSATK(int icomp, double T, double& D, int& ierr, std::string& herr);
void DVSATK(int icomp, double T, double& D, int& ierr, std::string& herr);

// Critical-point estimate of composition x with parameter set iset (1 the first).
void CRITLMIX(int iset, const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

}  // namespace valmeko
