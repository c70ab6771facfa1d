/*
 * Places the passes below kLowPressure by the vapour fraction at which the bounds' K-values split
 * z, and repeats an iteration that fails. The first estimate stores those K-values in Ab2 and sets
 * kvalue_steps; the later steps read them and narrow a bracket that Ab2 carries from pass to pass.
 * A rerun therefore has to begin from a copy of Ab2 taken before the first pass.
 */
#include "library/flash/two_phase_low_pressure.h"

#include <string>

#include "library/flash/two_phase_iteration.h"

namespace valmeko {
namespace two_phase {

bool estimate_from_kvalues(Ab2& a, const Bounds& b, State& s, double& iterate) {
  const bool temperature_given = a.c1 == 'T';
  const double bubble = temperature_given ? b.pbub : b.tbub, dew = temperature_given ? b.pdew : b.tdew;
  double value = 0.0;
  if (!MakeTieLineKValues(temperature_given, bubble, dew, *a.z, b.ybub, b.xdew, a.kvalues) ||
      !TieLineIterate(a.kvalues, *a.z, s.q, value))
    return false;
  TieLinePhases(a.kvalues, *a.z, value, s.q, s.x, s.y);
  (temperature_given ? s.P : s.T) = iterate = value;
  a.kvalue_steps = true;
  return true;
}

bool kvalue_step(Ab2& a, double current, double f, double& next) {
  double q = 0.0;
  if (!TieLineQuality(a.kvalues, *a.z, current, q)) return false;
  // The residual has the bubble point's sign where the fraction lies below the root.
  ((f > 0.0) == (a.r_bubble > 0.0) ? a.model_low : a.model_high) = q;
  // The sign turns the step towards the root: with r_bubble positive, f = 0.1 at q = 0.3 gives
  // 0.4.
  double q_next = q + (a.r_bubble > 0.0 ? f : -f);
  if (a.model_last_set && f != a.model_last_f) q_next = q - f * (q - a.model_last_q) / (f - a.model_last_f);
  a.model_last_set = true, a.model_last_q = q, a.model_last_f = f;
  if (!(q_next > 0.0 && q_next < 1.0)) return false;
  // A step outside the bracket is replaced by its middle: 0.7 between 0.2 and 0.6 becomes 0.4.
  if (!(q_next > a.model_low && q_next < a.model_high)) q_next = 0.5 * (a.model_low + a.model_high);
  double value = 0.0;
  if (!TieLineIterate(a.kvalues, *a.z, q_next, value)) return false;
  next = value;
  return true;
}

Go iterate_from_start(Ab2& a, Bounds& b, State& s, double iter_value) {
  if (!a.low_pressure) return iterate(a, b, s, iter_value);
  // iterate changes its arguments, so a rerun needs the first start back. The flags below are set
  // after a is restored, as the copy would erase them.
  const Ab2 start = a;
  const double T = s.T, P = s.P, Dl = s.Dl, Dv = s.Dv, q = s.q;
  const CompVec x = s.x, y = s.y, ybub = b.ybub, xdew = b.xdew;
  const int ierr = s.ierr;
  const std::string herr = s.herr;
  const auto run_again = [&]() {
    s.T = T, s.P = P, s.Dl = Dl, s.Dv = Dv, s.q = q, s.x = x, s.y = y, s.ierr = ierr, s.herr = herr;
    b.ybub = ybub, b.xdew = xdew;
    double value = iter_value;
    return iterate(a, b, s, value);
  };
  double value = iter_value;
  Go result = iterate(a, b, s, value);
  if (result != Go::kExit && a.kvalue_steps) {
    a = start;
    a.kvalues_refused = true;
    result = run_again();
  }
  if (result == Go::kExit || !a.bounds_start) return result;
  a = start;
  a.trial_start = true;
  return run_again();
}

}  // namespace two_phase
}  // namespace valmeko
