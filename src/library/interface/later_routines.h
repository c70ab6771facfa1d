#pragma once
// Routines of other library layers that the string interface calls and that
// are built elsewhere. Until each lands in its own layer, a stand-in in
// interface/*_standin.cpp defines it with its final signature; delete the
// declaration here and the stand-in when the real one arrives.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Mixture models: switches AGA8 off by restoring the pure-fluid arrays that AGA8 replaced.
void AGASWP();

// Properties: virial coefficients and their temperature derivatives.
void VIRSET(double T, const CompVec& x, double& B2, double& B3, double& B4, double& spare);
void VIRALL(double T, const CompVec& x, double& B2, double& B3, double& B4, double& spare, double& dB2dT,
            double& d2B2dT2, double& dB3dT, double& d2B3dT2, double& dB4dT, double& d2B4dT2, double& betaa,
            double& gammaa);
void BCROSS(double T, const CompVec& x, double& B12);
// Excess properties of the mixture at T and P.
void RELPROP(double T, double P, const CompVec& z, int iflag, double& D, double& ve, double& ee, double& he,
             double& se, double& ae, double& ge, int& ierr, std::string& herr);
// Gross and net heating values and the heat of formation.
void HEAT(double T, double D, const CompVec& z, double& hg, double& hn, int& ierr, std::string& herr);
void HEATFRM(double T, double D, const CompVec& z, double& hf, int& ierr, std::string& herr);
// Critical flow factor and throat state.
void CSTAR(double T, double P, double v, const CompVec& z, double& cs, double& ts, double& Ds, double& ps,
           double& ws, int& ierr, std::string& herr);

}  // namespace valmeko
