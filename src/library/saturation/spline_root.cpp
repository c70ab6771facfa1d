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

}  // namespace

void SPLNROOT(int j, int kder, double target, double& xv, int& ierr, std::string& herr) {
  ierr = 0;
  double xlo = 0.0;
  double xhi = 0.0;
  SPLNDER(j, -1, 0.0, xlo, ierr, herr);
  if (ierr > 0) return;
  SPLNDER(j, -2, 0.0, xhi, ierr, herr);
  if (ierr > 0) return;
  const auto residual = [&](double x) {
    double value = 0.0;
    SPLNDER(j, kder, x, value, ierr, herr);
    return value - target;
  };

  const double x0 = xv;
  Point previous{x0, residual(x0)};
  double x1 = x0 + 0.1;

  // Ends of the node range; once they bracket a sign change, neg holds the
  // negative residual and pos the positive one.
  Point neg{xlo, residual(xlo)};
  Point pos{xhi, residual(xhi)};
  if (neg.f * pos.f < 0.0 && neg.f > 0.0) std::swap(neg, pos);

  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    const double f1 = residual(x1);
    if (neg.f < f1 && f1 < 0.0) {
      neg = {x1, f1};
    } else if (0.0 < f1 && f1 < pos.f) {
      pos = {x1, f1};
    }
    if (ierr > 0 || std::fabs(previous.f - f1) < 1e-20) break;
    if (pass == 50 || pass == 100 || pass == 150) {
      // These passes only nudge the point, to escape a cycle.
      x1 *= 0.9;
      continue;
    }
    double dx = -f1 * (previous.x - x1) / (previous.f - f1);
    if (std::fabs(dx) > 0.1 * std::fabs(x1)) {
      dx /= 10.0;
      for (int extra = 0; extra < 2 && x1 > 0.1 && std::fabs(dx) > 0.1 * std::fabs(x1); ++extra) dx /= 10.0;
    }
    if (std::fabs(f1) > 0.01) dx = pull_back(x1, dx, xlo, xhi);
    if (std::fabs(f1) <= kRootTolerance) {
      xv = x1 + dx;
      return;
    }
    previous = {x1, f1};
    x1 += dx;
  }

  if (!brackets(neg, pos)) {
    const double x = 0.25 * pos.x;
    const Point trial{x, residual(x)};
    if (x > x0) {
      pos = trial;
    } else {
      neg = trial;
    }
    if (neg.f * pos.f < 0.0 && neg.f > 0.0) std::swap(neg, pos);
  }
  if (brackets(neg, pos)) {
    double x = 0.5 * (neg.x + pos.x);
    if (std::fabs(pos.f) <= kRootTolerance) {
      xv = x;
      return;
    }
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
      const double f = residual(x);
      if (std::fabs(f) <= kRootTolerance && (f == 0.0 || !(neg.f < f && f < pos.f))) {
        // The point itself is the root; no secant through it is defined.
        xv = x;
        return;
      }
      double next = 0.0;
      if (neg.f < f && f < 0.0) {
        neg = {x, f};
        next = x - f * (pos.x - x) / (pos.f - f);
      } else if (0.0 < f && f < pos.f) {
        pos = {x, f};
        next = x - f * (neg.x - x) / (neg.f - f);
      } else if (pass == 1) {
        // Weights 0.9 and 0.1 as single-precision values.
        next = 0.8999999761581421 * neg.x + 0.10000000149011612 * pos.x;
      } else if (pass == 2) {
        next = 0.10000000149011612 * neg.x + 0.8999999761581421 * pos.x;
      } else {
        break;
      }
      if (std::fabs(f) <= kRootTolerance) {
        xv = next;
        return;
      }
      x = next;
    }
  }
  ERRSET(kIterationNotConverged, 0, "SPLNROOT", " ", 0.0, 0.0, 0.0, ierr, herr);
  xv = xhi < x1 ? xhi : xlo;
}

}  // namespace valmeko
