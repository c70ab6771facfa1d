// The temperature-pressure flash's split of a blend's state into two phases:
// splits by TPFL2 from several start qualities, and the refusal of the
// near-trivial and unstable solutions next to the critical point.
#include "library/flash/tp_flash_work.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/flash/balance_miss.h"
#include "library/flash/phase_split.h"
#include "library/flash/phase_stability.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/mixture_estimates.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpfl {
namespace {

void call_two_phase(TpWork& w, double q) {
  w.q = q;
  PHSPL2(kPhaseSplitEstimate, 1, w.q, w.z, w.xdew, w.ybub, w.x, w.y);
  TPFL2(w.T, w.P, w.z, w.Dl, w.Dv, w.x, w.y, w.q, w.ierr, w.herr);
}

double quality_estimate(const TpWork& w) {
  double qe = 0.5;
  if (std::abs(w.Pb - w.Pd) > 1e-6) qe = 1.0 - (w.P - w.Pd) / (w.Pb - w.Pd);
  if (std::abs(w.Tb - w.Td) > 1e-6) qe = 1.0 - (w.T - w.Td) / (w.Tb - w.Td);
  return qe;
}

// True when the saturation test found both points and they lie next to the
// critical point: there the K-value estimate at T and P gives a tie line
// several times too long, from which the split's Newton iteration falls
// into one phase; the phases interpolated between the points' tie lines at
// the quality estimate start it instead.
bool tie_lines_near_critical(const TpWork& w) {
  if (w.icomp != 0 || !(w.Dv > kNearCriticalDensities * w.Dl)) return false;
  double x_sum = 0.0, y_sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) x_sum += w.xdew[i], y_sum += w.ybub[i];
  return std::abs(x_sum - 1.0) < 1e-6 && std::abs(y_sum - 1.0) < 1e-6;
}

// Next to the critical point the fugacity equalities have, besides the split,
// a family of near-trivial solutions: two phases of nearly one composition
// on the spinodal, whose fugacities differ only by the cube of their small
// difference and so agree within what a split is held to (R407C: 3e-9 to
// 1.4e-7 apart). The split's iteration may end on one
// (R407C 0.02 K below its critical point: phases 1e-6 apart where those of the
// split are 2e-3 apart, q 0.98 where it is 0.29). Between a bubble and a dew
// point at T the tie line through z shrinks to nothing only at a critical
// point of z itself, and next to the top of R407C's envelope it stays longer
// than the shorter of the tie lines at those two points (1.03 to 5 times):
// a split whose phases are closer than this fraction of that tie line is
// the near-trivial solution (those of R407C: 1e-6 to 0.2 of it).
constexpr double kShortestTieLine = 0.5;

// True when the split in w is such a near-trivial solution; the tie lines of
// the bubble and dew points at T are those of w.ybub and w.xdew.
bool near_trivial_split(const TpWork& w) {
  const double ends = std::min(CompositionGap(w.z, w.ybub), CompositionGap(w.xdew, w.z));
  return CompositionGap(w.x, w.y) < kShortestTieLine * ends;
}

