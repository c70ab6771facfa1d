#pragma once
// Properties along the saturation line: enthalpy of vaporisation, the slope of
// the vapour-pressure curve, the heat capacity along the saturation line and
// the isochoric heat capacity inside the two-phase region.
//
// Units: K, kPa, mol/dm3, J/mol, J/(mol K), kPa/K. Each routine reports a
// failure as kIterationNotConverged ("Iteration failed to converge.") under its
// own name, with its numeric outputs left at 0.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Enthalpy of vaporisation hvap and ideal-gas minus saturated-liquid enthalpy
// dh0 at temperature t (iflag other than 2) or pressure p (iflag 2). For a
// mixture at given p both enthalpies are taken at t when t > 0, else at the
// bubble temperature. ierr is written only on failure.
void HVAPZTN(double t, double p, const CompVec& z, int iflag, double& hvap, double& dh0, int& ierr,
             std::string& herr);

// Saturation pressure p of component icomp at t, the density d of phase kph
// (2 vapour, otherwise liquid), the heat capacity csat along the saturation
// line on that side and the Clapeyron slope dpdt of the vapour-pressure curve.
void DPTSATK(int icomp, double t, int kph, double& p, double& d, double& csat, double& dpdt, int& ierr,
             std::string& herr);

// DPTSATK without the slope.
void CSATK(int icomp, double t, int kph, double& p, double& d, double& csat, int& ierr, std::string& herr);

// Isochoric heat capacity cv2p of component icomp in the two-phase region at t
// and overall density d (d <= 0 takes, and returns, the saturated-liquid
// density) and the saturated-liquid heat capacity csat.
void CV2PK(int icomp, double t, double& d, double& cv2p, double& csat, int& ierr, std::string& herr);

}  // namespace valmeko
