#include "library/flash/quality_newton_split.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/pressure.h"
#include "library/flash/balance_miss.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_flash.h"
#include "library/properties/fugacities.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Largest step of the fraction along the continuation: next to the critical
// point the split moves fast with the fraction, and a longer step may land on
// the other split of the same fraction or on the trivial x = y.
constexpr double kLargestStep = 0.1;
// A step that fails is halved; below this the continuation gives up.
constexpr double kSmallestStep = 1e-6;
constexpr int kMaxSteps = 80;
// Passes that adjust the molar fraction of a mass quality to the phases found.
constexpr int kMassPasses = 4;
// Change of the molar fraction at which the passes above end: next to the
// critical point the phases found hold their compositions to some 1e-12, and
// the molar fraction taken from them moves by some 1e-11 between passes (its
// share in the balance of z, times |y - x| of some 1e-3, stays far below 1e-9).
constexpr double kMassSettled = 1e-10;
// Step of the fraction towards the saturated end the split was continued
// from (at most half the way) that tells on which side of the split's turning
// point the answer lies.
constexpr double kProbeStep = 1e-4;
// Largest relative miss of the phases' pressures and of their fugacities.
constexpr double kAnswerEquality = 1e-9;

bool distinct(const NewtonSplit& s) {
  return CompositionGap(s.x, s.y) > kSameComposition && s.Dl > s.Dv;
}

}  // namespace

bool NewtonSplitAtFraction(const CompVec& z, double vf, bool given_t, NewtonSplit& s) {
  NewtonSplit t = s;
  int ierr = 0;
  std::string herr;
  const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
  SATGV(t.T, t.P, z, vf, 0.0, kIterateOnDensities, given_t ? kTemperatureGiven : kPressureGiven, kNoSplineStart,
        t.Dl, t.Dv, t.x, t.y, ierr, herr);
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  (given_t ? t.T : t.P) = given_t ? s.T : s.P;  // the solver hands back exp(ln) of the given value
  t.q = vf;
  if (ierr != 0 || !distinct(t)) return false;
  // The solver hands back the mean of the phase pressures: the split's
  // pressure is that of its liquid, which the final check holds the
  // vapour's to.
  if (given_t) PRESTD(t.T, t.Dl, t.x, t.P);
  s = t;
  return true;
}

bool NewtonSplitMeetsEquations(const CompVec& z, const NewtonSplit& s) {
  if (BalanceMiss(z, s.x, s.y, s.q) > kAnswerBalance) return false;
  double pl = 0.0, pv = 0.0;
  PRESTD(s.T, s.Dl, s.x, pl);
  PRESTD(s.T, s.Dv, s.y, pv);
  if (std::abs(pl / s.P - 1.0) > kAnswerEquality || std::abs(pv / s.P - 1.0) > kAnswerEquality) return false;
  CompVec fl{}, fv{};
  int el = 0, ev = 0;
  std::string herr;
  FUGX(s.T, s.Dl, s.x, fl, el, herr);
  FUGX(s.T, s.Dv, s.y, fv, ev, herr);
  if (el != 0 || ev != 0) return false;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!(s.x[i] > 0.0 && s.y[i] > 0.0)) continue;
    if (!(std::abs(std::log(fl[i] / fv[i])) <= kAnswerEquality)) return false;
  }
  return true;
}

bool SoundNewtonSplit(const CompVec& z, const NewtonSplit& s) {
  return NewtonSplitMeetsEquations(z, s) && phase_stability(s.T, s.P, s.x, s.Dl) != PhaseStability::kUnstable &&
         phase_stability(s.T, s.P, s.y, s.Dv) != PhaseStability::kUnstable;
}

