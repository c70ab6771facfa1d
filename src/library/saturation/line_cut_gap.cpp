#include "library/saturation/line_cut_gap.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/eos/critical.h"
#include "library/limits.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// The cut end: the highest temperature, as a share of Tmax below it, where
// the saturation solve still gives two phases (closer to Tmax it answers the
// file's critical point).
constexpr double kCutEndShare = 1e-8;
// Densities within this share of the cut end's, and those within
// kCriticalDensityBand of the line's top (SATD answers the critical point
// there), lie outside the gap.
constexpr double kCutGapMargin = 1e-4;
constexpr double kCriticalDensityBand = 0.001;  // mol/dm3
// The gap lies well within this factor of Dmax: densities beyond it do not
// ask for the cut end.
constexpr double kCutGapReach = 2.0;

enum class CutState { kNotSought, kGap, kNone };

struct LineCutEnd {
  CutState state = CutState::kNotSought;
  double tmax = 0.0, reos = 0.0;  // what the end was solved for
  double low = 0.0, high = 0.0;
  double top = 0.0;    // the top's density; 0 while not sought
  double top_t = 0.0;  // the top's temperature; 0 while not sought or not found
};

thread_local constinit std::array<LineCutEnd, kMaxComponents + 1> CUTENDS{};

CompVec pure(std::size_t k) {
  CompVec z{};
  z[k] = 1.0;
  return z;
}

// The entry of component k, emptied when it was kept for another Tmax or
// equation.
LineCutEnd& entry(std::size_t k, double tmax) {
  LineCutEnd& e = CUTENDS[k];
  if (e.tmax != tmax || e.reos != FLDCONST.reos[k]) e = {CutState::kNotSought, tmax, FLDCONST.reos[k]};
  return e;
}

// The entry of component k with its cut end solved.
const LineCutEnd& cut_end(std::size_t k, double tmax) {
  LineCutEnd& e = entry(k, tmax);
  if (e.state == CutState::kNotSought) {
    std::string herr;
    const SatState end = SaturationAtT(tmax * (1.0 - kCutEndShare), pure(k), SatKind::kBubblePoint, herr);
    e.state = StopsTheCall(end.ierr) || !(end.dl > end.dv) ? CutState::kNone : CutState::kGap;
    e.low = end.dv * (1.0 + kCutGapMargin), e.high = end.dl * (1.0 - kCutGapMargin);
  }
  return e;
}

// The entry of component k with the top of its line solved.
const LineCutEnd& line_top(std::size_t k, double tmax, double dmax) {
  LineCutEnd& e = entry(k, tmax);
  if (e.top == 0.0) {
    double d = dmax, p = 0.0, t = tmax;
    int ierr = 0;
    std::string herr;
    CRTINFL(pure(k), d, p, t, ierr, herr);  // writes p only where it converged
    const bool found = p > 0.0 && d > dmax / kCutGapReach && d < dmax * kCutGapReach;
    e.top = found ? d : dmax;
    e.top_t = found ? t : 0.0;
  }
  return e;
}

}  // namespace

double LineTopDensity(int icomp, double tmax, double dmax) {
  if (icomp < 1) return dmax;
  return line_top(static_cast<std::size_t>(icomp), tmax, dmax).top;
}

double LineTopTemperature(int icomp, double tmax, double dmax) {
  if (icomp < 1) return 0.0;
  return line_top(static_cast<std::size_t>(icomp), tmax, dmax).top_t;
}

bool InLineCutGap(int icomp, double tmax, double dmax, double d) {
  if (icomp < 1 || std::abs(d - LineTopDensity(icomp, tmax, dmax)) < kCriticalDensityBand) return false;
  if (d < dmax / kCutGapReach || d > dmax * kCutGapReach) return false;
  const LineCutEnd& e = cut_end(static_cast<std::size_t>(icomp), tmax);
  return e.state == CutState::kGap && d > e.low && d < e.high;
}

void ResetLineCutEnds() { CUTENDS.fill(LineCutEnd{}); }

}  // namespace valmeko
