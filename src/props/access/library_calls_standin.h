#pragma once
// Property-library routines that the refrigerant property access calls and
// that are not yet part of this build: the flashes, saturation at given
// pressure and the transport properties. Declared here with their library
// signatures; library_calls_standin.cpp holds stand-ins that report failure.
// Units: K, kPa, mol/dm3, J/mol, J/(mol K), m/s, uPa s, W/(m K).
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Every stand-in returns NaN for the numbers it would compute.

// Equilibrium state at T and P. Stand-in: ierr 226 (not converged).
void TPFLSH(double T, double P, const CompVec& z, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Two-phase flash at T and P. Stand-in: ierr 226.
void TPFL2(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
           int& ierr, std::string& herr);

// Equilibrium state at P and molar enthalpy h. Stand-in: ierr 248.
void PHFLSH(double P, double h, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Equilibrium state at P and molar entropy s. Stand-in: ierr 248.
void PSFLSH(double P, double s, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// One-phase state at P and h on the liquid (kph 1) or vapour (kph 2) side; T, D
// are start values and results. Stand-in: ierr 248.
void PHFL1(double P, double h, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr);

// Equilibrium state at P and quality q (kq 1 molar, 2 mass). Stand-in: ierr 144.
void PQFLSH(double P, double q, const CompVec& z, int kq, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Saturation state at pressure P: kph 1 bubble point, 2 dew point. Stand-in: ierr 144.
void SATP(double P, const CompVec& z, int kph, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y, int& ierr,
          std::string& herr);

// Viscosity (uPa s) and thermal conductivity (W/(m K)) at T and D. Stand-in:
// both -9999990, ierr 1.
void TRNPRP(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr);

}  // namespace valmeko
