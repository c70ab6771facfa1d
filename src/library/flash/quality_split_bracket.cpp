#include "library/flash/quality_split_bracket.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "library/flash/balance_miss.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/false_position.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kFractionBack = 1e-9;   // |TP's fraction - q| of the split taken
constexpr int kMaxNarrowings = 400;      // regula falsi steps
constexpr int kMaxRedraws = 3;           // points of a step drawn in after a TP flash failed
// Relative width at which a bracket is closed: its ends are then the two
// sides of a jump in the TP flash's fraction.
constexpr double kClosedBracket = 1e-13;
// Where the dew point fails: relative steps from the bubble point, doubling,
// to some 0.1 of the value.
constexpr double kFirstWidening = 1e-7;
constexpr int kMaxWidenings = 20;
// Golden-section step into the larger part of a bracket around a maximum.
constexpr double kGoldenSection = 0.3819660112501051;
// Relative width at which the search for the top of the fraction ends: the
// fraction there lies within some 1e-12 of the top (it varies with the square
// of the distance, by some 1e3 per K^2 next to the critical point).
constexpr double kTopClosed = 1e-10;
// |TP's caloric value - b| relative to |b| (at least 1) of the split taken.
constexpr double kCaloricBack = 1e-10;

// A TP flash at the sought variable v: r its vapour fraction f less the molar
// fraction of q. A single phase counts as fraction 0 or 1 by its density
// against the mean of the bubble point's two phases' (its quality code
// there calls a compressed liquid superheated by the critical density).
struct Trial {
  double v = 0.0, r = 0.0, f = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  bool split = false;
};

struct Given {
  double value;
  bool t;
  double q;
  int kq;
  const CompVec* z;
  double d_liquid_side = 0.0;  // mol/dm3: a single phase at least this dense lies beyond the bubble point
  // 'H', 'S' or 'E' where the split of caloric value b is sought in place of
  // the fraction q (r is then the TP flash's value less b); 0 otherwise.
  char letter = 0;
  double b = 0.0;
  // The last split found: next to the critical point the TP flash, started
  // from its own estimates, fails on much of an isobar that the two-phase
  // flash started from a split nearby crosses.
  mutable Trial warm{};
};

// The two-phase flash at (T, P) from the last split found: its phases,
// vapour fraction and bulk density in tr, true when it converges to two
// phases; otherwise tr is left as it was.
bool warm_split(const Given& g, double T, double P, Trial& tr) {
  if (!g.warm.split) return false;
  Trial w = g.warm;
  int ierr = 0;
  std::string herr;
  TPFL2(T, P, *g.z, w.Dl, w.Dv, w.x, w.y, w.f, ierr, herr);
  if (StopsTheCall(ierr) || !(w.f > 0.0 && w.f < 1.0) || !(CompositionGap(w.x, w.y) > kSameComposition)) return false;
  tr.Dl = w.Dl, tr.Dv = w.Dv, tr.x = w.x, tr.y = w.y, tr.f = w.f;
  tr.D = 1.0 / ((1.0 - w.f) / w.Dl + w.f / w.Dv);
  return true;
}

// The TP flash at (T, P): its phases, fraction and bulk density in tr, its
// caloric value of letter ('H', 'S' or 'E'; h for any other) in value; false
// when it fails.
bool tp_flash(const Given& g, double T, double P, Trial& tr, double& value) {
  double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  int ierr = 0;
  std::string herr;
  TPFLSH(T, P, *g.z, tr.D, tr.Dl, tr.Dv, tr.x, tr.y, tr.f, e, h, s, cv, cp, w, ierr, herr);
  value = g.letter == 'S' ? s : (g.letter == 'E' ? e : h);
  return !StopsTheCall(ierr);
}

