#pragma once
// General two-phase flash for a pair of properties: the state is known (or
// assumed) to lie inside the two-phase region.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// ABFL2's ksat: where the saturation bounds tbub..xdew come from. Any value
// other than kSatBoundsSupplied is read as kSatBoundsComputed.
inline constexpr int kSatBoundsComputed = 0;  // ABFL2 finds them and returns them there
inline constexpr int kSatBoundsSupplied = 1;  // the caller's values are used as they are

// Two-phase state from the values a, b of the letters of code ("TP", "TD",
// "TH", "TS", "TE", "TQ", "PH", "PS", "PE", "PQ", "DP", "DH", "DS", "DE",
// "DQ", or the reversed orders). kq (quality_flash.h): the basis of a given
// quality; ksat: whether the saturation bounds tbub..xdew are supplied or
// computed and returned there. Errors (names of services/message_numbers.h):
// - kInvalidInput: a code with a letter outside "TPDEHSQ" (GETINPUTS);
// - "TP" and "TD" are TPFL2 and TDFL2, with their errors;
// - kBubblePointFailed, kDewPointFailed: a saturation bound failed, or the
//   iteration ended beyond it (the saturation message as the second text);
// - kTwoPhaseNotConverged: the iteration did not converge;
// - a pure fluid: the warning -kInputOutsideLimits (generic text) for a
//   caloric value outside the saturated range, the saturated end returned;
//   a pseudo-pure fluid at given P, QITER2's error;
// - kFailedWithoutMessage: a density-first state on the saturated-liquid
//   density (no message).
void ABFL2(const std::string& ab, double a, double b, const CompVec& z, int kq, int ksat, double& tbub,
           double& tdew, double& pbub, double& pdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew,
           double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, int& ierr,
           std::string& herr);

// icomp the component of a pure z (0 for a mixture); x and y z for a mixture,
// the unit vector of the component for a pure fluid.
void XYINIT(int& icomp, const CompVec& z, CompVec& x, CompVec& y);

void DPFL2(double P, double D, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void PHFL2(double P, double h, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void PSFL2(double P, double s, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void PEFL2(double P, double e, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void PQFL2(double P, double q, const CompVec& z, int kq, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           int& ierr, std::string& herr);
void THFL2(double T, double h, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void TSFL2(double T, double s, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void TEFL2(double T, double e, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);
void TQFL2(double T, double q, const CompVec& z, int kq, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           int& ierr, std::string& herr);
void DHFL2(double D, double h, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr);
void DSFL2(double D, double s, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr);
void DEFL2(double D, double e, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr);
void DQFL2(double D, double q, const CompVec& z, int kq, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, int& ierr, std::string& herr);

}  // namespace valmeko
