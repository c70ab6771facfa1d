// The two-phase temperature-density flash: the bubble and dew points at T
// bracket the pressure, which is then iterated through TPFL2 until the bulk
// density of the split equals the given density.
#include <algorithm>
#include <array>
#include <cmath>

#include "library/flash/iteration_history.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_split.h"
#include "library/flash/quality_codes.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 40;
constexpr int kBracketedPasses = 12;  // passes of the iteration between exact ends
// Tolerance on ln(bulk density) - ln(D): the first passes hold the split to a
// tenth of the density the state must reproduce (1e-8), later ones relax it
// towards that, never beyond.
constexpr double kDensityTolerance = 1e-9;
constexpr double kLoosestDensityTolerance = 8e-9;
// Largest miss of the balance of z a state may leave. Near an azeotrope the
// vapour fraction of a split at given T and P is only fixed to some 1e-8,
// since the phases hardly differ; it then takes the lever rule's value at the
// given density, which moves the balance by that miss times |y - x|. A
// split's phases close the balance at its own fraction to some 1e-14: the
// first passes ask for kBalance, later ones relax it towards
// kLoosestBalance, as they relax the density tolerance.
constexpr double kBalance = 1e-12;
constexpr double kLoosestBalance = 1e-9;
// Bubble and dew pressures closer than this (relative) are one point: the
// pressure then has no bracket. A near-azeotrope's glide of 1e-8 still
// brackets it.
constexpr double kSameEndPressure = 1e-13;

// Source of a bubble- or dew-point value.
enum Source { kEstimate = 0, kExactDemanded = 1, kExact = 2 };

// Results of the last call that ended without an error that stops the call,
// and the end points of the last bracket (rewritten by every call, whatever
// its outcome).
struct LastCall {
  double P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  double Pb = 0.0, Pd = 0.0;
  CompVec yb{};  // incipient vapour at the bubble point
  CompVec xd{};  // incipient liquid at the dew point
};
thread_local LastCall last_call;

struct Outputs {
  double& P;
  double& Dl;
  double& Dv;
  CompVec& x;
  CompVec& y;
  double& q;
  int& ierr;
  std::string& herr;
};

struct TdWork {
  double T = 0.0, D = 0.0;
  const CompVec* z = nullptr;
  int icomp = 0;
  bool pseudo_pure = false;
  bool reuse = false;
  double Tm = 0.0, Pm = 0.0, Dm = 0.0;
  Source bubble = kEstimate, dew = kEstimate;
  double Dv_bubble = 0.0, Dl_dew = 0.0;  // incipient phases' densities of the exact ends
  int c = 1, n = 0;
  double tol = kDensityTolerance;
  double balance = kBalance;
  IterState it;
};

// Lever rule on specific volumes; a quality code when the density lies
// outside the two saturated densities by far.
double density_quality(const TdWork& w, double P, double Dl, double Dv) {
  double q = kQualitySupercritical;
  if (NONZERO(std::abs(Dv - Dl)) && NONZERO(w.D)) q = (1.0 / w.D - 1.0 / Dl) / (1.0 / Dv - 1.0 / Dl);
  QCODE(w.T, P, w.D, w.Tm, w.Pm, w.Dm, q);
  return q;
}

// Lever rule on specific volumes, without quality codes.
double lever_quality(double D, double Dl, double Dv) { return (1.0 / D - 1.0 / Dl) / (1.0 / Dv - 1.0 / Dl); }

// Largest miss of the balance of z by the phases x and y at vapour fraction q.
double balance_miss(const CompVec& z, const CompVec& x, const CompVec& y, double q) {
  double miss = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) miss = std::max(miss, std::abs(z[i] - (1.0 - q) * x[i] - q * y[i]));
  return miss;
}

void order_densities(const TdWork& w, double& Dl, double& Dv) {
  if (Dv <= 0.0) Dv = w.Dm;
  if (Dl <= 0.0) Dl = w.Dm;
  if (Dv > Dl) SWAPD(Dl, Dv);
}

