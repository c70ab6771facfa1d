// Temperature flash with enthalpy, entropy or internal energy: the isotherm is
// bracketed in density (HSEBOUND), the given value compared with the
// saturated values at T, and the state solved as a single-phase root or a
// two-phase split. Along an isotherm the value need not be monotonic in
// density, so the caller chooses the lower- or the higher-density root.
#include <algorithm>
#include <cmath>

#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/caloric_split_by_density.h"
#include "library/flash/input_codes.h"
#include "library/flash/isotherm_bounds.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/saturated_end.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/state_checks.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using namespace tbfl;

constexpr double kMinimumRounding = 1e-12;  // of max(|value|, 1000), the scale of the density iteration
// Relative miss of a saturated liquid's density that the saturation routines
// leave (some 1e-13 at low T, where the liquid is stiff): h moves with it by
// its slope in ln D, some 1e5 J/mol there.
constexpr double kSaturatedDensityResolution = 1e-12;
constexpr double kEntropyLowBound = 1e-4;   // mol/dm3, the low end of the entropy's bracket
// A root whose value misses b by more than this (of max(|b|, R T), or of
// max(|s|, R)) is no answer.
constexpr double kRootMiss = 1e-9;
constexpr double kSaturatedVapourEnd = 0.999999;  // a blend's single-phase quality above it is the saturated vapour
// A single-phase quality within this of 0 or 1 lies at an end of the
// saturation line, where P(T, D) is compared with the saturation pressure.
constexpr double kSaturatedEndQuality = 1e-6;

int property_code(const std::string& hab) {
  const char letter = hab.size() > 1 ? hab[1] : 'H';
  return letter == 'S' ? kLetterEntropy : (letter == 'E' ? kLetterEnergy : kLetterEnthalpy);
}

struct TbWork {
  double T = 0.0, b = 0.0;
  const CompVec* z = nullptr;
  std::string hab;
  int icode = kLetterEnthalpy;
  int kr_asked = 0, kr = 0;
  bool only_root = false;  // the branch not asked for holds the isotherm's only root
  int icomp = 0;
  bool pseudo_pure = false;
  double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
  bool saturated = false;  // the isotherm crosses the envelope (saturation_at)
  // Bounds of the isotherm.
  double Dlow = 0.0, Dhigh = 0.0, Dext = 0.0, vmin = 0.0, vmax = 0.0, vsv = 0.0, vsl = 0.0;
  double Pdew = 0.0, Pbub = 0.0;
  double Dvbub = 0.0;  // the bubble point's incipient vapour
  CompVec xdew{}, ybub{};
  int dew_error = 0, bubble_error = 0;
  bool bubble_asked = false;
  // Result.
  double P = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = kQualitySuperheated;
  CompVec x{}, y{};
  int twophp_flag = kBulkPlain;
  int ierr = 0;
  std::string herr;
};

// Whether a root D of an isotherm without saturation lies on the other side of its
// extremum than the caller asked for: the enthalpy (or energy) falls with
// density on the lower-density side and rises on the higher one, and a root
// on the rising side still has a lower-density one when the value at dlo
// exceeds the given one (and likewise on the falling side with dhi).
// A root on the extremum itself (the iteration took the end of its bracket
// there, whose value holds b within the iteration's tolerance) is both roots.
bool other_root(const TbWork& w, double D, double dlo, double dhi) {
  if (w.icode == kLetterEntropy || w.saturated || !(D > 0.0) || D == w.Dext) return false;
  const double slope = slope_at(w.icode, w.T, D, *w.z);
  if (w.kr == kHigherRoot) return slope < 0.0 && value_at(w.icode, w.T, dhi, *w.z) > w.b;
  return slope > 0.0 && value_at(w.icode, w.T, dlo, *w.z) > w.b;
}

double value_miss(const TbWork& w, double D) {
  const double floor = w.icode == kLetterEntropy ? GASCONST.rxgas : GASCONST.rxgas * w.T;
  return std::abs(value_at(w.icode, w.T, D, *w.z) - w.b) / std::max(std::abs(w.b), floor);
}

