/*
 * Curves are evaluated in two independent ways. SPLNDER turns a physical abscissa into its
 * logarithm and calls SPLNEVAL, which shares the cubic evaluator spline_value with CSPLNVAL;
 * SPLFIT and NEWTINT instead build a local polynomial in newton_value. The cubic path reads second
 * derivatives without computing them, so those of SPLCOEF must match the nodes before any
 * evaluation, while the polynomial path needs none. The envelope routines read the shared
 * SPLNODES, with the node count from SATSPLNCMN and the component count from FLDCONST.
 */
#include "library/saturation/splines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "library/saturation/envelope.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

// Count of usable 1-based entries: n, but never more than each array holds.
int usable(int n, std::initializer_list<std::size_t> sizes) {
  // Slot 0 is unused, so an array of size 25 holds 24 entries and n = 30 becomes 24. An empty
  // array gives -1, which is why callers test n < 1.
  for (const std::size_t size : sizes) n = std::min<int>(n, static_cast<int>(size) - 1);
  return n;
}

double straight_line(double xa, double ya, double xb, double yb, double xv) {
  const double w = xb - xa;
  return w == 0.0 ? ya : ya + (yb - ya) * (xv - xa) / w;
}

// Cubic-spline value on nodes 1..n (n >= 1): straight lines beyond the end
// nodes, otherwise the cubic of the interval that holds xv, up to and
// including the last interval.
double spline_value(int n, std::span<const double> x, std::span<const double> y, std::span<const double> y2,
                    double xv) {
  if (n == 1) return y[1];
  // Multiplying by the direction of the first interval makes the end tests work for rising and
  // falling nodes alike.
  if ((xv - x[1]) * (x[2] - x[1]) < 0.0) return straight_line(x[1], y[1], x[2], y[2], xv);
  if ((xv - x[n]) * (x[n] - x[n - 1]) > 0.0) return straight_line(x[n - 1], y[n - 1], x[n], y[n], xv);
  int k = 1;
  while (k < n) {
    ++k;
    // With nodes 0, 1, 3 and xv = 2 the product is 2 at k = 2 and -2 at k = 3, so the interval is
    // nodes 2 to 3.
    if ((xv - x[k]) * (xv - x[1]) <= 0.0) break;  // xv no longer beyond node k
  }
  const int a = std::max(k - 1, 1);
  const int b = a + 1;
  const double w = x[b] - x[a];
  if (w == 0.0) return 0.0;
  const double from_a = xv - x[a];
  const double to_b = x[b] - xv;
  // At xv = x[a] the y2[a] terms cancel and y[a] remains; likewise at x[b], so neighbouring cubics
  // meet at the nodes.
  return y2[b] * from_a * from_a * from_a / (6.0 * w) + (y[b] / w - y2[b] * w / 6.0) * from_a +
         y2[a] * to_b * to_b * to_b / (6.0 * w) + (y[a] / w - y2[a] * w / 6.0) * to_b;
}

// Newton form of the polynomial through n points given as zero-based arrays;
// differences over abscissae closer than 1e-20 are 0.
double newton_value(int n, std::span<const double> x, std::span<const double> y, double xv) {
  if (n < 1 || n > kMaxNewtonPoints) return 0.0;
  // Row k holds the k-th divided differences. Points (0,1), (1,3), (2,7) give leading entries 1,
  // 2, 1, and at xv = 3 the value 1 + 2*3 + 1*3*2 = 13.
  std::array<std::array<double, kMaxNewtonPoints>, kMaxNewtonPoints> diff{};  // diff[k][i]
  for (int i = 0; i < n; ++i) diff[0][i] = y[i];
  for (int k = 1; k < n; ++k) {
    for (int i = 0; i < n - k; ++i) {
      const double dx = x[i + k] - x[i];
      diff[k][i] = std::fabs(dx) <= 1e-20 ? 0.0 : (diff[k - 1][i + 1] - diff[k - 1][i]) / dx;
    }
  }
  double value = diff[0][0];
  double product = 1.0;
  for (int k = 1; k < n; ++k) {
    product *= xv - x[k - 1];
    value += diff[k][0] * product;
  }
  return value;
}

