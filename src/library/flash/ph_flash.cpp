// Pressure flash with enthalpy, entropy or internal energy: bounds the given
// property, compares it with the saturated values at P and hands the state to
// the single-phase flash, the pure-fluid lever rule or the mixture split.
#include "library/flash/ph_flash.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/dilute_vapour_state.h"
#include "library/flash/input_codes.h"
#include "library/flash/lowest_dew_point.h"
#include "library/flash/near_bubble_state.h"
#include "library/flash/near_dew_state.h"
#include "library/flash/ph_flash_work.h"
#include "library/flash/phase_stability.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/quality_split_bracket.h"
#include "library/flash/saturated_end.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash_split_checks.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using namespace pbfl;

constexpr double kLiquidStartMargin = 1e-6;  // quality below which a liquid starts from the bubble point
constexpr double kSaturatedLiquidEnd = 1e-8;  // a single-phase quality below it is the saturated liquid
constexpr double kUnplacedPressure = 1e-12;  // kPa: below it the state is solved without the saturation at P
constexpr double kDilutePressure = 1e-6;  // kPa: below it a failed bubble point beside a dew point leaves a single phase
// Quality within which a pure fluid's value lies on a saturated end: the
// saturated liquid's h or s that SATT or SATP give lies up to 3e-12 (R22
// below 0.06 kPa; most fluids 1e-14) of the latent value inside the line
// at P. Below some 0.06 kPa the saturated vapour is 1e8..1e11 times less
// dense than the liquid, and such a quality, taken as two phases, moved the
// bulk density up to 5e-5 from the saturated liquid's.
constexpr double kSaturatedEndQuality = 1e-11;
// Tangent-plane distance below which a single phase above a blend's dew-line
// top is split: next to the critical point a state 1e-10 inside the envelope
// (relative in P) has a distance of about -1e-11: the shared -1e-8 passes
// the metastable liquids of R410A at 4901.22 kPa, and three in four of
// R407C's between 4639.4 and 4640.1 kPa.
constexpr double kSplitLiquidDistance = -1e-12;
// Largest relative difference of the fugacities of a saturated end's bulk and
// incipient phase: a state on the line holds them to some 1e-12.
constexpr double kIncipientEquilibrium = 1e-9;


int property_code(char letter) {
  return letter == 'H' ? kLetterEnthalpy : (letter == 'S' ? kLetterEntropy : kLetterEnergy);
}


double qfract(const PbWork& w, double T, double D, double y, double yl, double yv) {
  double q = 0.0;
  QFRACT(3, T, w.P, D, w.Tm, w.Pm, w.Dm, y, yl, yv, q);
  return q;
}

// kSingleUnlessSplit: the single phase, refused where the tangent-plane test
// splits it (see refuse_split_single_phase).
enum class Phase { kSingle, kTwoPhase, kFinish, kVapourIfStable, kSingleUnlessSplit };

// A vapour beyond the value of the vapour at Tm and P: Newton on T and D from
// that vapour usually lands in a few steps, where the single-phase flash
// without start values iterates the density some twenty times. The state it
// finds becomes the flash's start; without convergence the flash starts
// without one, as it would.
void vapour_start(PbWork& w, double dvap) {
  double t = w.Tm, d = dvap;
  if (!PressureCaloricNewton(w.letter, w.P, w.b, *w.z, t, d)) return;
  w.T = t, w.D = d, w.kg = kStartValuesGiven;
}

bool vapour_below_range(PbWork& w);  // (below) a blend's stable vapour below its lowest dew pressure

// A pure fluid below the pressure at which its equation's saturation line ends
// at the lower temperature limit: its saturation at P is a sublimation point,
// and its only stable fluid phase the vapour. (The fluid file's triple-point
// pressure lies above that end for most fluids, by 2e-6 for R134a: a
// saturated liquid at the triple point was taken for the sublimation line.)
bool below_liquid_range(const PbWork& w) {
  return w.icomp > 0 && w.P < LowLimitSaturationPressure(w.icomp, *w.z);
}

