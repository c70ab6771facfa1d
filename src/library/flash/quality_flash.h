#pragma once
// Flashes at given temperature or pressure and vapour quality.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// iFlag 1: T and q given (P returned); 2: P and q given (T returned). kq 2:
// q is a mass quality. qmol: the molar quality of the result, 999 after a failure.
void AQFLSH(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w,
            double& qmol, int& ierr, std::string& herr);

void PQFLSH(double P, double q, const CompVec& z, int kq, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void TQFLSH(double T, double q, const CompVec& z, int kq, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

}  // namespace valmeko
