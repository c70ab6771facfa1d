// SPLNROOT: secant search with bracketing, then bracketed false position.
#include <array>
#include <cmath>
#include <utility>

#include "library/saturation/splines.h"
#include "library/services/errors.h"

namespace valmeko {

namespace {

constexpr int kMaxPasses = 200;
constexpr double kRootTolerance = 1e-7;

// A point of the search and its residual.
struct Point {
  double x = 0.0;
  double f = 0.0;
};

// Shrinks a secant step dx from x1 when x1 + dx leaves ever wider windows
// around the node range [xlo, xhi]; each window has its own divisor.
double pull_back(double x1, double dx, double xlo, double xhi) {
  struct Window {
    double low;
    double high;
    double divisor;
  };
  constexpr std::array<Window, 6> kWindows = {{{0.98, 1.02, 2.0},
                                               {0.9, 1.1, 5.0},
                                               {0.7, 1.3, 10.0},
                                               {0.5, 1.5, 25.0},
                                               {0.3, 1.7, 100.0},
                                               {0.1, 2.0, 1000.0}}};
  for (const Window& w : kWindows) {
    const double x = x1 + dx;
    if (x <= w.low * xlo || x >= w.high * xhi) dx /= w.divisor;
  }
  return dx;
}

bool brackets(const Point& neg, const Point& pos) { return neg.f < 0.0 && pos.f > 0.0; }

// The spline's value (or derivative kder) at x less the target; SPLNDER's
// errors land in ierr.
struct Residual {
  int j, kder;
  double target;
  int& ierr;
  std::string& herr;

  double operator()(double x) const {
    double value = 0.0;
    SPLNDER(j, kder, x, value, ierr, herr);
    return value - target;
  }
};

// What the search has learnt: the node range, the points on either side of
// the root and the secant's latest point.
struct Search {
  double xlo, xhi;
  // Ends of the node range; once they bracket a sign change, neg holds the
  // negative residual and pos the positive one.
  Point neg, pos;
  double x1;
};

void order_ends(Search& s) {
  if (s.neg.f * s.pos.f < 0.0 && s.neg.f > 0.0) std::swap(s.neg, s.pos);
}

// Secant passes from previous, each step limited to a tenth of the point
// and pulled back near the node range; true with xv at the root.
bool secant_passes(const Residual& residual, Point previous, Search& s, double& xv) {
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    const double f1 = residual(s.x1);
    if (s.neg.f < f1 && f1 < 0.0) {
      s.neg = {s.x1, f1};
    } else if (0.0 < f1 && f1 < s.pos.f) {
      s.pos = {s.x1, f1};
    }
    if (residual.ierr > 0 || std::fabs(previous.f - f1) < 1e-20) break;
    if (pass == 50 || pass == 100 || pass == 150) {
      // These passes only nudge the point, to escape a cycle.
      s.x1 *= 0.9;
      continue;
    }
    double dx = -f1 * (previous.x - s.x1) / (previous.f - f1);
    if (std::fabs(dx) > 0.1 * std::fabs(s.x1)) {
      dx /= 10.0;
      for (int extra = 0; extra < 2 && s.x1 > 0.1 && std::fabs(dx) > 0.1 * std::fabs(s.x1); ++extra) dx /= 10.0;
    }
    if (std::fabs(f1) > 0.01) dx = pull_back(s.x1, dx, s.xlo, s.xhi);
    if (std::fabs(f1) <= kRootTolerance) {
      xv = s.x1 + dx;
      return true;
    }
    previous = {s.x1, f1};
    s.x1 += dx;
  }
  return false;
}

// No sign change between the best points: one more point at a quarter of
// the positive one's abscissa, on the side of the start it lies on.
void bracket_from_quarter(const Residual& residual, Search& s, double x0) {
  const double x = 0.25 * s.pos.x;
  const Point trial{x, residual(x)};
  if (x > x0) {
    s.pos = trial;
  } else {
    s.neg = trial;
  }
  order_ends(s);
}

// False position inside the bracket from its midpoint; true with xv at the root.
bool false_position(const Residual& residual, Search& s, double& xv) {
  double x = 0.5 * (s.neg.x + s.pos.x);
  if (std::fabs(s.pos.f) <= kRootTolerance) {
    xv = x;
    return true;
  }
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    const double f = residual(x);
    if (std::fabs(f) <= kRootTolerance && (f == 0.0 || !(s.neg.f < f && f < s.pos.f))) {
      // The point itself is the root; no secant through it is defined.
      xv = x;
      return true;
    }
    double next = 0.0;
    if (s.neg.f < f && f < 0.0) {
      s.neg = {x, f};
      next = x - f * (s.pos.x - x) / (s.pos.f - f);
    } else if (0.0 < f && f < s.pos.f) {
      s.pos = {x, f};
      next = x - f * (s.neg.x - x) / (s.neg.f - f);
    } else if (pass == 1) {
      // Weights 0.9 and 0.1 as single-precision values.
      next = 0.8999999761581421 * s.neg.x + 0.10000000149011612 * s.pos.x;
    } else if (pass == 2) {
      next = 0.10000000149011612 * s.neg.x + 0.8999999761581421 * s.pos.x;
    } else {
      return false;
    }
    if (std::fabs(f) <= kRootTolerance) {
      xv = next;
      return true;
    }
    x = next;
  }
  return false;
}

}  // namespace

void SPLNROOT(int j, int kder, double target, double& xv, int& ierr, std::string& herr) {
  ierr = 0;
  double xlo = 0.0;
  double xhi = 0.0;
  SPLNDER(j, -1, 0.0, xlo, ierr, herr);
  if (ierr > 0) return;
  SPLNDER(j, -2, 0.0, xhi, ierr, herr);
  if (ierr > 0) return;
  const Residual residual{j, kder, target, ierr, herr};
  const double x0 = xv;
  const Point start{x0, residual(x0)};
  Search s{xlo, xhi, {xlo, residual(xlo)}, {xhi, residual(xhi)}, x0 + 0.1};
  order_ends(s);
  if (secant_passes(residual, start, s, xv)) return;
  if (!brackets(s.neg, s.pos)) bracket_from_quarter(residual, s, x0);
  if (brackets(s.neg, s.pos) && false_position(residual, s, xv)) return;
  ERRSET(kIterationNotConverged, 0, "SPLNROOT", " ", 0.0, 0.0, 0.0, ierr, herr);
  xv = xhi < s.x1 ? xhi : xlo;
}

}  // namespace valmeko