void report(int number, double value, Outputs& o) {
  ERRSET(number, 0, "TDFL2", " ", value, 0.0, 0.0, o.ierr, o.herr);
}

enum class Step { kFinish, kContinue, kRestart };

// A blend's bubble (kind 1) or dew point (kind 2) at T, exact from the start:
// the saturation store answers it at a T already met, and at a new T it costs
// less than one flash that a poor estimate sends outside the envelope. True
// when found; otherwise the estimate takes over, as for a pseudo-pure fluid.
bool exact_blend_point(TdWork& w, SatKind kind, Outputs& o) {
  const bool bubble = kind == SatKind::kBubblePoint;
  Source& source = bubble ? w.bubble : w.dew;
  if (w.icomp > 0 || w.reuse || source != kEstimate) return false;
  std::string herr;
  SatState sat = SaturationAtT(w.T, *w.z, kind, herr);
  if (StopsTheCall(sat.ierr)) return false;
  order_densities(w, sat.dl, sat.dv);
  if (bubble) {
    o.P = sat.p, o.Dl = sat.dl, o.Dv = sat.dv, o.x = sat.x, last_call.yb = sat.y;
    w.Dv_bubble = sat.dv;
    const double q = density_quality(w, o.P, o.Dl, o.Dv);
    if (std::abs(q) < 100.0) o.q = q;
  } else {
    last_call.Pd = sat.p, o.Dv = sat.dv, last_call.xd = sat.x, o.y = sat.y;
    w.Dl_dew = sat.dl;
  }
  o.ierr = sat.ierr, o.herr = herr;
  source = kExact;
  return true;
}

// The exact bubble point at T into the outputs, its incipient vapour kept
// for the next call.
void exact_bubble_point(TdWork& w, Outputs& o) {
  const SatState bub = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, o.herr,
                                     {w.T, o.P, o.Dl, o.Dv, o.x, last_call.yb, o.ierr});
  o.P = bub.p, o.Dl = bub.dl, o.Dv = bub.dv, o.x = bub.x, last_call.yb = bub.y, o.ierr = bub.ierr;
}

// The exact dew point at T into the outputs, its incipient liquid kept for
// the next call.
void exact_dew_point(TdWork& w, Outputs& o) {
  const SatState dew = SaturationAtT(w.T, *w.z, SatKind::kDewPoint, o.herr,
                                     {w.T, last_call.Pd, 0.0, o.Dv, last_call.xd, o.y, o.ierr});
  last_call.Pd = dew.p, o.Dv = dew.dv, last_call.xd = dew.x, o.y = dew.y, o.ierr = dew.ierr;
  w.Dl_dew = dew.dl;
}

// The bubble point at T, from the estimate when it is usable. kFinish for a
// pure fluid, whose answer is the saturation state.
Step bubble_point(TdWork& w, Outputs& o) {
  int ierr2 = 0;
  std::string herr2;
  if (exact_blend_point(w, SatKind::kBubblePoint, o)) return Step::kContinue;
  if (!w.reuse) {
    o.x = *w.z;
    double t = w.T, scratch1 = 0.0, scratch2 = 0.0;
    SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessUsual, 0, *w.z, t, o.P, o.Dl, scratch1, scratch2, o.Dv, last_call.yb,
             ierr2, herr2);
    order_densities(w, o.Dl, o.Dv);
    o.q = density_quality(w, o.P, o.Dl, o.Dv);
  }
  // An estimate that puts the density beyond the bubble point (q < 0) or
  // outside its envelope (a quality code) is checked by the exact point.
  const bool usable = o.q >= 0.001 && o.q < 100.0 && !StopsTheCall(ierr2) && w.bubble != kExactDemanded;
  if (w.reuse || w.icomp > 0 || !usable) {
    exact_bubble_point(w, o);
    order_densities(w, o.Dl, o.Dv);
    const double q = density_quality(w, o.P, o.Dl, o.Dv);
    if (std::abs(q) < 100.0) o.q = q;
    if (w.icomp > 0 && !w.pseudo_pure) return Step::kFinish;
    w.bubble = kExact;
  }
  return Step::kContinue;
}