// Where the value of a dilute gas is linear in density, from the value and
// its slope at zero density; 0 for the entropy (no finite zero-density value).
double zero_density_estimate(const TbWork& w, double dhi) {
  if (w.icode == kLetterEntropy) return 0.0;
  const double step = kSlopeStep * std::min(std::max(dhi, kEntropyLowBound), 1.0);
  const double v0 = value_at(w.icode, w.T, 0.0, *w.z);
  const double slope = (value_at(w.icode, w.T, step, *w.z) - v0) / step;
  return slope != 0.0 ? (w.b - v0) / slope : 0.0;
}

// Where the saturated liquid is the minimum of the isotherm, what the
// resolution of its density leaves of its value; 0 elsewhere.
double saturated_liquid_resolution(const TbWork& w) {
  if (w.vmin != w.vsl || !(w.Dl > 0.0)) return 0.0;
  const double slope = (value_at(w.icode, w.T, w.Dl * (1.0 + kSlopeStep), *w.z) - w.vsl) / kSlopeStep;
  return kSaturatedDensityResolution * std::abs(slope);
}

// How far below the isotherm's minimum a value is still taken as on it: a
// unit in its last place, or the saturated liquid's resolution.
double below_minimum_allowed(const TbWork& w) {
  return std::max(kMinimumRounding * std::max(std::abs(w.vmin), 1000.0), saturated_liquid_resolution(w));
}

// A value below the saturated liquid's, at the minimum of the isotherm, by no
// more than that liquid's resolution: the root search finds no sign change
// from the saturated liquid on, whose state is the answer. True when it is.
bool on_saturated_liquid(TbWork& w, double dlo) {
  if (dlo != w.Dl || !(w.Dl > 0.0) || w.vmin != w.vsl || !(w.b < w.vsl)) return false;
  if (w.vsl - w.b > below_minimum_allowed(w)) return false;
  w.D = w.Dl;
  PRESTD(w.T, w.D, *w.z, w.P);
  w.ierr = 0;
  w.herr.clear();
  return true;
}

// A refused single-phase root hands out no state: the iteration's last
// density is no answer.
void settle_refused(TbWork& w) { w.P = w.D = 0.0; }

bool newton_root(TbWork& w, double dlo, double dhi, double d) {
  if (!(d > 0.0) || !CaloricNewtonDensity(w.hab[1], w.T, w.b, *w.z, dlo, dhi, d)) return false;
  w.D = d;
  PRESTD(w.T, w.D, *w.z, w.P);
  return true;
}

// The density iteration accepts a residual a millionfold looser below 1e-6
// mol/dm3, and may stop on the zero-density end of the bracket (no state: P
// = 0), where the enthalpy of a dilute gas hardly depends on density. Newton
// on the density within the bracket finishes the root, from the iteration's
// density or, failing that, from where the value's slope at zero density puts
// it; a root that still misses b is refused, with no state (P = D = 0).
// Between some 0.9 Tc and Tc the vapour's isotherm bends so sharply towards
// the saturated vapour that the iteration's steps, taken in density across
// [0, Dv], never close in on a root some 1e-8 of Dv from the zero end: such a
// dilute root is sought from the zero-density estimate when the iteration
// fails.
void settle_root(TbWork& w, double dlo, double dhi) {
  if (on_saturated_liquid(w, dlo)) return;
  const bool failed = StopsTheCall(w.ierr);
  const bool dilute_end = dlo <= 0.0 && w.icode != kLetterEntropy;
  if (failed && !dilute_end) return settle_refused(w);
  if (!failed && w.D > 0.0 && value_miss(w, w.D) <= kMinimumRounding) return;
  if ((failed || !newton_root(w, dlo, dhi, w.D)) && dlo <= 0.0)
    newton_root(w, dlo, dhi, zero_density_estimate(w, dhi));
  if (!(w.D > 0.0) || value_miss(w, w.D) > kRootMiss) {
    if (!failed) ERRSET(kSinglePhaseFlashNotConverged, 0, w.hab, " ", w.T, w.b, 0.0, w.ierr, w.herr);
    return settle_refused(w);
  }
  if (failed) w.ierr = 0, w.herr.clear();
}

