// Heat-capacity form of the ideal-gas part: cp0, its temperature derivative and
// its analytic integrals from the reference temperature (CP0SUM).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "library/eos/cp0_params.h"
#include "library/eos/ideal_gas.h"
#include "library/services/arithmetic.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kMaxTemperature = 1e20;              // K; above it nothing is summed
constexpr double kPlanckEinsteinCutoff = 200.0;       // theta/T at which a term no longer counts
constexpr double kHyperbolicArgumentLimit = 700.0;    // keeps cosh and sinh finite
constexpr double kDefaultReferenceTemperature = 298.15;  // K
constexpr double kDefaultReferenceDensity = 0.001;       // mol/dm3

struct Cp0Sums {
  double cp0 = 0.0;
  double h = 0.0;
  double s = 0.0;
  double tdcp = 0.0;
};

// ln cosh u and ln |sinh u| without overflow for large |u|.
double log_cosh(double u) {
  const double a = std::abs(u);
  return a + std::log1p(std::exp(-2.0 * a)) - std::numbers::ln2;
}
double log_abs_sinh(double u) {
  const double a = std::abs(u);
  return a + std::log1p(-std::exp(-2.0 * a)) - std::numbers::ln2;
}

// The parts of a term's integrals that depend on the reference temperature T0
// alone are formed once per T0 (CP0PARMS.cp0ref).
using ReferencePart = Cp0ReferencePart;

// c (T/Tr)^n. The integrals h and s only with the term's reference part
// (T0/Tr)^(n+1), (T0/Tr)^n, here and below.
void add_power_term(double c, double n, double tr, double T, double T0, const ReferencePart* ref, Cp0Sums& sum) {
  const double power = PowerOf(T / tr, n);
  const double term = c * power;
  sum.cp0 += term;
  sum.tdcp += n * term;
  if (ref == nullptr) return;
  sum.h += n == -1.0 ? c * tr * std::log(T / T0) : c * tr * (PowerOf(T / tr, n + 1.0) - ref->first) / (n + 1.0);
  sum.s += n == 0.0 ? c * std::log(T / T0) : c * (power - ref->second) / n;
}

// Entropy of a Planck-Einstein term up to a constant, x / (e^x - 1) - ln|1 - e^-x|,
// with em = e^x - 1.
double planck_einstein_entropy(double x, double em) { return x / em - std::log(std::abs(std::expm1(-x))); }

// c x^2 e^x / (e^x - 1)^2 with x = theta/T; reference part 1/(e^x0 - 1) and the
// entropy function at x0 = theta/T0.
void add_planck_einstein_term(double c, double theta, double T, const ReferencePart* ref, Cp0Sums& sum) {
  const double x = theta / T;
  if (x == 0.0 || x >= kPlanckEinsteinCutoff) return;
  const double e = std::exp(x);
  const double em = std::expm1(x);
  const double a = e / (em * em);
  sum.cp0 += c * x * x * a;
  sum.tdcp += -c * x * x * a * (2.0 - x * (e + 1.0) / em);
  if (ref == nullptr) return;
  sum.h += c * theta * (1.0 / em - ref->first);
  sum.s += c * (planck_einstein_entropy(x, em) - ref->second);
}

// c (T/Tr)^n cosh(y)^p or c (T/Tr)^n sinh(y)^p with y = theta (T/Tr)^k. The
// integrals are exact for Tr = 1, n = -2, k = -1, p = -2: c/T^2 cosh(theta/T)^-2
// and c/T^2 sinh(theta/T)^-2. Reference part: tanh(u0) and ln cosh(u0) or
// ln |sinh(u0)|, u0 = theta/T0.
void add_hyperbolic_term(bool is_cosh, double c, double n, double theta, double k, double p, double tr,
                         double T, double T0, const ReferencePart* ref, Cp0Sums& sum) {
  const double y = std::min(kHyperbolicArgumentLimit, theta * std::pow(T / tr, k));
  const double term = c * std::pow(T / tr, n) * std::pow(is_cosh ? std::cosh(y) : std::sinh(y), p);
  sum.cp0 += term;
  sum.tdcp += term * (is_cosh ? n + p * k * y * std::tanh(y) : n + p * k * y / std::tanh(y));
  if (ref == nullptr) return;
  const double u = std::min(kHyperbolicArgumentLimit, theta / T);
  const double tanh_u0 = ref->first;
  const double scale = c / theta;
  if (is_cosh) {
    sum.h += -scale * (std::tanh(u) - tanh_u0);
    sum.s += scale * (tanh_u0 / T0 - std::tanh(u) / T + (log_cosh(u) - ref->second) / theta);
  } else {
    sum.h += scale * (1.0 / std::tanh(u) - 1.0 / tanh_u0);
    sum.s += scale * (1.0 / (std::tanh(u) * T) - 1.0 / (tanh_u0 * T0) + (ref->second - log_abs_sinh(u)) / theta);
  }
}