// A blend's density on an exact saturated end, whose own phase has the
// density D_end and its incipient phase (composition incipient) D_inc: a
// density beyond the end within the tolerance, or one so close inside it
// that the end's phases at the lever rule's fraction f of the incipient
// phase close the balance of z as well as a split's phases must at the first
// passes (kBalance). Neither the fraction nor the density alone can tell:
// next to the bubble end, where the incipient vapour is a million times less
// dense than the liquid, f stays below 1e-9 for liquids 0.1 % lighter or
// denser; next to the dew end the bulk density departs from the vapour's by
// about the state's depth in P inside the line. The balance's miss
// f |incipient - z| is about that depth: a looser test (kLoosestBalance, or
// the density tolerance at the dew end) took states 1e-9 inside the line
// for the end point, and the density flashes with h or s, which iterate T
// through such states, then met their value no better than some 1e-10.
bool on_end(const TdWork& w, double D_end, double D_inc, const CompVec& incipient) {
  const double f = lever_quality(w.D, D_end, D_inc);
  if (!(f > 0.0)) return std::abs(std::log(w.D / D_end)) < w.tol;
  return balance_miss(*w.z, *w.z, incipient, f) <= kBalance;
}

bool on_bubble_end(const TdWork& w, const Outputs& o) {
  return w.bubble == kExact && o.Dv > 0.0 && on_end(w, o.Dl, o.Dv, last_call.yb);
}

bool on_dew_end(const TdWork& w, const Outputs& o) {
  return w.dew == kExact && w.Dl_dew > 0.0 && on_end(w, o.Dv, w.Dl_dew, last_call.xd);
}

// A density on a saturated end: the state is that saturation point, with its
// incipient phase at its own composition and density (an estimated point is
// first made exact), and the lever rule's vapour fraction unless the density
// is that of the end's own phase (D_end) within the tolerance: the end's
// vapour fraction end_q then (0 or 1; the lever rule there gives only the
// last digits of the end's densities).
double end_quality(const TdWork& w, double D_end, double end_q, const Outputs& o) {
  return std::abs(std::log(w.D / D_end)) < w.tol ? end_q : lever_quality(w.D, o.Dl, o.Dv);
}

void finish_on_bubble_point(TdWork& w, Outputs& o) {
  if (w.bubble != kExact) {
    exact_bubble_point(w, o);
    order_densities(w, o.Dl, o.Dv);
  }
  o.x = *w.z, o.y = last_call.yb;
  o.q = end_quality(w, o.Dl, 0.0, o);
}

void finish_on_dew_point(TdWork& w, Outputs& o) {
  exact_dew_point(w, o);
  o.P = last_call.Pd, o.Dl = w.Dl_dew;
  order_densities(w, o.Dl, o.Dv);
  o.x = last_call.xd, o.y = *w.z;
  o.q = end_quality(w, o.Dv, 1.0, o);
}

