#pragma once
// Fortran intrinsics whose meaning differs from the nearest <cmath> call.
// Everything else (exp, log, pow, cbrt, trig) is taken from <cmath> directly.
#include <climits>
#include <cmath>

namespace platform {

// NINT: nearest integer, halves away from zero (NINT(2.5) = 3, NINT(-2.5) = -3).
// Values beyond the int range saturate; NaN gives 0 (Fortran leaves both undefined).
inline int nint(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::round(x);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// INT: truncation toward zero (INT(-2.7) = -2); saturating like nint().
inline int int_trunc(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

// SIGN(a, b): |a| with the sign of b; b = 0 (either zero) counts as positive.
inline double sign(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }
inline int sign(int a, int b) {
  const int magnitude = a < 0 ? -a : a;
  return b < 0 ? -magnitude : magnitude;
}

// DIM(a, b): a - b when positive, else 0.
inline double dim(double a, double b) { return a > b ? a - b : 0.0; }

// x**n for an integer n, by repeated squaring as Fortran compilers evaluate it
// (x**2 is exactly x*x, unlike a general pow).
inline double powi(double x, int n) {
  unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(n))
                                 : static_cast<unsigned long long>(n);
  double result = 1.0;
  double base = x;
  while (m != 0) {
    if (m & 1ULL) result *= base;
    m >>= 1;
    if (m != 0) base *= base;
  }
  return n < 0 ? 1.0 / result : result;
}

}  // namespace platform
