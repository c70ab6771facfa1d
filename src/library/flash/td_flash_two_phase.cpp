// The two-phase temperature-density flash: the bubble and dew points at T
// bracket the pressure, which is then iterated through TPFL2 until the bulk
// density of the split equals the given density.
#include "library/flash/td_flash_two_phase_work.h"

#include "library/flash/near_azeotrope_state.h"

namespace valmeko {
namespace td_two_phase {

thread_local LastCall last_call;

// Lever rule on specific volumes; a quality code when the density lies
// outside the two saturated densities by far.
double density_quality(const TdWork& w, double P, double Dl, double Dv) {
  double q = kQualitySupercritical;
  if (NONZERO(std::abs(Dv - Dl)) && NONZERO(w.D)) q = (1.0 / w.D - 1.0 / Dl) / (1.0 / Dv - 1.0 / Dl);
  QCODE(w.T, P, w.D, w.Tm, w.Pm, w.Dm, q);
  return q;
}

// Lever rule on specific volumes, without quality codes.
double lever_quality(double D, double Dl, double Dv) { return (1.0 / D - 1.0 / Dl) / (1.0 / Dv - 1.0 / Dl); }

void order_densities(const TdWork& w, double& Dl, double& Dv) {
  if (Dv <= 0.0) Dv = w.Dm;
  if (Dl <= 0.0) Dl = w.Dm;
  if (Dv > Dl) SWAPD(Dl, Dv);
}

void report(int number, double value, Outputs& o) {
  ERRSET(number, 0, "TDFL2", " ", value, 0.0, 0.0, o.ierr, o.herr);
}

void record(TdWork& w, double P, double f) {
  w.it.xh[hist::kNewest] = P;
  w.it.fh[hist::kNewest] = f;
  double x = P;
  ITERPRED(iterpred::kRecord, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, x, 0, w.it.count,
           w.it.haveNeg, w.it.havePos);
}

// One pass's flashes at the current pressure: a result stuck on the dew
// point is retried halfway back to the last_call pressure, a failure below the
// dew pressure above it.
void flash_pass(TdWork& w, Outputs& o) {
  const auto on_dew_point = [&o] { return o.q >= 1.0 && o.q < 1.0 + 1e-10 && o.ierr == 0; };
  TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
  if (on_dew_point()) {
    o.P = 0.5 * (o.P + w.it.xh[hist::kNewest]);
    TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
    if (on_dew_point()) o.ierr = kFailedWithoutMessage;  // the pass is rejected, without a message
  }
  if (last_call.Pd > o.P && StopsTheCall(o.ierr)) {
    o.P = last_call.Pd * (1.0 + w.n / 5.0);
    TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
  }
}

// The state's convergence test: the bulk density of the split meets D, or
// the split's phases at the lever rule's vapour fraction close the balance of
// z to w.balance (the vapour fraction then takes that value). Both measure
// the same miss of the fraction; the density is held as much tighter than
// its tolerance as the balance is than kLoosestBalance.
bool converged(const TdWork& w, Outputs& o, double f) {
  const double q_lever = lever_quality(w.D, o.Dl, o.Dv);
  const bool balanced = q_lever > 0.0 && q_lever < 1.0 && BalanceMiss(*w.z, o.x, o.y, q_lever) <= w.balance;
  if (balanced) o.q = q_lever;
  return balanced || std::abs(f) < w.tol * (w.balance / kLoosestBalance);
}

double density_residual(const TdWork& w, const Outputs& o) {
  const double Db = 1.0 / (o.q / o.Dv + (1.0 - o.q) / o.Dl);
  return Db > 0.0 ? LOGP(Db) - LOGP(w.D) : Db - LOGP(w.D) - 10.0;
}


// Resets the pressure history and, with both ends exact, enters them: as
// the bounds, with the residuals of their densities, or the dew end alone
// when the two nearly coincide. Returns the second pass's pressure.
double enter_exact_ends(TdWork& w, const Outputs& o) {
  double x0 = 0.0;
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, x0, 0, w.it.count,
           w.it.haveNeg, w.it.havePos);
  const double LD = -LOGP(w.D);
  double P2 = 0.99 * o.P + 0.01 * last_call.Pd;
  if (w.bubble == kExact && w.dew == kExact) {
    if (std::abs(last_call.Pb - last_call.Pd) / last_call.Pd > kSameEndPressure) {
      w.it.xh[hist::kLowBound] = last_call.Pd;
      w.it.xh[hist::kHighBound] = last_call.Pb;
      record(w, last_call.Pb, LOGP(o.Dl) + LD);
      record(w, last_call.Pd, LOGP(o.Dv) + LD);
    } else {
      P2 *= 1.1;
      record(w, last_call.Pd, LOGP(o.Dv) + LD);
    }
  }
  return P2;
}

// After a failed flash: the end far outside the two phases; a restart that
// demands exact ends after three failures; else the start of the next flash
// perturbed from (q0, P0), alternately up and down (kContinue).
Step after_failed_flash(TdWork& w, Outputs& o, double q0, double P0, double dP) {
  if (o.q <= -1.0 || o.q >= 2.0) return Step::kFinish;
  if (++w.c > 3 && (w.bubble != kExact || w.dew != kExact)) {
    if (w.bubble == kEstimate) w.bubble = kExactDemanded;
    if (w.dew == kEstimate) w.dew = kExactDemanded;
    return Step::kRestart;
  }
  const double s = w.c % 2 == 1 ? 1.0 : -1.0, c = w.c;
  const double k = o.q < 0.1 ? 0.02 : 0.002;
  o.q = q0 * (1.0 + s * c * c * c * k);
  if (o.q <= 0.0 || o.q >= 1.0) o.q = std::abs(q0 * (1.0 - s * c * c * k));
  o.P = P0 * (1.0 + s * c * dP);
  int ierr2 = 0;
  std::string herr2;
  SAT0EST(w.T, o.P, *w.z, o.x, o.y, ierr2, herr2);
  if (StopsTheCall(ierr2)) PHSPL2(kPhaseSplitEstimate, 1, o.q, *w.z, last_call.xd, last_call.yb, o.x, o.y);
  return Step::kContinue;
}

// The next pressure predicted from the history (code: record or predict),
// subdivided when the prediction or the residual f stalls.
void next_pressure(TdWork& w, Outputs& o, double f, int code) {
  const bool stalled = std::abs(w.it.fh[hist::kPrevious] - f) < 1e-15 && w.n > 2;
  const double P_now = o.P;
  ITERPRED(code, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, o.P, w.n, w.it.count, w.it.haveNeg,
           w.it.havePos);
  if ((std::abs(o.P - P_now) < 1e-15 && w.n > 2) || stalled)
    ITERPRED(iterpred::kSubdivide, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, o.P, w.n,
             w.it.count, w.it.haveNeg, w.it.havePos);
}

// The pressure iteration on ln(bulk density) - ln(D).
Step iterate_pressure(TdWork& w, Outputs& o) {
  const double P2 = enter_exact_ends(w, o);
  if (w.bubble == kExact && w.dew == kExact && last_call.Pb - last_call.Pd > kSameEndPressure * last_call.Pd &&
      pressure_between_ends(w, o))
    return Step::kFinish;
  double dP = 1e-5 * std::abs(last_call.Pb - last_call.Pd);
  if (dP < 1e-6) dP = 1e-5;
  const double q0 = o.q, P0 = o.P;
  int code = iterpred::kRecord;
  for (;;) {
    if (++w.n > kMaxPasses) {
      report(kTwoPhaseNotConverged, 0.0, o);
      return Step::kFinish;
    }
    if (w.n == 10 || w.n == 15 || w.n == 20) {
      w.tol = std::min(2.0 * w.tol, kLoosestDensityTolerance);
      w.balance = std::min(10.0 * w.balance, kLoosestBalance);
    }
    flash_pass(w, o);
    if (StopsTheCall(o.ierr)) {
      const Step step = after_failed_flash(w, o, q0, P0, dP);
      if (step != Step::kContinue) return step;
      continue;
    }
    const double f = density_residual(w, o);
    w.it.xh[hist::kNewest] = o.P;
    w.it.fh[hist::kNewest] = f;
    if (w.n > 1 && converged(w, o, f)) return Step::kFinish;
    next_pressure(w, o, f, code);
    code = iterpred::kPredict;
    if (std::abs(o.q) < 1e-9 && w.n > 8) o.q = q0;
    else if (w.n == 1) o.P = P2;
  }
}

// Next to an azeotrope the bubble and dew pressures at T all but coincide
// and a split at a pressure between them resolves its vapour fraction only
// to some 1e-11 (see near_azeotrope_state.h): the pressure iteration then
// meets D with a fraction that scatters from one T to the next, or finds no
// pass within its tolerance (error 226), and the density flashes with P, h
// or s, which iterate T through this flash, stall on that scatter. There the
// state is solved at the fraction itself, from the ends at T. True with the
// state in the outputs; false, the outputs untouched, where the ends are not
// next to an azeotrope or that fails.
bool state_next_to_azeotrope(const TdWork& w, const two_phase::AzeotropeEnds& ends, Outputs& o) {
  if (w.icomp != 0 || !two_phase::near_azeotrope_state_at_density(w.T, w.D, *w.z, ends, o.P, o.Dl, o.Dv, o.x, o.y, o.q))
    return false;
  o.ierr = 0;
  o.herr.clear();
  return true;
}

// With both ends exact, before the pressure iteration.
bool split_next_to_azeotrope(const TdWork& w, Outputs& o) {
  return w.bubble == kExact && w.dew == kExact &&
         state_next_to_azeotrope(w, {last_call.Pb, last_call.Pd, o.Dl, o.Dv, last_call.yb, last_call.xd}, o);
}

// A call that reuses the last call's state iterates from it without the
// exact ends, and its restart takes the bubble point from that state's
// phases (R507A at 220.05 K: 79.4 kPa for 73.8): where it fails, the ends
// are found afresh and the state is solved at its fraction when they lie
// next to an azeotrope.
void reused_next_to_azeotrope(const TdWork& w, Outputs& o) {
  if (w.icomp != 0) return;
  std::string herr;
  const SatState bubble = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, herr);
  if (StopsTheCall(bubble.ierr)) return;
  const SatState dew = SaturationAtT(w.T, *w.z, SatKind::kDewPoint, herr);
  if (!StopsTheCall(dew.ierr)) state_next_to_azeotrope(w, {bubble.p, dew.p, bubble.dl, dew.dv, bubble.y, dew.x}, o);
}

