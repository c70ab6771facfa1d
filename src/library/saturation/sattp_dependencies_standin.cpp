// TEMPORARY stand-ins for sattp_dependencies.h: the pure-fluid
// saturation and flash routines report non-convergence (151), the cache never
// hits, no envelope splines exist. TOLX10 and the predictor are written out in
// full so that the estimates iterate until the flash layer provides them.
#include "library/saturation/sattp_dependencies.h"

#include <cmath>

#include "library/services/errors.h"

namespace valmeko {

namespace {
constexpr int kNotConverged = 151;
}

void SATP(double, const CompVec&, int, double&, double&, double&, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  ERRSET(kNotConverged, 0, "SATP", "", 0.0, 0.0, 0.0, ierr, herr);
}

void SATD(double, const CompVec&, int, int&, double&, double&, double&, double&, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  ERRSET(kNotConverged, 0, "SATD", "", 0.0, 0.0, 0.0, ierr, herr);
}

void TPFLSH(double, double, const CompVec&, double&, double&, double&, CompVec&, CompVec&, double&, double&,
            double&, double&, double&, double&, double&, int& ierr, std::string& herr) {
  ERRSET(kNotConverged, 0, "TPFLSH", "", 0.0, 0.0, 0.0, ierr, herr);
}

void SATCACHE(int, int, int, double&, double&, double&, double&, double&, double&, CompVec&, CompVec&,
              const CompVec&, int, int& found) {
  found = 0;
}

// Secant through the previous and the newest point.
void ITERPRED(int code, int, int, IterHist& xh, IterHist& fh, double& x, int, int& count, bool& haveNeg,
              bool& havePos) {
  if (code == 0) {
    xh.fill(0.0);
    fh.fill(0.0);
    haveNeg = havePos = false;
    count = 0;
    return;
  }
  const double xn = xh[2], fn = fh[2];
  if (fn < 0.0) haveNeg = true;
  if (fn > 0.0) havePos = true;
  if (code == 1234 && count > 0 && fh[1] != fn) x = xn - fn * (xn - xh[1]) / (fn - fh[1]);
  xh[1] = xn;
  fh[1] = fn;
  count = 1;
}

void TOLX10(double& tol, int iter, int i1, int i2, int i3, int i4, int i5) {
  for (int i : {i1, i2, i3, i4, i5}) {
    if (i == iter) tol *= 10.0;
  }
}

bool EnvelopeSplinesAvailable() { return false; }
int EnvelopeMixtureType() { return 0; }
int EnvelopeType() { return 0; }

}  // namespace valmeko
