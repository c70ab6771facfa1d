#pragma once
// TEMPORARY: routines of the iteration-history, input-code, quality-code and
// saturation groups that the flashes call and whose own headers are not in the
// tree yet. Each declaration goes as soon as its own header lands; the
// stand-ins live in flash_pending_standin.cpp.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

void GETINPUTS(const std::string& code, std::string& ncode, char& c1, char& c2, int& k1, int& k2, double a,
               double b, double& a2, double& b2, double& T, double& D, double& P, int& ierr, std::string& herr);

void TWOPHP(int iflag, int ierr, double& q, double T, double& P, double& D, double& Dl, double& Dv,
            const CompVec& z, CompVec& x, CompVec& y, double& qout, double& e, double& h, double& s, double& Cv,
            double& Cp, double& w);
void QCODE(double T, double P, double D, double Tc, double Pc, double Dc, double& q);

void SATD(double D, const CompVec& z, int kph, int& kr, double& T, double& P, double& Dl, double& Dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);

// Two-phase state of a mixture at T and density D; a negative T starts from
// the results of the last successful call.
void TDFL2(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);

// Two-phase state of a pseudo-pure fluid at pressure P (icode 17: quality q
// given; 4, 5, 8, 19: quality from the density, energy, enthalpy or entropy b).
void QITER2(double& T, double P, double& q, double b, int icode, double& Dl, double& Dv);

}  // namespace valmeko
