// The critical point of a composition as the inflection point of an isotherm.
#include <cmath>

#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/properties/pressure.h"
#include "library/services/errors.h"

namespace valmeko {

namespace {
constexpr int kMaxHalleySteps = 30;
constexpr int kMaxSecantSteps = 20;
constexpr double kDensityStep = 1e-4;    // mol/dm3, for the derivatives of d2P/dD2
constexpr double kTemperatureStep = 0.1; // K, second point of the secant
}  // namespace

// Halley's method on g = d2P/dD2; the first and half the second density derivative of g come from
// central differences.
double DINFLECT(const CompVec& x, double t, double& d) {
  for (int step = 0; step < kMaxHalleySteps; ++step) {
    double g = 0.0, g_plus = 0.0, g_minus = 0.0;
    PDERD2(t, d, x, g);
    if (std::abs(g) < 1e-12) break;
    PDERD2(t, d + kDensityStep, x, g_plus);
    PDERD2(t, d - kDensityStep, x, g_minus);
    const double g1 = (g_plus - g_minus) / (2.0 * kDensityStep);
    const double g2_half = (g_plus - 2.0 * g + g_minus) / (kDensityStep * kDensityStep) * 0.5;
    // With g = 2, g1 = -4 and g2_half = 0 the step is 1 / 2 = 0.5, which is the Newton step -g/g1;
    // g2_half adds the curvature.
    const double next = d + DIVZ(1.0, DIVZ(-g1, g) + DIVZ(g2_half, g1));
    if (next <= 0.0 || step + 1 == kMaxHalleySteps) {
      if (next <= 0.0) d = next;
      break;
    }
    d = next;
  }
  return d;
}

void CRTINFL(const CompVec& x, double& d, double& p, double& t, int& ierr, std::string& herr) {
  double pc = 0.0;
  CRITMX(x, t, pc, d, ierr, herr);
  ierr = 0;
  herr = std::string(kMessageLength, ' ');
  double t2 = t + kTemperatureStep;
  DINFLECT(x, t2, d);
  if (d <= 0.0) return;
  double g2 = 0.0;
  PDERD(t2, d, x, g2);
  // The same scaling is applied to g below, so it cancels in the secant ratio and matters only for
  // the 1e-10 test.
  g2 /= 1000.0;
  for (int step = 0; step < kMaxSecantSteps; ++step) {
    // The search starts from the density found on the previous isotherm.
    DINFLECT(x, t, d);
    if (d <= 0.0) return;
    double g = 0.0;
    PDERD(t, d, x, g);
    g /= 1000.0;
    if (std::abs(g) < 1e-10) {
      PRESTD(t, d, x, p);
      return;
    }
    // Equal slopes would make the secant step divide by zero.
    if (g == g2) return;
    // With t = 300, t2 = 300.1, g = 0.2 and g2 = 0.3 this gives 300 - 0.1 * 0.2 / 0.1 = 299.8.
    const double t_next = t - (t2 - t) * g / (g2 - g);
    if (t_next <= 0.0) return;
    g2 = g;
    t2 = t;
    t = t_next;
  }
}

}  // namespace valmeko