void root_in(TbWork& w, double dlo, double dhi) {
  double t = w.T;
  ABFL1(w.hab, w.T, w.b, *w.z, 0, kNoStartValues, dlo, dhi, t, w.P, w.D, w.ierr, w.herr);
  for (int retry = 0; retry < 2 && StopsTheCall(w.ierr) && (dlo > w.Dmax || w.T > w.Tmax); ++retry) {
    dhi *= 2.0;
    t = w.T;
    ABFL1(w.hab, w.T, w.b, *w.z, 0, kNoStartValues, dlo, dhi, t, w.P, w.D, w.ierr, w.herr);
  }
  settle_root(w, dlo, dhi);
}

// The saturated vapour as the vapour's root: the iteration stops anywhere
// within its tolerance (in a dilute gas some 1e-11 of D beside the dew line,
// R454B at 141.55 K), where the saturated vapour itself holds the value to
// the same tolerance.
void on_saturated_vapour(TbWork& w) {
  if (!w.saturated || w.kr == kHigherRoot || w.b < w.vsv || !(w.Dv > 0.0) || w.D == w.Dv) return;
  if (std::abs(w.D / w.Dv - 1.0) >= kSaturatedEndQuality || value_miss(w, w.Dv) > kMinimumRounding) return;
  w.D = w.Dv;
  PRESTD(w.T, w.D, *w.z, w.P);
}

// The dew point's vapour itself, or a vapour beside it whose P(T, D) gives
// the dew pressure within what the equation resolves. (A pseudo-pure fluid's
// saturated vapour is the density its SATT refines at the ancillary dew
// pressure, to some 1e-13 only: its own P(T, D) may miss that pressure by more
// than the equation's rounding.)
bool on_dew_line(const TbWork& w) {
  if (StopsTheCall(w.dew_error) || !(w.Dv > 0.0) || std::abs(w.D / w.Dv - 1.0) >= kSaturatedEndQuality) return false;
  return w.D == w.Dv || SaturatedEndPressure(w.T, w.D, *w.z, w.P, w.Pdew) == w.Pdew;
}

// A blend's (or pseudo-pure fluid's) vapour on its dew line (or a rounding
// inside it) is the saturated vapour, the bulk state; the other phase is the
// dew point's incipient liquid, with its own composition.
void saturated_blend_vapour(TbWork& w) {
  if (!(w.q > kSaturatedVapourEnd && w.q <= 1.0) && !on_dew_line(w)) return;
  if (!StopsTheCall(w.dew_error)) w.P = w.D == w.Dv ? w.Pdew : SaturatedEndPressure(w.T, w.D, *w.z, w.P, w.Pdew);
  w.q = 1.0;
  w.Dv = w.D;
  w.x = w.xdew;
}

// A blend's (or pseudo-pure fluid's) liquid that is the bubble point's own,
// or whose P(T, D) gives the bubble pressure within what the equation
// resolves, is the bubble point's liquid, the bulk state, at the bubble
// pressure; the other phase is the bubble point's incipient vapour.
// (Near the triple point the liquid's P(T, D) carries a rounding of some 1e-7
// of the bubble pressure; near the critical point the bubble point's own
// liquid may miss its pressure by some 3e-13 of it, more than the blends'
// rounding allows a liquid beside it.) True when it is.
bool saturated_blend_liquid(TbWork& w) {
  if (!w.bubble_asked || StopsTheCall(w.bubble_error) || !(std::abs(w.q) < kSaturatedEndQuality)) return false;
  if (w.D != w.Dl && SaturatedEndPressure(w.T, w.D, *w.z, w.P, w.Pbub) != w.Pbub) return false;
  w.P = w.Pbub;
  w.q = 0.0;
  w.Dl = w.D;
  w.Dv = w.Dvbub;
  w.y = w.ybub;
  return true;
}