// The dew point at T and the interpolated start pressure. kFinish at the dew
// point itself and for a pseudo-pure fluid.
Step dew_point(TdWork& w, Outputs& o) {
  last_call.Pb = o.P;
  int ierr2 = 0;
  std::string herr2;
  if (!exact_blend_point(w, SatKind::kDewPoint, o)) {
    double t = w.T, scratch1 = 0.0, scratch2 = 0.0, scratch3 = 0.0;
    SATGUESS(kPhaseVapour, kGuessGivenT, kGuessUsual, 0, *w.z, t, last_call.Pd, o.Dv, scratch1, scratch2, scratch3,
             last_call.xd, ierr2, herr2);
    if (StopsTheCall(ierr2) || w.pseudo_pure || w.dew == kExactDemanded || w.D / 10.0 > std::abs(w.D - o.Dv) ||
        o.Dv >= w.D) {
      exact_dew_point(w, o);
      w.dew = kExact;
    }
  }
  order_densities(w, o.Dl, o.Dv);
  o.q = density_quality(w, o.P, o.Dl, o.Dv);
  if (ISZERO(last_call.Pb)) last_call.Pb = 1000.0;
  if (ISZERO(last_call.Pd)) last_call.Pd = last_call.Pb;
  o.P = o.q * last_call.Pd + (1.0 - o.q) * last_call.Pb;
  if (w.icomp == 0 ? on_dew_end(w, o) : std::abs(o.q - 1.0) < w.tol) {
    finish_on_dew_point(w, o);
    return Step::kFinish;
  }
  if (w.pseudo_pure) return Step::kFinish;
  if (o.Dv > w.D || o.Dv <= 0.0) {
    report(kTwoPhaseNotConverged, 0.0, o);
    return Step::kFinish;
  }
  SAT0EST(w.T, o.P, *w.z, o.x, o.y, ierr2, herr2);
  if (ierr2 > 0) PHSPL2(kPhaseSplitEstimate, 1, o.q, *w.z, last_call.xd, last_call.yb, o.x, o.y);
  return Step::kContinue;
}

void record(TdWork& w, double P, double f) {
  w.it.xh[hist::kNewest] = P;
  w.it.fh[hist::kNewest] = f;
  double x = P;
  ITERPRED(iterpred::kRecord, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, x, 0, w.it.count,
           w.it.haveNeg, w.it.havePos);
}

// One pass's flashes at the current pressure: a result stuck on the dew
// point is retried halfway back to the last_call pressure, a failure below the
// dew pressure above it.
void flash_pass(TdWork& w, Outputs& o) {
  const auto on_dew_point = [&o] { return o.q >= 1.0 && o.q < 1.0 + 1e-10 && o.ierr == 0; };
  TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
  if (on_dew_point()) {
    o.P = 0.5 * (o.P + w.it.xh[hist::kNewest]);
    TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
    if (on_dew_point()) o.ierr = kFailedWithoutMessage;  // the pass is rejected, without a message
  }
  if (last_call.Pd > o.P && StopsTheCall(o.ierr)) {
    o.P = last_call.Pd * (1.0 + w.n / 5.0);
    TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
  }
}

// The state's convergence test: the bulk density of the split meets D, or
// the split's phases at the lever rule's vapour fraction close the balance of
// z to w.balance (the vapour fraction then takes that value). Both measure
// the same miss of the fraction; the density is held as much tighter than
// its tolerance as the balance is than kLoosestBalance.
bool converged(const TdWork& w, Outputs& o, double f) {
  const double q_lever = lever_quality(w.D, o.Dl, o.Dv);
  const bool balanced = q_lever > 0.0 && q_lever < 1.0 && balance_miss(*w.z, o.x, o.y, q_lever) <= w.balance;
  if (balanced) o.q = q_lever;
  return balanced || std::abs(f) < w.tol * (w.balance / kLoosestBalance);
}

double density_residual(const TdWork& w, const Outputs& o) {
  const double Db = 1.0 / (o.q / o.Dv + (1.0 - o.q) / o.Dl);
  return Db > 0.0 ? LOGP(Db) - LOGP(w.D) : Db - LOGP(w.D) - 10.0;
}

// Pressure and residual of a split tried inside the bracket.
struct Trial {
  double P = 0.0, g = 0.0;
};