// The reference parts of every term of component k at T0.
void form_reference_parts(std::size_t k, double T0) {
  Cp0Parms& p = CP0PARMS;
  const double tr = p.tredcp0[k];
  std::size_t j = 1;
  auto keep = [&](double first, double second) { p.cp0ref[k][j] = {first, second}; };
  for (int n = 0; n < p.ncp0poly[k]; ++n, ++j) {
    const double exponent = p.ticp0[k][j];
    keep(PowerOf(T0 / tr, exponent + 1.0), PowerOf(T0 / tr, exponent));
  }
  for (int n = 0; n < p.ncp0exp[k]; ++n, ++j) {
    const double x0 = p.ticp0[k][j] / T0;
    const double em0 = std::expm1(x0);
    keep(1.0 / em0, planck_einstein_entropy(x0, em0));
  }
  const int ncosh = p.ncp0cosh[k];
  for (int n = 0; n < ncosh + p.ncp0sinh[k]; ++n, ++j) {
    const double u0 = p.thcp0[k][j] / T0;
    keep(std::tanh(u0), n < ncosh ? log_cosh(u0) : log_abs_sinh(u0));
  }
  p.t0cp0ref[k] = T0;
}

}  // namespace

double IdealGasReferenceTemperature(int icomp) {
  const double t0 = REFSTATE.tref[static_cast<std::size_t>(icomp)];
  return t0 > 0.0 ? t0 : kDefaultReferenceTemperature;
}

double IdealGasReferenceDensity(int icomp) {
  const double d0 = REFSTATE.dref[static_cast<std::size_t>(icomp)];
  return d0 > 0.0 ? d0 : kDefaultReferenceDensity;
}

namespace {

// The sums of CP0SUM, the integrals only when `integrals`; false (sums 0) out of range.
bool heat_capacity_sums(int icomp, double T, bool integrals, Cp0Sums& sum) {
  if (!IsIdealGasComponent(icomp) || !(T > 0.0) || T > kMaxTemperature) return false;
  const Cp0Parms& p = CP0PARMS;
  const std::size_t k = static_cast<std::size_t>(icomp);
  if (!TermCountFits(HeatCapacityTermCount(k))) return false;
  const double tr = p.tredcp0[k];
  const double T0 = IdealGasReferenceTemperature(icomp);
  if (integrals && p.t0cp0ref[k] != T0) form_reference_parts(k, T0);
  auto ref = [&](std::size_t j) { return integrals ? &p.cp0ref[k][j] : nullptr; };
  const auto& c = p.acp0[k];
  std::size_t j = 1;
  for (int n = 0; n < p.ncp0poly[k]; ++n, ++j) add_power_term(c[j], p.ticp0[k][j], tr, T, T0, ref(j), sum);
  for (int n = 0; n < p.ncp0exp[k]; ++n, ++j) add_planck_einstein_term(c[j], p.ticp0[k][j], T, ref(j), sum);
  const int ncosh = p.ncp0cosh[k];
  for (int n = 0; n < ncosh + p.ncp0sinh[k]; ++n, ++j) {
    add_hyperbolic_term(n < ncosh, c[j], p.ticp0[k][j], p.thcp0[k][j], p.kcp0[k][j], p.pcp0[k][j], tr, T,
                        T0, ref(j), sum);
  }
  return true;
}

}  // namespace

void CP0SUM(int icomp, double T, double& cp0, double& H, double& S, double& Tdcp) {
  Cp0Sums sum;
  const bool in_range = heat_capacity_sums(icomp, T, true, sum);
  const double multiplier = in_range ? CP0PARMS.credCp0[static_cast<std::size_t>(icomp)] : 0.0;
  cp0 = sum.cp0 * multiplier;
  H = sum.h * multiplier;
  S = sum.s * multiplier;
  Tdcp = sum.tdcp * multiplier;
}

void HeatCapacityTerms(int icomp, double T, double& cp0, double& Tdcp) {
  Cp0Sums sum;
  const bool in_range = heat_capacity_sums(icomp, T, false, sum);
  const double multiplier = in_range ? CP0PARMS.credCp0[static_cast<std::size_t>(icomp)] : 0.0;
  cp0 = sum.cp0 * multiplier;
  Tdcp = sum.tdcp * multiplier;
}

}  // namespace valmeko
