#include "library/flash/pressure_caloric_newton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "library/eos/ideal_gas.h"
#include "library/eos/pressure_rounding.h"
#include "library/properties/evaluation.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 30;
// Relative residual of P, and of b against max(|b|, R T) (max(|s|, R) for the entropy).
constexpr double kTolerance = 1e-12;
constexpr double kLastStep = 1e-11;           // relative step of T and D that ends the iteration
constexpr double kRounding = 1e-14;           // relative residual at the rounding of the Helmholtz sum
constexpr double kSmallCorrection = 1e-6;     // largest relative density step taken below kTolerance
constexpr double kFarAbove = 1e3;             // P(T, D)/P beyond which a gas falls by its step in ln D
// Relative distance of a density from its root within which one Newton step
// on P(T, D) lands on the root to rounding (the step's own error is of the
// order of its square times the isotherm's curvature).
constexpr double kNearRoot = 1e-8;
// A saturated end's P(T, D) against Psat, relative to D dP/dD: twice the
// largest rounding of P (R22's liquid, 1e-12) bounds where it is measured.
constexpr double kWidestRounding = 2e-12;
constexpr double kBlendRounding = 2e-13;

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
  // The entropy also needs A(0, 0), asked last.
  std::array<double, 6> a{};
  if (letter == 'S') {
    state.A({{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {0, 0}}}, a);
  } else {
    std::array<double, 5> b{};
    state.A({{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}}}, b);
    std::copy(b.begin(), b.end(), a.begin());
  }
  const double a01 = a[0], a02 = a[1], a10 = a[2], a11 = a[3], a20 = a[4];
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
    r.y = R * (a0t + a10 - a0 - a[5]);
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

// At the rounding of a stiff liquid's pressure (some 1e-8 of P next to the
// triple point) the last steps in T and D together land anywhere within it; a
// density solve at that T alone settles P as closely as the density solver
// does. Taken when it lowers the residual.
void settle_density(char letter, double P, double b, const CompVec& x, double T, double& D, double& miss);

// A gas far above the given pressure: the step that would more than halve D
// is taken in ln D with the residual ln(P(T, D)/P), which the ideal gas
// makes linear in ln D and ln T, so that a state 1e9 times too dense (the
// pressure codes' density iteration accepts any pressure residual below
// 1e-4 mol/dm3) lands in a few steps rather than one halving per step.
// Returns the step in ln D, and the matching T step in dt, when P(T, D) is
// over kFarAbove times P (the halvings close a nearer state within a third
// of the steps) and the step falls by more than ln 2; else 0 with dt
// untouched.
double dilute_log_step(const Residuals& r, double P, double fy, double det, double d, double& dt) {
  if (!(r.P > kFarAbove * P)) return 0.0;
  const double fp = r.P * std::log(r.P / P);
  const double log_step = (r.PT * fy - r.yT * fp) / (det * d);
  if (!(log_step < -std::numbers::ln2)) return 0.0;
  dt = (r.yD * fp - r.PD * fy) / det;
  return log_step;
}

}  // namespace

double PressureCaloricMiss(char letter, double P, double b, const CompVec& x, double T, double D) {
  const Residuals r = evaluate(letter, T, D, x);
  return std::max(std::abs(r.P - P) / P, std::abs(r.y - b) / caloric_scale(letter, b, T, r.R));
}

bool PressureCaloricNewton(char letter, double P, double b, const CompVec& x, double& T, double& D) {
  if (!(T > 0.0 && D > 0.0 && P > 0.0) || !std::isfinite(b)) return false;
  double t = T, d = D;
  // The state before the last, tiny step and its residual: in a stiff liquid
  // P(T, D) carries some 1e-12 of D R T of rounding, so the last step may land
  // no nearer than it started; the better of the two is returned.
  bool last = false;
  double t_before = 0.0, d_before = 0.0, miss_before = 0.0;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Residuals r = evaluate(letter, t, d, x);
    if (!std::isfinite(r.P) || !std::isfinite(r.y) || !(r.PD > 0.0)) return false;
    const double fp = r.P - P, fy = r.y - b;
    double miss = std::max(std::abs(fp) / P, std::abs(fy) / caloric_scale(letter, b, t, r.R));
    if (last) {
      if (miss > miss_before) t = t_before, d = d_before, miss = miss_before;
      settle_density(letter, P, b, x, t, d, miss);
      T = t, D = d;
      return true;
    }
    if (miss <= kTolerance) {
      T = t, D = d;
      return true;
    }
    const double det = r.PD * r.yT - r.PT * r.yD;
    if (!(std::abs(det) > 0.0)) return false;
    const double dd = (r.PT * fy - r.yT * fp) / det;
    double dt = (r.yD * fp - r.PD * fy) / det;
    if (std::abs(dd) <= kLastStep * d && std::abs(dt) <= kLastStep * t) {
      last = true;
      t_before = t, d_before = d, miss_before = miss;
    }
    // Never more than halve T or D in one step; a gas far above P falls by
    // its step in ln D instead.
    const double log_step = dd < -0.5 * d ? dilute_log_step(r, P, fy, det, d, dt) : 0.0;
    double damp = 1.0;
    if (std::abs(dt) > 0.5 * t) damp = 0.5 * t / std::abs(dt);
    if (log_step < 0.0) {
      d *= std::exp(damp * log_step);
    } else {
      if (std::abs(dd) > 0.5 * d) damp = std::min(damp, 0.5 * d / std::abs(dd));
      d += damp * dd;
    }
    t += damp * dt;
    if (!(t > 0.0 && d > 0.0)) return false;
  }
  return false;
}