// The last three trials, newest last, and how many were added.
struct Trials {
  std::array<Trial, 3> t{};
  int count = 0;
  void add(double P, double g) {
    t[0] = t[1], t[1] = t[2], t[2] = {P, g};
    ++count;
  }
  // Where g reaches zero: inverse quadratic interpolation through three
  // trials, a secant through two.
  double zero() const {
    const Trial &a = t[0], &b = t[1], &c = t[2];
    if (count >= 3 && a.g != b.g && a.g != c.g && b.g != c.g) {
      return a.P * b.g * c.g / ((a.g - b.g) * (a.g - c.g)) + b.P * a.g * c.g / ((b.g - a.g) * (b.g - c.g)) +
             c.P * a.g * b.g / ((c.g - a.g) * (c.g - b.g));
    }
    return b.g != c.g ? c.P - c.g * (c.P - b.P) / (c.g - b.g) : c.P;
  }
  // dg/dP of the newest two (0 at one pressure).
  double slope() const { return t[2].P != t[1].P ? (t[2].g - t[1].g) / (t[2].P - t[1].P) : 0.0; }
};

// A start between the exact ends for the given density. The phases'
// compositions and densities are taken linear in the vapour fraction from the
// bubble point (q 0) to the dew point (q 1), and the lever rule on their
// specific volumes gives the fraction q the density asks for; the K-values,
// exact at both ends, are taken linear in ln P between them, and the
// Rachford-Rice sum at q, which rises from below 0 at Pb to above 0 at Pd,
// gives the pressure and the phases. Both by halving (50 halvings: far below
// any tolerance, and nothing here costs an evaluation of the equation).
// False, with the outputs untouched, when an incipient phase lacks a
// component of the feed.
constexpr int kModelHalvings = 50;

bool model_start(const TdWork& w, Outputs& o) {
  const CompVec& z = *w.z;
  CompVec lnKb{}, lnKd{}, K{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(last_call.yb[i] > 0.0 && last_call.xd[i] > 0.0)) return false;
    lnKb[i] = std::log(last_call.yb[i] / z[i]);
    lnKd[i] = std::log(z[i] / last_call.xd[i]);
  }
  const double Dl_b = o.Dl, Dv_d = o.Dv;
  const auto liquid = [&](double q) { return (1.0 - q) * Dl_b + q * w.Dl_dew; };
  const auto vapour = [&](double q) { return (1.0 - q) * w.Dv_bubble + q * Dv_d; };
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < kModelHalvings; ++k) {
    const double q = 0.5 * (lo + hi);
    ((1.0 - q) / liquid(q) + q / vapour(q) < 1.0 / w.D ? lo : hi) = q;
  }
  const double q = 0.5 * (lo + hi);
  const auto rachford_rice = [&](double s) {
    double sum = 0.0;
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      if (z[i] <= 0.0) continue;
      K[i] = std::exp((1.0 - s) * lnKb[i] + s * lnKd[i]);
      sum += z[i] * (K[i] - 1.0) / (1.0 + q * (K[i] - 1.0));
    }
    return sum;
  };
  lo = 0.0, hi = 1.0;
  for (int k = 0; k < kModelHalvings; ++k) (rachford_rice(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
  const double s = 0.5 * (lo + hi);
  rachford_rice(s);
  o.P = std::exp((1.0 - s) * std::log(last_call.Pb) + s * std::log(last_call.Pd));
  o.q = q, o.Dl = liquid(q), o.Dv = vapour(q);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    o.x[i] = z[i] > 0.0 ? z[i] / (1.0 + q * (K[i] - 1.0)) : 0.0;
    o.y[i] = K[i] * o.x[i];
  }
  return true;
}

// The phases of the next split, next to the critical point: those of the
// split at P moved towards the end the step heads for (at the dew end the
// liquid is the dew point's incipient one and the vapour z, at the bubble end
// the other way round), linearly in the pressure. The split's Newton
// iteration, started from the phases at P alone, can fall into one phase
// there, where a small step in P moves x and y by a large fraction of their
// difference.
void phases_towards_end(const TdWork& w, double P, double next, Outputs& o) {
  if (!(o.Dv > kNearCriticalDensities * o.Dl)) return;
  const bool to_dew = next < P;
  const double end = to_dew ? last_call.Pd : last_call.Pb;
  if (!(std::abs(end - P) > 0.0)) return;
  const double f = (next - P) / (end - P);
  const CompVec& z = *w.z;
  const CompVec& x_end = to_dew ? last_call.xd : z;
  const CompVec& y_end = to_dew ? z : last_call.yb;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    o.x[i] += f * (x_end[i] - o.x[i]);
    o.y[i] += f * (y_end[i] - o.y[i]);
  }
}

