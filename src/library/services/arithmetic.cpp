#include "library/services/arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace valmeko {

void SWAPD(double& a, double& b) { std::swap(a, b); }

void SWAPI(int& i, int& j) { std::swap(i, j); }

namespace {

// The guards take the substitute whenever |b| is not above the threshold,
// which is also the case for a NaN divisor.
double guarded_quotient(double a, double b, double threshold, double substitute) {
  return std::fabs(b) > threshold ? a / b : substitute;
}

}  // namespace

double DIVZ(double a, double b) { return guarded_quotient(a, b, 1e-20, 1e20); }
double DIVZ1(double a, double b) { return guarded_quotient(a, b, 1e-5, 1.0); }
double DIVZ2(double a, double b) { return guarded_quotient(a, b, 1e-20, 1.0); }
double DIVZ3(double a, double b) { return guarded_quotient(a, b, 1e-40, kUndefinedAtZeroDensity); }

double EXP6(double x) { return x > 13.81551 ? 1e6 : std::exp(x); }
double EXP9(double x) { return x > 20.72326 ? 1e9 : std::exp(x); }

double EXP12(double x) {
  if (x > 27.63102) return 1e12;
  if (x < -200.0) return 0.0;
  return std::exp(x);
}

double EXP100(double x) {
  if (x > 230.0) return 1e100;
  if (x < -200.0) return 0.0;
  return std::exp(x);
}

double SQRTP(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

double CBRTS(double x) {
  const double root = std::cbrt(std::fabs(x));
  return x < 0.0 ? -root : root;
}

double POWZ(double x, double y) {
  if (x < 0.0) {
    // Only an exact 32-bit integer exponent is allowed; the range is checked
    // before converting, since converting an out-of-range double is undefined.
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (!(y >= kLow && y <= kHigh)) return 0.0;  // also NaN
    const auto n = static_cast<std::int32_t>(y);
    if (static_cast<double>(n) != y) return 0.0;
    return std::pow(x, static_cast<double>(n));
  }
  if (x == 0.0 && y <= 0.0) return 0.0;
  if (y > 1e10 && x > 1.0) return y;
  return PowerOf(x, y);
}

bool ISZERO(double x) { return std::fabs(x) <= 1e-10; }

bool ISEQUAL(double x, double y) { return std::fabs(x - y) < 1e-10; }

bool ISRELEQ(double x, double y) {
  if (std::fabs(x) < 1e-16) return false;
  return std::fabs((x - y) / x) < 1e-6;
}

}  // namespace valmeko