// A single-phase root at an end of the saturation line is the saturated
// state: a pure fluid's pressure is the saturation pressure where P(T, D)
// gives it within what the equation resolves, and its quality that end's (0
// or 1, the other saturated phase the incipient one) where its density lies
// on it (OnSaturatedEnd), either side; a blend's phase is labelled as the
// saturated phase of its bubble or dew point, and so is a pseudo-pure
// fluid's, whose bubble and dew pressures differ as a blend's do.
void saturated_end(TbWork& w) {
  if (w.icomp == 0 || w.pseudo_pure) {
    if (!saturated_blend_liquid(w)) saturated_blend_vapour(w);
    return;
  }
  const bool at_end = std::abs(w.q) < kSaturatedEndQuality || std::abs(w.q - 1.0) < kSaturatedEndQuality;
  if (!at_end) return;
  w.P = SaturatedEndPressure(w.T, w.D, *w.z, w.P, w.Pdew);
  const bool bubble = std::abs(w.q) < kSaturatedEndQuality;
  const SaturatedEnd end = bubble ? SaturatedEnd::kBubble : SaturatedEnd::kDew;
  if (!StopsTheCall(w.dew_error) && OnSaturatedEnd(end, w.D, bubble ? w.Dl : w.Dv, w.T, w.Pdew, *w.z))
    w.q = bubble ? 0.0 : 1.0;
}

void single_phase(TbWork& w, double dlo, double dhi) {
  root_in(w, dlo, dhi);
  // The root found on the side not asked for (no extremum was known): the
  // extremum between it and the far end of the bracket splits the bracket.
  if (!StopsTheCall(w.ierr) && other_root(w, w.D, dlo, dhi)) {
    double value = 0.0;
    const double far = w.kr == kHigherRoot ? dhi : std::max(dlo, 1e-3 * w.D);
    const double Dext = extremum_density(w.icode, w.T, 0.5 * (w.D + far), std::min(w.D, far), std::max(w.D, far), *w.z, value);
    if (Dext > 0.0 && value < w.b) {
      w.Dext = Dext;
      if (w.kr == kHigherRoot) dlo = Dext;
      else dhi = Dext;
      root_in(w, dlo, dhi);
    }
    // A root that still cannot be told from the other one is refused.
    if (!StopsTheCall(w.ierr) && other_root(w, w.D, dlo, dhi)) {
      ERRSET(kSinglePhaseFlashNotConverged, 0, w.hab, " ", w.T, w.b, 0.0, w.ierr, w.herr);
      return settle_refused(w);
    }
  }
  if (!StopsTheCall(w.ierr)) on_saturated_vapour(w);
  single_phase_quality(w.T, w.P, w.D, w.Tmax, w.Pmax, w.Dmax, w.Dl, w.Dv, w.q);
  // No saturation point at T (above the envelope): the states SATT returned
  // are no saturated phases, and a quality between them would be a number,
  // not a code; the code comes from T, P and D.
  if (StopsTheCall(w.dew_error) && (StopsTheCall(w.bubble_error) || !w.bubble_asked)) w.q = kNoQuality;
  if (!StopsTheCall(w.ierr)) saturated_end(w);
}

// A pure fluid's lever quality a rounding inside 0 or 1, whose bulk density
// lies on that saturated end (OnSaturatedEnd), is that end: the saturated
// phase of its own value, not two phases.
void lever_on_end(TbWork& w) {
  if (!(w.q > 0.0 && w.q < 1.0)) return;
  const double D = 1.0 / ((1.0 - w.q) / w.Dl + w.q / w.Dv);
  if (OnSaturatedEnd(SaturatedEnd::kBubble, D, w.Dl, w.T, w.Pdew, *w.z)) {
    w.q = 0.0, w.D = w.Dl;
  } else if (OnSaturatedEnd(SaturatedEnd::kDew, D, w.Dv, w.T, w.Pdew, *w.z)) {
    w.q = 1.0, w.D = w.Dv;
  }
}

// Two-phase state below Tmax: the lever rule on the saturated values for a
// pure fluid, the mixture split otherwise.
void two_phase(TbWork& w) {
  w.ierr = 0;
  w.twophp_flag = kBulkDensity;
  if (w.icomp > 0 && !w.pseudo_pure) {
    // A value within the saturated liquid's resolution below its own is that liquid.
    w.q = std::max(0.0, (w.b - w.vsl) / (w.vsv - w.vsl));
    w.P = w.Pdew;
    // A saturated state recalled from another flash's solve may carry a
    // liquid density resolved to 1e-13 only, some 1e-8 off in a stiff liquid.
    PressureNewtonDensity(w.T, w.P, *w.z, w.Dl);
    lever_on_end(w);
    return;
  }
  double tbub = w.T, tdew = w.T, t = w.T, dlbub = w.Dl, dvdew = w.Dv;
  ABFL2(w.hab, w.T, w.b, *w.z, kQualityMolar, kSatBoundsSupplied, tbub, tdew, w.Pbub, w.Pdew, dlbub, dvdew, w.ybub,
        w.xdew, t, w.P, w.Dl, w.Dv, w.x, w.y, w.q, w.ierr, w.herr);
  // Next to the bubble line (and across the narrow span of a near-azeotrope)
  // the split's vapour fraction, and with it the bulk density, follows P too
  // steeply for the iteration on P: the state is finished on its density.
  if (w.icomp == 0 && !StopsTheCall(w.ierr))
    CaloricSplitByDensity(w.icode, w.T, w.b, *w.z, w.P, w.Dl, w.Dv, w.x, w.y, w.q);
}

