#pragma once
// Guarded arithmetic and the library's tolerance tests.
//
// Property iterations may wander into nonsense (zero densities, huge reduced
// temperatures, negative bases). These functions return a fixed substitute at
// the dangerous point so that the iteration can go on and recover. Every
// substitute and threshold below is relied on by the callers.
#include <cmath>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

// Composition vector: mole (or mass) fractions of components 1..20.
using CompVec = platform::OneBased<double, kMaxComponents>;

// Value of a quantity that is undefined at zero density.
inline constexpr double kUndefinedAtZeroDensity = -9999960.0;
// Value of an output that a routine does not compute.
inline constexpr double kUnsetValue = -9999990.0;

void SWAPD(double& a, double& b);
void SWAPI(int& i, int& j);

// a/b when |b| exceeds the threshold, else a fixed substitute that depends on
// neither sign nor numerator (also for a divisor that is not a number).
double DIVZ(double a, double b);   // |b| > 1e-20, else 1e20
double DIVZ1(double a, double b);  // |b| > 1e-5,  else 1
double DIVZ2(double a, double b);  // |b| > 1e-20, else 1
double DIVZ3(double a, double b);  // |b| > 1e-40, else -9999960

// exp(x) with caps: the threshold is the logarithm of the cap cut to seven digits.
double EXP6(double x);    // 1e6 above 13.81551
double EXP9(double x);    // 1e9 above 20.72326
double EXP12(double x);   // 1e12 above 27.63102, 0 below -200
double EXP100(double x);  // 1e100 above 230, 0 below -200

double SQRTP(double x);  // sqrt(x) for x > 0, else 0
double CBRTS(double x);  // real cube root carrying the sign of x

// x to the power y: a negative base needs an exponent that is an exact 32-bit
// integer (otherwise 0); 0 to a power <= 0 is 0; for x > 1 an exponent above
// 1e10 gives y itself in place of an overflowing power.
double POWZ(double x, double y);
// x^e; the exponents 0 and 1 of constant and linear terms need no pow, which
// gives exactly 1 and x for them (NaN and infinities included), so the results
// are the same.
inline double PowerOf(double x, double e) { return e == 1.0 ? x : e == 0.0 ? 1.0 : std::pow(x, e); }

bool ISZERO(double x);            // |x| <= 1e-10
bool ISEQUAL(double x, double y); // |x - y| < 1e-10
bool ISRELEQ(double x, double y); // false for |x| < 1e-16, else |(x - y)/x| < 1e-6

}  // namespace valmeko