// Dew point (or sublimation point) at P and the decision it allows.
Phase dew_side(PbWork& w, double& yv) {
  w.kph = kPhaseVapour;
  double dvap = 0.0;
  int ierr = 0;
  std::string herr;
  if (!below_vapour_at_tm(w)) {
    DensityInto(w.Tm, w.P, *w.z, Root::kVapour, DensityStart::kNone, dvap, ierr, herr);
    if (w.b > prop(w, w.Tm, dvap) && !StopsTheCall(ierr)) {
      vapour_start(w, dvap);
      return Phase::kSingle;
    }
  }
  if (vapour_below_range(w)) return Phase::kFinish;
  w.kph = below_liquid_range(w) ? kPhaseSublimation : kPhaseVapour;
  CompVec xs{}, ys{};
  w.T = 300.0;
  SaturationAtPressure(w.P, *w.z, w.kph, w.T, w.Dl, w.Dv, xs, ys, w.dew_error, w.herr);
  if (StopsTheCall(w.dew_error) && LIBFLAGS.imixmodel == kModelPr3) {
    int mode = 0;
    SETPRM(mode);
    // w.T holds the first call's temperature: no start value.
    const SatState dew = SaturationAtP(w.P, *w.z, static_cast<SatKind>(w.kph), w.herr, std::nullopt,
                                       {w.T, w.P, w.Dl, w.Dv, xs, ys, w.dew_error});
    w.T = dew.t, w.Dl = dew.dl, w.Dv = dew.dv, xs = dew.x, w.dew_error = dew.ierr;
    mode = 3;
    SETPRM(mode);
    DensityInto(w.T, w.P, *w.z, RootOfCode(w.kph), DensityStart::kFromD, w.Dv, ierr, herr);
  }
  if (w.icomp == 0 || w.pseudo_pure) w.x = xs;  // incipient liquid of the dew point
  if (w.kph != kPhaseSublimation) w.Tsat = w.T;
  yv = prop(w, w.T, w.Dv);
  if (w.kph == kPhaseSublimation && w.b < yv) {
    ERRSET(kEntropyBelowMinimum, 0, "SATS", " ", w.b, yv, 0.0, w.ierr, w.herr);
    return Phase::kFinish;
  }
  return Phase::kTwoPhase;
}

// A pure fluid's value between the saturated ones at P is the two-phase state
// of the lever rule, however near an end: the single-phase flash would find a
// supersaturated vapour or a superheated liquid there (at 1e-7 of the value
// inside the dew point, R134a at 500 kPa: 2e-5 K below the saturation
// temperature), whose incipient phase at its T and P is no equilibrium phase.
// A value within kSaturatedEndQuality of an end is that end's single phase.
Phase pure_decision(PbWork& w, double yv) {
  const double yl = prop(w, w.T, w.Dl);
  w.q = qfract(w, w.T, w.D, w.b, yl, yv);
  if (w.b >= yv || !(w.q < 1.0 - kSaturatedEndQuality)) return Phase::kSingle;
  w.kph = kPhaseLiquid;
  w.D = w.Dl;
  if (w.b <= yl || !(w.q > kSaturatedEndQuality)) return Phase::kSingle;
  return Phase::kTwoPhase;
}

// A liquid below its bubble point: Newton on T and D from the bubble point's
// liquid usually lands in a few steps, where the single-phase flash without
// start values iterates the density some thirty times. The state it finds
// becomes the flash's start; without convergence the flash starts without
// one, as it would. Not for a liquid within kLiquidStartMargin (in quality)
// of the bubble point: the saturated liquid keeps the state the flash without
// start values finds, as the phase decisions of later calls next to it follow
// its last digits through the departure-term cache (which takes a state
// within 1e-12 of the last one for it).
void liquid_start(PbWork& w) {
  if (!(w.q < -kLiquidStartMargin)) return;
  double t = w.T, d = w.D;
  if (!PressureCaloricNewton(w.letter, w.P, w.b, *w.z, t, d)) return;
  w.T = t, w.D = d, w.kg = kStartValuesGiven;
}

void range_check(PbWork& w);  // (below) the given property against its admissible range

// Above the top of a blend's dew line (the dew point at P refused, its bubble
// point found; R454B between 5304.05 and 5304.82 kPa) the isobar crosses the
// bubble line twice, and a value above the lower bubble point's may be a
// two-phase state between the two, where the single-phase flash finds a
// metastable liquid (R454B at 5304.06 kPa: 2.6e-9 K off the state of q
// 0.001). kFinish when the split of that value is found, the state in w;
// kSingleUnlessSplit when it is not (a liquid beyond the upper bubble point,
// or a split the search missed); nothing where no such isobar is (w as it
// was).
std::optional<Phase> above_dew_top_split(PbWork& w, double ylb) {
  if (w.icomp != 0 || w.pseudo_pure || StopsTheCall(w.bubble_error) || !StopsTheCall(w.dew_error)) {
    return std::nullopt;
  }
  if (!(w.P > 0.5 * w.Pc)) return std::nullopt;
  double T = w.T, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  if (BracketedCaloricSplit(w.letter, w.P, w.b, ylb, *w.z, T, D, Dl, Dv, x, y, q) != SplitSearch::kFound) {
    return Phase::kSingleUnlessSplit;
  }
  w.T = T, w.D = D, w.Dl = Dl, w.Dv = Dv, w.x = x, w.y = y, w.q = q, w.ierr = 0;
  w.herr.clear();
  range_check(w);
  return Phase::kFinish;
}

