/*
 * Adds ideal-gas terms from PHI0MX to residual terms from the reduced state and scales the sums by
 * R or RT. HOFTD and EOFTD run the whole of PEHSG and keep one result, while SOFTD goes through
 * CaloricProperty, which evaluates only the terms its letter needs.
 */
#include "library/properties/caloric.h"

#include <array>

#include "library/eos/ideal_gas.h"
#include "library/properties/evaluation.h"
#include "library/services/arithmetic.h"

namespace valmeko {

// Densities below this are zero density for the entropy and the free energies [mol/dm3].
inline constexpr double kZeroDensity = 1e-40;

void PEHSG(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& g) {
  if (T <= 0.0 || D < 0.0) return;
  // The ideal-gas Helmholtz energy contains the logarithm of density, so a0 alone takes the
  // floored value; D = 0 is evaluated at 1e-40.
  const double D_ideal = D < kZeroDensity ? kZeroDensity : D;
  const ReducedState state = ReduceState(T, D, x);
  const double a0 = PHI0MX(0, 0, T, D_ideal, x);
  const double a0t = PHI0MX(1, 0, T, D, x);
  std::array<double, 3> a{};
  state.A({{{0, 0}, {0, 1}, {1, 0}}}, a);
  const auto [a00, a01, a10] = a;
  const double R = GasConstant();
  P = D * R * T * (1.0 + a01);
  e = R * T * (a0t + a10);
  // RT(1 + a01) is P/D without the division, so h stays defined at D = 0.
  h = e + R * T * (1.0 + a01);
  s = R * (a0t + a10 - a0 - a00);
  if (D < kZeroDensity) {
    s = kUndefinedAtZeroDensity;
    g = kUndefinedAtZeroDensity;
    // Returning here keeps g from being formed out of the marker in s; P, e and h keep their
    // computed values.
    return;
  }
  g = h - T * s;
}

// PEHSG's entropy, without the density derivative that only its pressure needs.
void SOFTD(double T, double D, const CompVec& x, double& s) {
  // CaloricProperty returns 0 for such a state, which would overwrite the caller's s.
  if (T <= 0.0 || D < 0.0) return;
  s = CaloricProperty('S', T, D, x);
}

void HOFTD(double T, double D, const CompVec& x, double& h) {
  double P = 0.0, e = 0.0, s = 0.0, g = 0.0;
  PEHSG(T, D, x, P, e, h, s, g);
}

void EOFTD(double T, double D, const CompVec& x, double& e) {
  double P = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(T, D, x, P, e, h, s, g);
}

double CaloricProperty(char letter, double T, double D, const CompVec& x) {
  if (T <= 0.0 || D < 0.0) return 0.0;
  const ReducedState state = ReduceState(T, D, x);
  if (letter == 'S') {
    const double a0 = PHI0MX(0, 0, T, D < kZeroDensity ? kZeroDensity : D, x);
    const double a0t = PHI0MX(1, 0, T, D, x);
    std::array<double, 2> a{};
    state.A({{{0, 0}, {1, 0}}}, a);
    const auto [a00, a10] = a;
    if (D < kZeroDensity) return kUndefinedAtZeroDensity;
    return GasConstant() * (a0t + a10 - a0 - a00);
  }
  const double a0t = PHI0MX(1, 0, T, D, x);
  const double a01 = letter == 'E' ? 0.0 : state.A(0, 1);
  const double a10 = state.A(1, 0);
  const double R = GasConstant();
  const double e = R * T * (a0t + a10);
  return letter == 'E' ? e : e + R * T * (1.0 + a01);
}

}  // namespace valmeko
