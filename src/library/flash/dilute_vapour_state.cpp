#include "library/flash/dilute_vapour_state.h"

#include <algorithm>
#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 50;
// Relative step in T below which the ideal gas's estimate is handed to Newton.
constexpr double kCloseEnough = 1e-8;
// Largest step in ln T of one pass (T changed by at most e).
constexpr double kLargestLogStep = 1.0;

// The step in ln T that closes the value's miss along the ideal isobar:
// dh = cp dT, de = cv dT, ds = cp dT / T.
double log_step(char letter, double T, double miss, double cv, double cp) {
  if (letter == 'S') return miss / cp;
  return miss / ((letter == 'E' ? cv : cp) * T);
}

}  // namespace

bool DiluteVapourState(char letter, double P, double b, const CompVec& x, double& T, double& D) {
  if (!(T > 0.0 && P > 0.0) || !std::isfinite(b)) return false;
  double R = 0.0;
  RGASMX(x, R);
  double t = T;
  for (int step = 0; step < kMaxSteps; ++step) {
    const double d = P / (R * t);
    double cv = 0.0, cp = 0.0;
    CPCVTD(t, d, x, cv, cp);
    const double dlnt = log_step(letter, t, b - CaloricProperty(letter, t, d, x), cv, cp);
    if (!std::isfinite(dlnt) || !(cv > 0.0 && cp > 0.0)) return false;
    t *= std::exp(std::clamp(dlnt, -kLargestLogStep, kLargestLogStep));
    if (std::abs(dlnt) > kCloseEnough) continue;
    double d_state = P / (R * t);
    if (!PressureCaloricNewton(letter, P, b, x, t, d_state)) return false;
    T = t, D = d_state;
    return true;
  }
  return false;
}

}  // namespace valmeko
