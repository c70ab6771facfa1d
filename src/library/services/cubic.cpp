/*
 * Shifts the cubic by b to remove its square term, then lets the sign of d choose between the
 * cosine form and Cardano's radicals.
 */
#include "library/services/cubic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "library/services/arithmetic.h"

namespace valmeko {

void CUBICRT(const Cubic3& a, Cubic3& r) {
  constexpr double kPi = std::numbers::pi;
  // Depressed cubic in x + b: q and s of Cardano's form, d its discriminant.
  const double b = a[3] / 3.0;
  const double q = a[2] / 3.0 - b * b;
  const double s = (a[2] * b - a[1]) / 2.0 - b * b * b;
  const double d = q * q * q + s * s;

  double w1 = 0.0;
  double w2 = 0.0;
  double w3 = 0.0;
  if (d < 0.0) {
    // Three real roots, trigonometric form; g = 2 sqrt(-q).
    const double g = 2.0 * std::cbrt(std::sqrt(s * s - d));
    double t = kPi / 2.0;
    // A negative s needs an angle between pi/2 and pi, hence the added pi; roots 1, 2, 3 give s =
    // 0, t = pi/2 and w1 = 3, w2 = 1, w3 = 2.
    if (std::fabs(s) > 1e-20) {
      t = std::atan(std::sqrt(-d) / s);
      if (t < 0.0) t += kPi;
    }
    const double m = t / 3.0;
    w1 = g * std::cos(m) - b;
    w2 = g * std::cos(m + 2.0 * kPi / 3.0) - b;
    w3 = g * std::cos(m + 4.0 * kPi / 3.0) - b;
  } else {
    const double root_d = std::sqrt(d);
    const double u = CBRTS(s + root_d);
    const double v = CBRTS(s - root_d);
    if (d > 0.0) {
      r[1] = r[2] = r[3] = u + v - b;
      return;
    }
    w1 = u + v - b;
    // Here d is exactly 0, so u equals v and two roots coincide.
    w2 = w3 = -(u + v) / 2.0 - b;
  }
  const double largest = std::max({w1, w2, w3});
  const double smallest = std::min({w1, w2, w3});
  r[3] = w3;
  r[2] = largest;
  // Roots -1, 2, 3 give 3 here; the result is negative only when all three are.
  r[1] = smallest < 0.0 ? largest : smallest;
}

}  // namespace valmeko