namespace {

// The saturation point of kind at the given value as the split of fraction 0
// (bubble) or 1 (dew).
bool saturated_end(const CompVec& z, int kind, double value, bool given_t, NewtonSplit& s) {
  s.T = given_t ? value : 0.0, s.P = given_t ? 0.0 : value;
  double D = 0.0, qs = 0.0;
  int ierr = 0;
  std::string herr;
  SATTP(s.T, s.P, z, kind, kSattpNoStart, D, s.Dl, s.Dv, s.x, s.y, qs, ierr, herr);
  s.q = IsBubbleKind(kind) ? 0.0 : 1.0;
  return !StopsTheCall(ierr) && distinct(s);
}

// Steps of the fraction from s.q to target, each solved from the last split;
// a failed step is halved.
bool continued(const CompVec& z, double target, bool given_t, NewtonSplit& s) {
  double step = std::clamp(target - s.q, -kLargestStep, kLargestStep);
  for (int k = 0; k < kMaxSteps && s.q != target; ++k) {
    const double next = std::abs(target - s.q) <= std::abs(step) ? target : s.q + step;
    if (NewtonSplitAtFraction(z, next, given_t, s)) {
      step = std::clamp(2.0 * step, -kLargestStep, kLargestStep);
    } else if (std::abs(step *= 0.5) < kSmallestStep) {
      return false;
    }
  }
  return s.q == target;
}

// The split of quality q (basis kq) from the saturated end s: the molar
// fraction of a mass quality is taken from the phases found and the split
// solved again until it settles.
bool split_of_quality(const CompVec& z, double q, int kq, bool given_t, NewtonSplit& s) {
  double target = MolarQuality(q, kq, s.x, s.y);
  for (int pass = 0; pass < kMassPasses; ++pass) {
    if (!continued(z, target, given_t, s)) return false;
    const double settled = MolarQuality(q, kq, s.x, s.y);
    if (std::abs(settled - target) <= kMassSettled) return true;
    target = settled;
  }
  return false;
}

// True when the split lies where the fraction rises as P falls (given T) or
// as T rises (given P): a split of a fraction a little nearer to the end it
// was continued from is found and compared.
bool on_the_answered_side(const CompVec& z, double from, bool given_t, const NewtonSplit& s) {
  NewtonSplit probe = s;
  const double dq = std::copysign(std::min(kProbeStep, 0.5 * std::abs(from - s.q)), from - s.q);
  if (!NewtonSplitAtFraction(z, s.q + dq, given_t, probe)) return false;
  const double moved = given_t ? s.P - probe.P : probe.T - s.T;  // the fall of P or the rise of T
  return moved * dq > 0.0;
}

// The sought variable (P at given T, T at given P) of a split.
double sought(const NewtonSplit& s, bool given_t) { return given_t ? s.P : s.T; }

// The split continued from the saturated end s, checked. Where both ends are
// found at the given value (other the end not continued from) the split lies
// between them: next to the critical point the iteration may land on another
// split of the fraction, one that continues no bubble or dew point of the
// given value. Where only s is found its line is crossed twice there, and of
// the two splits of each fraction between the crossings only the one on the
// answered side stands.
bool from_end(const CompVec& z, double q, int kq, bool given_t, const NewtonSplit* other, NewtonSplit& s) {
  const NewtonSplit end = s;
  if (!split_of_quality(z, q, kq, given_t, s)) return false;
  const double v = sought(s, given_t), a = sought(end, given_t);
  const bool placed = other != nullptr
                          ? std::min(a, sought(*other, given_t)) < v && v < std::max(a, sought(*other, given_t))
                          : on_the_answered_side(z, end.q, given_t, s);
  return placed && SoundNewtonSplit(z, s);
}

}  // namespace

bool NewtonQualitySplit(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& Dl, double& Dv,
                        CompVec& x, CompVec& y) {
  const bool given_t = iFlag == kQualityGivenT;
  const double value = given_t ? T : P;
  const int bubble = given_t ? kBubbleAtT : kBubbleAtP;
  const ErrCmn record = ERRCMN;
  const ErrTxt text = ERRTXT;
  NewtonSplit ends[2];  // the bubble and the dew point
  const bool end_found[2] = {saturated_end(z, bubble, value, given_t, ends[0]),
                             saturated_end(z, bubble + 1, value, given_t, ends[1])};
  const int nearer = q <= 0.5 ? 0 : 1;
  NewtonSplit s;
  bool found = false;
  for (const int end : {nearer, 1 - nearer}) {
    if (found || !end_found[end]) continue;
    s = ends[end];
    found = from_end(z, q, kq, given_t, end_found[1 - end] ? &ends[1 - end] : nullptr, s);
  }
  ERRCMN = record, ERRTXT = text;  // the searches' errors are no part of the answer
  if (!found) return false;
  (given_t ? P : T) = given_t ? s.P : s.T;
  Dl = s.Dl, Dv = s.Dv, x = s.x, y = s.y;
  return true;
}

}  // namespace valmeko
