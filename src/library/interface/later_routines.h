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

// Flash from the two properties named by the first two characters of hab.
void ABFLSH(const std::string& hab, double a, double b, const CompVec& z, int kflag, double& T, double& P,
            double& D, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s,
            double& cv, double& cp, double& w, int& ierr, std::string& herr);

// Saturation: phase-envelope splines of composition z.
void SATSPLN(const CompVec& z, int& ierr, std::string& herr);
// Bubble and dew states at T (iflag 1) or P (iflag 2); enthalpy of
// vaporisation and ideal-gas minus saturated-liquid enthalpy.
void HVAPZTN(double T, double P, const CompVec& z, int iflag, double& hvap, double& dh0, int& ierr,
             std::string& herr);
// Saturation state of one component at T, dP/dT along the curve and the saturation heat capacity.
void DPTSATK(int icomp, double T, int kph, double& P, double& D, double& csat, double& dpdt, int& ierr,
             std::string& herr);
// Two-phase isochoric heat capacity of one component and its saturation heat capacity.
void CV2PK(int icomp, double T, double D, double& cv2p, double& csat, int& ierr, std::string& herr);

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