enum class Root { kSingle, kTwoPhase, kError };

// The higher-density root of an entropy above that of the saturated liquid:
// a liquid whose entropy rises with density (water below its density
// maximum, where (dP/dT) at constant density is negative) has one between
// the saturated liquid and the entropy's maximum. Sets an empty bracket where
// there is none.
void rising_entropy_bracket(const TbWork& w, double& dlo, double& dhi) {
  dlo = dhi = w.Dl;
  if (!(value_at(kLetterEntropy, w.T, w.Dl * (1.0 + kSlopeStep), *w.z) > w.vsl)) return;
  double value = 0.0;
  const double Dmax_s = extremum_density(kLetterEntropy, w.T, w.Dl, w.Dl, w.Dhigh, *w.z, value);
  if (Dmax_s > w.Dl) dhi = Dmax_s;
}

// Chooses the branch of the isotherm; sets the bracket for a single-phase root.
Root choose_branch(TbWork& w, double& dlo, double& dhi) {
  int ierr = 0;
  std::string herr;
  HSEBOUND(kBoundsOfIsotherm, w.kr, w.T, w.Tmax, w.b, *w.z, w.icode, w.Dlow, w.Dhigh, w.Dext, w.vmin, w.vmax, w.vsv,
           w.Pdew, w.Dl, w.Dv, w.xdew, ierr, herr);
  dlo = w.Dlow, dhi = w.Dhigh;
  if (w.T < w.Tmax) w.dew_error = ierr;
  w.saturated = saturation_at(w.T, w.Tmax, w.dew_error);
  if (!w.saturated) {
    if (w.Dext > 0.0) {
      if (w.kr == kHigherRoot) dlo = w.Dext;
      else dhi = w.Dext;
    }
    return Root::kSingle;
  }
  if (w.b >= w.vsv && w.kr != kHigherRoot) return Root::kSingle;
  w.Dvbub = w.Dv;
  HSEBOUND(kBoundsBubbleSide, w.kr, w.T, w.Tmax, w.b, *w.z, w.icode, w.Dlow, w.Dhigh, w.Dext, w.vmin, w.vmax, w.vsl,
           w.Pbub, w.Dl, w.Dvbub, w.ybub, ierr, herr);
  w.bubble_error = ierr, w.bubble_asked = true;
  dlo = w.Dlow, dhi = w.Dhigh;
  if (w.icode == kLetterEntropy && w.kr == kHigherRoot) {
    if (w.vsl <= w.b) rising_entropy_bracket(w, dlo, dhi);
    return Root::kSingle;
  }
  if (w.icode != kLetterEntropy) {
    // A value on the minimum itself (a saturated liquid handed back by
    // another flash) may round a unit in the last place below it.
    if (w.vmin - below_minimum_allowed(w) > w.b) {
      w.D = 0.0;
      ERRSET(kNoLiquidRoot, 0, w.hab, w.hab.substr(1, 1), w.b, w.vmin, w.T, w.ierr, w.herr);
      return Root::kError;
    }
    if (w.kr == kHigherRoot) {
      if (w.Dext > 0.0) dlo = w.Dext;
      return Root::kSingle;
    }
  }
  if (w.vsl - saturated_liquid_resolution(w) > w.b) {  // liquid root
    dlo = w.Dl;
    if (w.Dext > 0.0) dhi = w.Dext;
    return Root::kSingle;
  }
  return Root::kTwoPhase;
}

