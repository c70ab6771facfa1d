// Prediction of the next point of a scalar iteration from its history.
#include "library/flash/iteration_history.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "library/flash/input_codes.h"
#include "library/properties/caloric.h"

namespace valmeko {
namespace {

using namespace hist;

// Stands for a bracket residual not yet seen; record() tells it from a real one by comparing with
// 1e19.
constexpr double kBig = 1e20;

// Step flags 1..9 of one call.
using StepFlags = std::array<bool, 10>;
// Request codes kRecord..kLastStepFlag set the one flag of their number (the
// last, one past kSpline, runs nothing).
constexpr int kLastStepFlag = iterpred::kSpline + 1;

StepFlags decode(int code) {
  StepFlags f{};
  if (code >= iterpred::kRecord && code <= kLastStepFlag) f[static_cast<std::size_t>(code)] = true;
  if (code == iterpred::kPredict) f[1] = f[2] = f[3] = f[4] = true;
  return f;
}

// Relative difference below which stalled() counts two residuals as alike. At 0 no pair can score,
// so the test never fires; the default 10 is the loosest.
double stall_tolerance(int mode) {
  switch (mode) {
    case iterpred::kStallOne: return 1.0;
    case iterpred::kStallTenth: return 0.1;
    case iterpred::kStallHundredth: return 0.01;
    case iterpred::kStallNever: return 0.0;
    default: return 10.0;
  }
}

// The best residuals start at -1e20 and 1e20, so that the first point of either sign replaces
// them. The bounds in xh are cleared too and must be set after a reset.
void reset(IterHist& xh, IterHist& fh, int& count, bool& haveNeg, bool& havePos) {
  xh.fill(0.0);
  fh.fill(0.0);
  fh[kNegBest] = -kBig;
  fh[kPosBest] = kBig;
  fh[kNegFirst] = -kBig;
  fh[kPosFirst] = kBig;
  haveNeg = havePos = false;
  count = 0;
}

void push_recent(IterHist& r) {
  for (std::size_t k = kRecent + kRecentCount - 1; k > kRecent; --k) r[k] = r[k - 1];
  r[kRecent] = r[kNewest];
}

// True when the six most recent residuals hardly change (score above 0).
bool stalled(const IterHist& fh, int mode) {
  const double tol = stall_tolerance(mode);
  int score = 0;
  // Up to 15 pairs are compared, each by its difference relative to the smaller residual. With
  // tolerance 1, residuals 32, 16, 8, 4, 2, 1 score 0 for the five neighbouring pairs and -1 for
  // the other ten: -10, no stall.
  for (std::size_t i = 0; i < 5; ++i) {
    const double yi = fh[kRecent + i];
    if (std::abs(yi) <= 1e-10) continue;
    if (std::abs(yi) < 1e-4) score -= 2;
    for (std::size_t j = i + 1; j < 6; ++j) {
      const double yj = fh[kRecent + j];
      double q = std::abs(yj) > std::abs(yi) ? yi : yj;
      if (std::abs(q) <= 1e-10) q = 1.0;
      const double rel = std::abs((yi - yj) / q);
      if (rel < tol) ++score;
      else if (rel > tol) --score;
    }
  }
  return score > 0;
}

void record(int code, int mode, IterHist& xh, IterHist& fh, int iter, bool& haveNeg, bool& havePos,
            StepFlags& f) {
  push_recent(xh);
  push_recent(fh);
  // After a stall the pause runs from 1 to 6 and back to 0 over five records, so the test is off
  // for the next four and can fire again on the fifth.
  if (fh[kStallPause] >= 1.0) {
    fh[kStallPause] += 1.0;
    if (fh[kStallPause] >= 6.0) fh[kStallPause] = 0.0;
  }
  const double fn = fh[kNewest], xn = xh[kNewest];
  // Each side keeps the residual nearest zero: after -5 and -2 the negative end is -2, and a later
  // -3 leaves it there. A residual of zero moves neither end.
  if (fn < 0.0 && fn > fh[kNegBest]) {
    haveNeg = true;
    xh[kNegBest] = xn, fh[kNegBest] = fn;
    if (code == iterpred::kRecord) xh[kNegFirst] = xn, fh[kNegFirst] = fn;
  } else if (fn > 0.0 && fn < fh[kPosBest]) {
    havePos = true;
    xh[kPosBest] = xn, fh[kPosBest] = fn;
    if (code == iterpred::kRecord) xh[kPosFirst] = xn, fh[kPosFirst] = fn;
  }
  const bool test = iter > 20 && code > iterpred::kRecord && fh[kStallPause] == 0.0 && std::abs(fh[kNewest]) > 1e-5 &&
                    std::abs(fh[kPrevious]) > 1e-5;
  if (!test || !stalled(fh, mode)) return;
  fh[kStallPause] = 1.0;
  // The end on the newest point's side goes back to the one last stored by a kRecord call, if
  // there is one, and flag 6 asks for a subdivision.
  if (fn > 0.0 && fh[kPosFirst] < 1e19) xh[kPosBest] = xh[kPosFirst], fh[kPosBest] = fh[kPosFirst];
  if (fn < 0.0 && fh[kNegFirst] > -1e19) xh[kNegBest] = xh[kNegFirst], fh[kNegBest] = fh[kNegFirst];
  f[6] = true;
}

void secant(int negOk, const IterHist& xh, const IterHist& fh, double& x, StepFlags& f) {
  const double xa = xh[kNewest], fa = fh[kNewest], xb = xh[kPrevious], fb = fh[kPrevious];
  const auto give_up = [&] { f[3] = false, f[6] = true; };
  if (std::abs(fa - fb) < 1e-12) return give_up();
  // Two small positive points are extrapolated in ln x, which keeps x positive. From x = 0.02, f =
  // 3 to x = 0.01, f = 1 the step t is 0.347, giving x = 0.01 exp(-0.347) = 0.00707.
  if (xa > 0.0 && xa < 0.1 && xb > 0.0 && xb < 0.1) {
    const double la = std::log(xa);
    double t = fa * std::log(xa / xb) / (fa - fb);
    if (std::abs(t) > std::abs(0.5 * la)) t = std::copysign(std::abs(0.5 * la), t);
    const double l = la - t;
    if (l >= 10.0) return give_up();
    x = std::exp(l);
    if (std::abs(x) < 1e-20) x = xa + 0.5 * (xa - xb);
    return;
  }
  if (std::abs(xa) <= 1e-20) return;
  // From x = 12, f = 6 to x = 10, f = 2 the full step is -1, damped to -0.75, so x becomes 9.25. A
  // step over 0.5 is first cut to twice the last one.
  double t = -fa * (xa - xb) / (fa - fb);
  if (std::abs(t) > 0.5 && std::abs(t) > 2.0 * std::abs(xa - xb)) t = std::copysign(2.0 * std::abs(xa - xb), t);
  if (std::abs(t / xa) < 0.75) t *= 0.75;  // small steps are damped, large ones are not
  x = xa + t;
  if (x < 0.0 && negOk == iterpred::kKeepPositive) x = 0.8 * xa;
}

void regula_falsi(int negOk, const IterHist& xh, const IterHist& fh, bool bracketed, double& x, StepFlags& f) {
  if (!bracketed) return;
  const double xp = xh[kPosBest], xm = xh[kNegBest], fp = fh[kPosBest], fm = fh[kNegBest];
  if ((xp <= 0.0 || xm <= 0.0) && negOk != iterpred::kAllowNegative) return;
  // A prediction already inside the bracket is kept; only one that left it is replaced.
  if (x >= std::min(xp, xm) && x <= std::max(xp, xm)) return;
  const double entry = x;
  if (std::abs(fp - fm) < 1e-12) {
    x = 0.5 * (xp + xm);
  } else if (std::abs(xh[kNewest]) < 1.0 && xp > 0.0 && xp < 1.0 && xm > 0.0 && xm < 1e-19) {
    x = std::exp(std::log(xp) - fp * std::log(xp / xm) / (fp - fm));
  } else {
    x = xp - fp * (xp - xm) / (fp - fm);
  }
  if (std::abs(entry - x) < 1e-8) f[6] = true;
}

// Equal bounds, such as the two zeros left by a reset, mean that none are set.
bool bounds_set(const IterHist& xh) { return std::abs(xh[kLowBound] - xh[kHighBound]) > 1e-10; }

void bounds(int mode, const IterHist& xh, bool bracketed, double& x, int& count, StepFlags& f) {
  if (!bounds_set(xh)) return;
  const double lo = xh[kLowBound], hi = xh[kHighBound];
  const double a = bracketed ? std::min(xh[kNegBest], xh[kPosBest]) : lo;
  const double b = bracketed ? std::max(xh[kNegBest], xh[kPosBest]) : hi;
  // With bounds 0 and 10 and a bracket from 4 to 6, x = 12 comes back to (6 + 10) / 2 = 8; without
  // a bracket it goes to the middle, 5. From a count of 0, the fourth overshoot calls for a
  // subdivision.
  if (x > hi) {
    x = std::abs(b - hi) < 1e-5 ? 0.5 * (a + b) : 0.5 * (b + hi);
    count = std::abs(count) + 1;
    if (count > 3) f[6] = true;
  } else if (x < lo) {
    x = std::abs(a - lo) < 1e-5 ? 0.5 * (a + b) : 0.5 * (lo + a);
  }
  const bool no_progress = std::abs(x - xh[kNewest]) < 1e-12 && std::abs(x) > 1e-7;
  if (no_progress && mode != iterpred::kBoundsWithoutProgressTest) f[6] = true;
}

// Weights (of A, of B, denominator) of the ten subdivision points.
constexpr std::array<std::array<double, 3>, 10> kSubdivision{{{1, 2, 3},
                                                              {2, 1, 3},
                                                              {1, 5, 6},
                                                              {5, 1, 6},
                                                              {1, 11, 12},
                                                              {11, 1, 12},
                                                              {1, 23, 24},
                                                              {23, 1, 24},
                                                              {1, 99, 100},
                                                              {99, 1, 100}}};

// The count picks the weights, so repeated calls try different points and start over after ten.
// With the positive end at 1 and the negative end at 8 the logarithm is divided: the first call
// gives exp(2 ln 8 / 3) = 4, the second 2.
void subdivide(const IterHist& xh, bool bracketed, bool to_bounds, double& x, int& count) {
  const double lo = xh[kLowBound], hi = xh[kHighBound];
  double a = xh[kPosBest], b = xh[kNegBest];
  if ((to_bounds || !bracketed) && std::abs(lo - hi) >= 1e-10) a = lo, b = hi;
  const bool logs = a > 0.0 && b > 0.0;
  if (logs) a = std::log(a), b = std::log(b);
  int k = std::abs(count) + 1;
  if (k > 10) k = 1;
  count = k;
  const auto& w = kSubdivision[static_cast<std::size_t>(k - 1)];
  x = (w[0] * a + w[1] * b) / w[2];
  if (logs) x = std::exp(x);
}

// Small alternating steps away from x when nothing brackets the root.
void creep(double& x, int& count) {
  // From a count of 0 successive calls give r = 2, -3, 4, -5 and so on, scaling x by 0.98, 1.03,
  // 0.96, 1.05; past 20 the count returns to 0 and that call leaves x as it is.
  int r = count == 0 ? -1 : count;
  r = -r - (r > 0 ? 1 : -1);
  if (std::abs(r) > 20) r = 0;
  count = r;
  x *= 1.0 - r / 100.0;
}

void subdivision_or_creep(const IterHist& xh, const IterHist& fh, bool bracketed, double& x, int& count,
                          const StepFlags& f) {
  const double w = std::abs(xh[kLowBound] - xh[kHighBound]);
  const double fn = fh[kNewest];
  // A newest residual over 0.1 % larger than the bracket's on its side forces a subdivision; flag
  // 5 alone acts only in this case.
  const bool worse =
      bracketed && std::abs(fn) > 0.01 && (fn < 1.001 * fh[kNegBest] || fn > 1.001 * fh[kPosBest]);
  if (worse) return subdivide(xh, bracketed, f[7], x, count);
  if (!f[6] && !f[7]) return;
  if (w < 1e-10 && !bracketed) return creep(x, count);
  subdivide(xh, bracketed, f[7], x, count);
}

struct Knot {
  double x, f;
};

// Natural cubic spline of x as a function of the residual, so the root estimate is simply its
// value at zero. Knots must come sorted by f; the end rows hold the second derivative m at zero.
double spline_at_zero(const std::array<Knot, 6>& p, int n) {
  TridiagVec d{}, u{}, l{}, r{}, m{};
  const auto at = [&](int i) { return p[static_cast<std::size_t>(i - 1)]; };
  d[1] = 1.0, d[static_cast<std::size_t>(n)] = 1.0;
  for (int i = 2; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const double h0 = at(i).f - at(i - 1).f, h1 = at(i + 1).f - at(i).f;
    l[s - 1] = h0, d[s] = 2.0 * (h0 + h1), u[s] = h1;
    const double right = h1 != 0.0 ? (at(i + 1).x - at(i).x) / h1 : 0.0;
    const double left = h0 != 0.0 ? (at(i).x - at(i - 1).x) / h0 : 0.0;
    r[s] = 6.0 * (right - left);
  }
  TRIDIAG(n, d, u, l, r, m);
  int k = n - 2;
  for (int j = 2; j <= n - 1; ++j) {
    if ((at(j).f < 0.0) != (at(1).f < 0.0)) {
      k = std::max(j - 1, 2);
      break;
    }
  }
  const double f0 = at(k).f, f1 = at(k + 1).f, h = f1 - f0;
  if (h == 0.0) return 0.0;
  const double m0 = m[static_cast<std::size_t>(k)], m1 = m[static_cast<std::size_t>(k + 1)];
  return m0 * f1 * f1 * f1 / (6.0 * h) + m1 * (-f0) * (-f0) * (-f0) / (6.0 * h) + (at(k).x / h - m0 * h / 6.0) * f1 +
         (at(k + 1).x / h - m1 * h / 6.0) * (-f0);
}

double linear_zero(const Knot& a, const Knot& b) { return a.x - a.f * (b.x - a.x) / (b.f - a.f); }

void spline(const IterHist& xh, const IterHist& fh, int iter, bool bracketed, double& x) {
  if (iter <= 4 || !bracketed) return;
  std::array<Knot, 6> p{};
  int n = 0;
  const std::array<std::size_t, 6> slots{kRecent, kRecent + 1, kRecent + 2, kRecent + 3, kNegBest, kPosBest};
  for (std::size_t s : slots) {
    const double xs = xh[s];
    if (xs == 0.0) continue;
    const bool near = std::any_of(p.begin(), p.begin() + n, [&](const Knot& k) { return std::abs(k.x - xs) < 1e-8; });
    if (!near) p[static_cast<std::size_t>(n++)] = {xs, fh[s]};
  }
  for (int i = 0; i < n; ++i) {  // selection sort by ascending value, first one on ties
    int best = i;
    for (int j = i + 1; j < n; ++j)
      if (p[static_cast<std::size_t>(j)].f < p[static_cast<std::size_t>(best)].f) best = j;
    std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(best)]);
  }
  if (n < 4) return;
  const auto last = static_cast<std::size_t>(n - 1);
  if (p[0].f > 0.0) return void(x = linear_zero(p[0], p[1]));
  if (p[last].f < 0.0) return void(x = linear_zero(p[last - 1], p[last]));
  const double s = spline_at_zero(p, n);
  const double xn = xh[kNegBest], xp = xh[kPosBest];
  const double a = std::min(xn, xp), b = std::max(xn, xp);
  const double dmin = std::min(std::abs(x - xn), std::abs(x - xp));
  // A spline zero outside the bracket still guides x if it misses the end by less than dmin, the
  // distance of x to its nearer end: bracket 2 to 6, x = 3 and s = 1.8 give 2 + (1 + 0.2) / 2 =
  // 2.6.
  if (s > a && s < b) {
    x = s;
  } else if (s < a && dmin > a - s) {
    x = a + 0.5 * (dmin + a - s);
  } else if (s > b && dmin > s - b) {
    x = b - 0.5 * (s - b + dmin);
  } else {
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(n); ++i) {
      if ((p[i].f < 0.0) != (p[i + 1].f < 0.0)) return void(x = linear_zero(p[i], p[i + 1]));
    }
  }
}

