#include "hunt/isotherm_roots.h"

#include <algorithm>
#include <cmath>

#include "library/eos/pressure.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"

namespace hunt {
namespace {

constexpr int kScanPoints = 2000;    // densities of the scan of the isotherm, evenly spaced up to dmax
constexpr int kBisections = 80;      // halvings of a bracketed root
constexpr double kOwnRoot = 1e-6;    // relative distance in D within which a root is the state itself
constexpr double kGasConstant = 8.314462618;  // J/(mol K), the scale of g

double pressure_at(double T, double D, const valmeko::CompVec& x) {
  double p = 0;
  valmeko::PRESTD(T, D, x, p);
  return p;
}

double gibbs_at(double T, double D, const valmeko::CompVec& x) {
  double p = 0, e = 0, h = 0, s = 0, g = 0;
  valmeko::PEHSG(T, D, x, p, e, h, s, g);
  return g;
}

// The root of P(T, D) = P between a and b, where the miss changes its sign.
double bisect(double T, double P, const valmeko::CompVec& x, double a, double b) {
  const bool rising_a = pressure_at(T, a, x) < P;
  for (int k = 0; k < kBisections; ++k) {
    const double m = 0.5 * (a + b);
    ((pressure_at(T, m, x) < P) == rising_a ? a : b) = m;
  }
  return 0.5 * (a + b);
}

}  // namespace

double unstable_root_depth(double T, double D, double P, const valmeko::CompVec& x, double dmax) {
  double slope = 0;
  valmeko::PDERD(T, D, x, slope);
  if (!(slope > 0)) return 1;
  const double g = gibbs_at(T, D, x);
  double depth = 0, before = 0, miss_before = -P;  // P(T, 0) = 0
  for (int k = 1; k <= kScanPoints; ++k) {
    const double d = dmax * k / kScanPoints;
    const double miss = pressure_at(T, d, x) - P;
    if ((miss < 0) != (miss_before < 0)) {
      const double root = bisect(T, P, x, before, d);
      if (std::fabs(root - D) > kOwnRoot * D) depth = std::max(depth, (g - gibbs_at(T, root, x)) / (kGasConstant * T));
    }
    before = d, miss_before = miss;
  }
  return depth;
}

}  // namespace hunt
