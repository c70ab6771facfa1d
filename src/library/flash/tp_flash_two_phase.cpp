// The two-phase worker of the temperature-pressure flash: the mixture
// saturation routine in its flash mode first, then successive substitution on
// the K-values with an inner solve for the liquid fraction.
#include <string>

#include "library/flash/tp_flash.h"
#include "library/flash/tp_flash_split_checks.h"
#include "library/flash/tp_flash_substitution.h"
#include "library/properties/state_checks.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"

namespace valmeko {
namespace {

using tpfl2::classify_split;
using tpfl2::kSaturationTolerance;
using tpfl2::Split;

void report(int number, int& ierr, std::string& herr) { ERRSET(number, 0, "TPFL2", " ", 0.0, 0.0, 0.0, ierr, herr); }

// True when x and y are, bit for bit, the compositions the saturation
// routine estimates for itself when given no start values. Its second attempt
// then differs from the first only by where the density solver starts on the
// phases' roots (which it finds alike to some 1e-11), and repeats the first
// attempt's iteration.
bool estimated_start(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y) {
  CompVec xe{}, ye{};
  int ierr = 0;
  std::string herr;
  SAT0EST(T, P, z, xe, ye, ierr, herr);
  return xe == x && ye == y;
}

// The two attempts through the mixture saturation routine in its flash mode,
// each with the flash lock raised so that it cannot call TPFLSH back; the
// second not when it would start where the first did.
bool saturation_attempts(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y,
                         double& q, int& ierr, std::string& herr) {
  const double dl0 = Dl, dv0 = Dv, q0 = q;
  const CompVec x0 = x, y0 = y;
  double T1 = T, P1 = P, dbulk = 0.0;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, kSplitAtTP, kSattpStartGiven, dbulk, Dl, Dv, x, y, q, ierr, herr);
  }
  Split split = ierr <= 0 ? classify_split(T, P, z, kSaturationTolerance, x, y, Dl, Dv, q) : Split::kNone;
  if (split == Split::kGenuine) return true;
  if (split == Split::kNearlyEqual) return false;  // the substitution finishes it from here
  if (!estimated_start(T, P, z, x0, y0)) {
    q = q0;
    T1 = T, P1 = P, dbulk = 0.0;
    {
      CountGuard locked(FLASHFLAGS.tpfl2nest);
      SATTP(T1, P1, z, kSplitAtTP, kSattpNoStart, dbulk, Dl, Dv, x, y, q, ierr, herr);
    }
    split = ierr <= 0 ? classify_split(T, P, z, kSaturationTolerance, x, y, Dl, Dv, q) : Split::kNone;
    if (split == Split::kGenuine) return true;
    if (split == Split::kNearlyEqual) return false;
  }
  Dl = dl0, Dv = dv0, q = q0, x = x0, y = y0;
  return false;
}

}  // namespace

void TPFL2(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
           int& ierr, std::string& herr) {
  {
    NestingGuard nested;
    const CompVec y_entry = y;
    bool done = false;
    if (FLASHFLAGS.satfallback == 0) done = saturation_attempts(T, P, z, Dl, Dv, x, y, q, ierr, herr);
    if (!done) {
      const int code = tpfl2::own_method(T, P, z, Dl, Dv, x, y, q, y_entry, ierr, herr);
      if (code != 0) report(code, ierr, herr);
    }
  }
  if (AtOuterLevel()) FLSHCHK("TP", T, Dl, P, z, ierr, herr);
}

}  // namespace valmeko
