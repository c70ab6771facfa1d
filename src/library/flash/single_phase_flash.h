#pragma once
// Single-phase flashes for a pair of properties: the caller has decided that
// the state is single-phase. Codes are two-letter input codes (T, P, D, E, H, S).
#include <string>

#include "library/flash/density_solver.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Single-phase state (T, P, D) from the values a, b of the letters of code.
// kph 1 liquid, 2 vapour, else no hint; kguess kNoStartValues no start
// values, kStartValuesGiven T and D hold start values, else T holds one; Dlo, Dhi bound the density of the
// temperature codes. Errors (names of services/message_numbers.h):
// - kInvalidInput: a letter outside "TPDEHSQ" (GETINPUTS), or a pair it does
//   not solve ("SE", a quality, e or h as the first letter);
// - a refused argument (outer level): kNoFluidSetUp, kInputNotFinite,
//   kInputNotPositive, kCompositionSumNotOne, kNegativeMoleFraction;
// - "TP": the density solver's (density_solver.h); density first: DBFL1's;
// - kSinglePhaseFlashNotConverged: the iteration did not converge;
// - from the final limit check after the iteration (outer level only): as
//   for TPFLSH.
void ABFL1(const std::string& code, double a, double b, const CompVec& x, int kph, int kguess, double Dlo,
           double Dhi, double& T, double& P, double& D, int& ierr, std::string& herr);

// Temperature and pressure of a single-phase state at density D [mol/dm3]
// and a second property b named by the second letter of code ("DP", "DE",
// "DH", "DS"). Errors: kInvalidInput (a letter GETINPUTS or the iteration
// does not take); kNonPositiveDensityOrPressure (D < 0, D = 0 with P or s
// given, or P = 0 at D > 0); kSinglePhaseAtDNotConverged; at D = 0 the
// temperature search's (ROOTFIND: kIterationNotConverged); at the outer level
// the final limit check's, as for TPFLSH.
void DBFL1(double D, double b, const CompVec& x, const std::string& code, double& T, double& P, int& ierr,
           std::string& herr);

void DPFL1(double P, double D, const CompVec& x, double& T, int& ierr, std::string& herr);
void PHFL1(double P, double h, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr);
void PSFL1(double P, double s, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr);
void PEFL1(double P, double e, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr);
void THFL1(double T, double h, const CompVec& x, double Dlo, double Dhi, double& D, int& ierr, std::string& herr);
void TSFL1(double T, double s, const CompVec& x, double Dlo, double Dhi, double& D, int& ierr, std::string& herr);
void TEFL1(double T, double e, const CompVec& x, double Dlo, double Dhi, double& D, int& ierr, std::string& herr);
void DHFL1(double D, double h, const CompVec& x, double& T, int& ierr, std::string& herr);
void DSFL1(double D, double s, const CompVec& x, double& T, int& ierr, std::string& herr);
void DEFL1(double D, double e, const CompVec& x, double& T, int& ierr, std::string& herr);

}  // namespace valmeko
