// TEMPORARY STAND-INS for routines that other layers are building (virial and
// excess properties, heating values, critical flow). Each reports its documented
// failure and returns values marked as not calculated, so the string
// interface answers "not calculated" for the properties that need them.
#include "library/interface/later_routines.h"
#include "library/services/errors.h"

namespace valmeko {
namespace {

constexpr double kUnset = -9999990.0;
constexpr int kNotConverged = 151;  // "iteration did not converge"
constexpr int kNoHeatingValues = 662;

void fail(int number, const std::string& tag, int& ierr, std::string& herr) {
  ERRSET(number, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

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