Phase bubble_side(PbWork& w, double yv, double& tdew, double& dvdew, double& tbub, double& dlbub, CompVec& ybub,
                  double& ylb) {
  tdew = w.T, dvdew = w.D;
  CompVec xs{};
  tbub = 300.0;
  double dvb = 0.0;
  SaturationAtPressure(w.P, *w.z, kPhaseLiquid, tbub, dlbub, dvb, xs, ybub, w.bubble_error, w.herr);
  ylb = prop(w, tbub, dlbub);
  w.q = qfract(w, tbub, dlbub, w.b, ylb, yv);
  w.D = dlbub, w.kg = kNoStartValues, w.kph = kPhaseLiquid, w.T = tbub;
  const bool bubble_ok = !StopsTheCall(w.bubble_error), dew_ok = !StopsTheCall(w.dew_error);
  // Only a value at or below the bubble point's is a liquid: however little
  // above it, the state is two-phase (see kNearBubble); a near-azeotrope's
  // up to 1e-8 of the value above it (see near_bubble_two_phase).
  const double liquid_top = tdew - tbub < kLeastGlide ? ylb + std::abs(ylb) / 1e8 : ylb;
  if (w.b <= liquid_top && bubble_ok) {
    // A liquid on or below the bubble point: should its quality round to 0,
    // its phases are the bubble point's, not the dew point's met on the way.
    w.Dl = dlbub, w.Dv = dvb, w.x = *w.z, w.y = ybub;
    w.Tsat = tbub;
    liquid_start(w);
    return Phase::kSingle;
  }
  if (const std::optional<Phase> above_dew_top = above_dew_top_split(w, ylb)) return *above_dew_top;
  // Above the estimated critical pressure only where the saturation points
  // at P are not both found: a blend's envelope can reach beyond the
  // estimate (R436A to 4270 kPa against 3922), and a property between the
  // bubble and dew values there is a two-phase state.
  if (w.P > 1.05 * w.Pc && !(bubble_ok && dew_ok)) return Phase::kSingle;
  // Below 1e-6 kPa a failed bubble point leaves the state to the single-phase
  // solve only beside a dew point; with neither, the phase is unknown and a
  // liquid root found at that pressure would be a stretched, metastable one.
  if (w.P < kDilutePressure && !bubble_ok && dew_ok) return Phase::kSingle;
  if (dew_ok && (bubble_ok || LIBFLAGS.mixswitch != 0)) return Phase::kTwoPhase;
  if (w.P > 0.5 * w.Pc) return Phase::kSingle;
  if (bubble_ok && w.icomp == 0) return Phase::kVapourIfStable;
  if (bubble_ok) {
    ERRSET(kDewPointFailed, 0, w.code, w.herr, 0.0, 0.0, 0.0, w.ierr, w.herr);
    return Phase::kFinish;
  }
  if (w.P < w.Pc / 20.0 && w.b > prop(w, w.Tc, w.Dc)) {
    double p = w.P, h = 0.0, s = 0.0, d2 = 0.0;
    CompVec xinc{};
    int ierr = 0;
    std::string herr;
    SATGUESS(kPhaseLiquid, kGuessGivenP, kGuessUsual, 0, *w.z, tbub, p, dlbub, h, s, d2, xinc, ierr, herr);
    ylb = prop(w, tbub, dlbub);
    return Phase::kTwoPhase;
  }
  ERRSET(kBubblePointFailed, 0, w.code, w.herr, 0.0, 0.0, 0.0, w.ierr, w.herr);
  return Phase::kFinish;
}

void range_check(PbWork& w) {
  const bool outside = w.b < w.ylo - 1e-6 * std::abs(w.ylo) || w.b > w.yhi + 1e-6 * std::abs(w.yhi);
  if (outside && !StopsTheCall(w.ierr))
    ERRSET(kInputOutsideLimits, 0, w.code, std::string(1, w.letter), w.b, w.ylo, w.yhi, w.ierr, w.herr);
}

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

