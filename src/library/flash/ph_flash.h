#pragma once
// Pressure flashes with enthalpy, entropy or internal energy: the phase is
// decided here (single-phase, pure-fluid lever rule or mixture split).
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// code "PH", "PS" or "PE"; b the given h or e [J/mol] or s [J/(mol K)].
void PBFLSH(double P, double b, const CompVec& z, const std::string& code, double& T, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr);

void PHFLSH(double P, double h, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void PSFLSH(double P, double s, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void PEFLSH(double P, double e, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Quality from y between its saturated values yl and yv (mode 3), turned into
// a phase code against the reference point (Tc, Pc, Dc) when |q| >= 100.
void QFRACT(int mode, double T, double P, double D, double Tc, double Pc, double Dc, double y, double yl,
            double yv, double& q);

}  // namespace valmeko
