// Temporary stand-ins for the refrigerant property access until it is built:
// every routine reports failure.
#include <limits>

#include "props/access/property_access.h"

namespace condenser {

namespace {
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
}

void TRNPTB(const ComponentList&, double, double, double, const CompVec&, double& ETA, double& TCX, int) {
  ETA = TCX = kNoValue;
}

void TPVOLTB(double, double, const CompVec&, double& VL, double& VV) { VL = VV = kNoValue; }

void HPINTB(double, double, const CompVec&, double& T, double& Q, CompVec&, CompVec&, double& VL, double& VV,
            double& HL, double& HV) {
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

}  // namespace condenser