void mixture_two_phase(PbWork& w, double tbub, double tdew, double dlbub, double dvdew, CompVec& ybub,
                       double ylb, double yv) {
  if (w.pseudo_pure) {
    w.q = qfract(w, w.T, w.D, w.b, ylb, yv);
    w.T = w.q * tdew + (1.0 - w.q) * tbub;
    QITER2(w.T, w.P, w.q, w.b, property_code(w.letter), w.Dl, w.Dv, w.ierr, w.herr);
  } else {
    double pbub = 0.0, pdew = 0.0, P = w.P;
    CompVec xdew = w.x;
    ABFL2(w.code, w.P, w.b, *w.z, kQualityMolar, kSatBoundsSupplied, tbub, tdew, pbub, pdew, dlbub, dvdew, ybub, xdew,
          w.T, P, w.Dl, w.Dv, w.x, w.y, w.q, w.ierr, w.herr);
  }
  range_check(w);
}

// The pressure flash's state from one of the quality flash's form.
void take_state(PbWork& w, const QualityState& r) {
  w.T = r.T, w.D = r.D, w.Dl = r.Dl, w.Dv = r.Dv, w.x = r.x, w.y = r.y, w.q = r.q, w.ierr = r.ierr;
  w.herr.clear();
  range_check(w);
}

// A blend's state just inside its dew line: the two-phase state from the dew
// point, as the single-phase flash would find a supersaturated vapour there.
bool near_dew_two_phase(PbWork& w) {
  QualityState r;
  if (!NearDewTwoPhase(w.P, w.letter, w.b, *w.z, r)) return false;
  take_state(w, r);
  return true;
}

// A blend's value above the bubble point's (ylb at tbub) by at most
// kNearBubble of the span to the dew point's (yv at tdew), both points found:
// the two-phase state from the bubble point, as the single-phase flash would
// find a superheated liquid there. True when found, the state in w. Not for
// a glide below kLeastGlide: a near-azeotrope's splits at given T scatter in
// q next to the bubble point (R507A at 103 kPa, glide 6e-4 K: q 2.4e-3 at
// 1.6e-9 K above it, the TP flash's liquid below).
bool near_bubble_two_phase(PbWork& w, double tbub, double tdew, double ylb, double yv) {
  if (w.icomp != 0 || w.pseudo_pure || StopsTheCall(w.bubble_error) || StopsTheCall(w.dew_error)) return false;
  if (!(w.b > ylb && w.b - ylb <= kNearBubble * (yv - ylb) && tdew - tbub >= kLeastGlide)) return false;
  QualityState r;
  if (!NearBubbleTwoPhase(w.P, w.letter, w.b, *w.z, {tbub, ylb}, (yv - ylb) / (tdew - tbub), r)) return false;
  take_state(w, r);
  return true;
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

void decide_and_solve(PbWork& w) {
  property_range(w);
  if (w.P >= w.Pm || w.P < kUnplacedPressure) {
    w.kph = kPhaseNotGiven;
    single_phase(w);
    dilute_blend_state(w);
    return;
  }
  double yv = 0.0;
  Phase phase = dew_side(w, yv);
  if (phase == Phase::kFinish) return;
  if (phase == Phase::kSingle) {
    single_phase(w);
    return;
  }
  w.kg = kStartValuesGiven;
  w.D = w.Dv;
  // Without a sublimation line the saturation answers the triple point, with
  // a warning: its vapour lies at the triple-point pressure, up to some twelve
  // orders of magnitude denser than the vapour at P, and Newton from it lands
  // on a stretched liquid whose isotherm passes through P in the dome. The
  // vapour at that temperature and P is the start.
  if (w.kph == kPhaseSublimation && w.dew_error < 0) {
    int ierr = 0;
    std::string herr;
    DensityInto(w.T, w.P, *w.z, Root::kVapour, DensityStart::kNone, w.D, ierr, herr);
  }
  const bool pure = w.icomp > 0 && !w.pseudo_pure;
  if (!StopsTheCall(w.dew_error) && pure) {
    phase = pure_decision(w, yv);
    if (phase == Phase::kSingle) {
      single_phase(w);
    } else {
      range_check(w);
    }
    return;
  }
  if (!StopsTheCall(w.dew_error)) {
    const double ym = 0.5 * (w.ylo + yv);
    w.q = DIVZ(w.b - ym, yv - ym);
    if (std::abs(1.0 - w.q) < 1e-6) w.q = 1.0 - std::abs(1.0 - w.q);
    const bool near_dew = w.icomp == 0 && !w.pseudo_pure && std::abs(w.b - yv) <= kNearDew * std::abs(yv);
    if (near_dew && w.b < yv && near_dew_two_phase(w)) return;
    if (w.b > yv - std::abs(yv) / 1e7) {
      if (near_dew) {
        if (stable_vapour_near_dew(w)) return;
      } else {
        w.kph = kPhaseVapour;
        single_phase(w);
        return;
      }
    }
  }
  // Far below the components' triple points a blend's dew point may not be
  // found, nor its bubble point up to some 5e-6 kPa (R507A): a stable vapour
  // at P is then the state, without the bubble point's iteration or a split
  // guessed from the ancillaries, as the bubble side would below Pc/20.
  if (StopsTheCall(w.dew_error) && w.icomp == 0 && !w.pseudo_pure && w.P < w.Pc / 20.0 && stable_vapour(w))
    return;
  double tdew = 0.0, dvdew = 0.0, tbub = 0.0, dlbub = 0.0, ylb = 0.0;
  CompVec ybub{};
  const CompVec xdew = w.x;
  phase = bubble_side(w, yv, tdew, dvdew, tbub, dlbub, ybub, ylb);
  if (phase == Phase::kFinish) return;
  if (phase == Phase::kVapourIfStable) {
    vapour_without_dew_point(w);
    return;
  }
  if (phase == Phase::kSingle || phase == Phase::kSingleUnlessSplit) {
    single_phase(w);
    if (phase == Phase::kSingleUnlessSplit) refuse_split_single_phase(w);
    return;
  }
  if (near_bubble_two_phase(w, tbub, tdew, ylb, yv)) return;
  w.x = xdew;
  mixture_two_phase(w, tbub, tdew, dlbub, dvdew, ybub, ylb, yv);
}

}  // namespace

