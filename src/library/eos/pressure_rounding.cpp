#include "library/eos/pressure_rounding.h"

#include <algorithm>
#include <limits>

#include "library/eos/pressure.h"

namespace valmeko {
namespace {

constexpr int kSamples = 16;           // temperatures each side of T
constexpr double kSampleStep = 1e-15;  // their relative spacing
constexpr double kTrendStep = 1e-9;    // relative T step of the slope they are taken about
constexpr double kRoundings = 2.0;     // the scatter's full range over the spread of the samples

double pressure_at(double T, double D, const CompVec& x) {
  double p = 0.0;
  PRESTD(T, D, x, p);
  return p;
}

}  // namespace

double PressureRounding(double T, double D, const CompVec& x) {
  const double p0 = pressure_at(T, D, x);
  const double slope =
      (pressure_at(T * (1.0 + kTrendStep), D, x) - pressure_at(T * (1.0 - kTrendStep), D, x)) / (2.0 * kTrendStep * T);
  double low = 0.0, high = 0.0;
  for (int k = -kSamples; k <= kSamples; ++k) {
    const double dt = k * kSampleStep * T, scatter = pressure_at(T + dt, D, x) - p0 - slope * dt;
    low = std::min(low, scatter), high = std::max(high, scatter);
  }
  return high - low;
}

double PressureResolution(double T, double D, const CompVec& x, double stiffness) {
  return kRoundings * (PressureRounding(T, D, x) + std::numeric_limits<double>::epsilon() * stiffness);
}

}  // namespace valmeko