// Widens the bracket outward by |x|/1000 of each end and rescales its values by x.
void rescale(IterHist& xh, IterHist& fh, double x, bool haveNeg, bool havePos) {
  // Here x is a scale factor, not a point, and must be positive for the values to keep their
  // signs. With x = 1, ends 2 and 4 move to 1.998 and 4.004.
  const double s = xh[kPosBest] > xh[kNegBest] ? -1.0 : 1.0;
  if (haveNeg) {
    xh[kNegBest] += s * std::abs(x * xh[kNegBest] / 1000.0);
    fh[kNegBest] *= x;
  }
  if (havePos) {
    fh[kPosBest] *= x;
    xh[kPosBest] -= s * std::abs(x * xh[kPosBest] / 1000.0);
  }
}

void shift(IterHist& r) {
  r[kOlder] = r[kPrevious];
  r[kPrevious] = r[kNewest];
}

}  // namespace

// Turns the point in the kNewest slots into the next x. Each step works on the x left by the one
// before and may raise flag 6, so the subdivision has to follow the secant, regula falsi and
// bounds.
void ITERPRED(int code, int negOk, int mode, IterHist& xh, IterHist& fh, double& x, int iter, int& count,
              bool& haveNeg, bool& havePos) {
  if (code == iterpred::kReset) return reset(xh, fh, count, haveNeg, havePos);
  if (code == iterpred::kRescale) return rescale(xh, fh, x, haveNeg, havePos);
  StepFlags f = decode(code);
  const bool recorded = f[1];
  if (f[1]) record(code, mode, xh, fh, iter, haveNeg, havePos, f);
  if (f[2]) secant(negOk, xh, fh, x, f);
  if (f[3]) regula_falsi(negOk, xh, fh, haveNeg && havePos, x, f);
  if (f[4]) bounds(mode, xh, haveNeg && havePos, x, count, f);
  if (f[5] || f[6] || f[7]) subdivision_or_creep(xh, fh, haveNeg && havePos, x, count, f);
  if (f[8]) spline(xh, fh, iter, haveNeg && havePos, x);
  // Shifted last, because the stall test and the secant still need the point before the newest.
  if (recorded || f[6]) {
    shift(xh);
    shift(fh);
  }
}

