// Temporary stand-ins for the refrigerant property access until it is built:
// every routine reports failure.
#include <limits>
#include <string>

#include "platform/console.h"
#include "platform/fixed_text.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
}

// The reader's failure 2: no table can be read yet.
void LUTRD(int) {
  // Prints, pauses and stops with the error exit code instead of handing a failure back; no table
  // block is filled.
  platform::write_line(" Error reading " + platform::fixed(TABLEGRID.TABFILE, 15) + ".  Execution terminated.");
  platform::pause();
  platform::stop(platform::kExitError);
}

void TRNPTB(const ComponentList&, double, double, double, const CompVec&, double& ETA, double& TCX, int) {
  // There is no error argument here, so NaN is the one sign of failure.
  ETA = TCX = kNoValue;
}

void TRNIN(const ComponentList&, double, double, double, const CompVec&, double& ETA, double& TCX, int) {
  ETA = TCX = kNoValue;
}

void SATTW(double, CompVec&, CompVec&, double& P, double& VL, double& VV, bool, int& IERR) {
  P = VL = VV = kNoValue;
  // The same -1 that the real routines document for a library failure; X and Y are left as the
  // caller set them.
  IERR = -1;
}

void TPVOLTB(double, double, const CompVec&, double& VL, double& VV) { VL = VV = kNoValue; }

void HPINTB(double, double, const CompVec&, double& T, double& Q, CompVec&, CompVec&, double& VL, double& VV,
            double& HL, double& HV) {
  // The compositions X and Y are not touched, so they must not be taken as results.
  T = Q = VL = VV = HL = HV = kNoValue;
}

void BBLTTB(double, CompVec&, CompVec&, double& P, double& VL, double& VV, bool, int& IERR) {
  P = VL = VV = kNoValue;
  IERR = -1;
}

void HTVW(int, double, double, const CompVec&, double& h, double& cv, double& cp, double& w) {
  h = cv = cp = w = kNoValue;
}

void CRITW(const CompVec&, double& Tc, double& Pc, double& vc) { Tc = Pc = vc = kNoValue; }

void DOTPRD(const CompVec&, const CompVec&, double& s) { s = kNoValue; }

double QMOLMS(double, const CompVec&, const CompVec&) { return kNoValue; }

void TPINTB(double, double, const CompVec&, double& Q, CompVec&, CompVec&, double& V, double& VL, double& VV,
            double& H, double& HL, double& HV) {
  // Ordered comparisons with a NaN quality are false: SPHIN, testing q > 0.999 and then q >=
  // 0.001, falls to its liquid branch, where STVW returns NaN in turn.
  Q = V = VL = VV = H = HL = HV = kNoValue;
}

void TPVOL2TB(double, double, const CompVec&, double& VL, double& VV, double& CP) { VL = VV = CP = kNoValue; }

void LIQTPTB(double, double, const CompVec&, double& V, double& CP) { V = CP = kNoValue; }

void BBLPTB(double, CompVec&, CompVec&, double& T, double& VL, double& VV, bool, int& IERR) {
  T = VL = VV = kNoValue;
  // Callers should test IERR rather than compare T, since a range check on NaN can quietly choose
  // a branch.
  IERR = -1;
}

void BBLPTH(double, CompVec&, CompVec&, double& T, double& H, double& VL, double& VV, bool) {
  // Has no IERR and does not throw for a pressure above critical, so only the NaN results show the
  // failure.
  T = H = VL = VV = kNoValue;
}

double STVW(double, double, const CompVec&) { return kNoValue; }

void QMASSD(const CompVec&, double, const CompVec&, const CompVec&, const CompVec&, double, double, double& W,
            double& VLM, double& VVM) {
  W = VLM = VVM = kNoValue;
}

// Fills the whole vector, including the slots above NC.
void XMOLMS(int, const CompVec&, const CompVec&, const ComponentList&, CompVec& W) { W.fill(kNoValue); }

}  // namespace condenser

