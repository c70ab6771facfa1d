#include "library/flash/quality_split_bracket.h"

#include <cmath>
#include <string>

#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/false_position.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

constexpr double kFractionBack = 1e-9;   // |TP's fraction - q| of the split taken
constexpr int kMaxNarrowings = 400;      // regula falsi steps
// Relative width at which a bracket is closed: its ends are then the two
// sides of a jump in the TP flash's fraction.
constexpr double kClosedBracket = 1e-13;
// Where the dew point fails: relative steps from the bubble point, doubling,
// to some 0.1 of the value.
constexpr double kFirstWidening = 1e-7;
constexpr int kMaxWidenings = 20;

// A TP flash at the sought variable v: r its vapour fraction less the molar
// fraction of q. A single phase counts as fraction 0 or 1 by its density
// against the mean of the bubble point's two phases' (its quality code
// there calls a compressed liquid superheated by the critical density).
struct Trial {
  double v = 0.0, r = 0.0, Dl = 0.0, Dv = 0.0;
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
};

// False when the flash fails.
bool trial_at(const Given& g, double v, Trial& tr) {
  double D = 0.0, f = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  int ierr = 0;
  std::string herr;
  TPFLSH(g.t ? g.value : v, g.t ? v : g.value, *g.z, D, tr.Dl, tr.Dv, tr.x, tr.y, f, e, h, s, cv, cp, w, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  tr.v = v;
  tr.split = f > 0.0 && f < 1.0;
  tr.r = tr.split ? f - MolarQuality(g.q, g.kq, tr.x, tr.y) : (D >= g.d_liquid_side ? 0.0 : 1.0) - g.q;
  return true;
}

bool gives_q_back(const Trial& tr) { return tr.split && std::abs(tr.r) <= kFractionBack; }

// The saturation point of kind at the given value: the sought variable and
// the mean density of its phases there.
bool saturated_end(const Given& g, int kind, double& v, double& d_mean) {
  double T = g.t ? g.value : 0.0, P = g.t ? 0.0 : g.value, D = 0.0, Dl = 0.0, Dv = 0.0, qs = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATTP(T, P, *g.z, kind, kSattpNoStart, D, Dl, Dv, x, y, qs, ierr, herr);
  v = g.t ? P : T;
  d_mean = 0.5 * (Dl + Dv);
  return !StopsTheCall(ierr);
}

// The far end of the bracket: the dew point, or a split beyond the bubble
// point (lower P, higher T) whose fraction is above q.
bool far_end(const Given& g, Trial& low, Trial& high) {
  const int bubble = g.t ? kBubbleAtT : kBubbleAtP;
  double d_mean = 0.0;
  if (saturated_end(g, bubble + 1, high.v, d_mean)) {
    high.r = 1.0 - g.q;
    return true;
  }
  const double away = g.t ? -1.0 : 1.0, bubble_v = low.v;
  double step = kFirstWidening;
  for (int k = 0; k < kMaxWidenings; ++k, step *= 2.0) {
    Trial tr;
    if (!trial_at(g, bubble_v * (1.0 + away * step), tr)) continue;  // a TP flash failed: step over it
    if (tr.r >= 0.0) return high = tr, true;
    low = tr;
  }
  return false;
}

}  // namespace

SplitSearch BracketedQualitySplit(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& Dl,
                                  double& Dv, CompVec& x, CompVec& y, double& jump_from,
                                  double& jump_to) {
  const bool given_t = iFlag == kQualityGivenT;
  Given g{given_t ? T : P, given_t, q, kq, &z};
  Trial low, high;  // fraction below q (the bubble side) and above it
  if (!saturated_end(g, given_t ? kBubbleAtT : kBubbleAtP, low.v, g.d_liquid_side)) return SplitSearch::kFailed;
  low.r = -q;
  if (!far_end(g, low, high)) return SplitSearch::kFailed;
  FalsePosition<Trial> br{{low.v, low.r, low}, {high.v, high.r, high}};
  Trial found;
  const auto closed = [&] { return std::abs(br.a.x - br.b.x) <= kClosedBracket * std::abs(br.b.x); };
  const auto done = [&](const FalsePosition<Trial>&) { return found.split || closed(); };
  const auto evaluate = [&](double v, BracketEnd<Trial>& n) {
    if (!trial_at(g, v, n.data)) return false;
    n.x = v, n.f = n.data.r;
    // Next to the critical point the TP flash's answer may depend on the
    // calls before it: a split is taken only when a second flash repeats it.
    Trial again;
    if (gives_q_back(n.data) && trial_at(g, v, again) && gives_q_back(again)) found = n.data;
    return true;
  };
  if (SolveByFalsePosition(br, kMaxNarrowings, done, evaluate) != FalsePositionEnd::kStopped) return SplitSearch::kFailed;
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

}  // namespace valmeko