// The trial's caloric value (letter of Given) at (T, P): the TP flash's
// split, or else the two-phase flash's from the last split. Next to the
// critical point the TP flash, started from its own estimates, fails or finds
// one phase on much of an isobar whose states split (R407C at 4639.8 kPa: all
// of it); where it splits, its split is kept, as the two-phase flash from a
// split some way off may settle short of the split in the flat Gibbs energy
// there (R454B at 5304.1 kPa and fraction 0.43: 0.02 short). Where neither
// splits (beyond the upper bubble point), the TP flash's single phase. False
// when both fail.
bool caloric_trial(const Given& g, double T, double P, Trial& tr, double& value) {
  const bool answered = tp_flash(g, T, P, tr, value);
  if (answered && tr.f > 0.0 && tr.f < 1.0) return true;
  if (!warm_split(g, T, P, tr)) return answered;
  value = (1.0 - tr.f) * CaloricProperty(g.letter, T, tr.Dl, tr.x) + tr.f * CaloricProperty(g.letter, T, tr.Dv, tr.y);
  return true;
}

// False when the flash fails.
bool trial_at(const Given& g, double v, Trial& tr) {
  const double T = g.t ? g.value : v, P = g.t ? v : g.value;
  double value = 0.0;
  if (g.letter != 0) {
    if (!caloric_trial(g, T, P, tr, value)) return false;
  } else if (!tp_flash(g, T, P, tr, value) && !warm_split(g, T, P, tr)) {
    return false;
  }
  tr.v = v;
  tr.split = tr.f > 0.0 && tr.f < 1.0;
  if (g.letter != 0) {
    tr.r = value - g.b;
  } else {
    tr.r = tr.split ? tr.f - MolarQuality(g.q, g.kq, tr.x, tr.y) : (tr.D >= g.d_liquid_side ? 0.0 : 1.0) - g.q;
  }
  if (tr.split) g.warm = tr;
  return true;
}

bool gives_q_back(const Given& g, const Trial& tr) {
  const double tolerance = g.letter != 0 ? kCaloricBack * std::max(1.0, std::abs(g.b)) : kFractionBack;
  return tr.split && std::abs(tr.r) <= tolerance;
}

// The saturation point of kind at the given value: the sought variable and
// the mean density of its phases there. A bubble point is the first start of
// the two-phase flash (see Given::warm), at the fraction q.
bool saturated_end(const Given& g, int kind, double& v, double& d_mean) {
  double T = g.t ? g.value : 0.0, P = g.t ? 0.0 : g.value, D = 0.0, qs = 0.0;
  Trial end;
  int ierr = 0;
  std::string herr;
  SATTP(T, P, *g.z, kind, kSattpNoStart, D, end.Dl, end.Dv, end.x, end.y, qs, ierr, herr);
  v = g.t ? P : T;
  d_mean = 0.5 * (end.Dl + end.Dv);
  if (StopsTheCall(ierr)) return false;
  if (IsBubbleKind(kind)) end.v = v, end.f = g.q, end.split = true, g.warm = end;
  return true;
}

// Above the top of the dew line at given P the isobar crosses the bubble line
// twice, and the TP flash's fraction rises from 0 at the lower bubble point to
// a top below 1 and falls back to 0 at the upper one (the liquid beyond it is
// a single phase of fraction 0). The scan from the lower bubble point has
// passed that top when a split's fraction falls or a single phase of the
// liquid's side follows the splits: the top lies between the trials a (before
// the last split) and b (the trial that passed it), the last split c between
// them. Golden-section steps close in on it until a trial reaches q: high is
// that trial and low the trial before it on the bubble side (its fraction
// still below q), so that the split found is the one of the lower
// temperature, next to the bubble point that the flash at q = 0 gives. False
// when the top's fraction stays below q (no split of this quality at the
// given value).
bool beyond_top(const Given& g, Trial a, Trial c, Trial b, Trial& low, Trial& high) {
  const auto fraction = [](const Trial& t) { return t.split ? t.r : -std::numeric_limits<double>::infinity(); };
  while (std::abs(b.v - a.v) > kTopClosed * std::abs(c.v)) {
    const bool right = std::abs(b.v - c.v) > std::abs(c.v - a.v);
    Trial d;
    const double v = right ? c.v + kGoldenSection * (b.v - c.v) : c.v - kGoldenSection * (c.v - a.v);
    if (!trial_at(g, v, d)) d.v = v, d.split = false;
    if (d.split && d.r >= 0.0) {
      low = right ? c : a, high = d;
      return true;
    }
    if (fraction(d) > fraction(c)) {
      (right ? a : b) = c;
      c = d;
    } else {
      (right ? b : a) = d;
    }
  }
  return false;
}

