// Upper bounds of a saturation iteration and the density between two bounds.
#include <cmath>
#include <utility>

#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/flash/iteration_history.h"
#include "library/properties/pressure.h"
#include "library/saturation/envelope.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/message_numbers.h"

namespace valmeko {

void SATMAXTP(int icomp, const CompVec& z, double& tmax, double& pmax, double& dmax, int& ierr,
              std::string& herr) {
  ierr = 0;
  int jerr = 0;
  std::string jherr;
  double tcb = 0.0, pcb = 0.0, dcb = 0.0;
  MAXP(z, tcb, pcb, dcb, jerr, jherr);
  const int maxp_code = jerr;
  MAXT(z, tmax, pmax, dmax, jerr, jherr);
  if (jerr > 0) CRITMX(z, tmax, pmax, dmax, jerr, jherr);
  if (maxp_code <= 0 && pcb > 0.0) {
    pmax = pcb;
  } else if (SATEXTCMN.envcrit == 0 && maxp_code == 1) {
    pmax *= 100.0;
  }
  if (icomp == 0 && !EnvelopeSplinesAvailable()) {
    tmax *= kMixtureBoundWidening;
    pmax *= kMixtureBoundWidening;
  }
  // 300 K is the default of the critical-point routines when they find nothing.
  if (tmax == 300.0 && (pmax <= 0.0 || dmax <= 0.0)) CRITLMIX(kCriticalByMoles, z, tmax, pmax, dmax, jerr, jherr);
  herr.clear();
}

void DSATTP(double t, double p, double d1, double d2, const CompVec& z, double& d, int& ierr,
            std::string& herr) {
  ierr = 0;
  herr.clear();
  double lo = d1, hi = d2;
  if (lo > hi) std::swap(lo, hi);
  d = 0.5 * (lo + hi);
  double tol = 1e-9;  // kPa
  constexpr double kLoosestTolerance = 1e-7;  // kPa: tol after it is loosened at steps 10 and 15
  for (int step = 1; step <= 25; ++step) {
    double pd = 0.0, dpdd = 0.0;
    PRESTD(t, d, z, pd);
    PDERD(t, d, z, dpdd);
    if (std::abs(pd - p) < tol) return;
    const double last = d;
    d = dpdd > 1e-20 ? d - (pd - p) / dpdd : (d + lo + hi) / 3.0;
    if (d < lo) d = 0.5 * (d + lo);
    if (d > hi) d = 0.5 * (d + hi);
    // A step that leaves d where it was (held at a bound the root lies
    // beyond, below the components' triple points often from the first step)
    // repeats itself to the last: unless the miss is within the loosest
    // tolerance, no later step can succeed.
    if (d == last && !(std::abs(pd - p) < kLoosestTolerance)) break;
    TOLX10(tol, step, 10, 15, 0, 0, 0);
  }
  ierr = kIterationNotConverged;
}

}  // namespace valmeko
