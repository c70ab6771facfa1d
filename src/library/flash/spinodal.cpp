// Spinodals by Newton steps on dP/dD = 0, kept inside a bracket of densities.
#include "library/flash/spinodal.h"

#include <algorithm>
#include <cmath>

#include "library/eos/critical.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace {

// Newton and halving passes both count towards this limit, and the last one still has its result
// tested.
constexpr int kMaxSteps = 100;

enum class Branch { kLiquid, kVapour };

struct Critical {
  double tc = 0, pc = 0, dc = 0;
};

// Saturated density of the branch at T, the start of the search.
double start_density(Branch branch, double T, const CompVec& z, int& ierr, std::string& herr) {
  // Saturated densities lie on the stable side of the spinodals, so the liquid search comes down
  // from above and the vapour search up from below.
  double t = T, p = 0, d = 0, d2 = 0, d3 = 0, dother = 0;
  CompVec xother{};
  SATGUESS(branch == Branch::kLiquid ? kPhaseLiquid : kPhaseVapour, kGuessGivenT, kGuessUsual, 0, z, t, p, d, d2, d3,
           dother, xother, ierr, herr);
  return d;
}

// Newton step of the vapour branch: at low densities only a rise is limited, to sqrt(D).
double limit_vapour_step(double D, double dD, double dc) {
  // At D = 1e-4 and dc = 10 a rise may reach 0.01, where a tenth of D would allow only 1e-5. A
  // long fall passes unchanged and is left to the caller's lower bound.
  if (D > dc / 10.0 || D > 1.0) return std::abs(dD) > D / 10.0 ? std::copysign(D / 10.0, dD) : dD;
  if (dD > 0.0 && dD > std::sqrt(D)) return std::sqrt(D);
  return dD;
}

// The search; returns 0, the warning kSpinodalNotFound or the error
// kSpinodalNotConverged.
int search(Branch branch, double T, const CompVec& z, double dc, double& D) {
  const bool liquid = branch == Branch::kLiquid;
  // dD and Dp serve the halving branch before the first Newton step: a vapour start at 0.3 next
  // tries |0.3 - 0.5| = 0.2.
  double hi = 1000.0, lo = 0.0, dD = liquid ? 10.0 : -1.0, Dp = D, tol = 1e-8;
  for (int k = 1;; ++k) {
    if (D <= 0.0 || !std::isfinite(D)) return kSpinodalNotConverged;
    double f = 0.0, g = 0.0;
    PDERD(T, D, z, f);
    PDERD2(T, D, z, g);
    if (!std::isfinite(f) || !std::isfinite(g)) return kSpinodalNotConverged;
    // dP/dD rises with density through the liquid spinodal and falls through the vapour one; with
    // the other sign Newton could leave for the wrong root.
    const bool newton = liquid ? g > 0.0 : g < 0.0;
    if (newton) {
      if (f > 0.0) liquid ? hi = std::min(D, hi) : lo = std::max(D, lo);
      Dp = D;
      dD = -f / g;  // g is not zero on this branch
      if (liquid) {
        if (std::abs(dD) > D / 10.0) dD = std::copysign(D / 10.0, dD);
        // A step past a bound goes halfway to it: D = 20, hi = 21 and dD = 2 give dD = 0.5.
        if (D + dD > hi) dD = (hi - D) / 2.0;
        if (D + dD < lo) dD = (lo - D) / 2.0;
        if (k % 10 == 0) dD /= 2.0;
      } else {
        dD = limit_vapour_step(D, dD, dc);
        if (D + dD < lo) dD = (lo - D) / 2.0;
        if (D + dD > hi) dD = (hi - D) / 2.0;
      }
      D = std::abs(D + dD);
    } else {
      // The wrong slope puts D beyond the extremum of dP/dD, so it bounds the root from the
      // unstable side; the retry starts at the last Newton point with half the step.
      if (liquid) lo = std::max(D, lo);
      else if (k > 1 && D < hi) hi = D;
      dD /= 2.0;
      D = std::abs(Dp + dD);
    }
    // f and g belong to the density before this pass's step. Testing f first lets a point where
    // both vanish count as found.
    if (std::abs(f) < tol) return 0;
    if (std::abs(g) < tol) return kSpinodalNotFound;
    if (k + 1 > kMaxSteps) return kSpinodalNotConverged;
    const int next = k + 1;
    // The tolerance grows from 1e-8 to 1e-3 by pass 30.
    if (next == 10 || next == 15 || next == 20 || next == 25 || next == 30) tol *= 10.0;
  }
}

bool plausible(Branch branch, double T, double D, const Critical& c) {
  // At T = 0.9 tc a liquid root must lie within 1.4 to 2.2 dc, a vapour root within 0.2 to 0.7 dc.
  if (branch == Branch::kLiquid)
    return !(D < c.dc || (D > 2.2 * c.dc && T > 0.8 * c.tc) || (D < 1.4 * c.dc && T < 0.94 * c.tc));
  return !(D > c.dc || (D < 0.2 * c.dc && T > 0.87 * c.tc) || (D > 0.7 * c.dc && T < 0.96 * c.tc));
}

void spinodal(Branch branch, const char* tag, double T, const CompVec& z, double& D, int& ierr, std::string& herr) {
  Critical c;
  {
    NestingGuard nested;
    int icomp = 0;
    PURECMP(z, icomp);
    CRITMX(z, c.tc, c.pc, c.dc, ierr, herr);
    D = c.dc;
    ierr = 0;
    // A pure fluid between tc - 1e-5 and tc + 1e-8 takes neither branch and keeps the critical
    // density; a mixture is searched at any T.
    if (icomp > 0 && T > c.tc + 1e-8) {
      ERRSET(kTemperatureAboveCritical, 0, tag, " ", T, c.tc, 0.0, ierr, herr);
    } else if (icomp == 0 || T <= c.tc - 1e-5) {
      D = start_density(branch, T, z, ierr, herr);
      const int result = search(branch, T, z, c.dc, D);
      if (result == kSpinodalNotConverged || (icomp > 0 && !plausible(branch, T, D, c))) {
        ERRSET(kSpinodalNotConverged, 0, tag, " ", T, 0.0, 0.0, ierr, herr);
      } else if (result == kSpinodalNotFound) {
        ERRSET(kSpinodalNotFound, 0, tag, " ", 0.0, 0.0, 0.0, ierr, herr);
      }
    }
  }
  GETERRMSG(ierr, herr);
  // On an error the caller gets the critical density, not the last iterate.
  if (ierr > 0) D = c.dc;
}

}  // namespace

void LIQSPNDL(double T, const CompVec& z, double& D, int& ierr, std::string& herr) {
  spinodal(Branch::kLiquid, "LIQSPNDL", T, z, D, ierr, herr);
}

void VAPSPNDL(double T, const CompVec& z, double& D, int& ierr, std::string& herr) {
  spinodal(Branch::kVapour, "VAPSPNDL", T, z, D, ierr, herr);
}

}  // namespace valmeko