// The far end of the bracket: the dew point, or a split beyond the bubble
// point (lower P, higher T) whose fraction (or caloric value) is above q (b).
// A caloric value is sought only where the dew point fails; its value rises
// along the isobar, and a single phase after the splits lies beyond the
// upper bubble point, where no split of a value above the last one's is.
bool far_end(const Given& g, Trial& low, Trial& high) {
  const int bubble = g.t ? kBubbleAtT : kBubbleAtP;
  double d_mean = 0.0;
  if (g.letter == 0 && saturated_end(g, bubble + 1, high.v, d_mean)) {
    high.r = 1.0 - g.q;
    return true;
  }
  const double away = g.t ? -1.0 : 1.0, bubble_v = low.v;
  double step = kFirstWidening;
  Trial before = low, last_split;  // the last split and the trial before it
  for (int k = 0; k < kMaxWidenings; ++k, step *= 2.0) {
    Trial tr;
    if (!trial_at(g, bubble_v * (1.0 + away * step), tr)) continue;  // a TP flash failed: step over it
    if (tr.r >= 0.0) return high = tr, true;
    const bool past_top = last_split.split && (!tr.split || tr.r < last_split.r);
    if (past_top) return g.letter == 0 && beyond_top(g, before, last_split, tr, low, high);
    if (tr.split) before = low, last_split = tr;
    low = tr;
  }
  return false;
}

// Next to the critical point the phases of a split lie so close that the TP
// flash's fraction, taken from them, is uncertain by far more than 1e-9 (some
// 1e-6), while the split itself holds its T, P and equal fugacities: the
// fraction steps across q between two flashes 1e-13 of the value apart. A
// split there whose phases close the balance of z at q to an answer's
// tolerance is that state with the fraction q.
bool closes_balance_at_q(const Given& g, const Trial& t) {
  return t.split && BalanceMiss(*g.z, t.x, t.y, MolarQuality(g.q, g.kq, t.x, t.y)) <= kAnswerBalance;
}

// The same next to the critical point for a caloric value b: the fraction of
// the two-phase flash from a nearby split is uncertain by some 1e-5 (R410A at
// 4901.22 kPa, phases 2e-4 apart in composition), and the caloric value with
// it, so that the bracket on T may close (to 1e-13) without a split that gives
// b back to kCaloricBack. A split at an end of the closed bracket whose
// phases, at the fraction that gives b by the lever rule, close the balance of
// z to an answer's tolerance is that state with that fraction (in t, true).
bool closes_balance_at_b(const Given& g, Trial& t) {
  if (!t.split) return false;
  const double yl = CaloricProperty(g.letter, t.v, t.Dl, t.x), yv = CaloricProperty(g.letter, t.v, t.Dv, t.y);
  const double f = (g.b - yl) / (yv - yl);
  if (!(f > 0.0 && f < 1.0) || BalanceMiss(*g.z, t.x, t.y, f) > kAnswerBalance) return false;
  t.f = f, t.r = 0.0;
  t.D = 1.0 / ((1.0 - f) / t.Dl + f / t.Dv);
  return true;
}

// Where a caloric value is sought, the two-phase flash at v starts from the
// split at the bracket's end nearer to v: from the last split, at the other
// end, it may not converge next to the critical point (R407C at 4639.84 kPa:
// 0.016 K away, its fraction 0.067 against 0.045 at v).
void warm_from_nearer_end(const Given& g, const FalsePosition<Trial>& br, double v) {
  const Trial& nearer = std::abs(v - br.a.x) < std::abs(v - br.b.x) ? br.a.data : br.b.data;
  if (g.letter != 0 && nearer.split) g.warm = nearer;
}

