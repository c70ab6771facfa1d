#pragma once
// TEMPORARY: routines of the iteration-history, input-code, quality-code and
// saturation groups that the flashes call and whose own headers are not in the
// tree yet. Each declaration goes as soon as its own header lands; the
// stand-ins live in flash_pending_standin.cpp.
#include <string>

#include "library/setup/compositions.h"
#include "platform/one_based.h"

namespace valmeko {

// Iteration history of one scalar iteration (point record or value record).
using IterHist = platform::OneBased<double, 20>;
inline constexpr int kHistPrevious = 1;
inline constexpr int kHistNewest = 2;
inline constexpr int kHistOlder = 3;
inline constexpr int kHistNegBest = 4;
inline constexpr int kHistPosBest = 5;
inline constexpr int kHistLowBound = 6;
inline constexpr int kHistHighBound = 7;

void ITERPRED(int code, int negOk, int mode, IterHist& xh, IterHist& fh, double& x, int iter, int& count,
              bool& haveNeg, bool& havePos);
void TOLX10(double& tol, int iter, int k1, int k2, int k3, int k4, int k5);
void HSEPRP(int icode, double T, double D, const CompVec& z, double& value);

void GETINPUTS(const std::string& code, std::string& ncode, char& c1, char& c2, int& k1, int& k2, double a,
               double b, double& a2, double& b2, double& T, double& D, double& P, int& ierr, std::string& herr);

void TWOPHP(int iflag, int ierr, double& q, double T, double& P, double& D, double& Dl, double& Dv,
            const CompVec& z, CompVec& x, CompVec& y, double& qout, double& e, double& h, double& s, double& Cv,
            double& Cp, double& w);
void QCODE(double T, double P, double D, double Tc, double Pc, double Dc, double& q);

void SATP(double P, const CompVec& z, int kph, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);
void SATMAXTP(int icomp, const CompVec& z, double& Tmax, double& Pmax, double& Dmax, int& ierr,
              std::string& herr);
void SATD(double D, const CompVec& z, int kph, int& kr, double& T, double& P, double& Dl, double& Dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);

// Two-phase state of a pseudo-pure fluid at pressure P (icode 17: quality q
// given; 4, 5, 8, 19: quality from the density, energy, enthalpy or entropy b).
void QITER2(double& T, double P, double& q, double b, int icode, double& Dl, double& Dv);

}  // namespace valmeko
