#include "library/eos/phihlm_nonanalytic.h"

#include <cmath>

#include "library/services/arithmetic.h"

namespace valmeko {
namespace {

// Taylor coefficients of orders 0..3 of a function of one variable.
using Series = std::array<double, kHelmholtzOrders>;
constexpr int kTop = kHelmholtzOrders - 1;

// Closest that u = delta - 1 and w = 1 - tau come to 0: the term is singular there.
constexpr double kSmallestShift = 1e-10;

// x moved away from 0 to +-kSmallestShift, keeping its sign (0 counts as positive).
double off_zero(double x) {
  if (std::abs(x) >= kSmallestShift) return x;
  return x < 0.0 ? -kSmallestShift : kSmallestShift;
}

Series operator*(const Series& a, const Series& b) {
  Series r{};
  for (int n = 0; n <= kTop; ++n) {
    for (int k = 0; k <= n; ++k) r[n] += a[k] * b[n - k];
  }
  return r;
}

Series operator*(double x, Series a) {
  for (double& c : a) c *= x;
  return a;
}

Series operator+(Series a, const Series& b) {
  for (int n = 0; n <= kTop; ++n) a[n] += b[n];
  return a;
}

// c (x0 + h)^p about x0 from its value `lead` = c x0^p; with x0 = u and lead
// c |u|^p it is the series of c |u|^p about u (|u + h| = |u| + sign(u) h).
Series binomial_series(double lead, double p, double x0) {
  Series r{lead};
  for (int n = 1; n <= kTop; ++n) r[n] = r[n - 1] * (p - n + 1) / (n * x0);
  return r;
}

// lead exp(alpha h + gamma h^2) about h = 0.
Series gaussian_series(double lead, double alpha, double gamma) {
  return lead * Series{1.0, alpha, 0.5 * alpha * alpha + gamma, alpha * (alpha * alpha / 6.0 + gamma)};
}

// g^p from g and its value lead = g[0]^p: n g0 f_n = sum_k ((p + 1) k - n) g_k f_(n-k).
Series power_series(const Series& g, double lead, double p) {
  Series f{lead};
  for (int n = 1; n <= kTop; ++n) {
    double s = 0.0;
    for (int k = 1; k <= n; ++k) s += ((p + 1.0) * k - n) * g[k] * f[n - k];
    f[n] = s / (n * g[0]);
  }
  return f;
}

constexpr double kFactorial[] = {1.0, 1.0, 2.0, 6.0};

}  // namespace

void NonanalyticTauParts(std::size_t s, int k, double tau, NonanalyticSeries& n) {
  const FeqTerms& f = FEQTERMS;
  const double t = f.tifeq[s][k];
  const double dd = f.p10feq[s][k];
  n.w = off_zero(1.0 - tau);
  // -D (tau - 1)^2 = -D (w - h)^2 about tau: -D w^2 + 2 D w h - D h^2.
  n.tau_part = binomial_series(PowerOf(tau, t), t, tau) *
               gaussian_series(std::exp(-dd * n.w * n.w), 2.0 * dd * n.w, -dd);
}

void NonanalyticDeltaParts(std::size_t s, int k, double delta, NonanalyticSeries& n) {
  const FeqTerms& f = FEQTERMS;
  const double d = f.difeq[s][k];
  const double beta = f.betafeq[s][k];
  const double ac = f.gammafeq[s][k];
  const double cn = f.deltafeq[s][k];
  const double bc = f.p11feq[s][k];
  const double ae = f.p12feq[s][k];
  const double u = off_zero(delta - 1.0);
  n.delta_part = binomial_series(PowerOf(delta, d), d, delta) *
                 gaussian_series(std::exp(-cn * u * u), -2.0 * cn * u, -cn);
  n.theta_part = binomial_series(ac * std::pow(std::abs(u), 1.0 / beta), 1.0 / beta, u);
  // (u^2)^ae = |u|^(2 ae).
  n.bc_part = binomial_series(bc * std::pow(u * u, ae), 2.0 * ae, u);
}

double NonanalyticValue(std::size_t s, int k, NonanalyticSeries& n) {
  const FeqTerms& f = FEQTERMS;
  const double theta = n.w + n.theta_part[0];
  n.dl = theta * theta + n.bc_part[0];
  n.dl_power = std::pow(n.dl, f.alphafeq[s][k]);
  return f.afeq[s][k] * n.tau_part[0] * n.delta_part[0] * n.dl_power;
}

void AddNonanalyticDerivatives(std::size_t s, int k, const NonanalyticSeries& n, int max_tau, double tau,
                               double delta, NonanalyticSums& sum) {
  const FeqTerms& f = FEQTERMS;
  const double b = f.alphafeq[s][k];
  // In h = tau - tau0 and the delta series: theta = (w - h) + theta_part, so
  // Dl = A0 + A1 h + h^2 with A0 = theta_part'^2 + bc_part, A1 = -2 theta_part',
  // theta_part' = theta_part + w; its powers are sums of A0^(b-m) A1^i.
  Series theta = n.theta_part;
  theta[0] = n.w + n.theta_part[0];
  const Series a0 = theta * theta + n.bc_part;
  // Series of Dl^b in h: row[i] is the coefficient of h^i.
  std::array<Series, kHelmholtzOrders> row{};
  row[0] = power_series(a0, n.dl_power, b);
  if (max_tau > 0) {
    const Series a1 = -2.0 * theta;
    const Series a1_squared = a1 * a1;
    const Series power1 = power_series(a0, n.dl_power / n.dl, b - 1.0);
    const Series power2 = power_series(a0, n.dl_power / (n.dl * n.dl), b - 2.0);
    const Series power3 = power_series(a0, n.dl_power / (n.dl * n.dl * n.dl), b - 3.0);
    const double c2 = b * (b - 1.0) / 2.0;
    const double c3 = c2 * (b - 2.0) / 3.0;
    row[1] = b * (power1 * a1);
    row[2] = c2 * (power2 * a1_squared) + b * power1;
    row[3] = c3 * (power3 * (a1_squared * a1)) + (2.0 * c2) * (power2 * a1);
  }
  const double a = f.afeq[s][k];
  double tau_scale = 1.0;
  for (int i = 0; i <= max_tau; ++i) {
    // Coefficients of h^i of row times tau_part: a series in delta.
    Series in_delta{};
    for (int p = 0; p <= i; ++p) in_delta = in_delta + n.tau_part[i - p] * row[p];
    const Series v = a * (in_delta * n.delta_part);
    double delta_scale = 1.0;
    for (int j = 0; j <= kTop; ++j) {
      sum[i][j] += v[j] * (kFactorial[i] * tau_scale) * (kFactorial[j] * delta_scale);
      delta_scale *= delta;
    }
    tau_scale *= tau;
  }
}

}  // namespace valmeko