namespace {

// P(T, D) - P and (dP/dD)_T from one evaluation.
struct PressureMiss {
  double fp = 0.0, PD = 0.0;
};

PressureMiss pressure_miss(double T, double P, const CompVec& x, double D) {
  const ReducedState state = ReduceState(T, D, x);
  std::array<double, 2> a{};
  state.A({{{0, 1}, {0, 2}}}, a);
  const double RT = GasConstant() * T;
  return {D * RT * (1.0 + a[0]) - P, RT * (1.0 + 2.0 * a[0] + a[1])};
}

}  // namespace

bool PressureNewtonDensity(double T, double P, const CompVec& x, double& D) {
  if (!(T > 0.0 && D > 0.0 && P > 0.0)) return false;
  double d = D, d_before = 0.0, miss_before = 0.0;
  bool last = false;
  for (int step = 0; step < kMaxSteps; ++step) {
    const auto [fp, PD] = pressure_miss(T, P, x, d);
    if (!std::isfinite(fp) || !(PD > 0.0)) return false;
    const double miss = std::abs(fp) / P;
    if (last || miss <= kTolerance) {
      D = last && miss > miss_before ? d_before : d;
      return true;
    }
    const double dd = -fp / PD;
    if (std::abs(dd) <= kLastStep * d) last = true, d_before = d, miss_before = miss;
    d += std::abs(dd) > 0.5 * d ? std::copysign(0.5 * d, dd) : dd;
  }
  return false;
}

void PressureNewtonStep(double T, double P, const CompVec& x, double& D) {
  if (!(T > 0.0 && D > 0.0 && P > 0.0)) return;
  const auto [fp, PD] = pressure_miss(T, P, x, D);
  const double dd = -fp / PD;
  if (std::isfinite(dd) && PD > 0.0 && std::abs(dd) <= kNearRoot * D) D += dd;
}

bool CaloricNewtonDensity(char letter, double T, double b, const CompVec& x, double Dlo, double Dhi, double& D) {
  if (!(T > 0.0 && D > 0.0) || !std::isfinite(b)) return false;
  double d = D, d_before = 0.0, miss_before = 0.0;
  bool last = false;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Residuals r = evaluate(letter, T, d, x);
    if (!std::isfinite(r.y) || !std::isfinite(r.yD)) return false;
    const double miss = std::abs(r.y - b) / caloric_scale(letter, b, T, r.R);
    if (last) {
      D = miss > miss_before ? d_before : d;
      return true;
    }
    const double dd = std::abs(r.yD) > 0.0 ? -(r.y - b) / r.yD : 0.0;
    // Next to an extremum of the isotherm the value hardly moves with
    // density, and a residual of 1e-12 still leaves D (and P) 1e-6 off: one
    // more step, kept when it lowers the residual. Not where the residual is
    // at the rounding of the sum or the step is no small correction (a
    // dilute gas, whose value does not fix its density).
    const bool finer = miss > kRounding && std::abs(dd) <= kSmallCorrection * d && std::abs(dd) > kLastStep * d;
    if (miss <= kTolerance && !finer) {
      D = d;
      return true;
    }
    if (!(std::abs(r.yD) > 0.0)) return false;
    if (std::abs(dd) <= kLastStep * d || miss <= kTolerance) last = true, d_before = d, miss_before = miss;
    d += dd;
    if (!(d > 0.0) || d < Dlo || d > Dhi) {
      if (!last) return false;
      D = d_before;
      return true;
    }
  }
  return false;
}

namespace {

void settle_density(char letter, double P, double b, const CompVec& x, double T, double& D, double& miss) {
  double d = D;
  if (!PressureNewtonDensity(T, P, x, d) || d == D) return;
  const double m = PressureCaloricMiss(letter, P, b, x, T, d);
  if (m < miss) D = d, miss = m;
}

}  // namespace

double SaturatedEndPressure(double T, double D, const CompVec& x, double P, double Psat) {
  if (!(Psat > 0.0) || !(D > 0.0) || P == Psat) return P;
  const ReducedState state = ReduceState(T, D, x);
  std::array<double, 2> a{};
  state.A({{{0, 1}, {0, 2}}}, a);
  const double stiffness = D * std::abs(GasConstant() * T * (1.0 + 2.0 * a[0] + a[1]));  // D dP/dD
  const double miss = std::abs(P - Psat);
  if (miss > kWidestRounding * stiffness) return P;
  // A blend's departure cache answers temperatures 1e-12 apart with one
  // value, which hides its rounding from a measure: its components' P
  // scatters by less than 5e-14 of D dP/dD.
  if (FLDCONST.nc > 1) return miss <= kBlendRounding * stiffness ? Psat : P;
  return miss <= PressureResolution(T, D, x, stiffness) ? Psat : P;
}

}  // namespace valmeko
