// The pressure flash's single phase: the single-phase flash's answer, put on a
// saturated end or refused where it is no stable phase, and the stable vapour
// sought where the saturation at P gives no placing.
#include <cmath>
#include <optional>
#include <string>

#include "library/eos/gas_constant.h"
#include "library/flash/density_solver.h"
#include "library/flash/dilute_vapour_state.h"
#include "library/flash/lowest_dew_point.h"
#include "library/flash/ph_flash.h"
#include "library/flash/ph_flash_parts.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_codes.h"
#include "library/flash/saturated_end.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash_split_checks.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace pbfl {
namespace {

constexpr double kSaturatedLiquidEnd = 1e-8;  // a single-phase quality below it is the saturated liquid
// Tangent-plane distance below which a single phase above a blend's dew-line
// top is split: next to the critical point a state 1e-10 inside the envelope
// (relative in P) has a distance of about -1e-11: the shared -1e-8 passes
// the metastable liquids of R410A at 4901.22 kPa, and three in four of
// R407C's between 4639.4 and 4640.1 kPa.
constexpr double kSplitLiquidDistance = -1e-12;
// Largest relative difference of the fugacities of a saturated end's bulk and
// incipient phase: a state on the line holds them to some 1e-12.
constexpr double kIncipientEquilibrium = 1e-9;

}  // namespace

void range_check(PbWork& w) {
  const bool outside = w.b < w.ylo - 1e-6 * std::abs(w.ylo) || w.b > w.yhi + 1e-6 * std::abs(w.yhi);
  if (outside && !StopsTheCall(w.ierr))
    ERRSET(kInputOutsideLimits, 0, w.code, std::string(1, w.letter), w.b, w.ylo, w.yhi, w.ierr, w.herr);
}

namespace {

// True when the incipient phase of a saturated end (q 0 or 1) has the bulk's
// fugacities at the state's T and P: the cleaned quality takes a blend's
// vapour up to 1e-6 (in its quality) beyond the dew point for the saturated
// one (R404A at 7.65 kPa: 1.6e-4 K above the dew point), and the dew point's
// liquid is then no phase of that state (its fugacities miss the vapour's by
// 1.5e-5); such a state is the single phase its quality code names.
bool incipient_in_equilibrium(const PbWork& w) {
  const bool liquid_end = w.q == 0.0;
  const CompVec& x = liquid_end ? *w.z : w.x;
  const CompVec& y = liquid_end ? w.y : *w.z;
  double dl = w.Dl, dv = w.Dv, unequal = 0.0;
  CompVec fl{}, fv{};
  if (!tpfl2::phase_fugacities(w.T, w.P, *w.z, x, y, dl, dv, fl, fv, unequal)) return false;
  return unequal <= kIncipientEquilibrium;
}

// On a saturated end the bulk is the saturated phase, solved at a T that may
// differ from the saturation's by some 1e-9 K; the incipient phase is taken at
// that T and P too, at its own composition for a blend (the saturation's
// liquid density would miss P by 1e-7 there, and by 1e-3 for a blend's stiff
// incipient liquid at a few kPa). A blend's density stays on the saturation's
// branch: a solve that lands far from it is not taken.
void saturated_end_phases(PbWork& w) {
  const bool pure = w.icomp > 0 && !w.pseudo_pure;
  const bool blend = w.icomp == 0 && !w.pseudo_pure;
  double& bulk = w.q == 0.0 ? w.Dl : w.Dv;
  double& incipient = w.q == 0.0 ? w.Dv : w.Dl;
  bulk = w.D;
  if ((!pure && !blend) || incipient <= 0.0) return;
  const CompVec& phase = pure ? *w.z : (w.q == 0.0 ? w.y : w.x);
  double d = incipient;
  int ierr = 0;
  std::string herr;
  DensityInto(w.T, w.P, phase, w.q == 0.0 ? Root::kVapour : Root::kLiquid, DensityStart::kFromD, d, ierr, herr);
  const bool same_branch = pure || std::abs(d - incipient) < 1e-3 * incipient;
  if (ierr <= 0 && d > 0.0 && same_branch) incipient = d;
  if (!incipient_in_equilibrium(w)) w.q = kNoQuality;
}

// A single phase that the saturation point at P placed a rounding beyond its
// bubble or dew end (q below 0 or above 1), its density within the end's
// margin and at the point's pressure (OnSaturatedEnd), is that end: q 0 or 1
// with the incipient phase, the bulk as found. A pure fluid's incipient
// phase is the point's other saturated phase (its density within the margin
// of the state's); a blend's is solved at the state's T and P
// (saturated_end_phases), and where it is no equilibrium phase the single
// phase stands.
void onto_saturated_end(PbWork& w) {
  if (StopsTheCall(w.ierr) || w.pseudo_pure || !(w.q < 0.0 || w.q > 1.0) || !(std::abs(w.q) < kQualityCodeMagnitude))
    return;
  const bool bubble = w.q < 0.0;
  if (!OnSaturatedEnd(bubble ? SaturatedEnd::kBubble : SaturatedEnd::kDew, w.D, bubble ? w.Dl : w.Dv, w.Tsat, w.P,
                      *w.z))
    return;
  const PbWork single = w;
  w.q = bubble ? 0.0 : 1.0;
  if (w.icomp > 0) {
    (bubble ? w.Dl : w.Dv) = w.D;
    return;
  }
  saturated_end_phases(w);
  if (w.q == kNoQuality) w = single;
}

// Below the end of its saturation line a pure fluid's only stable fluid phase
// is the vapour: a single-phase answer off the vapour's branch at (T, P) is a
// stretched liquid or a state inside the dome whose isotherm passes through P,
// and is refused.
void refuse_off_vapour_branch(PbWork& w) {
  if (w.pseudo_pure || StopsTheCall(w.ierr) || !below_liquid_range(w)) return;
  double dv = 0.0;
  int ierr = 0;
  std::string herr;
  DensityInto(w.T, w.P, *w.z, Root::kVapourBranch, DensityStart::kNone, dv, ierr, herr);
  if (StopsTheCall(ierr) || !(std::abs(w.D - dv) > 1e-3 * dv)) return;
  ERRSET(kSinglePhaseFlashNotConverged, 0, w.code, " ", w.P / 1000.0, w.b, 0.0, w.ierr, w.herr);
}

}  // namespace

