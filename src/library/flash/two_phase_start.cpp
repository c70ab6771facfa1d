/*
 * Supplies the compositions, densities and iterate from which a split starts. The cheap estimate
 * interpolates between the saturated ends held in the bounds; the fresh one computes a bubble
 * point of the trial liquid and a dew point of the trial vapour, then weights them by the quality.
 * The fresh estimate also writes its incipient phases back into the bounds, so later calls start
 * from them.
 */
#include "library/flash/two_phase_start.h"

#include <cmath>
#include <string>

#include "library/flash/mixture_calls.h"
#include "library/flash/phase_split.h"
#include "library/flash/two_phase_low_pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace two_phase {
namespace {

// True when the bounds hold both incipient phases (the dew point's liquid and
// the bubble point's vapour).
bool incipient_phases_known(const Bounds& b) {
  // Compositions count from 1. One still filled with zeros sums to 0 and so counts as unknown.
  double x_sum = 0.0, y_sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) x_sum += b.xdew[i], y_sum += b.ybub[i];
  return std::abs(x_sum - 1.0) < 1e-6 && std::abs(y_sum - 1.0) < 1e-6;
}

}  // namespace

bool near_critical_bounds(const Bounds& b) {
  return b.Dvdew > kNearCriticalDensities * b.Dlbub && incipient_phases_known(b);
}

bool estimate_from_bounds(Ab2& a, const Bounds& b, State& s, double& iterate) {
  if (a.icomp != 0 || a.bubble_estimated || !incipient_phases_known(b)) return false;
  if (a.low_pressure && (a.trial_start || !(s.q > kLowPressureInside && s.q < 1.0 - kLowPressureInside)))
    return false;
  // Written as negations so that a NaN density is refused too.
  if (!(b.Dlbub > 0.0) || !(b.Dvdew > 0.0)) return false;
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  // The densities are set before this call because it fills only the iterate and the compositions.
  // When it fails, s is otherwise untouched and the tie lines below take over.
  if (a.low_pressure && !a.kvalues_refused && estimate_from_kvalues(a, b, s, iterate)) return true;
  PHSPL2(kPhaseSplitEstimate, 1, s.q, *a.z, b.xdew, b.ybub, s.x, s.y);
  if (a.c1 == 'T') s.P = iterate = (1.0 - s.q) * b.pbub + s.q * b.pdew;
  return true;
}

void estimate_phases(Ab2& a, Bounds& b, State& s, int k, double qp, double Tp, double& iterate) {
  const CompVec& z = *a.z;
  double c = qp < 0.1 ? 0.02 : 0.002;
  if (k % 2 == 0) c = -c;
  if (k > 0) {
    // The side alternates and the distance grows: from qp = 0.5, k = 1, 2, 3 give 0.501, 0.492,
    // 0.527. A value outside (0, 1) is replaced by a smaller move the other way: qp = 0.99 at k =
    // 3 gives 1.043, then 0.972.
    s.q = (1.0 + c * k * k * k) * qp;
    if (s.q <= 0.0 || s.q >= 1.0) s.q = (1.0 - c * k * k) * qp;
  }
  int ierr = 0;
  std::string herr;
  if (a.c1 != 'D' && near_critical_bounds(b)) {
    // Phases interpolated between the bubble and dew points' tie lines: near
    // the critical point the K-value estimate at (T, P) is far enough off to
    // send the split to a saturated end.
    PHSPL2(kPhaseSplitEstimate, 1, s.q, z, b.xdew, b.ybub, s.x, s.y);
  } else {
    SAT0EST(s.T, s.P, z, s.x, s.y, ierr, herr);
    if (ierr > 0) PHSPL2(kPhaseSplitEstimate, 1, s.q, z, b.xdew, b.ybub, s.x, s.y);
  }
  double v1 = 0.0, v2 = 0.0, dl1 = 0.0, dv1 = 0.0, dl2 = 0.0, dv2 = 0.0;
  CompVec scratch{};
  int err1 = 0, err2 = 0;
  if (a.c1 == 'T') {
    const SatState bub = SaturationAtT(s.T, s.x, SatKind::kBubblePoint, herr, {.y = b.ybub});
    v1 = bub.p, dl1 = bub.dl, dv1 = bub.dv, b.ybub = bub.y, err1 = bub.ierr;
    if (!StopsTheCall(err1)) {
      const SatState dew = SaturationAtT(s.T, s.y, SatKind::kDewPoint, herr, {.x = b.xdew, .y = bub.x});
      v2 = dew.p, dl2 = dew.dl, dv2 = dew.dv, b.xdew = dew.x, err2 = dew.ierr;
    }
    s.P = (1.0 - s.q) * v1 + s.q * v2;
    iterate = s.P;
  } else {
    double p = s.P;
    const SatState bub = SaturationAtP(s.P, s.x, SatKind::kBubblePoint, herr, std::nullopt, {.t = 300.0, .y = b.ybub});
    v1 = bub.t, dl1 = bub.dl, dv1 = bub.dv, scratch = bub.x, b.ybub = bub.y, err1 = bub.ierr;
    // When the saturation call fails, a K-value estimate still gives a temperature to weight.
    if (StopsTheCall(err1)) SATKEST(kBubbleAtP, v1, p, s.x, scratch, b.ybub, ierr, herr);
    const SatState dew =
        SaturationAtP(s.P, s.y, SatKind::kDewPoint, herr, std::nullopt, {.t = 300.0, .x = b.xdew, .y = scratch});
    v2 = dew.t, dl2 = dew.dl, dv2 = dew.dv, b.xdew = dew.x, scratch = dew.y, err2 = dew.ierr;
    if (StopsTheCall(err2)) SATKEST(kDewAtP, v2, p, s.y, b.xdew, scratch, ierr, herr);
    s.T = (1.0 - s.q) * v1 + s.q * v2;
    // A retry without a bubble point leaves the weighted value and moves off Tp instead: factors
    // 0.995, 0.99 and 1.015 for k = 1, 2, 3.
    if (k > 0 && StopsTheCall(err1)) s.T = (1.0 + (k % 3 == 0 ? 0.005 : -0.005) * k) * Tp;
    iterate = s.T;
  }
  // Replaces a density that is zero, out of range or from a failed call by the bound's, as the
  // divisions below need positive values.
  auto guard = [](double& d, double fallback, int err) {
    if (d <= 1e-20 || d > 100.0 || StopsTheCall(err)) d = fallback;
  };
  guard(dl1, b.Dlbub, err1), guard(dv1, b.Dvdew, err1);
  guard(dl2, b.Dlbub, err2), guard(dv2, b.Dvdew, err2);
  // Volumes add, not densities: 10 and 12 at q = 0.5 give 10.91.
  s.Dl = 1.0 / ((1.0 - s.q) / dl1 + s.q / dl2);
  s.Dv = 1.0 / ((1.0 - s.q) / dv1 + s.q / dv2);
}

}  // namespace two_phase
}  // namespace valmeko
