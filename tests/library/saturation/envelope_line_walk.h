#pragma once
// An independent walk of a blend's envelope up to its critical point, for the
// tests of the tops the saturation routines name. The feed phase has the
// composition z at density Df, the incipient phase x at Di; the walk is
// parametrised by s = ln(Di/Df) (positive on the dew line, negative on the
// bubble line), which stays a smooth coordinate through the critical point
// where T and P do not. At each s a plain Newton iteration with a
// finite-difference Jacobian solves the equal phase pressures, the equal
// fugacities and sum(x) = 1 for T, Df and x from the equation of state alone
// (PRESTD, FUGX); nothing of the saturation routines is used but the start.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "library/eos/pressure.h"
#include "library/properties/fugacities.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::testing {

struct LinePoint {
  double s = 0.0;  // ln(Di/Df)
  double T = 0.0, P = 0.0, Df = 0.0;
  CompVec x{};  // the incipient phase
};

namespace line_walk {

constexpr int kMaxUnknowns = 8;
using Vec = std::array<double, kMaxUnknowns>;

// Unknowns: ln T, ln Df, x_1..x_nc; residuals: the relative difference of the
// phase pressures, the nc differences of ln f, and sum(x) - 1.
inline bool residuals(double s, const CompVec& z, const Vec& u, Vec& r, double& P) {
  const int nc = FLDCONST.nc;
  const double T = std::exp(u[0]), Df = std::exp(u[1]), Di = Df * std::exp(s);
  CompVec x{};
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) {
    x[i] = u[static_cast<std::size_t>(i + 1)];
    if (!(x[i] > 0.0)) return false;
    sum += x[i];
  }
  double pf = 0.0, pi = 0.0;
  PRESTD(T, Df, z, pf);
  PRESTD(T, Di, x, pi);
  CompVec ff{}, fi{};
  int ierr = 0;
  std::string herr;
  FUGX(T, Df, z, ff, ierr, herr);
  if (ierr > 0) return false;
  FUGX(T, Di, x, fi, ierr, herr);
  if (ierr > 0 || !(pf > 0.0)) return false;
  r[0] = (pi - pf) / pf;
  for (int i = 1; i <= nc; ++i) {
    if (!(ff[i] > 0.0 && fi[i] > 0.0)) return false;
    r[static_cast<std::size_t>(i)] = std::log(fi[i] / ff[i]);
  }
  r[static_cast<std::size_t>(nc + 1)] = sum - 1.0;
  P = pf;
  return true;
}

// Gaussian elimination with partial pivoting of the n by n system a d = b.
inline bool solve(int n, std::array<Vec, kMaxUnknowns> a, Vec b, Vec& d) {
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[piv][c])) piv = r;
    }
    if (a[piv][c] == 0.0) return false;
    std::swap(a[c], a[piv]);
    std::swap(b[c], b[piv]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (int c = n - 1; c >= 0; --c) {
    double v = b[c];
    for (int k = c + 1; k < n; ++k) v -= a[c][k] * d[k];
    d[c] = v / a[c][c];
  }
  return true;
}

}  // namespace line_walk

