// General two-phase flash: saturation bounds at the first given property, the
// lever rule for a pure fluid, and otherwise an iteration on the pressure (T
// given) or the temperature (P or D given) through TPFL2 or TDFL2 (see
// two_phase_iteration.h).
#include "library/flash/two_phase_flash.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/near_azeotrope_state.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/flash/two_phase_balance.h"
#include "library/flash/two_phase_iteration.h"
#include "library/flash/two_phase_kept_states.h"
#include "library/flash/two_phase_low_pressure.h"
#include "library/flash/two_phase_start.h"
#include "library/flash/two_phase_steps.h"
#include "library/flash/two_phase_work.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace two_phase {
namespace {

// A blend's two-phase state at pressure p and a given quality: none exists
// when both the bubble and the dew line end below p (both refused p with
// kPressureAboveCritical, leaving the temperature and density of their tops
// in place of the point). The refusal is then that one, with the higher top.
bool above_envelope(const std::string& tag, const CompVec& z, double p, const SatState& bubble, State& s) {
  if (bubble.ierr != kPressureAboveCritical) return false;
  std::string herr;
  const SatState dew = SaturationAtP(p, z, SatKind::kDewPoint, herr, std::nullopt, {300.0, 0.0, 0.0, 0.0, {}, {}});
  if (dew.ierr != kPressureAboveCritical) return false;
  double pb = 0.0, pd = 0.0;
  PRESTD(bubble.t, bubble.dl, z, pb);
  PRESTD(dew.t, dew.dv, z, pd);
  ERRSET(kPressureAboveCritical, 0, tag, " ", p / 1000.0, std::max(pb, pd) / 1000.0, 0.0, s.ierr, s.herr);
  return true;
}

// Saturation bounds at the first given property. False after error
// kBubblePointFailed or kDewPointFailed (kPressureAboveCritical for PQ above
// the envelope).
bool saturation_bounds(Ab2& a, Bounds& b, State& s) {
  const CompVec& z = *a.z;
  int ierr = 0;
  if (a.c1 == 'T') {
    const SatState bub =
        SaturationAtT(s.T, z, SatKind::kBubblePoint, s.herr, {s.T, b.pbub, b.Dlbub, b.Dvdew, b.xdew, b.ybub});
    b.pbub = b.pdew = bub.p, b.Dlbub = bub.dl, b.Dvdew = bub.dv, b.xdew = bub.x, b.ybub = bub.y;
    if (bub.ierr > 0) return ERRSET(kBubblePointFailed, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    if (a.icomp == 0) {
      const SatState dew =
          SaturationAtT(s.T, z, SatKind::kDewPoint, s.herr, {s.T, b.pdew, 0.0, b.Dvdew, b.xdew, {}, bub.ierr});
      b.pdew = dew.p, b.Dvdew = dew.dv, b.xdew = dew.x;
      if (dew.ierr > 0) return ERRSET(kDewPointFailed, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    }
  } else if (a.c1 == 'P') {
    const SatState bub = SaturationAtP(s.P, z, SatKind::kBubblePoint, s.herr, std::nullopt,
                                       {300.0, 0.0, b.Dlbub, b.Dvdew, b.xdew, b.ybub});
    b.tbub = bub.t, b.Dlbub = bub.dl, b.Dvdew = bub.dv, b.xdew = bub.x, b.ybub = bub.y, ierr = bub.ierr;
    if (StopsTheCall(ierr) && LIBFLAGS.iwater > 0) {
      double p = s.P;
      int ierr_est = 0, ierr_d = 0;
      std::string herr_est;
      SATKEST(kBubbleAtP, b.tbub, p, z, b.xdew, b.ybub, ierr_est, herr_est);
      DensityInto(b.tbub, s.P, b.xdew, Root::kLiquid, DensityStart::kNone, b.Dlbub, ierr_d, herr_est);
      a.bubble_estimated = true;
      ierr = ierr_est;
    }
    b.tdew = b.tbub;
    if (StopsTheCall(ierr) && a.c2 == 'Q' && above_envelope(a.tag, z, s.P, bub, s)) return false;
    if (StopsTheCall(ierr)) return ERRSET(kBubblePointFailed, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    if (a.icomp == 0) {
      const SatState dew = SaturationAtP(s.P, z, SatKind::kDewPoint, s.herr, std::nullopt,
                                         {300.0, 0.0, 0.0, b.Dvdew, b.xdew, {}, ierr});
      b.tdew = dew.t, b.Dvdew = dew.dv, b.xdew = dew.x, ierr = dew.ierr;
      if (StopsTheCall(ierr)) return ERRSET(kDewPointFailed, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    }
  } else {
    int kr = 0;
    SATD(a.Dg, z, kPhaseNotGiven, kr, b.tbub, s.P, b.Dlbub, b.Dvdew, b.xdew, b.ybub, ierr, s.herr);
    if (b.Dvdew > b.Dlbub) std::swap(b.Dvdew, b.Dlbub);
    b.pbub = b.pdew = s.P;
    if (StopsTheCall(ierr) || b.tbub == 0.0) {
      b.tbub = a.Tcs;
    } else if (std::abs(a.Dg - b.Dlbub) < 0.01) {
      s.ierr = kFailedWithoutMessage;
    }
    s.ierr = StopsTheCall(ierr) ? ierr : s.ierr;
    b.tdew = b.tbub;
  }
  return true;
}

// The phases of a state on its bubble (or dew) point: the bulk phase has the
// saturated density of z, the incipient phase its own density at the same T
// and P (the bounds keep only the bulk phases' densities).
void saturated_end_densities(const std::string& tag, const Bounds& b, bool bubble, State& s) {
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  double& incipient = bubble ? s.Dv : s.Dl;
  double D = 0.0;
  int ierr = 0;
  std::string herr;
  const Root root = bubble ? Root::kVapour : Root::kLiquid;
  DensityInto(s.T, s.P, bubble ? s.y : s.x, root, DensityStart::kNone, D, ierr, herr);
  if (StopsTheCall(ierr) || !(D > 0.0)) {
    ERRSET(bubble ? kBubblePointFailed : kDewPointFailed, 0, tag, herr, 0.0, 0.0, 0.0, s.ierr, s.herr);
    return;
  }
  incipient = D;
}

// Initial quality and the residuals at the bubble (rb) and dew (rd) sides.
Go initial_quality(Ab2& a, const Bounds& b, State& s, double& rb, double& rd) {
  s.q = a.c2 == 'Q' ? a.b2 : 0.5;
  if (a.c2 == 'P') {
    rb = 1.0 - s.T / b.tbub, rd = 1.0 - s.T / b.tdew;
    if (std::abs(b.tdew - b.tbub) > 1.0) s.q = (s.T - b.tbub) / (b.tdew - b.tbub);
  } else if (a.c2 == 'Q') {
    const double qm = a.kq == kQualityMass ? mass_quality(a.b2, b.xdew, b.ybub) : a.b2;
    rb = qm, rd = qm - 1.0;
  } else {
    // Given the density, the bounds are the two phases of one saturated
    // state, one of them incipient: each takes its own composition.
    const CompVec& liquid = a.caloric_at_density ? s.x : *a.z;
    const CompVec& vapour = a.caloric_at_density ? s.y : *a.z;
    const double hb = hsep(a, b.tbub, s.Dl, liquid), hd = hsep(a, b.tdew, s.Dv, vapour), dh = hd - hb;
    if (std::abs(dh) > 1e7) {
      s.q = 0.5;
      return Go::kNoConvergence;
    }
    a.scale = std::abs(dh) >= 1.0 ? dh : 1.0;
    rb = (a.b2 - hb) / a.scale, rd = (a.b2 - hd) / a.scale;
    if (std::abs(dh) > 0.001) s.q = (a.b2 - hb) / dh;
  }
  a.q_raw = s.q;
  if (s.q > 1.0) {
    s.q = s.q / 100.0 + 0.95;
    if (s.q > 1.0) s.q = 0.99;
  } else if (s.q < 0.0) {
    s.q = s.q / 100.0 + 0.05;
    if (s.q < 0.0) s.q = 0.01;
  }
  return Go::kIterate;
}

void no_convergence(Ab2& a, const Bounds& b, State& s, double P0, double T0) {
  s.x = *a.z, s.y = *a.z;
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  if (a.c1 == 'T') s.P = P0;
  if (a.c1 == 'P') s.T = T0;
  // Even within 0.5 % of a saturation boundary the state left here (x = y = z
  // with the saturated densities) is no state of the blend: an error.
  ERRSET(kTwoPhaseNotConverged, 0, a.tag, " ", 0.0, 0.0, 0.0, s.ierr, s.herr);
}

// How the set-up of a call ends.
enum class SetUp { kContinue, kDone, kQuietReturn };

// Phase compositions, reference point, temperature limit and a reset
// history; unless they are supplied (ksat) the saturation bounds at the
// first property;
// then the start densities of the phases.
SetUp set_up(Ab2& a, Bounds& b, State& s, int ksat) {
  XYINIT(a.icomp, *a.z, s.x, s.y);
  int ierr0 = 0;
  std::string herr0;
  SATMAXTP(a.icomp, *a.z, a.Tcs, a.Pcs, a.Dcs, ierr0, herr0);
  double tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", *a.z, a.Tmin, tmax, dmax, pmax);
  // No liquid and vapour coexist below a pure fluid's triple point (water's
  // equation reaches lower, along the melting line, where SATT answers that).
  if (a.icomp > 0) a.Tmin = std::max(a.Tmin, FLDCONST.ttpn[static_cast<std::size_t>(a.icomp)]);
  double x0 = 0.0;
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, a.it.xh, a.it.fh, x0, 0, a.it.count,
           a.it.haveNeg, a.it.havePos);
  if (ksat != kSatBoundsSupplied) {
    if (!saturation_bounds(a, b, s)) return SetUp::kDone;
    if (s.ierr == kFailedWithoutMessage && a.ncode == "DP" && a.b2 > s.P) return SetUp::kQuietReturn;
  }
  a.xsave = b.xdew, a.ysave = b.ybub;
  if (ISZERO(b.Dvdew)) b.Dvdew = 0.5 * a.Dcs;
  if (ISZERO(b.Dlbub)) b.Dlbub = 2.0 * a.Dcs;
  s.Dl = b.Dlbub > 0.0 ? b.Dlbub : 2.0 * a.Dcs;
  s.Dv = b.Dvdew > 0.0 ? b.Dvdew : 0.2 * a.Dcs;
  return SetUp::kContinue;
}

// The iterated variable at the bubble (xb) and dew (xd) ends, the relative
// span of the bounds and the tolerance. False when a "DQ" state on a
// saturated end is done.
bool iteration_ends(Ab2& a, Bounds& b, State& s, double& xb, double& xd) {
  double d = 1e-8;
  const bool density_first = a.c1 == 'D' && a.ncode != "DP";
  a.caloric_at_density = density_first && a.c2 != 'Q';
  if (a.c1 == 'T') {
    s.P = b.pbub, b.tbub = b.tdew = s.T;
    xb = b.pbub, xd = b.pdew, d = DIVZ(b.pbub, b.pdew) - 1.0;
  } else if (!density_first) {
    s.T = 0.5 * (b.tbub + b.tdew);
    xb = b.tbub, xd = b.tdew, d = b.tdew / b.tbub - 1.0;
  } else {
    // A tdew above tbub is the highest temperature of a two-phase state at
    // this density, tbub then only an estimate of the state's; otherwise
    // tbub is the saturation temperature whose phase has the density.
    const double t_high = std::max(b.tbub, b.tdew);
    a.saturated_start = b.tdew <= b.tbub;
    s.T = b.tbub, b.tdew = b.tbub;
    s.x = b.xdew, s.y = b.ybub;
    a.it.xh[hist::kLowBound] = a.Tmin;
    a.it.xh[hist::kHighBound] = a.icomp > 0 ? std::min(1.01 * t_high, a.Tcs) : 1.01 * t_high;
    xb = xd = b.tbub;
    if (a.ncode == "DQ" && (std::abs(s.q) < 1e-12 || std::abs(s.q - 1.0) < 1e-9)) {
      if (s.q > 0.99 && a.Dg >= a.Dcs) ERRSET(kBubblePointFailed, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr);
      else if (s.q < 0.01 && a.Dg <= a.Dcs) ERRSET(kDewPointFailed, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr);
      return false;
    }
  }
  if (std::abs(d) < 1e-8) d = 1e-8;
  a.bounds_span = std::abs(d);
  // Density-first states have no span of the bounds; their tolerance is fixed
  // (with h, s or e the caloric miss of accepted_residual decides).
  // Otherwise a narrow span (a near-azeotrope) resolves the quality only to
  // some 1e-13 / d, but never looser than the states must reproduce.
  if (density_first) a.tol = a.caloric_at_density ? kDensityFirstTolerance : 1e-8;
  else a.tol = std::max(1e-9, std::min(kLoosestTolerance, 1e-12 / d));
  return true;
}

// First temperature of a state given its density; a mixture's iteration
// records its bubble point (the dew point below the critical density) first.
// Given the pressure, the residual 1 - P(T, D)/P is never negative at the
// bubble temperature of P, where the two-phase pressure is at most the bubble
// pressure: its stand-in there is rd (> 0), whatever the density (rb < 0
// would bracket the root on the wrong side, and the passes then creep up to
// it from below, some 40 of them near the top of the envelope).
double density_start(Ab2& a, const Bounds& b, double rb, double rd) {
  double iter_value = 0.95 * b.tbub < a.Tmin ? 0.5 * (b.tbub + a.Tmin) : 0.95 * b.tbub;
  if (a.icomp == 0 && a.c2 != 'Q' && a.saturated_start) {
    record(a, b.tbub, a.Dg < a.Dcs || a.c2 == 'P' ? rd : rb);
    iter_value = b.tbub;
  }
  return iter_value;
}

// A pure fluid at given T or P: the lever rule between the saturated states.
void pure_fluid_state(Ab2& a, const Bounds& b, State& s) {
  if (LIBFLAGS.ppfflag[a.icomp] != 1) {
    const bool caloric = a.c2 == 'H' || a.c2 == 'S' || a.c2 == 'E';
    if (caloric && (a.q_raw > 1.0 || a.q_raw < 0.0)) {
      // A value outside the saturated range gives the saturated end state,
      // not a made-up quality inside the dome.
      s.q = a.q_raw > 1.0 ? 1.0 : 0.0;
      ERRSET(-kInputOutsideLimits, kGenericWarningSubcode, a.tag,
             "Input value lies outside the two-phase region; the saturated state is returned.", 0.0, 0.0, 0.0, s.ierr,
             s.herr);
    }
    return;
  }
  if (a.c1 == 'P') QITER2(s.T, s.P, s.q, a.b2, a.ib, s.Dl, s.Dv, s.ierr, s.herr);
  else s.P = (1.0 - s.q) * b.pbub + s.q * b.pdew;
}

// A state given its density whose value is that of the saturated phase of
// that density: the saturated state itself, liquid (q 0) or vapour (q 1) by
// the phase whose density it has.
void saturated_state(const Ab2& a, const Bounds& b, State& s) {
  s.T = b.tbub, s.P = b.pbub;
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  s.q = std::abs(std::log(a.Dg / b.Dlbub)) <= std::abs(std::log(a.Dg / b.Dvdew)) ? 0.0 : 1.0;
  s.ierr = 0;  // no longer the mark of a density on the saturated liquid's
  s.herr.clear();
}

// A mixture's state on its bubble (rb within the tolerance) or dew point (rd).
// Given P with h, s or e, a narrow glide (a near-azeotrope) widens the
// tolerance to some 1e-8 of the span between the ends, more than an answer
// may miss the value by: the end's phases then take the fraction that holds
// it, or the state is refused.
void boundary_state(const Ab2& a, const Bounds& b, State& s, double rb, double rd) {
  const bool bubble = std::abs(rb) < a.tol;
  if (a.c1 == 'P') s.T = bubble ? b.tbub : b.tdew;
  else s.P = bubble ? b.pbub : b.pdew;
  s.x = bubble ? *a.z : b.xdew;
  s.y = bubble ? b.ybub : *a.z;
  s.q = bubble ? 0.0 : 1.0;
  s.ierr = 0;
  saturated_end_densities(a.tag, b, bubble, s);
  const double r = bubble ? rb : rd;
  if (StopsTheCall(s.ierr) || !wants_final_step(a, s, r) || closed_by_lever(a, s) || !misses_value(a, s, r)) return;
  ERRSET(kTwoPhaseNotConverged, 0, a.tag, " ", 0.0, 0.0, 0.0, s.ierr, s.herr);
}

// A mixture at given T or P: the ends recorded, and the first pass placed by
// the kept states, by those of a nearby pressure, or between the bounds.
double mixture_start(Ab2& a, const Bounds& b, State& s, double xb, double xd, double rb, double rd) {
  if (!(a.c1 == 'P' && a.bubble_estimated)) record(a, xb, rb);
  record(a, xd, rd);
  a.r_bubble = rb;
  // Near the critical point the residual bends too sharply between the ends
  // for a quadratic through them.
  a.low_pressure = (a.c1 == 'T' ? std::min(b.pbub, b.pdew) : s.P) < kLowPressure;
  a.ends_known = !(a.c1 == 'P' && a.bubble_estimated) && !near_critical_bounds(b) && !a.low_pressure;
  a.x_bubble = xb, a.x_dew = xd, a.r_dew = rd;
  if (a.ends_known && a.c1 == 'P' && a.c2 != 'Q' && a.c2 != 'P') isobar_points(a, s, rb, rd);
  double iter_value = 0.0;
  if (a.isobar != nullptr) {
    s.T = iter_value = from_known_points(a);
  } else if (a.neighbour != nullptr) {
    s.T = iter_value = a.neighbour_start;
  } else if (a.c1 == 'T') {
    iter_value = 0.5 * (b.pbub + b.pdew);
  } else {
    // A narrow span (a near-azeotrope) is iterated all the same: its phases
    // differ in composition although their temperatures barely do.
    s.T = s.q * b.tdew + (1.0 - s.q) * b.tbub;
    iter_value = s.T;
  }
  return iter_value;
}

// The saturation bounds a state next to an azeotrope starts from.
AzeotropeEnds azeotrope_ends(const Ab2& a, const Bounds& b) {
  const bool given_t = a.c1 == 'T';
  return {given_t ? b.pbub : b.tbub, given_t ? b.pdew : b.tdew, b.Dlbub, b.Dvdew, b.ybub, b.xdew};
}

// The kept state of a flash given the same value, as its converged pass left it.
void repeat_kept_state(const Ab2& a, State& s) {
  const TwoPhaseState& kept = *a.repeat;
  s.T = kept.T, s.q = kept.q, s.Dl = kept.Dl, s.Dv = kept.Dv, s.x = kept.x, s.y = kept.y;
  s.ierr = 0;
  s.herr.clear();  // as the split of a converged pass leaves it
}

// Steps between the bounds and the exit. Returns false for the quiet early
// return of a "DP" state on the saturated-liquid density.
bool solve(Ab2& a, Bounds& b, State& s, int ksat) {
  const SetUp start = set_up(a, b, s, ksat);
  if (start != SetUp::kContinue) return start == SetUp::kDone;
  double xb = 0.0, xd = 0.0;
  if (!iteration_ends(a, b, s, xb, xd)) return true;
  double rb = 0.0, rd = 0.0;
  const double P0 = s.P, T0 = s.T;
  if (initial_quality(a, b, s, rb, rd) == Go::kNoConvergence) {
    no_convergence(a, b, s, P0, T0);
    return true;
  }
  const bool boundary = std::abs(rb) < a.tol || std::abs(rd) < a.tol;
  if (a.caloric_at_density) {
    // On the saturated phase of the density within what the iteration
    // would accept.
    const double accept = accepted_residual(a, s);
    if (a.saturated_start && (std::abs(rb) < accept || std::abs(rd) < accept)) {
      saturated_state(a, b, s);
      return true;
    }
  } else if (boundary && a.c2 != 'Q' && a.c2 != 'P' && a.icomp > 0) {
    s.T = b.tbub;
    return true;
  }
  double iter_value = 0.0;
  if (a.c1 == 'D') {
    iter_value = density_start(a, b, rb, rd);
  } else if (a.icomp > 0) {
    pure_fluid_state(a, b, s);
    return true;
  } else if (boundary) {
    boundary_state(a, b, s, rb, rd);
    return true;
  } else {
    iter_value = mixture_start(a, b, s, xb, xd, rb, rd);
  }
  // Given P with h, s or e, a split accepted with residual f holds T to some
  // 1e-12 but its own fraction only to f (up to 2e-10 of the value: q 1e-9
  // off, the bulk density Dl/Dv times that next to the bubble line); its
  // phases' lever holds the value and q to some 1e-11. (Given T the splits
  // keep their own fraction, which closes the balance of z to 1e-12.)
  if (a.repeat != nullptr) {
    repeat_kept_state(a, s);
    closed_by_lever(a, s);
    return true;
  }
  const double P_start = s.P, T_start = s.T;
  const bool azeotrope = near_azeotrope(a, b);
  const AzeotropeEnds ends = azeotrope ? azeotrope_ends(a, b) : AzeotropeEnds{};
  if (iterate_from_start(a, b, s, iter_value) == Go::kNoConvergence) {
    // Next to an azeotrope the iteration cannot place the fraction: the
    // state is solved at the fraction itself.
    if (!(azeotrope && near_azeotrope_state(a, ends, s))) no_convergence(a, b, s, P_start, T_start);
  } else if (!StopsTheCall(s.ierr)) {
    closed_by_lever(a, s);
  }
  return true;
}

}  // namespace
}  // namespace two_phase

void XYINIT(int& icomp, const CompVec& z, CompVec& x, CompVec& y) {
  PURECMP(z, icomp);
  const int nc = FLDCONST.nc;
  for (int i = 1; i <= nc; ++i) {
    x[i] = icomp == 0 ? z[i] : 0.0;
    y[i] = x[i];
  }
  if (icomp > 0) x[icomp] = y[icomp] = 1.0;
}

void ABFL2(const std::string& ab, double a, double b, const CompVec& z, int kq, int ksat, double& tbub,
           double& tdew, double& pbub, double& pdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew,
           double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, int& ierr,
           std::string& herr) {
  two_phase::Ab2 work;
  work.z = &z, work.kq = kq;
  GETINPUTS(ab, work.ncode, work.c1, work.c2, work.ia, work.ib, a, b, work.a2, work.b2, T, work.Dg, P, ierr, herr);
  if (ierr > 0) return;
  if (work.c2 == 'Q') q = work.b2;
  if (work.ncode == "TP") return TPFL2(T, P, z, Dl, Dv, x, y, q, ierr, herr);
  if (work.ncode == "TD") return TDFL2(T, work.Dg, z, P, Dl, Dv, x, y, q, ierr, herr);
  work.tag = work.ncode + "FL2";
  two_phase::Bounds bounds{tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew};
  two_phase::State state{T, P, Dl, Dv, x, y, q, ierr, herr};
  {
    NestingGuard nested;
    if (!two_phase::solve(work, bounds, state, ksat)) return;
    if (q > 1.0 && q < 1.000001) q = 1.0;
    if (q > -1e-6 && q < 1e-100) q = 0.0;
    if (StopsTheCall(ierr)) q = kNoQuality;
    if (work.c2 == 'Q') q = work.b2;
  }
  QCODE(T, P, work.Dg, work.Tcs, work.Pcs, work.Dcs, q);
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