// One split at the current pressure, from the outputs; a failed one once
// more from the phases between the exact ends (near the critical point the
// estimates' phases can fall into one).
void bracketed_split(const TdWork& w, Outputs& o, bool& retried) {
  const double Dl = o.Dl, Dv = o.Dv, q = o.q;
  TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
  if (!StopsTheCall(o.ierr) || retried) return;
  retried = true;
  o.Dl = Dl, o.Dv = Dv, o.q = q;
  PHSPL2(kPhaseSplitEstimate, 1, o.q, *w.z, last_call.xd, last_call.yb, o.x, o.y);
  TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
}

// The split of the passes between the exact ends whose phases close the
// balance of z best at the lever rule's vapour fraction, with that fraction.
struct BestSplit {
  double miss = HUGE_VAL, P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  void offer(const TdWork& w, const Outputs& o) {
    const double q_lever = lever_quality(w.D, o.Dl, o.Dv);
    if (!(q_lever > 0.0 && q_lever < 1.0)) return;
    const double m = balance_miss(*w.z, o.x, o.y, q_lever);
    if (m < miss) miss = m, P = o.P, Dl = o.Dl, Dv = o.Dv, q = q_lever, x = o.x, y = o.y;
  }
};

// The pressure between exact bubble and dew pressures Pb > Pd. The split's
// vapour fraction q(P) runs from 0 at Pb to 1 at Pd, and the given density
// asks for the lever rule's fraction q_l of the split's phase densities: g =
// q - q_l falls through zero inside [Pd, Pb], and the ends' g follow from
// their saturated and incipient densities. Each next pressure is where the
// trials put g's zero, kept inside the bracket by halving it when it leaves
// it or a split lands on an end; each split starts from the last, with the
// vapour fraction moved along g's slope. When the passes end short of
// kBalance, the split that closed the balance best at its lever rule's
// fraction is taken, if within kLoosestBalance. False, with the start state
// back in the outputs, when a split fails twice or no split comes that close:
// the general iteration then takes over.
bool pressure_between_ends(TdWork& w, Outputs& o) {
  const double P0 = o.P, Dl0 = o.Dl, Dv0 = o.Dv, q0 = o.q;
  const CompVec x0 = o.x, y0 = o.y;
  BestSplit best;
  double lo = last_call.Pd, hi = last_call.Pb;  // g(lo) > 0 > g(hi)
  Trials trials;
  if (w.Dv_bubble > 0.0 && w.Dl_dew > 0.0) {
    trials.add(lo, 1.0 - lever_quality(w.D, w.Dl_dew, o.Dv));
    trials.add(hi, -lever_quality(w.D, o.Dl, w.Dv_bubble));
    model_start(w, o);
  }
  bool retried = false;
  for (int pass = 1; pass <= kBracketedPasses; ++pass) {
    bracketed_split(w, o, retried);
    if (StopsTheCall(o.ierr)) break;
    const double P = o.P;
    double next = 0.0;
    if (o.q >= 1.0 || o.q <= 0.0) {
      // On an end of the split: no fraction to step from.
      (o.q >= 1.0 ? lo : hi) = P;
      next = 0.5 * (lo + hi);
    } else {
      if (converged(w, o, density_residual(w, o))) return true;
      best.offer(w, o);
      const double g = o.q - lever_quality(w.D, o.Dl, o.Dv);
      (g > 0.0 ? lo : hi) = P;
      trials.add(P, g);
      // Until two trials give a falling g, that of a fraction linear in P.
      double slope = -1.0 / (last_call.Pb - last_call.Pd);
      if (trials.count >= 2 && trials.slope() < 0.0) slope = trials.slope();
      next = trials.count >= 2 ? trials.zero() : P - g / slope;
      if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
      o.q = std::clamp(o.q + slope * (next - P), 1e-9, 1.0 - 1e-9);
      phases_towards_end(w, P, next, o);
    }
    if (!(hi - lo > 1e-15 * hi)) break;
    o.P = next;
  }
  o.ierr = 0;
  if (best.miss <= kLoosestBalance) {
    o.P = best.P, o.Dl = best.Dl, o.Dv = best.Dv, o.q = best.q, o.x = best.x, o.y = best.y;
    return true;
  }
  o.P = P0, o.Dl = Dl0, o.Dv = Dv0, o.q = q0, o.x = x0, o.y = y0;
  return false;
}

