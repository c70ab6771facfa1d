#pragma once
// Caloric properties at temperature T [K], molar density D [mol/dm3] and
// composition x: P [kPa], internal energy e, enthalpy h, Gibbs energy g
// [J/mol], entropy s [J/(mol K)]. T <= 0 or D < 0 leaves the outputs as the
// caller set them. Below 1e-40 mol/dm3 entropy and Gibbs energy are undefined
// and come back as -9999960.
#include "library/setup/compositions.h"

namespace valmeko {

void PEHSG(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& g);
void SOFTD(double T, double D, const CompVec& x, double& s);
void HOFTD(double T, double D, const CompVec& x, double& h);
void EOFTD(double T, double D, const CompVec& x, double& e);

// The one property of PEHSG named by letter ('E', 'H' or 'S'; any other gives
// h), the same number, without the derivatives the others need. 0 for T <= 0
// or D < 0.
double CaloricProperty(char letter, double T, double D, const CompVec& x);

}  // namespace valmeko