void solve(TdWork& w, Outputs& o) {
  const bool reused = w.reuse;  // a restart drops w.reuse
  for (;;) {
    if (bubble_point(w, o) == Step::kFinish) return;
    if (w.icomp == 0 ? on_bubble_end(w, o) : std::abs(o.q) < w.tol) {
      return w.pseudo_pure ? void() : finish_on_bubble_point(w, o);
    }
    if (w.D > o.Dl || o.Dv <= 0.0) return report(kTwoPhaseNotConverged, 0.0, o);
    if (!(w.reuse && !w.pseudo_pure)) {
      if (dew_point(w, o) == Step::kFinish) return;
    }
    if (split_next_to_azeotrope(w, o)) return;
    if (iterate_pressure(w, o) != Step::kRestart) {
      if (reused && StopsTheCall(o.ierr)) reused_next_to_azeotrope(w, o);
      return;
    }
    w.reuse = false;
  }
}


}  // namespace td_two_phase

void TDFL2(double& T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  using namespace td_two_phase;
  Outputs o{P, Dl, Dv, x, y, q, ierr, herr};
  {
    NestingGuard nested;
    ierr = 0;
    TdWork w;
    w.z = &z, w.D = D;
    PURECMP(z, w.icomp);
    w.pseudo_pure = w.icomp > 0 && LIBFLAGS.ppfflag[w.icomp] == 1;
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(w.icomp, z, w.Tm, w.Pm, w.Dm, ierr0, herr0);
    if (T < 0.0) {
      T = std::abs(T);
      w.reuse = true;
      P = last_call.P, Dl = last_call.Dl, Dv = last_call.Dv, x = last_call.x, y = last_call.y, q = last_call.q;
    } else {
      q = 0.0;
    }
    w.T = T;
    if (D <= 0.0 || T <= 0.0) {
      report(kInputNotPositive, D, o);
    } else {
      solve(w, o);
      settle_next_to_critical_point(w, o);
    }
    // A vapour fraction below 1e-12 is the bubble point, unless the vapour is
    // so light that it still moves the bulk density.
    if (std::abs(q) < 1e-12 && std::abs(q) * Dl < kDensityTolerance * Dv) q = 0.0;
    if (std::abs(q - 1.0) < 1e-12) q = 1.0;
  }
  GETERRMSG(ierr, herr);
  if (!StopsTheCall(ierr)) {
    last_call.P = P, last_call.Dl = Dl, last_call.Dv = Dv, last_call.x = x, last_call.y = y, last_call.q = q;
  }
}

}  // namespace valmeko