int stored_nodes() { return std::clamp(SATSPLNCMN.node_count, 0, kEnvelopeNodes); }

void no_data(int& ierr, std::string& herr) { ERRSET(kNoSplineData, 0, " ", " ", 0.0, 0.0, 0.0, ierr, herr); }

}  // namespace

// y2 must not overlap x or y, because it is written while they are still being read.
void SPLCOEF(int n, std::span<const double> x, std::span<const double> y, std::span<double> y2) {
  n = usable(n, {x.size(), y.size(), y2.size()});
  if (n < 1) return;
  y2[1] = y2[n] = 0.0;
  const int m = n - 2;  // unknowns y2(2) .. y2(n-1)
  if (m < 1) return;
  const auto quotient = [](double a, double b) { return b == 0.0 ? 0.0 : a / b; };
  // Tridiagonal system for i = 1..m: lower h(i), diagonal 2 (h(i) + h(i+1)),
  // upper h(i+1); the right-hand side is kept in y2(i+1).
  std::vector<double> diagonal(static_cast<std::size_t>(m) + 1);
  std::vector<double> upper(static_cast<std::size_t>(m) + 1);
  std::vector<double> lower(static_cast<std::size_t>(m) + 1);
  for (int i = 1; i <= m; ++i) {
    const double h1 = x[i + 1] - x[i];
    const double h2 = x[i + 2] - x[i + 1];
    lower[i] = h1;
    diagonal[i] = 2.0 * (h1 + h2);
    upper[i] = h2;
    // For x = 0, 1, 2 and y = 0, 1, 0 this is -12 with diagonal 4, so y2[2] becomes -3.
    y2[i + 1] = (h1 == 0.0 || h2 == 0.0) ? 0.0 : 6.0 * ((y[i + 2] - y[i + 1]) / h2 - (y[i + 1] - y[i]) / h1);
  }
  // Elimination must run upwards, since row i uses the already reduced row i - 1; the back
  // substitution below runs downwards for the same reason.
  for (int i = 2; i <= m; ++i) {
    const double factor = quotient(lower[i], diagonal[i - 1]);
    diagonal[i] -= factor * upper[i - 1];
    y2[i + 1] -= factor * y2[i];
  }
  y2[m + 1] = quotient(y2[m + 1], diagonal[m]);
  for (int i = m - 1; i >= 1; --i) y2[i + 1] = quotient(y2[i + 1] - upper[i] * y2[i + 2], diagonal[i]);
}

void SPLNEVAL(int j, double xv, double& yv, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  const int n = stored_nodes();
  if (n < 1 || j < 1 || j > kEnvelopeVariables) {
    yv = 0.0;
    no_data(ierr, herr);
    return;
  }
  yv = spline_value(n, SPLNODES->values[0], SPLNODES->values[j], SPLNODES->second[j], xv);
}

void CSPLNVAL(int n, std::span<const double> x, std::span<const double> y, std::span<const double> y2, double xv,
              double& yv, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  n = usable(n, {x.size(), y.size(), y2.size()});
  if (n < 1) {
    yv = 0.0;
    no_data(ierr, herr);
    return;
  }
  yv = spline_value(n, x, y, y2, xv);
}

