#pragma once
// Inverse auxiliary equations: the temperature at which the vapour-pressure,
// saturated-density, melting or sublimation equation, or the caloric property
// at the ancillary liquid density, takes a given value; and their input check.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// What ANCCHK checks a value as.
enum AncillaryCheck : int {
  kCheckVapourPressure = 1,
  kCheckLiquidPressure = 2,
  kCheckMeltingPressure = 3,
  kCheckSublimationPressure = 4,
  kCheckVapourDensity = 5,
  kCheckLiquidDensity = 6,
};

// Input check of an inverse routine for component icomp (0: a mixture, which
// gets only the test of value <= 0); code is the model code of the equation.
void ANCCHK(int icomp, double value, int kind, const std::string& code, const std::string& tag, int& ierr,
            std::string& herr);

// P > 0: the vapour-pressure equation; P <= 0: the liquid-pressure equation at |P|.
void TSATP(double p, const CompVec& x, double& t, int& ierr, std::string& herr);
// The liquid-density equation for D at or above the critical density, else the vapour one.
void TSATDA(double d, const CompVec& x, double& t, int& ierr, std::string& herr);
void MELTP(double p, const CompVec& x, double& t, int& ierr, std::string& herr);
void SUBLP(double p, const CompVec& x, double& t, int& ierr, std::string& herr);
// kind 5 energy, 8 enthalpy, 19 entropy of the saturated liquid at the
// ancillary density; d returns that density at the solution.
void TSATXA(int kind, double value, const CompVec& x, double& t, double& d, int& ierr, std::string& herr);

}  // namespace valmeko
