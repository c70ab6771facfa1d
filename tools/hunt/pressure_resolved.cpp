#include "hunt/pressure_resolved.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "library/eos/pressure.h"
#include "library/eos/pressure_rounding.h"
#include "library/eos/reducing.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/pressure.h"

namespace hunt {
namespace {

// How far inside the departure cache's window its neighbours are taken.
constexpr double kWindowShare = 0.9;

// How far a state is put from (T, D), relative in D, for the departure
// cache to form its terms afresh at the next.
constexpr double kFarState = 1e-6;

// P(T, D) evaluated right after P at reduced state (tau, delta), whose
// departure terms it then takes (formed there afresh: the state before it
// lies far outside the window).
double pressure_after(double T, double D, const valmeko::CompVec& x, double tred, double dred, double tau,
                      double delta) {
  double p = 0;
  valmeko::PRESTD(T, D * (1 + kFarState), x, p);
  valmeko::PRESTD(tred / tau, delta * dred, x, p);
  valmeko::PRESTD(T, D, x, p);
  return p;
}

}  // namespace

double departure_window_spread(double T, double D, const valmeko::CompVec& x) {
  double tred = 0, dred = 0;
  valmeko::REDTD(x, tred, dred);
  const double tau = tred / T, delta = D / dred, w = kWindowShare * valmeko::kDepartureSameState;
  double low = 0, high = 0;
  bool first = true;
  for (const auto& [st, sd] : std::array<std::array<double, 2>, 4>{{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}}) {
    const double p = pressure_after(T, D, x, tred, dred, tau + st * w, delta + sd * w);
    low = first ? p : std::min(low, p), high = first ? p : std::max(high, p);
    first = false;
  }
  return high - low;
}

double pressure_resolved(double T, double D, const valmeko::CompVec& x) {
  double dPdD = 0;
  valmeko::PDERD(T, D, x, dPdD);
  return valmeko::PressureResolution(T, D, x, D * std::fabs(dPdD)) + departure_window_spread(T, D, x);
}

double unresolved_depth(double T, double P, double D, const valmeko::CompVec& x) {
  return pressure_resolved(T, D, x) / P;
}

}  // namespace hunt