// Resets the pressure history and, with both ends exact, enters them: as
// the bounds, with the residuals of their densities, or the dew end alone
// when the two nearly coincide. Returns the second pass's pressure.
double enter_exact_ends(TdWork& w, const Outputs& o) {
  double x0 = 0.0;
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, x0, 0, w.it.count,
           w.it.haveNeg, w.it.havePos);
  const double LD = -LOGP(w.D);
  double P2 = 0.99 * o.P + 0.01 * last_call.Pd;
  if (w.bubble == kExact && w.dew == kExact) {
    if (std::abs(last_call.Pb - last_call.Pd) / last_call.Pd > kSameEndPressure) {
      w.it.xh[hist::kLowBound] = last_call.Pd;
      w.it.xh[hist::kHighBound] = last_call.Pb;
      record(w, last_call.Pb, LOGP(o.Dl) + LD);
      record(w, last_call.Pd, LOGP(o.Dv) + LD);
    } else {
      P2 *= 1.1;
      record(w, last_call.Pd, LOGP(o.Dv) + LD);
    }
  }
  return P2;
}

// After a failed flash: the end far outside the two phases; a restart that
// demands exact ends after three failures; else the start of the next flash
// perturbed from (q0, P0), alternately up and down (kContinue).
Step after_failed_flash(TdWork& w, Outputs& o, double q0, double P0, double dP) {
  if (o.q <= -1.0 || o.q >= 2.0) return Step::kFinish;
  if (++w.c > 3 && (w.bubble != kExact || w.dew != kExact)) {
    if (w.bubble == kEstimate) w.bubble = kExactDemanded;
    if (w.dew == kEstimate) w.dew = kExactDemanded;
    return Step::kRestart;
  }
  const double s = w.c % 2 == 1 ? 1.0 : -1.0, c = w.c;
  const double k = o.q < 0.1 ? 0.02 : 0.002;
  o.q = q0 * (1.0 + s * c * c * c * k);
  if (o.q <= 0.0 || o.q >= 1.0) o.q = std::abs(q0 * (1.0 - s * c * c * k));
  o.P = P0 * (1.0 + s * c * dP);
  int ierr2 = 0;
  std::string herr2;
  SAT0EST(w.T, o.P, *w.z, o.x, o.y, ierr2, herr2);
  if (StopsTheCall(ierr2)) PHSPL2(kPhaseSplitEstimate, 1, o.q, *w.z, last_call.xd, last_call.yb, o.x, o.y);
  return Step::kContinue;
}

// The next pressure predicted from the history (code: record or predict),
// subdivided when the prediction or the residual f stalls.
void next_pressure(TdWork& w, Outputs& o, double f, int code) {
  const bool stalled = std::abs(w.it.fh[hist::kPrevious] - f) < 1e-15 && w.n > 2;
  const double P_now = o.P;
  ITERPRED(code, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, o.P, w.n, w.it.count, w.it.haveNeg,
           w.it.havePos);
  if ((std::abs(o.P - P_now) < 1e-15 && w.n > 2) || stalled)
    ITERPRED(iterpred::kSubdivide, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, o.P, w.n,
             w.it.count, w.it.haveNeg, w.it.havePos);
}