// The point at pt.s from the start values in pt; false when Newton does not
// settle (residuals below 1e-13) in 30 steps.
inline bool SolveLinePoint(const CompVec& z, LinePoint& pt) {
  using line_walk::Vec;
  const int n = FLDCONST.nc + 2;
  Vec u{};
  u[0] = std::log(pt.T);
  u[1] = std::log(pt.Df);
  for (int i = 1; i <= FLDCONST.nc; ++i) u[static_cast<std::size_t>(i + 1)] = pt.x[i];
  for (int iter = 0; iter < 30; ++iter) {
    Vec r{};
    double P = 0.0;
    if (!line_walk::residuals(pt.s, z, u, r, P)) return false;
    double worst = 0.0;
    for (int k = 0; k < n; ++k) worst = std::max(worst, std::abs(r[k]));
    if (worst < 1e-13) {
      pt.T = std::exp(u[0]), pt.Df = std::exp(u[1]), pt.P = P;
      for (int i = 1; i <= FLDCONST.nc; ++i) pt.x[i] = u[static_cast<std::size_t>(i + 1)];
      return true;
    }
    std::array<Vec, line_walk::kMaxUnknowns> jac{};
    for (int k = 0; k < n; ++k) {
      Vec up = u, rp{};
      const double h = 1e-7 * std::max(1.0, std::abs(u[k])) * (k < 2 ? 1.0 : 0.1);
      up[k] += h;
      double Pp = 0.0;
      if (!line_walk::residuals(pt.s, z, up, rp, Pp)) return false;
      for (int m = 0; m < n; ++m) jac[m][k] = (rp[m] - r[m]) / h;
    }
    Vec rhs{}, d{};
    for (int k = 0; k < n; ++k) rhs[k] = -r[k];
    if (!line_walk::solve(n, jac, rhs, d)) return false;
    for (int k = 0; k < n; ++k) u[k] += d[k];
  }
  return false;
}

// The line from a point `from` (solved at its own s) towards s = s_end, in
// steps that shrink geometrically by `ratio` near the end: s_k = s_end +
// (from.s - s_end) ratio^k, each started by quadratic extrapolation in s of
// the three points before. Empty when a point fails.
inline std::vector<LinePoint> WalkLine(const CompVec& z, LinePoint from, double s_end, double ratio, int steps) {
  std::vector<LinePoint> line;
  if (!SolveLinePoint(z, from)) return line;
  line.push_back(from);
  for (int k = 1; k <= steps; ++k) {
    LinePoint next = line.back();
    next.s = s_end + (from.s - s_end) * std::pow(ratio, k);
    const std::size_t n = line.size();
    if (n == 2) {
      const LinePoint &b = line[0], &c = line[1];
      const double f = (next.s - c.s) / (c.s - b.s);
      next.T = c.T + f * (c.T - b.T);
      next.Df = c.Df + f * (c.Df - b.Df);
      for (int i = 1; i <= FLDCONST.nc; ++i) next.x[i] = c.x[i] + f * (c.x[i] - b.x[i]);
    } else if (n >= 3) {
      // Lagrange through the last three points in s.
      const LinePoint &a = line[n - 3], &b = line[n - 2], &c = line[n - 1];
      const double s = next.s;
      const double la = (s - b.s) * (s - c.s) / ((a.s - b.s) * (a.s - c.s));
      const double lb = (s - a.s) * (s - c.s) / ((b.s - a.s) * (b.s - c.s));
      const double lc = (s - a.s) * (s - b.s) / ((c.s - a.s) * (c.s - b.s));
      next.T = la * a.T + lb * b.T + lc * c.T;
      next.Df = la * a.Df + lb * b.Df + lc * c.Df;
      for (int i = 1; i <= FLDCONST.nc; ++i) next.x[i] = la * a.x[i] + lb * b.x[i] + lc * c.x[i];
    }
    if (!SolveLinePoint(z, next)) return {};
    line.push_back(next);
  }
  return line;
}

// The value at s = 0 of the quadratic through the last three points of a
// walk towards s = 0 (the critical point): get(point) picks T or P.
template <class Get>
double AtCriticalPoint(const std::vector<LinePoint>& line, Get get) {
  const std::size_t n = line.size();
  const LinePoint &a = line[n - 3], &b = line[n - 2], &c = line[n - 1];
  const double la = b.s * c.s / ((a.s - b.s) * (a.s - c.s));
  const double lb = a.s * c.s / ((b.s - a.s) * (b.s - c.s));
  const double lc = a.s * b.s / ((c.s - a.s) * (c.s - b.s));
  return la * get(a) + lb * get(b) + lc * get(c);
}

}  // namespace valmeko::testing
