// Start values of mixture saturation states read from the envelope splines.
#include <cmath>
#include <cstddef>
#include <string>

#include "library/saturation/envelope.h"
#include "library/saturation/envelope_internal.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_internal.h"
#include "library/saturation/splines.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// The error code and message of SPLNDER are dropped here, so callers get only the value.
double spline(int column, int kder, double d) {
  double v = 0.0;
  int e = 0;
  std::string h;
  SPLNDER(column, kder, d, v, e, h);
  return v;
}

// Density from start where variable column (kder 0: its value, 1: its
// derivative) equals target; false on failure.
bool root(int column, int kder, double target, double start, double& d) {
  int e = 0;
  std::string h;
  // d carries the start in and the root out, so the caller's old value is lost even when the
  // search fails.
  d = start;
  SPLNROOT(column, kder, target, d, e, h);
  return e == 0;
}

struct Search {
  int nc, column, kph;
  double target, dc;
};

// Steps 2 to 5: the density where the variable reaches its target.
bool find_density(const Search& s, int ityp, double& d) {
  const bool liquid = std::abs(s.kph) == kPhaseLiquid;
  double dmax = spline(1, -2, 0.0);
  const double first = SATSPLNCMN.density_tmax, other = SATSPLNCMN.density_tmin;
  double dref = 1.0;
  bool extremum = true;
  if (ityp == kGuessGivenT && first > 0.0) {
    // With both stored densities the search stays between them. For a liquid with first 5 and
    // other 10, dref rises to 9 and the search starts at 9.5; a vapour would start at 0.5.
    if (other > 0.0) dmax = other;
    dref = first;
    if (liquid && other > 0.0 && dref < 0.9 * other) dref = 0.9 * other;
  } else {
    // abs lets a negative ityp use the column of its positive counterpart. For a stationary guess
    // this extremum is itself the answer, so no target is searched.
    extremum = root(s.nc + std::abs(ityp), 1, 0.0, dmax / 3.0, dref);
    if (!extremum) dref = 1.0;
    if (IsStationaryGuess(ityp)) {
      d = dref;
      return true;
    }
  }
  const double start = liquid ? 0.5 * (dref + dmax) : dref / 10.0;
  bool ok = root(s.column, 0, s.target, start, d) && !(s.kph == kPhaseLiquid && d < s.dc / 10.0);
  if (!ok) {
    // Step 5: once more from the dense end.
    dmax = spline(1, -2, 0.0);
    // dmax was read again because a given temperature may have replaced it with other. With dmax
    // 12 and other 10 the restart is the larger of 8 and 11.
    double restart = 2.0 * dmax / 3.0;
    if (other > 0.0) restart = std::max(restart, 0.5 * (other + dmax));
    ok = root(s.column, 0, s.target, restart, d);
    if (!ok) return false;
  }
  // A root on the wrong side of the reference density is searched once more.
  const bool wrong_side = liquid ? d < dref : d > dref;
  // Without an extremum dref is only the placeholder 1.0, which says nothing about sides.
  if (wrong_side && extremum) {
    double again = 0.0;
    // A separate variable keeps the first root when this search fails.
    if (root(s.column, 0, s.target, liquid ? 1.1 * dref : 0.9 * dref, again)) d = again;
  }
  return true;
}

}  // namespace

// Derivative requests set only d2 at the caller's d. Otherwise d is given or found first, and the
// remaining outputs are read there. ierr is written only on failure, so the caller must clear it
// beforehand.
void EnvelopeGuess(int kph, int ityp, const CompVec& z, double dc, double& t, double& p, double& d, double& h,
                   double& s, double& d2, CompVec& xinc, int& ierr) {
  const int nc = FLDCONST.nc;
  if (ityp == kGuessGivenD || ityp > kGuessFirstDerivative) {
    if (ityp > kGuessFirstDerivative) {
      const bool second = ityp > kGuessSecondDerivative;
      const int column = second ? ityp - kGuessSecondDerivative : ityp - kGuessFirstDerivative;
      d2 = spline(column, second ? 2 : 1, d);
      return;
    }
  } else {
    const double target = ityp == kGuessGivenT   ? t
                          : ityp == kGuessGivenP ? p
                          : ityp == kGuessGivenH ? h
                          : ityp == kGuessGivenS ? s
                                                 : 0.0;
    if (ityp == kGuessGivenE || ityp == kGuessGivenNone || ityp < -kGuessGivenS || !find_density(Search{nc, nc + ityp, kph, target, dc}, ityp, d)) {
      ierr = kFailedWithoutMessage;
      return;
    }
  }
  // The given quantity keeps the caller's exact value instead of a spline reading at the root.
  if (ityp != kGuessGivenT) t = spline(nc + 1, 0, d);
  if (ityp != kGuessGivenP) p = spline(nc + 2, 0, d);
  d2 = spline(nc + 3, 0, d);
  if (ityp != kGuessGivenH) h = spline(nc + 4, 0, d);
  if (ityp != kGuessGivenS) s = spline(nc + 5, 0, d);
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Components absent from z stay exactly zero and add nothing to the sum.
    xinc[k] = z[k] > 0.0 ? spline(i, 0, d) : 0.0;
    sum += xinc[k];
  }
  const double scale = ONEIFZ(sum);
  for (int i = 1; i <= nc; ++i) xinc[static_cast<std::size_t>(i)] /= scale;
}

}  // namespace valmeko