// Regula falsi between the bubble side's end low (r below 0) and the far end
// found from it: found is the split that gives q (or b) back, br the bracket
// as it closed. False when the far end is not found or the narrowing fails.
bool narrowed_split(const Given& g, Trial low, Trial& found, FalsePosition<Trial>& br) {
  Trial high;
  if (!far_end(g, low, high)) return false;
  br = {{low.v, low.r, low}, {high.v, high.r, high}};
  const auto closed = [&] { return std::abs(br.a.x - br.b.x) <= kClosedBracket * std::abs(br.b.x); };
  const auto done = [&](const FalsePosition<Trial>&) { return found.split || closed(); };
  const auto evaluate = [&](double v, BracketEnd<Trial>& n) {
    // Next to the dew point close to the critical point the TP flash may find
    // no split where one exists: the point is drawn towards the bracket's end
    // on the bubble side (a, whose fraction is below q) until a flash answers.
    warm_from_nearer_end(g, br, v);
    bool answered = trial_at(g, v, n.data);
    for (int k = 0; k < kMaxRedraws && !answered; ++k) {
      v = 0.5 * (v + br.a.x);
      warm_from_nearer_end(g, br, v);
      answered = trial_at(g, v, n.data);
    }
    if (!answered) return false;
    n.x = v, n.f = n.data.r;
    // Next to the critical point the TP flash's answer may depend on the
    // calls before it: a split is taken only when a second flash repeats it.
    Trial again;
    if (gives_q_back(g, n.data) && trial_at(g, v, again) && gives_q_back(g, again)) found = n.data;
    return true;
  };
  return SolveByFalsePosition(br, kMaxNarrowings, done, evaluate) == FalsePositionEnd::kStopped;
}

}  // namespace

SplitSearch BracketedQualitySplit(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& Dl,
                                  double& Dv, CompVec& x, CompVec& y, double& jump_from,
                                  double& jump_to) {
  const bool given_t = iFlag == kQualityGivenT;
  Given g{given_t ? T : P, given_t, q, kq, &z};
  Trial low, found;  // low: fraction below q (the bubble side)
  if (!saturated_end(g, given_t ? kBubbleAtT : kBubbleAtP, low.v, g.d_liquid_side)) return SplitSearch::kFailed;
  low.r = -q;
  FalsePosition<Trial> br{{}, {}};
  if (!narrowed_split(g, low, found, br)) return SplitSearch::kFailed;
  if (!found.split && (closes_balance_at_q(g, br.a.data) || closes_balance_at_q(g, br.b.data))) {
    const bool a_closer = closes_balance_at_q(g, br.a.data) &&
                          (!closes_balance_at_q(g, br.b.data) || std::abs(br.a.data.r) < std::abs(br.b.data.r));
    found = a_closer ? br.a.data : br.b.data;
  }
  if (!found.split) {
    // The fractions on the two sides of the closed bracket.
    const bool a_above = br.a.f > 0.0;
    jump_from = (a_above ? br.b : br.a).data.r + q, jump_to = (a_above ? br.a : br.b).data.r + q;
    return SplitSearch::kNoSplit;
  }
  (given_t ? P : T) = found.v;
  Dl = found.Dl, Dv = found.Dv, x = found.x, y = found.y;
  return SplitSearch::kFound;
}

SplitSearch BracketedCaloricSplit(char letter, double P, double b, double yb, const CompVec& z, double& T, double& D,
                                  double& Dl, double& Dv, CompVec& x, CompVec& y, double& q) {
  Given g{P, false, 0.0, kQualityMolar, &z};
  g.letter = letter, g.b = b;
  Trial low, found;  // low: the lower bubble point, its value yb below b
  if (!saturated_end(g, kBubbleAtP, low.v, g.d_liquid_side)) return SplitSearch::kFailed;
  low.r = yb - b;
  FalsePosition<Trial> br{{}, {}};
  if (!narrowed_split(g, low, found, br)) return SplitSearch::kFailed;
  if (!found.split) {
    // The end of the smaller miss of b first.
    const bool a_first = std::abs(br.a.data.r) < std::abs(br.b.data.r);
    Trial first = a_first ? br.a.data : br.b.data, second = a_first ? br.b.data : br.a.data;
    if (closes_balance_at_b(g, first)) {
      found = first;
    } else if (closes_balance_at_b(g, second)) {
      found = second;
    } else {
      return SplitSearch::kNoSplit;
    }
  }
  T = found.v, D = found.D, Dl = found.Dl, Dv = found.Dv, x = found.x, y = found.y, q = found.f;
  return SplitSearch::kFound;
}

}  // namespace valmeko