// Eliminates downwards, then substitutes back; arrays count from 1 and l[i - 1] belongs to row i.
// With d = 2, 2, u = l = 1 and r = 3, 3, y is 1.5, 1 and sol is 1, 1.
void TRIDIAG(int n, const TridiagVec& d, const TridiagVec& u, const TridiagVec& l, const TridiagVec& r,
             TridiagVec& sol) {
  if (n < 2 || n > static_cast<int>(kTridiagMax)) return;
  // A zero pivot yields 0 instead of a division by zero.
  const auto quotient = [](double a, double beta) { return beta == 0.0 ? 0.0 : a / beta; };
  const auto un = static_cast<std::size_t>(n);
  TridiagVec gamma{}, y{};
  double beta = d[1];
  gamma[1] = quotient(u[1], beta);
  y[1] = quotient(r[1], beta);
  for (std::size_t i = 2; i <= un; ++i) {
    beta = d[i] - l[i - 1] * gamma[i - 1];
    if (i < un) gamma[i] = quotient(u[i], beta);
    y[i] = quotient(r[i] - l[i - 1] * y[i - 1], beta);
  }
  sol[un] = y[un];
  for (std::size_t i = un - 1; i >= 1; --i) sol[i] = y[i] - gamma[i] * sol[i + 1];
}

void TOLX10(double& tol, int iter, int k1, int k2, int k3, int k4, int k5) {
  // An iteration listed twice loosens tol a hundredfold.
  for (int k : {k1, k2, k3, k4, k5})
    if (k == iter) tol *= 10.0;
}

void HSEPRP(int icode, double T, double D, const CompVec& z, double& value) {
  value = 0.0;
  // A non-positive T or another code yields 0 without an evaluation, which a caller cannot tell
  // from a true value of 0.
  if (T <= 0.0 || (icode != kLetterEnergy && icode != kLetterEnthalpy && icode != kLetterEntropy)) return;
  double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(T, D, z, p, e, h, s, g);
  value = icode == kLetterEnthalpy ? h : icode == kLetterEnergy ? e : s;
}

}  // namespace valmeko