// A split started from the tie lines of the bubble and dew points at T that
// ended on a near-trivial solution is refused: the state lies between those
// points and has no single phase to fall back on.
void refuse_near_trivial(TpWork& w, bool from_tie_lines) {
  if (!from_tie_lines || StopsTheCall(w.ierr) || !near_trivial_split(w)) return;
  w.trivial_refused = true;
  ERRSET(kTwoPhaseNotConverged, 0, "TPFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// After a failed split from qstart, up to two more from other start
// qualities: the first halfway between qstart and the quality where the
// failed one ended (at that quality when at_failed_q).
void retry_split(TpWork& w, double qstart, bool at_failed_q, bool from_tie_lines) {
  if (StopsTheCall(w.ierr)) {
    double q = at_failed_q ? w.q : 0.5 * (qstart + w.q);
    if (std::abs(q - qstart) < 1e-10 || q < 0.01 || q > 0.99) q = 0.5;
    call_two_phase(w, q);
    refuse_near_trivial(w, from_tie_lines);
  }
  if (StopsTheCall(w.ierr)) {
    double q = 1.0 - w.q;
    if (q < 0.01 || q > 0.99) q = 0.5;
    if (std::abs(q - 0.5) < 0.1) q *= 0.5;
    call_two_phase(w, q);
    refuse_near_trivial(w, from_tie_lines);
  }
}

// A split not started from the tie lines of the bubble and dew points at T
// whose phases differ in composition by less than this is checked against
// those points (near-trivial pairs of R407C reach 1.2e-4; genuine splits
// beside them differ by 2e-4 and more).
constexpr double kCloseSplit = 1e-3;

// Next to the critical point the fugacity equalities have further solutions
// between the near-trivial one and the split (R407C 5e-3 K below its
// critical point: q 0.23 where the quality flash puts the state at 0.41 or
// more). The split is the one whose common tangent plane no phase undercuts:
// a split from the points whose liquid the tangent-plane test proves
// unstable is refused. (The test stops undecided at the genuine splits
// there, whose phases lie next to their own critical point.)
void refuse_if_unstable(TpWork& w) {
  if (StopsTheCall(w.ierr)) return;
  if (phase_stability(w.T, w.P, w.x, w.Dl, false, kNearEnvelopeDistance) != PhaseStability::kUnstable) return;
  ERRSET(kTwoPhaseNotConverged, 0, "TPFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// A close split that the points at T show to be a near-trivial solution is
// split again from their tie lines at the quality estimate, and refused when
// that fails, ends on one too, or ends on a split whose liquid is unstable.
void resplit_near_trivial(TpWork& w) {
  if (StopsTheCall(w.ierr) || CompositionGap(w.x, w.y) >= kCloseSplit || w.T >= kEnvelopeTopReach * w.Tc) return;
  TpWork points = w;
  if (!points_at_temperature(points) || !near_trivial_split(points)) return;
  take_points(points, w);
  w.trivial_refused = true;
  const double qstart = quality_estimate(w);
  call_two_phase(w, qstart);
  refuse_near_trivial(w, true);
  retry_split(w, qstart, false, true);
  refuse_if_unstable(w);
}

// A failed split not started from the tie lines of the points at T (above
// the critical-point estimate the points at P decide, and next to the top of
// the envelope the dew point at P may be missing) is split again from those
// tie lines where P lies between the dew and bubble pressures at T and they
// lie next to the critical point (R455A 0.1 K below it, 0.3 kPa inside its
// bubble line: the substitution from the estimates ends on phases of q 0.16
// where the split is 0.02).
void split_from_points_at_temperature(TpWork& w) {
  if (!StopsTheCall(w.ierr) || w.icomp != 0 || w.T >= kEnvelopeTopReach * w.Tc) return;
  TpWork points = w;
  if (!points_at_temperature(points) || !tie_lines_near_critical(points)) return;
  take_points(points, w);
  const double qstart = quality_estimate(w);
  call_two_phase(w, qstart);
  refuse_near_trivial(w, true);
  retry_split(w, qstart, false, true);
  refuse_if_unstable(w);
}

}  // namespace

bool points_at_temperature(TpWork& w) {
  double t = 0.0, pd = 0.0, pb = 0.0, dl = 0.0, dv = 0.0, unused = 0.0;
  CompVec xdew{}, ybub{}, other{};
  int ierr = 0;
  saturation_point(w, kDewAtT, t, pd, unused, dv, xdew, other, ierr);
  if (StopsTheCall(ierr) || !(pd < w.P)) return false;
  saturation_point(w, kBubbleAtT, t, pb, dl, unused, other, ybub, ierr);
  if (StopsTheCall(ierr) || !(pb > w.P)) return false;
  w.Tb = w.Td = w.T, w.Pb = pb, w.Pd = pd, w.Dl = dl, w.Dv = dv, w.xdew = xdew, w.ybub = ybub;
  return true;
}

void take_points(const TpWork& points, TpWork& w) {
  w.Tb = w.Td = w.T, w.Pb = points.Pb, w.Pd = points.Pd, w.Dl = points.Dl, w.Dv = points.Dv;
  w.xdew = points.xdew, w.ybub = points.ybub;
}

// Up to three splits by TPFL2 from different start qualities.
Next two_phase_attempt(TpWork& w, bool from_check) {
  double qstart = quality_estimate(w);
  const bool between_points = w.T <= w.Tsx && qstart > 0.0 && qstart < 1.0;
  if (!between_points) {
    qstart = 0.97;
    w.Dv = w.Dsx;
    for (int i = 1; i <= FLDCONST.nc; ++i) w.xdew[i] = 0.5 * (w.xdew[i] + w.z[i]);
  }
  w.q = qstart;
  int ierr_est = 0;
  std::string herr_est;
  const bool from_tie_lines = between_points && tie_lines_near_critical(w);
  if (from_tie_lines) {
    PHSPL2(kPhaseSplitEstimate, 1, w.q, w.z, w.xdew, w.ybub, w.x, w.y);
  } else {
    SAT0EST(w.T, w.P, w.z, w.x, w.y, ierr_est, herr_est);
    if (StopsTheCall(ierr_est)) PHSPL2(kPhaseSplitEstimate, 1, w.q, w.z, w.xdew, w.ybub, w.x, w.y);
  }
  TPFL2(w.T, w.P, w.z, w.Dl, w.Dv, w.x, w.y, w.q, w.ierr, w.herr);
  if (w.ierr == kDensityOutOfRange) w.ierr = 0;
  refuse_near_trivial(w, from_tie_lines);
  retry_split(w, qstart, StopsTheCall(ierr_est), from_tie_lines);
  if (!from_tie_lines) resplit_near_trivial(w);
  if (!from_tie_lines) split_from_points_at_temperature(w);
  if (std::abs(w.Dl - w.Dv) < 0.01 && w.near_critical) {
    ERRSET(kDensityNotConverged, 0, "TPFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
    return Next::kFinish;
  }
  if (!StopsTheCall(w.ierr)) {
    // The bulk density of the split: at a saturated end (q = 0 or 1) the bulk
    // routine takes the phase density only in place of a density not set.
    w.D = 0.0;
    return Next::kFinish;
  }
  // A state sent here against the saturation points was proven unstable: it
  // has no single phase to fall back on.
  const bool retry_density =
      !from_check && (w.ierr == kTemperatureAboveCritical || (w.ierr == kTwoPhaseNotConverged && w.T / w.Tsx > 0.67)) &&
      !w.overruled && !w.trivial_refused;
  w.two_phase_failed = true;
  if (retry_density) return Next::kDensity;
  w.D = w.Dsx;
  return Next::kFinish;
}

}  // namespace tpfl
}  // namespace valmeko
