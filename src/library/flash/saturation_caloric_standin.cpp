// TEMPORARY STAND-INS for the saturation routines at given enthalpy, energy or
// entropy (see saturation_caloric_pending.h): each finds no root and reports
// its failure code.
#include "library/flash/saturation_caloric_pending.h"
#include "library/services/errors.h"

namespace valmeko {
namespace {

void no_root(int& k, double& T, double& P, double& D) { k = 0, T = P = D = 0.0; }

}  // namespace

void SATH(double h, const CompVec&, int, int& nroot, int& k1, double& T1, double& P1, double& D1, int& k2,
          double& T2, double& P2, double& D2, int& ierr, std::string& herr) {
  nroot = 0;
  no_root(k1, T1, P1, D1), no_root(k2, T2, P2, D2);
  ERRSET(181, 0, " ", " ", h, 0.0, 0.0, ierr, herr);
}

void SATE(double e, const CompVec&, int, int& nroot, int& k1, double& T1, double& P1, double& D1, int& k2,
          double& T2, double& P2, double& D2, int& ierr, std::string& herr) {
  nroot = 0;
  no_root(k1, T1, P1, D1), no_root(k2, T2, P2, D2);
  ERRSET(181, 0, " ", " ", e, 0.0, 0.0, ierr, herr);
}

void SATS(double, const CompVec&, int, int& nroot, int& k1, double& T1, double& P1, double& D1, int& k2,
          double& T2, double& P2, double& D2, int& k3, double& T3, double& P3, double& D3, int& ierr,
          std::string& herr) {
  nroot = 0;
  no_root(k1, T1, P1, D1), no_root(k2, T2, P2, D2), no_root(k3, T3, P3, D3);
  ERRSET(192, 0, " ", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
