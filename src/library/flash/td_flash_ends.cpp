// The two-phase temperature-density flash's saturated ends at T: the bubble
// and dew points (exact or estimated) and a density that lies on one of them.
#include "library/flash/td_flash_two_phase_work.h"

namespace valmeko {
namespace td_two_phase {

// A blend's bubble (kind 1) or dew point (kind 2) at T, exact from the start:
// the saturation store answers it at a T already met, and at a new T it costs
// less than one flash that a poor estimate sends outside the envelope. True
// when found; otherwise the estimate takes over, as for a pseudo-pure fluid.
bool exact_blend_point(TdWork& w, SatKind kind, Outputs& o) {
  const bool bubble = kind == SatKind::kBubblePoint;
  Source& source = bubble ? w.bubble : w.dew;
  if (w.icomp > 0 || w.reuse || source != kEstimate) return false;
  std::string herr;
  SatState sat = SaturationAtT(w.T, *w.z, kind, herr);
  if (StopsTheCall(sat.ierr)) return false;
  order_densities(w, sat.dl, sat.dv);
  if (bubble) {
    o.P = sat.p, o.Dl = sat.dl, o.Dv = sat.dv, o.x = sat.x, last_call.yb = sat.y;
    w.Dv_bubble = sat.dv;
    const double q = density_quality(w, o.P, o.Dl, o.Dv);
    if (std::abs(q) < 100.0) o.q = q;
  } else {
    last_call.Pd = sat.p, o.Dv = sat.dv, last_call.xd = sat.x, o.y = sat.y;
    w.Dl_dew = sat.dl;
  }
  o.ierr = sat.ierr, o.herr = herr;
  source = kExact;
  return true;
}

// The exact bubble point at T into the outputs, its incipient vapour kept
// for the next call.
void exact_bubble_point(TdWork& w, Outputs& o) {
  const SatState bub = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, o.herr,
                                     {w.T, o.P, o.Dl, o.Dv, o.x, last_call.yb, o.ierr});
  o.P = bub.p, o.Dl = bub.dl, o.Dv = bub.dv, o.x = bub.x, last_call.yb = bub.y, o.ierr = bub.ierr;
}

// The exact dew point at T into the outputs, its incipient liquid kept for
// the next call.
void exact_dew_point(TdWork& w, Outputs& o) {
  const SatState dew = SaturationAtT(w.T, *w.z, SatKind::kDewPoint, o.herr,
                                     {w.T, last_call.Pd, 0.0, o.Dv, last_call.xd, o.y, o.ierr});
  last_call.Pd = dew.p, o.Dv = dew.dv, last_call.xd = dew.x, o.y = dew.y, o.ierr = dew.ierr;
  w.Dl_dew = dew.dl;
}

// The bubble point at T, from the estimate when it is usable. kFinish for a
// pure fluid, whose answer is the saturation state.
Step bubble_point(TdWork& w, Outputs& o) {
  int ierr2 = 0;
  std::string herr2;
  if (exact_blend_point(w, SatKind::kBubblePoint, o)) return Step::kContinue;
  if (!w.reuse) {
    o.x = *w.z;
    double t = w.T, scratch1 = 0.0, scratch2 = 0.0;
    SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessUsual, 0, *w.z, t, o.P, o.Dl, scratch1, scratch2, o.Dv, last_call.yb,
             ierr2, herr2);
    order_densities(w, o.Dl, o.Dv);
    o.q = density_quality(w, o.P, o.Dl, o.Dv);
  }
  // An estimate that puts the density beyond the bubble point (q < 0) or
  // outside its envelope (a quality code) is checked by the exact point.
  const bool usable = o.q >= 0.001 && o.q < 100.0 && !StopsTheCall(ierr2) && w.bubble != kExactDemanded;
  if (w.reuse || w.icomp > 0 || !usable) {
    exact_bubble_point(w, o);
    order_densities(w, o.Dl, o.Dv);
    const double q = density_quality(w, o.P, o.Dl, o.Dv);
    if (std::abs(q) < 100.0) o.q = q;
    if (w.icomp > 0 && !w.pseudo_pure) return Step::kFinish;
    w.bubble = kExact;
  }
  return Step::kContinue;
}

