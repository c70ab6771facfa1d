// Search over temperature on an isochore for a given h, s or e: steps that
// grow until the value changes sign, then regula falsi (Illinois) inside the
// bracket, each point a complete temperature-density flash.
#include "library/flash/isochore_search.h"

#include <algorithm>
#include <cmath>

#include "library/eos/limits_check.h"
#include "library/flash/input_codes.h"
#include "library/flash/td_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/false_position.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

constexpr double kGasConstant = 8.314462618;  // J/(mol K), the scale of small h, e and s
constexpr double kValueTolerance = 1e-12;     // of max(|b|, RT), or of max(|s|, R)
constexpr double kBracketTolerance = 1e-13;   // of T
// A bracket closed on a continuous value misses b by some 1e-12 of the scale
// at most; one that misses more straddles a step of the value (a pure
// fluid's line cut at Tmax: two-phase below, one phase above it).
constexpr double kValueResolved = 1e-9;
constexpr double kFirstStep = 0.01;           // of T
constexpr int kBracketSteps = 40, kFalsePositionPasses = 80;

struct Point {
  double T = 0.0, f = 0.0;
  IsochoreState st;
};

struct Search {
  double D, b;
  int icode;
  const CompVec& z;
  double T_low;  // the equation's lowest temperature: below it the TD flash extrapolates
  int icomp;     // the pure fluid's component, 0 for a blend

  // The flash at (T, D) and its value less b; false when the flash stops.
  // The phases at T are the saturation at T itself: the bracket closes to
  // 1e-13 of T, and the stored saturation of a point up to 1e-9 K away, which
  // would answer T, holds a liquid whose pressure at T misses by its dP/dT at
  // constant density (R125's at 208.7 K by 1.1e-6 kPa of 42 kPa, some 600
  // times what P(T, D) resolves there).
  bool at(double T, Point& p) const {
    double t = T, P = 0.0, d = D, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
    int ierr = 0;
    std::string herr;
    IsochoreState st;
    SatCacheForgetOther(icomp, kBubbleAtT, z, T);
    SatCacheForgetOther(icomp, kDewAtT, z, T);
    TPDFLSH(t, P, d, z, kGivenTD, st.Dl, st.Dv, st.x, st.y, st.q, e, h, s, cv, cp, w, ierr, herr);
    if (StopsTheCall(ierr) || !(P > 0.0)) return false;
    st.T = T, st.P = P;
    p.T = T, p.st = st;
    p.f = (icode == kLetterEntropy ? s : (icode == kLetterEnergy ? e : h)) - b;
    return std::isfinite(p.f);
  }

  bool settled(const Point& p, double tolerance = kValueTolerance) const {
    const double scale = std::max(std::abs(b), icode == kLetterEntropy ? kGasConstant : kGasConstant * p.T);
    return std::abs(p.f) <= tolerance * scale;
  }
};

// Steps from a towards the root, doubled while the sign holds and halved
// after a failed flash, none below the equation's lowest temperature (a
// step beyond it ends there; the sign holding there, no root is in range);
// true with a and c on either side of the root.
bool bracket(const Search& s, Point& a, Point& c) {
  double step = (a.f > 0.0 ? -kFirstStep : kFirstStep) * a.T;
  for (int k = 0; k < kBracketSteps; ++k) {
    const double T = std::max(a.T + step, s.T_low);
    if (T == a.T) return false;
    if (!s.at(T, c)) {
      step *= 0.5;
      continue;
    }
    if (c.f == 0.0 || (c.f > 0.0) != (a.f > 0.0)) return true;
    a = c;
    step *= 2.0;
  }
  return false;
}

// Regula falsi (Illinois) between a and c, of opposite signs, c the newer;
// the search ends where the newest point meets b or the bracket has closed.
// True with a at the end of the smaller residual.
bool false_position(const Search& s, Point& a, Point& c) {
  FalsePosition<Point> br{{a.T, a.f, a}, {c.T, c.f, c}};
  Point newest = c;
  const auto done = [&](const FalsePosition<Point>& b) {
    return s.settled(newest) || std::abs(b.b.x - b.a.x) <= kBracketTolerance * newest.T;
  };
  const auto evaluate = [&](double T, BracketEnd<Point>& n) {
    if (!s.at(T, newest)) return false;
    n = {T, newest.f, newest};
    return true;
  };
  if (SolveByFalsePosition(br, kFalsePositionPasses, done, evaluate) != FalsePositionEnd::kStopped) return false;
  a = std::abs(br.b.data.f) < std::abs(br.a.data.f) ? br.b.data : br.a.data;
  return true;
}

}  // namespace

bool IsochoreSearch(double D, double b, int icode, const CompVec& z, double T_start, IsochoreState& st) {
  double T_low = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", z, T_low, tmax, dmax, pmax);
  int icomp = 0;
  PURECMP(z, icomp);
  const Search s{D, b, icode, z, T_low, icomp};
  Point a, c;
  if (!s.at(T_start, a)) return false;
  if (!s.settled(a)) {
    if (!bracket(s, a, c) || !false_position(s, a, c) || !s.settled(a, kValueResolved)) return false;
  }
  st = a.st;
  return true;
}

}  // namespace valmeko