void QFRACT(int, double T, double P, double D, double Tc, double Pc, double Dc, double y, double yl, double yv,
            double& q) {
  q = std::abs(yv - yl) <= 1e-12 ? kNoQuality : (y - yl) / (yv - yl);
  q = quality_code(q, T, P, D, Tc, Pc, Dc, UnorderedDensity::kSuperheated);
}

void PBFLSH(double P, double b, const CompVec& z, const std::string& code, double& T, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr) {
  PbWork work;
  work.P = P, work.b = b, work.z = &z, work.code = code.substr(0, 2);
  work.letter = work.code.size() > 1 ? work.code[1] : 'H';
  if (!InputsUsable(work.code + "FLSH", {PositivePressure(P), ByLetter(work.letter, b)}, z, ierr, herr)) {
    ClearOutputs(T, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    return;
  }
  work.D = work.letter == 'S' ? 1e-6 : 0.0;
  {
    NestingGuard nested;
    PURECMP(z, work.icomp);
    work.pseudo_pure = work.icomp > 0 && LIBFLAGS.ppfflag[work.icomp] == 1;
    work.x = work.y = z;
    if (work.icomp > 0) {
      work.x = work.y = CompVec{};
      work.x[work.icomp] = work.y[work.icomp] = 1.0;
    }
    int ierr0 = 0;
    std::string herr0;
    CRITMX(z, work.Tc, work.Pc, work.Dc, ierr0, herr0);
    SATMAXTP(work.icomp, z, work.Tm, work.Pm, work.Dm, ierr0, herr0);
    double dmax = 0.0, pmax = 0.0;
    MODLIMIT("EOS", z, work.Tmin, work.Tmax, dmax, pmax);
    decide_and_solve(work);
  }
  if (AtOuterLevel()) FLSHCHK(work.code, work.T, work.D, P, z, work.ierr, work.herr);
  work.q = quality_code(work.q, work.T, work.P, work.D, work.Tm, work.Pm, work.Dm, UnorderedDensity::kSuperheated);
  double p_bulk = P, q_out = 0.0;
  TWOPHP(kBulkDensity, work.ierr, work.q, work.T, p_bulk, work.D, work.Dl, work.Dv, z, work.x, work.y, q_out, e, h, s,
         Cv, Cp, w);
  T = work.T, D = work.D, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void PHFLSH(double P, double h, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double h_out = 0.0;
  PBFLSH(P, h, z, "PH", T, D, Dl, Dv, x, y, q, e, h_out, s, Cv, Cp, w, ierr, herr);
}

void PSFLSH(double P, double s, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double s_out = 0.0;
  PBFLSH(P, s, z, "PS", T, D, Dl, Dv, x, y, q, e, h, s_out, Cv, Cp, w, ierr, herr);
}

void PEFLSH(double P, double e, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double e_out = 0.0;
  PBFLSH(P, e, z, "PE", T, D, Dl, Dv, x, y, q, e_out, h, s, Cv, Cp, w, ierr, herr);
}

}  // namespace valmeko