void single_phase(PbWork& w) {
  double p_out = 0.0;
  ABFL1(w.code, w.P, w.b, *w.z, w.kph, w.kg, 1.0, 1.0, w.T, p_out, w.D, w.ierr, w.herr);
  refuse_off_vapour_branch(w);
  // Without a bubble or a dew point at P (above the envelope) the states the
  // saturation routines return are no saturated phases: a quality between
  // them would be a number, not a code; the code comes from T, P and D.
  if (StopsTheCall(w.dew_error) && StopsTheCall(w.bubble_error)) w.q = kNoQuality;
  w.q = cleaned_single_phase_quality(w.q, kSaturatedLiquidEnd);
  if (w.q == 0.0 || w.q == 1.0) saturated_end_phases(w);
  else onto_saturated_end(w);
  if (w.ierr == 0 && (StopsTheCall(w.dew_error) || StopsTheCall(w.bubble_error))) {
    double dtest = 0.0;
    CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, w.T, w.D, *w.z, dtest, w.ierr, w.herr);
    if (!StopsTheCall(w.ierr)) {
      ERRSET(kPhaseUnknown, 0, w.code, " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
    } else {
      ERRSET(StopsTheCall(w.bubble_error) ? kBubblePointFailed : kDewPointFailed, 0, w.code, " ", 0.0, 0.0, 0.0, w.ierr,
             w.herr);
      return;
    }
  }
  range_check(w);
}