void SPLNDER(int j, int kder, double xv, double& yv, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  const int n = stored_nodes();
  if (n < 2) {
    yv = kSplineDefault;
    no_data(ierr, herr);
    return;
  }
  if (kder == -1 || kder == -2) {
    // The nodes may run either way, so both ends are compared; j plays no part here.
    const double first = EXP12(SPLNODES->values[0][1]);
    const double last = EXP12(SPLNODES->values[0][n]);
    yv = kder == -1 ? std::min(first, last) : std::max(first, last);
    return;
  }
  // An unsupported kder or a non-positive xv leaves this default with ierr 0, so callers cannot
  // rely on ierr alone.
  yv = kSplineDefault;
  const bool logarithmic = j <= FLDCONST.nc + 3;
  if (kder == 0) {
    if (xv <= 0.0) return;
    double v = 0.0;
    SPLNEVAL(j, std::log(xv), v, ierr, herr);
    yv = logarithmic ? EXP9(v) : v;
    return;
  }
  if (kder != 1 && kder != 2) return;
  constexpr double kStep = 0.001;
  std::array<double, 3> at{};  // upper, middle, lower physical abscissa
  if (xv - kStep > 0.0) {
    at = {xv + kStep, xv, xv - kStep};
  } else if (xv > 0.0) {
    // For xv = 0.0005 the points are 0.0025, 0.0015 and 0.0005, which keeps each logarithm
    // defined.
    at = {xv + 2.0 * kStep, xv + kStep, xv};  // one-sided near zero
  } else {
    return;
  }
  std::array<double, 3> value{};
  for (std::size_t k = 0; k < 3; ++k) {
    SPLNEVAL(j, std::log(at[k]), value[k], ierr, herr);
    // Exponentiating before differencing gives slopes of the physical quantity, with no chain rule
    // needed.
    if (logarithmic) value[k] = EXP12(value[k]);
  }
  yv = kder == 1 ? (value[0] - value[2]) / (2.0 * kStep) : (value[0] + value[2] - 2.0 * value[1]) / (kStep * kStep);
}

void SPLFIT(int inode, int ioff, int m, int kout, double xv, double& y1, double& y2, double& y3, CompVec& z) {
  y1 = kSplineDefault;
  y2 = y3 = 0.0;
  if (inode <= m) return;
  // For inode 10, ioff 2 and m 4, s is 5 and the window is nodes 6 to 9.
  int s = inode - ioff - m + 1;
  if (s < 0) s = inode;
  // The window, nodes s+1 .. s+m, must lie among the stored nodes.
  const int n = stored_nodes();
  // This also guarantees n - m >= 0, which the clamp needs for ordered bounds.
  if (m < 1 || m > kMaxNewtonPoints || m > n) return;
  s = std::clamp(s, 0, n - m);
  const double at = xv > 0.0 ? std::log(xv) : xv;
  const std::span<const double> abscissae = std::span<const double>(SPLNODES->values[0]).subspan(s + 1, m);
  const auto interpolated = [&](int variable) {
    return newton_value(m, abscissae, std::span<const double>(SPLNODES->values[variable]).subspan(s + 1, m), at);
  };
  const int nc = std::clamp(FLDCONST.nc, 0, static_cast<int>(kMaxComponents));
  y1 = EXP9(interpolated(nc + 1));
  if (kout == 1) return;
  y2 = EXP12(interpolated(nc + 2));
  if (kout == 2) return;
  y3 = EXP6(interpolated(nc + 3));
  if (nc < 1) return;
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) {
    double f = interpolated(i);
    // z is input as well as output: for z = 1e-6, g is about -13.8, and an interpolated f of -2 is
    // replaced by -6.9, a fraction near 0.001.
    const double g = z[i] > 0.0 ? std::log(z[i]) : z[i];
    // A fraction far below the window's trend keeps a damped value of its own.
    if (std::fabs(f - g) > 5.0 && g < -10.0) f = g / 2.0;
    double fraction = f == 0.0 ? 0.0 : EXP12(f);
    if (fraction < 1e-100) fraction = 0.0;
    if (fraction > 10.0) fraction = 10.0;
    z[i] = fraction;
    sum += fraction;
  }
  // When every fraction is zero, z stays all zero instead of being divided by zero.
  if (std::fabs(sum) > 1e-10)
    for (int i = 1; i <= nc; ++i) z[i] /= sum;
}

void NEWTINT(int n, std::span<const double> x, std::span<const double> y, double xv, double& yv, int& ierr,
             std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  // Unlike CSPLNVAL, which shortens n to fit, a count the arrays cannot hold is rejected, giving 0
  // with ierr 0.
  const bool inside = n >= 1 && n <= kMaxNewtonPoints && usable(n, {x.size(), y.size()}) == n;
  yv = inside ? newton_value(n, x.subspan(1, n), y.subspan(1, n), xv) : 0.0;
}

}  // namespace valmeko