// An entropy above that at the low end of its bracket (1e-4 mol/dm3) belongs
// to a more dilute gas, where s = s(dlo) - R ln(D/dlo) up to the second
// virial term: the bracket is set about that density.
void dilute_entropy_bracket(const TbWork& w, double& dlo, double& dhi) {
  if (w.icode != kLetterEntropy || dlo > kEntropyLowBound) return;
  const double s_lo = value_at(kLetterEntropy, w.T, dlo, *w.z);
  if (!(w.b > s_lo)) return;
  const double D_ideal = dlo * std::exp((s_lo - w.b) / GASCONST.rxgas);
  dhi = std::min(2.0 * D_ideal, std::max(dhi, dlo));
  dlo = 0.5 * D_ideal;
}

// The bracket of a single-phase root as the flash searches it.
void search_bracket(const TbWork& w, double& dlo, double& dhi) {
  dilute_entropy_bracket(w, dlo, dhi);
  if (dlo >= dhi) dhi = 1.2 * dlo;
}

// Whether v(T, D) - b changes sign over [dlo, dhi], or vanishes at an end
// within the rounding of the value (a saturated liquid on the minimum of its
// isotherm, handed back by another flash); the zero-density end is no state
// (P = 0) and holds no root.
bool root_bracketed(const TbWork& w, double dlo, double dhi) {
  if (!(dhi > dlo)) return false;
  const double rounding = kMinimumRounding * std::max(std::abs(w.b), 1000.0);
  const double glo = value_at(w.icode, w.T, dlo, *w.z) - w.b;
  const double ghi = value_at(w.icode, w.T, dhi, *w.z) - w.b;
  const double rounding_lo = dlo == w.Dl ? std::max(rounding, below_minimum_allowed(w)) : rounding;
  if ((dlo > 0.0 && std::abs(glo) <= rounding_lo) || std::abs(ghi) <= rounding) return true;
  return (glo > 0.0) != (ghi > 0.0);
}

// A dilute vapour whose enthalpy (or energy) first rises with density, as an
// equation may give it next to the triple point, and then falls: both ends of
// the vapour's bracket lie below b, and the lower-density root lies below the
// maximum between them (the other one above it). True when the bracket is
// narrowed to that root.
bool below_dilute_maximum(TbWork& w, double& dlo, double& dhi) {
  if (w.icode == kLetterEntropy || dlo > 0.0 || !w.saturated || !(dhi > 0.0)) return false;
  if (!(value_at(w.icode, w.T, dhi, *w.z) < w.b)) return false;
  double value = 0.0;
  const double Dext = extremum_density(w.icode, w.T, 0.5 * dhi, 0.0, dhi, *w.z, value);
  if (!(Dext > dlo && Dext < dhi && value > w.b)) return false;
  w.Dext = dhi = Dext;
  return true;
}

// The branch asked for holds no root. Asked for the lower-density root, the
// other branch may hold the isotherm's only one; asked for the higher, the
// lower-density root is the answer (and says so). Neither: the value lies
// outside what the isotherm attains.
Root other_branch(TbWork& w, double& dlo, double& dhi) {
  const int asked = w.kr;
  w.kr = asked == kHigherRoot ? kLowerRoot : kHigherRoot;
  Root root = choose_branch(w, dlo, dhi);
  if (root == Root::kSingle) {
    search_bracket(w, dlo, dhi);
    if (!root_bracketed(w, dlo, dhi) && !below_dilute_maximum(w, dlo, dhi)) {
      w.D = 0.0;
      ERRSET(kInputOutsideLimits, 0, w.hab, w.hab.substr(1, 1), w.b, w.vmin, w.vmax, w.ierr, w.herr);
      root = Root::kError;
    }
  }
  w.only_root = asked != kHigherRoot && root != Root::kError;
  return root;
}