// The pressure iteration on ln(bulk density) - ln(D).
Step iterate_pressure(TdWork& w, Outputs& o) {
  const double P2 = enter_exact_ends(w, o);
  if (w.bubble == kExact && w.dew == kExact && last_call.Pb - last_call.Pd > kSameEndPressure * last_call.Pd &&
      pressure_between_ends(w, o))
    return Step::kFinish;
  double dP = 1e-5 * std::abs(last_call.Pb - last_call.Pd);
  if (dP < 1e-6) dP = 1e-5;
  const double q0 = o.q, P0 = o.P;
  int code = iterpred::kRecord;
  for (;;) {
    if (++w.n > kMaxPasses) {
      report(kTwoPhaseNotConverged, 0.0, o);
      return Step::kFinish;
    }
    if (w.n == 10 || w.n == 15 || w.n == 20) {
      w.tol = std::min(2.0 * w.tol, kLoosestDensityTolerance);
      w.balance = std::min(10.0 * w.balance, kLoosestBalance);
    }
    flash_pass(w, o);
    if (StopsTheCall(o.ierr)) {
      const Step step = after_failed_flash(w, o, q0, P0, dP);
      if (step != Step::kContinue) return step;
      continue;
    }
    const double f = density_residual(w, o);
    w.it.xh[hist::kNewest] = o.P;
    w.it.fh[hist::kNewest] = f;
    if (w.n > 1 && converged(w, o, f)) return Step::kFinish;
    next_pressure(w, o, f, code);
    code = iterpred::kPredict;
    if (std::abs(o.q) < 1e-9 && w.n > 8) o.q = q0;
    else if (w.n == 1) o.P = P2;
  }
}

void solve(TdWork& w, Outputs& o) {
  for (;;) {
    if (bubble_point(w, o) == Step::kFinish) return;
    if (w.icomp == 0 ? on_bubble_end(w, o) : std::abs(o.q) < w.tol) {
      return w.pseudo_pure ? void() : finish_on_bubble_point(w, o);
    }
    if (w.D > o.Dl || o.Dv <= 0.0) return report(kTwoPhaseNotConverged, 0.0, o);
    if (!(w.reuse && !w.pseudo_pure)) {
      if (dew_point(w, o) == Step::kFinish) return;
    }
    if (iterate_pressure(w, o) != Step::kRestart) return;
    w.reuse = false;
  }
}

}  // namespace

void TDFL2(double& T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  Outputs o{P, Dl, Dv, x, y, q, ierr, herr};
  {
    NestingGuard nested;
    ierr = 0;
    TdWork w;
    w.z = &z, w.D = D;
    PURECMP(z, w.icomp);
    w.pseudo_pure = w.icomp > 0 && LIBFLAGS.ppfflag[w.icomp] == 1;
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(w.icomp, z, w.Tm, w.Pm, w.Dm, ierr0, herr0);
    if (T < 0.0) {
      T = std::abs(T);
      w.reuse = true;
      P = last_call.P, Dl = last_call.Dl, Dv = last_call.Dv, x = last_call.x, y = last_call.y, q = last_call.q;
    } else {
      q = 0.0;
    }
    w.T = T;
    if (D <= 0.0 || T <= 0.0) {
      report(kInputNotPositive, D, o);
    } else {
      solve(w, o);
    }
    // A vapour fraction below 1e-12 is the bubble point, unless the vapour is
    // so light that it still moves the bulk density.
    if (std::abs(q) < 1e-12 && std::abs(q) * Dl < kDensityTolerance * Dv) q = 0.0;
    if (std::abs(q - 1.0) < 1e-12) q = 1.0;
  }
  GETERRMSG(ierr, herr);
  if (!StopsTheCall(ierr)) {
    last_call.P = P, last_call.Dl = Dl, last_call.Dv = Dv, last_call.x = x, last_call.y = y, last_call.q = q;
  }
}

}  // namespace valmeko
