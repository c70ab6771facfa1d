#include "library/flash/tie_line_kvalues.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 100;          // Newton steps of either root search
constexpr double kRootTolerance = 1e-14;  // on the fraction of the glide or the vapour fraction

double fraction_of(const TieLineKValues& k, double value) {
  const double u = k.temperature_given ? std::log(value) : 1.0 / value;
  return (u - k.u_bubble) / (k.u_dew - k.u_bubble);
}

double value_at(const TieLineKValues& k, double t) {
  const double u = k.u_bubble + t * (k.u_dew - k.u_bubble);
  return k.temperature_given ? std::exp(u) : 1.0 / u;
}

void k_values_at(const TieLineKValues& k, const CompVec& z, double t, CompVec& K) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    K[i] = z[i] > 0.0 ? std::exp(k.ln_k_bubble[i] + t * (k.ln_k_dew[i] - k.ln_k_bubble[i])) : 1.0;
  }
}

// The Rachford-Rice sum of z_i (K_i - 1) / (1 + q (K_i - 1)) and its
// derivative in q.
std::pair<double, double> rachford_rice(const CompVec& K, const CompVec& z, double q) {
  double g = 0.0, dg = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const double d = K[i] - 1.0, w = 1.0 / (1.0 + q * d);
    g += z[i] * d * w;
    dg -= z[i] * d * d * w * w;
  }
  return {g, dg};
}

// The sum at vapour fraction q as a function of the fraction t of the glide,
// and its derivative in t.
std::pair<double, double> sum_along_glide(const TieLineKValues& k, const CompVec& z, double t, double q) {
  CompVec K{};
  k_values_at(k, z, t, K);
  double g = 0.0, dg = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const double d = K[i] - 1.0, w = 1.0 / (1.0 + q * d);
    g += z[i] * d * w;
    dg += z[i] * K[i] * (k.ln_k_dew[i] - k.ln_k_bubble[i]) * w * w;
  }
  return {g, dg};
}

// Root of f in (lo, hi), where f(lo) and f(hi) differ in sign: Newton steps,
// a halving of the bracket wherever a step leaves it.
template <typename F>
bool bracketed_root(F f, double lo, double hi, double start, double& root) {
  double f_lo = f(lo).first;
  const double f_hi = f(hi).first;
  if (!(f_lo * f_hi < 0.0)) return false;
  double x = start > lo && start < hi ? start : 0.5 * (lo + hi);
  for (int n = 0; n < kMaxSteps; ++n) {
    const auto [g, dg] = f(x);
    if (g == 0.0) break;
    if ((g < 0.0) == (f_lo < 0.0)) lo = x, f_lo = g;
    else hi = x;
    double next = x - g / dg;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const bool settled = std::abs(next - x) < kRootTolerance;
    x = next;
    if (settled || hi - lo < kRootTolerance) break;
  }
  root = x;
  return std::isfinite(x);
}

}  // namespace

bool MakeTieLineKValues(bool temperature_given, double bubble, double dew, const CompVec& z, const CompVec& ybub,
                        const CompVec& xdew, TieLineKValues& k) {
  if (!(bubble > 0.0) || !(dew > 0.0) || bubble == dew) return false;
  k.temperature_given = temperature_given;
  k.u_bubble = temperature_given ? std::log(bubble) : 1.0 / bubble;
  k.u_dew = temperature_given ? std::log(dew) : 1.0 / dew;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    k.ln_k_bubble[i] = k.ln_k_dew[i] = 0.0;
    if (!(z[i] > 0.0)) continue;
    if (!(ybub[i] > 0.0) || !(xdew[i] > 0.0)) return false;
    k.ln_k_bubble[i] = std::log(ybub[i] / z[i]);
    k.ln_k_dew[i] = std::log(z[i] / xdew[i]);
  }
  return true;
}

bool TieLineIterate(const TieLineKValues& k, const CompVec& z, double q, double& value) {
  if (!(q > 0.0 && q < 1.0)) return false;
  double t = 0.0;
  if (!bracketed_root([&](double s) { return sum_along_glide(k, z, s, q); }, 0.0, 1.0, q, t)) return false;
  value = value_at(k, t);
  return true;
}

bool TieLineQuality(const TieLineKValues& k, const CompVec& z, double value, double& q) {
  CompVec K{};
  k_values_at(k, z, fraction_of(k, value), K);
  double k_min = 1.0, k_max = 1.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] > 0.0) k_min = std::min(k_min, K[i]), k_max = std::max(k_max, K[i]);
  }
  if (!(k_min < 1.0 && k_max > 1.0)) return false;
  // The sum has its poles at 1 / (1 - K) of the largest and smallest K.
  const double lo = 1.0 / (1.0 - k_max), hi = 1.0 / (1.0 - k_min), margin = kRootTolerance * (hi - lo);
  return bracketed_root([&](double s) { return rachford_rice(K, z, s); }, lo + margin, hi - margin,
                        fraction_of(k, value), q);
}

void TieLinePhases(const TieLineKValues& k, const CompVec& z, double value, double q, CompVec& x, CompVec& y) {
  CompVec K{};
  k_values_at(k, z, fraction_of(k, value), K);
  double x_sum = 0.0, y_sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    x[i] = z[i] / (1.0 + q * (K[i] - 1.0));
    y[i] = K[i] * x[i];
    x_sum += x[i], y_sum += y[i];
  }
  for (int i = 1; i <= FLDCONST.nc; ++i) x[i] /= x_sum, y[i] /= y_sum;
}

}  // namespace valmeko