void check_result(TbWork& w) {
  const bool lower_for_higher = w.kr_asked == kHigherRoot && w.kr != kHigherRoot;
  if (w.icode == kLetterEntropy) {
    if (w.vmin - 1e-6 * std::abs(w.vmin) > w.b)
      ERRSET(kInputOutsideLimits, 0, w.hab, w.hab.substr(1, 1), w.b, w.vmin, w.vmax, w.ierr, w.herr);
    else if (lower_for_higher)
      ERRSET(kLowerDensityRootTaken, 0, w.hab, " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
    return;
  }
  if (w.only_root) return;
  const bool second_root = w.Dext > 0.0 || w.D > w.Dmax || (w.q > 0.0 && w.q < 1.0);
  if (second_root) {
    ERRSET(w.kr == kHigherRoot ? kHigherDensityRootTaken : kLowerDensityRootTaken, 0, w.hab, " ", 0.0, 0.0, 0.0, w.ierr,
           w.herr);
  } else if (lower_for_higher) {
    ERRSET(kLowerDensityRootTaken, 0, w.hab, " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
  }
}

void attempt(TbWork& w) {
  w.P = w.D = w.Dl = w.Dv = 0.0;
  w.dew_error = w.bubble_error = 0, w.bubble_asked = false;
  w.twophp_flag = kBulkPlain;
  w.ierr = 0;
  w.herr.clear();
  w.only_root = false;
  const int asked = w.kr;
  double dlo = 0.0, dhi = 0.0;
  Root root = choose_branch(w, dlo, dhi);
  if (root == Root::kSingle) {
    search_bracket(w, dlo, dhi);
    if (!root_bracketed(w, dlo, dhi) && !below_dilute_maximum(w, dlo, dhi)) root = other_branch(w, dlo, dhi);
  }
  if (root == Root::kSingle) single_phase(w, dlo, dhi);
  else if (root == Root::kTwoPhase) two_phase(w);
  if (root != Root::kError && w.ierr <= 0) check_result(w);
  // The only root, found on the other branch, is no reason to try again.
  if (w.only_root) w.kr = asked;
}

}  // namespace

void TBFLSH(double T, double b, const CompVec& z, int kr, const std::string& hab, double& P, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr) {
  TbWork work;
  work.T = T, work.b = b, work.z = &z, work.hab = hab.substr(0, 2);
  const char letter = work.hab.size() > 1 ? work.hab[1] : 'H';
  if (!InputsUsable(work.hab + "FLSH", {Temperature(T), ByLetter(letter, b)}, z, ierr, herr)) {
    ClearOutputs(P, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    return;
  }
  work.icode = property_code(work.hab);
  work.kr_asked = work.kr = kr;
  for (;;) {
    {
      NestingGuard nested;
      XYINIT(work.icomp, z, work.x, work.y);
      work.pseudo_pure = work.icomp > 0 && LIBFLAGS.ppfflag[work.icomp] == 1;
      int ierr0 = 0;
      std::string herr0;
      SATMAXTP(work.icomp, z, work.Tmax, work.Pmax, work.Dmax, ierr0, herr0);
      work.q = kQualitySuperheated;
      attempt(work);
    }
    if (AtOuterLevel()) FLSHCHK(work.hab, work.T, work.D, work.P, z, work.ierr, work.herr);
    // A higher-density root outside the limits of the equation: take the lower one.
    if (work.kr != kHigherRoot || work.ierr < kDensityOutOfRange || work.ierr > kAnyLimitButSolid) break;
    work.kr = kLowerRoot;
  }
  QCODE(work.T, work.P, work.D, work.Tmax, work.Pmax, work.Dmax, work.q);
  double q_mass = 0.0;
  TWOPHP(work.twophp_flag, work.ierr, work.q, work.T, work.P, work.D, work.Dl, work.Dv, z, work.x, work.y, q_mass, e,
         h, s, Cv, Cp, w);
  P = work.P, D = work.D, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void THFLSH(double T, double h, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double h_out = 0.0;
  TBFLSH(T, h, z, kr, "TH", P, D, Dl, Dv, x, y, q, e, h_out, s, Cv, Cp, w, ierr, herr);
}

void TSFLSH(double T, double s, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double s_out = 0.0;
  TBFLSH(T, s, z, kr, "TS", P, D, Dl, Dv, x, y, q, e, h, s_out, Cv, Cp, w, ierr, herr);
}

void TEFLSH(double T, double e, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double e_out = 0.0;
  TBFLSH(T, e, z, kr, "TE", P, D, Dl, Dv, x, y, q, e_out, h, s, Cv, Cp, w, ierr, herr);
}

}  // namespace valmeko
