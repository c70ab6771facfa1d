// The pressure flash's dew and bubble sides: the saturation points at P, the
// decision they allow between a single phase and two phases, and the start
// values that a liquid or a vapour beyond them takes for the single-phase flash.
#include <cmath>
#include <optional>
#include <string>

#include "library/eos/limits_check.h"
#include "library/flash/density_solver.h"
#include "library/flash/near_bubble_state.h"
#include "library/flash/ph_flash.h"
#include "library/flash/ph_flash_parts.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_split_bracket.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/section_readers.h"

namespace valmeko {
namespace pbfl {
namespace {

constexpr double kLiquidStartMargin = 1e-6;  // quality below which a liquid starts from the bubble point
constexpr double kDilutePressure = 1e-6;  // kPa: below it a failed bubble point beside a dew point leaves a single phase
// Quality within which a pure fluid's value lies on a saturated end: the
// saturated liquid's h or s that SATT or SATP give lies up to 3e-12 (R22
// below 0.06 kPa; most fluids 1e-14) of the latent value inside the line
// at P. Below some 0.06 kPa the saturated vapour is 1e8..1e11 times less
// dense than the liquid, and such a quality, taken as two phases, moved the
// bulk density up to 5e-5 from the saturated liquid's.
constexpr double kSaturatedEndQuality = 1e-11;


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

}  // namespace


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

namespace {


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

}  // namespace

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

}  // namespace pbfl
}  // namespace valmeko