// A blend's density on an exact saturated end, whose own phase has the
// density D_end and its incipient phase (composition incipient) D_inc: a
// density beyond the end within the tolerance, or one so close inside it
// that the end's phases at the lever rule's fraction f of the incipient
// phase close the balance of z as well as a split's phases must at the first
// passes (kBalance). Neither the fraction nor the density alone can tell:
// next to the bubble end, where the incipient vapour is a million times less
// dense than the liquid, f stays below 1e-9 for liquids 0.1 % lighter or
// denser; next to the dew end the bulk density departs from the vapour's by
// about the state's depth in P inside the line. The balance's miss
// f |incipient - z| is about that depth: a looser test (kLoosestBalance, or
// the density tolerance at the dew end) took states 1e-9 inside the line
// for the end point, and the density flashes with h or s, which iterate T
// through such states, then met their value no better than some 1e-10.
bool on_end(const TdWork& w, double D_end, double D_inc, const CompVec& incipient) {
  const double f = lever_quality(w.D, D_end, D_inc);
  if (!(f > 0.0)) return std::abs(std::log(w.D / D_end)) < w.tol;
  return BalanceMiss(*w.z, *w.z, incipient, f) <= kBalance;
}

bool on_bubble_end(const TdWork& w, const Outputs& o) {
  return w.bubble == kExact && o.Dv > 0.0 && on_end(w, o.Dl, o.Dv, last_call.yb);
}

bool on_dew_end(const TdWork& w, const Outputs& o) {
  return w.dew == kExact && w.Dl_dew > 0.0 && on_end(w, o.Dv, w.Dl_dew, last_call.xd);
}

// A density on a saturated end: the state is that saturation point, with its
// incipient phase at its own composition and density (an estimated point is
// first made exact), and the lever rule's vapour fraction unless the density
// is that of the end's own phase (D_end) within the tolerance: the end's
// vapour fraction end_q then (0 or 1; the lever rule there gives only the
// last digits of the end's densities).
double end_quality(const TdWork& w, double D_end, double end_q, const Outputs& o) {
  return std::abs(std::log(w.D / D_end)) < w.tol ? end_q : lever_quality(w.D, o.Dl, o.Dv);
}

void finish_on_bubble_point(TdWork& w, Outputs& o) {
  if (w.bubble != kExact) {
    exact_bubble_point(w, o);
    order_densities(w, o.Dl, o.Dv);
  }
  o.x = *w.z, o.y = last_call.yb;
  o.q = end_quality(w, o.Dl, 0.0, o);
}

void finish_on_dew_point(TdWork& w, Outputs& o) {
  exact_dew_point(w, o);
  o.P = last_call.Pd, o.Dl = w.Dl_dew;
  order_densities(w, o.Dl, o.Dv);
  o.x = last_call.xd, o.y = *w.z;
  o.q = end_quality(w, o.Dv, 1.0, o);
}

// The dew point at T and the interpolated start pressure. kFinish at the dew
// point itself and for a pseudo-pure fluid.
Step dew_point(TdWork& w, Outputs& o) {
  last_call.Pb = o.P;
  int ierr2 = 0;
  std::string herr2;
  if (!exact_blend_point(w, SatKind::kDewPoint, o)) {
    double t = w.T, scratch1 = 0.0, scratch2 = 0.0, scratch3 = 0.0;
    SATGUESS(kPhaseVapour, kGuessGivenT, kGuessUsual, 0, *w.z, t, last_call.Pd, o.Dv, scratch1, scratch2, scratch3,
             last_call.xd, ierr2, herr2);
    if (StopsTheCall(ierr2) || w.pseudo_pure || w.dew == kExactDemanded || w.D / 10.0 > std::abs(w.D - o.Dv) ||
        o.Dv >= w.D) {
      exact_dew_point(w, o);
      w.dew = kExact;
    }
  }
  order_densities(w, o.Dl, o.Dv);
  o.q = density_quality(w, o.P, o.Dl, o.Dv);
  if (ISZERO(last_call.Pb)) last_call.Pb = 1000.0;
  if (ISZERO(last_call.Pd)) last_call.Pd = last_call.Pb;
  o.P = o.q * last_call.Pd + (1.0 - o.q) * last_call.Pb;
  if (w.icomp == 0 ? on_dew_end(w, o) : std::abs(o.q - 1.0) < w.tol) {
    finish_on_dew_point(w, o);
    return Step::kFinish;
  }
  if (w.pseudo_pure) return Step::kFinish;
  if (o.Dv > w.D || o.Dv <= 0.0) {
    report(kTwoPhaseNotConverged, 0.0, o);
    return Step::kFinish;
  }
  SAT0EST(w.T, o.P, *w.z, o.x, o.y, ierr2, herr2);
  if (ierr2 > 0) PHSPL2(kPhaseSplitEstimate, 1, o.q, *w.z, last_call.xd, last_call.yb, o.x, o.y);
  return Step::kContinue;
}

}  // namespace td_two_phase
}  // namespace valmeko
