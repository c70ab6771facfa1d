#include "library/flash/enthalpy_entropy_newton.h"

#include <algorithm>
#include <cmath>

#include "library/properties/caloric.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/evaluation.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 30;
constexpr double kTolerance = 1e-12;  // relative residual of h and s
constexpr double kLastStep = 1e-12;   // relative step of T and D that ends the iteration
constexpr double kLargestLogStep = 2.0;  // density changed by at most e^2 in one step

// Relative miss of the state (T, D); fh and fs its residuals.
double miss_at(double h, double s, const CompVec& x, double T, double D, double& fh, double& fs) {
  double ht = 0.0, st = 0.0;
  HOFTD(T, D, x, ht);
  SOFTD(T, D, x, st);
  fh = ht - h, fs = st - s;
  const double R = GasConstant();
  return std::max(std::abs(fh) / std::max(std::abs(h), R * T), std::abs(fs) / std::max(std::abs(s), R));
}

}  // namespace

bool EnthalpyEntropyNewton(double h, double s, const CompVec& x, double& T, double& D) {
  if (!(T > 0.0 && D > 0.0) || !std::isfinite(h) || !std::isfinite(s)) return false;
  double t = T, d = D;
  for (int step = 0; step < kMaxSteps; ++step) {
    double fh = 0.0, fs = 0.0;
    const double miss = miss_at(h, s, x, t, d, fh, fs);
    if (!std::isfinite(miss)) return false;
    if (miss <= kTolerance) break;
    CaloricDerivatives dh{}, ds{};
    JTPROP(t, d, x, dh);
    THCOEF(t, d, x, ds);
    // Derivatives in T at constant D and in ln D at constant T.
    const double hT = dh[1], hu = dh[3] * d, sT = ds[1], su = ds[3] * d;
    const double det = hT * su - hu * sT;
    if (!std::isfinite(det) || !(std::abs(det) > 0.0)) return false;
    const double dt = (hu * fs - su * fh) / det;
    const double du = (sT * fh - hT * fs) / det;
    double damp = 1.0;
    if (std::abs(dt) > 0.5 * t) damp = 0.5 * t / std::abs(dt);
    if (std::abs(du) > kLargestLogStep) damp = std::min(damp, kLargestLogStep / std::abs(du));
    t += damp * dt;
    d *= std::exp(damp * du);
    if (!(t > 0.0 && d > 0.0)) return false;
    if (std::abs(dt) <= kLastStep * t && std::abs(du) <= kLastStep) break;
    if (step == kMaxSteps - 1) return false;
  }
  T = t, D = d;
  return true;
}

}  // namespace valmeko
