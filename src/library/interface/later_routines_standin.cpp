// TEMPORARY STAND-INS for routines that other layers are building (the flash
// dispatcher, envelope splines and saturation derivatives, virial and excess
// properties, heating values, critical flow). Each reports its documented
// failure and returns values marked as not calculated, so the string
// interface answers "not calculated" for the properties that need them.
// ABFLSH routes the pairs whose flashes exist already.
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/interface/later_routines.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kUnset = -9999990.0;
constexpr int kNotConverged = 151;  // "iteration did not converge"
constexpr int kNoHeatingValues = 662;

void fail(int number, const std::string& tag, int& ierr, std::string& herr) {
  ERRSET(number, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

void ABFLSH(const std::string& hab, double a, double b, const CompVec& z, int, double& T, double& P, double& D,
            double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& cv,
            double& cp, double& w, int& ierr, std::string& herr) {
  const std::string code = hab.substr(0, 2);
  if (code == "TP") {
    T = a;
    P = b;
    TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
  } else if (code == "PH") {
    P = a;
    h = b;
    PHFLSH(P, h, z, T, D, Dl, Dv, x, y, q, e, s, cv, cp, w, ierr, herr);
  } else if (code == "PS") {
    P = a;
    s = b;
    PSFLSH(P, s, z, T, D, Dl, Dv, x, y, q, e, h, cv, cp, w, ierr, herr);
  } else if (code == "PQ") {
    P = a;
    q = b;
    PQFLSH(P, q, z, 1, T, D, Dl, Dv, x, y, e, h, s, cv, cp, w, ierr, herr);
  } else if (code == "TQ") {
    T = a;
    q = b;
    TQFLSH(T, q, z, 1, P, D, Dl, Dv, x, y, e, h, s, cv, cp, w, ierr, herr);
  } else {
    ERRSET(601, 0, "ABFLSH", code, 0.0, 0.0, 0.0, ierr, herr);
  }
}

// A pure fluid needs no envelope; a mixture's cannot be built yet.
void SATSPLN(const CompVec&, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (FLDCONST.nc > 1) fail(kNotConverged, "SATSPLN", ierr, herr);
}

void HVAPZTN(double, double, const CompVec&, int, double& hvap, double& dh0, int& ierr, std::string& herr) {
  hvap = dh0 = kUnset;
  fail(kNotConverged, "HVAPZTN", ierr, herr);
}

void DPTSATK(int, double, int, double& P, double& D, double& csat, double& dpdt, int& ierr, std::string& herr) {
  P = D = csat = dpdt = kUnset;
  fail(kNotConverged, "DPTSATK", ierr, herr);
}

void CV2PK(int, double, double, double& cv2p, double& csat, int& ierr, std::string& herr) {
  cv2p = csat = kUnset;
  fail(kNotConverged, "CV2PK", ierr, herr);
}

void VIRSET(double, const CompVec&, double& B2, double& B3, double& B4, double& spare) {
  B2 = B3 = B4 = spare = kUnset;
}

void VIRALL(double, const CompVec&, double& B2, double& B3, double& B4, double& spare, double& dB2dT,
            double& d2B2dT2, double& dB3dT, double& d2B3dT2, double& dB4dT, double& d2B4dT2, double& betaa,
            double& gammaa) {
  for (double* v : {&B2, &B3, &B4, &spare, &dB2dT, &d2B2dT2, &dB3dT, &d2B3dT2, &dB4dT, &d2B4dT2, &betaa, &gammaa})
    *v = kUnset;
}

void BCROSS(double, const CompVec&, double& B12) { B12 = kUnset; }

void RELPROP(double, double, const CompVec&, int, double&, double& ve, double& ee, double& he, double& se,
             double& ae, double& ge, int& ierr, std::string& herr) {
  for (double* v : {&ve, &ee, &he, &se, &ae, &ge}) *v = kUnset;
  fail(kNotConverged, "RELPROP", ierr, herr);
}

void HEAT(double, double, const CompVec&, double& hg, double& hn, int& ierr, std::string& herr) {
  hg = hn = kUnset;
  fail(kNoHeatingValues, "HEAT", ierr, herr);
}

void HEATFRM(double, double, const CompVec&, double& hf, int& ierr, std::string& herr) {
  hf = kUnset;
  fail(kNoHeatingValues, "HEATFRM", ierr, herr);
}

void CSTAR(double, double, double, const CompVec&, double& cs, double& ts, double& Ds, double& ps, double& ws,
           int& ierr, std::string& herr) {
  cs = ts = Ds = ps = ws = 0.0;
  fail(kNotConverged, "CSTAR", ierr, herr);
}

}  // namespace valmeko