// A single phase that the split search above a blend's dew-line top left:
// the liquid beyond the isobar's upper bubble point stands (with the warning
// that its phase is unknown), but a state that the tangent-plane test splits
// lies between the two bubble points, a metastable liquid that misses the
// two-phase state (R407C at 4639.84 kPa, before that search used the
// two-phase flash from the last split: 1e-6..3.5e-4 K; R410A at 4901.22 kPa,
// 0.01 kPa above the dew line's top, where the fraction climbs past 0.2
// within 1e-4 K and neither flash follows it), and is refused. Such states
// lie next to the critical point, where the distance of a state inside the
// envelope is tiny (see kSplitLiquidDistance).
void refuse_split_single_phase(PbWork& w) {
  if (StopsTheCall(w.ierr)) return;
  if (phase_stability(w.T, w.P, *w.z, w.D, false, kSplitLiquidDistance) != PhaseStability::kUnstable) return;
  w.ierr = 0, w.q = kNoQuality;
  ERRSET(kTwoPhaseNotConverged, 0, w.code, " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// The vapour that the single-phase flash finds at P, taken (true) when the
// tangent-plane test finds it stable; otherwise the work's state is left as
// it was. Without start values the flash starts a value below that of the
// critical point from a liquid-like density, and at a few nPa it may settle
// on a stretched liquid there (R513A at 1e-8 kPa: 334 K and 8.6 mol/dm3 for
// a vapour at 135 K); it is then started again on the vapour's branch (from
// the ideal gas for h and e, from the ideal gas's density at Tm for s).
bool stable_vapour(PbWork& w) {
  const PbWork before = w;
  for (const int kg : {kNoStartValues, kStartValuesGiven}) {
    w.kph = kPhaseVapour, w.kg = kg, w.q = kNoQuality, w.ierr = 0;
    if (kg == kStartValuesGiven) {
      double R = 0.0;
      RGASMX(*w.z, R);
      w.T = w.Tm, w.D = w.P / (R * w.Tm);
    }
    double p_out = 0.0;
    ABFL1(w.code, w.P, w.b, *w.z, w.kph, w.kg, 1.0, 1.0, w.T, p_out, w.D, w.ierr, w.herr);
    if (!StopsTheCall(w.ierr) && phase_stability(w.T, w.P, *w.z, w.D) == PhaseStability::kStable) {
      range_check(w);
      return true;
    }
    w = before;
  }
  return false;
}

namespace {

// The stable vapour of a blend below its lowest dew pressure, from the ideal
// gas's temperature at P (DiluteVapourState): the single-phase flash would
// close in on its density from the liquid's side over up to ten orders of
// magnitude (some 100M instructions at 1e-11 mol/dm3). True when found and
// stable; otherwise w is left as it was.
bool dilute_vapour(PbWork& w) {
  double t = w.Tm, d = 0.0;
  if (!DiluteVapourState(w.letter, w.P, w.b, *w.z, t, d)) return false;
  if (phase_stability(t, w.P, *w.z, d) != PhaseStability::kStable) return false;
  w.kph = kPhaseVapour, w.q = kNoQuality, w.ierr = 0;
  w.T = t, w.D = d;
  range_check(w);
  return true;
}

}  // namespace

// A blend below the pressure of its dew point at the lowest temperature of
// its range (LowestDewPoint): no saturation state of the range lies at P, and
// the dew point at P would walk along the line below the range until it
// failed (some 50 ms), after which the stable vapour is taken (see
// decide_and_solve). That vapour is the state without the walk when it lies
// in the range; otherwise (a state colder than the range) w is left as it
// was, for the dew point at P.
bool vapour_below_range(PbWork& w) {
  if (w.icomp != 0 || !(w.P < kDiluteShare * w.Pm)) return false;
  const std::optional<SatState> dew = LowestDewPoint(*w.z);
  if (!dew || !(w.P < dew->p)) return false;
  const PbWork before = w;
  if ((dilute_vapour(w) || stable_vapour(w)) && w.T >= dew->t) return true;
  w = before;
  return false;
}

// A blend whose dew point at P is not found where its bubble point is (at a
// few mPa, far below the lower temperature limit, the dew point's iteration
// can lose its way): the vapour that the single-phase flash finds is the
// answer when the tangent-plane test finds it stable; otherwise the dew
// point's failure stands, with the bubble point's state.
void vapour_without_dew_point(PbWork& w) {
  const std::string dew_message = w.herr;
  if (stable_vapour(w)) return;
  w.ierr = 0, w.q = kNoQuality;
  ERRSET(kDewPointFailed, 0, w.code, dew_message, 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// A vapour next to a blend's dew line stands only when the tangent-plane test
// does not split it (true, the state in w): the dew point's last digits can
// leave a value just outside it for a state inside. Otherwise w is left as it
// was, for the two-phase iteration.
bool stable_vapour_near_dew(PbWork& w) {
  const PbWork before = w;
  w.kph = kPhaseVapour;
  single_phase(w);
  if (StopsTheCall(w.ierr) || phase_stability(w.T, w.P, *w.z, w.D) != PhaseStability::kUnstable) return true;
  w = before;
  return false;
}

// Below kUnplacedPressure a blend's state is solved without a phase: the
// flash, started from a liquid-like density, may settle on a stretched liquid
// whose isotherm crosses P (R513A at 1e-14 kPa: 338 K and 8.2 mol/dm3 for a
// vapour at 150 K), or fail there. Unless the tangent-plane test keeps that
// answer, the vapour is sought; without a stable vapour an answer the test
// splits is refused.
void dilute_blend_state(PbWork& w) {
  if (w.icomp > 0 || w.pseudo_pure || !(w.P < kUnplacedPressure)) return;
  if (!StopsTheCall(w.ierr) && phase_stability(w.T, w.P, *w.z, w.D) == PhaseStability::kStable) return;
  const PbWork first = w;
  if (stable_vapour(w)) return;
  w = first;
  if (!StopsTheCall(w.ierr))
    ERRSET(kSinglePhaseFlashNotConverged, 0, w.code, " ", w.P / 1000.0, w.b, 0.0, w.ierr, w.herr);
}

}  // namespace pbfl
}  // namespace valmeko
