#include "library/flash/pressure_caloric_newton.h"

#include <algorithm>
#include <cmath>

#include "library/eos/ideal_gas.h"
#include "library/properties/evaluation.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 30;
constexpr double kPressureTolerance = 1e-11;  // relative
constexpr double kCaloricTolerance = 1e-11;   // of max(|b|, R T) (of max(|s|, R) for the entropy)
constexpr double kLastDigits = 4e-15;         // relative change of T or D within rounding

// Pressure, the caloric property and their first derivatives at (T, D).
struct Residuals {
  double P = 0.0, PT = 0.0, PD = 0.0;
  double y = 0.0, yT = 0.0, yD = 0.0;
  double R = 0.0;
};

Residuals evaluate(char letter, double T, double D, const CompVec& x) {
  const double a0 = letter == 'S' ? PHI0MX(0, 0, T, D, x) : 0.0;
  const double a0t = PHI0MX(1, 0, T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  const ReducedState state = ReduceState(T, D, x);
  const double a01 = state.A(0, 1), a02 = state.A(0, 2), a10 = state.A(1, 0);
  const double a11 = state.A(1, 1), a20 = state.A(2, 0);
  const double R = GasConstant();
  Residuals r;
  r.R = R;
  r.P = D * R * T * (1.0 + a01);
  r.PD = R * T * (1.0 + 2.0 * a01 + a02);
  r.PT = D * R * (1.0 + a01 - a11);
  const double cv = -R * (a0tt + a20);
  if (letter == 'H') {
    r.y = R * T * (a0t + a10 + 1.0 + a01);
    r.yT = cv + R * (1.0 + a01 - a11);
    r.yD = R * T * (a11 + a01 + a02) / D;
  } else if (letter == 'S') {
    r.y = R * (a0t + a10 - a0 - state.A(0, 0));
    r.yT = cv / T;
    r.yD = -R * (1.0 + a01 - a11) / D;
  } else {
    r.y = R * T * (a0t + a10);
    r.yT = cv;
    r.yD = R * T * a11 / D;
  }
  return r;
}

double caloric_scale(char letter, double b, double T, double R) {
  return std::max(std::abs(b), letter == 'S' ? R : R * T);
}

}  // namespace

bool PressureCaloricNewton(char letter, double P, double b, const CompVec& x, double& T, double& D) {
  if (!(T > 0.0 && D > 0.0 && P > 0.0) || !std::isfinite(b)) return false;
  double t = T, d = D;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Residuals r = evaluate(letter, t, d, x);
    if (!std::isfinite(r.P) || !std::isfinite(r.y) || !(r.PD > 0.0)) return false;
    const double fp = r.P - P, fy = r.y - b;
    // A stiff liquid cannot resolve P better than a few units in the last digit of D.
    const double p_floor = std::max(kPressureTolerance * P, kLastDigits * d * r.PD);
    const double y_floor = std::max(kCaloricTolerance * caloric_scale(letter, b, t, r.R),
                                    kLastDigits * (std::abs(r.yT) * t + std::abs(r.yD) * d));
    if (std::abs(fp) <= p_floor && std::abs(fy) <= y_floor) {
      T = t, D = d;
      return true;
    }
    const double det = r.PD * r.yT - r.PT * r.yD;
    if (!(std::abs(det) > 0.0)) return false;
    const double dd = (r.PT * fy - r.yT * fp) / det;
    const double dt = (r.yD * fp - r.PD * fy) / det;
    // Never more than halve T or D in one step.
    double damp = 1.0;
    if (std::abs(dt) > 0.5 * t) damp = 0.5 * t / std::abs(dt);
    if (std::abs(dd) > 0.5 * d) damp = std::min(damp, 0.5 * d / std::abs(dd));
    t += damp * dt;
    d += damp * dd;
    if (!(t > 0.0 && d > 0.0)) return false;
  }
  return false;
}

}  // namespace valmeko
