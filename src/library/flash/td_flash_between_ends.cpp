// The two-phase temperature-density flash between exact bubble and dew
// points: a start from the ends and the pressure bracketed by them.
#include "library/flash/td_flash_two_phase_work.h"

namespace valmeko {
namespace td_two_phase {

// Pressure and residual of a split tried inside the bracket.
struct Trial {
  double P = 0.0, g = 0.0;
};

// The last three trials, newest last, and how many were added.
struct Trials {
  std::array<Trial, 3> t{};
  int count = 0;
  void add(double P, double g) {
    t[0] = t[1], t[1] = t[2], t[2] = {P, g};
    ++count;
  }
  // Where g reaches zero: inverse quadratic interpolation through three
  // trials, a secant through two.
  double zero() const {
    const Trial &a = t[0], &b = t[1], &c = t[2];
    if (count >= 3 && a.g != b.g && a.g != c.g && b.g != c.g) {
      return a.P * b.g * c.g / ((a.g - b.g) * (a.g - c.g)) + b.P * a.g * c.g / ((b.g - a.g) * (b.g - c.g)) +
             c.P * a.g * b.g / ((c.g - a.g) * (c.g - b.g));
    }
    return b.g != c.g ? c.P - c.g * (c.P - b.P) / (c.g - b.g) : c.P;
  }
  // dg/dP of the newest two (0 at one pressure).
  double slope() const { return t[2].P != t[1].P ? (t[2].g - t[1].g) / (t[2].P - t[1].P) : 0.0; }
};

// A start between the exact ends for the given density. The phases'
// compositions and densities are taken linear in the vapour fraction from the
// bubble point (q 0) to the dew point (q 1), and the lever rule on their
// specific volumes gives the fraction q the density asks for; the K-values,
// exact at both ends, are taken linear in ln P between them, and the
// Rachford-Rice sum at q, which rises from below 0 at Pb to above 0 at Pd,
// gives the pressure and the phases. Both by halving (50 halvings: far below
// any tolerance, and nothing here costs an evaluation of the equation).
// False, with the outputs untouched, when an incipient phase lacks a
// component of the feed.
constexpr int kModelHalvings = 50;

bool model_start(const TdWork& w, Outputs& o) {
  const CompVec& z = *w.z;
  CompVec lnKb{}, lnKd{}, K{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(last_call.yb[i] > 0.0 && last_call.xd[i] > 0.0)) return false;
    lnKb[i] = std::log(last_call.yb[i] / z[i]);
    lnKd[i] = std::log(z[i] / last_call.xd[i]);
  }
  const double Dl_b = o.Dl, Dv_d = o.Dv;
  const auto liquid = [&](double q) { return (1.0 - q) * Dl_b + q * w.Dl_dew; };
  const auto vapour = [&](double q) { return (1.0 - q) * w.Dv_bubble + q * Dv_d; };
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < kModelHalvings; ++k) {
    const double q = 0.5 * (lo + hi);
    ((1.0 - q) / liquid(q) + q / vapour(q) < 1.0 / w.D ? lo : hi) = q;
  }
  const double q = 0.5 * (lo + hi);
  const auto rachford_rice = [&](double s) {
    double sum = 0.0;
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      if (z[i] <= 0.0) continue;
      K[i] = std::exp((1.0 - s) * lnKb[i] + s * lnKd[i]);
      sum += z[i] * (K[i] - 1.0) / (1.0 + q * (K[i] - 1.0));
    }
    return sum;
  };
  lo = 0.0, hi = 1.0;
  for (int k = 0; k < kModelHalvings; ++k) (rachford_rice(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
  const double s = 0.5 * (lo + hi);
  rachford_rice(s);
  o.P = std::exp((1.0 - s) * std::log(last_call.Pb) + s * std::log(last_call.Pd));
  o.q = q, o.Dl = liquid(q), o.Dv = vapour(q);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    o.x[i] = z[i] > 0.0 ? z[i] / (1.0 + q * (K[i] - 1.0)) : 0.0;
    o.y[i] = K[i] * o.x[i];
  }
  return true;
}

// The phases of the next split, next to the critical point: those of the
// split at P moved towards the end the step heads for (at the dew end the
// liquid is the dew point's incipient one and the vapour z, at the bubble end
// the other way round), linearly in the pressure. The split's Newton
// iteration, started from the phases at P alone, can fall into one phase
// there, where a small step in P moves x and y by a large fraction of their
// difference.
void phases_towards_end(const TdWork& w, double P, double next, Outputs& o) {
  if (!(o.Dv > kNearCriticalDensities * o.Dl)) return;
  const bool to_dew = next < P;
  const double end = to_dew ? last_call.Pd : last_call.Pb;
  if (!(std::abs(end - P) > 0.0)) return;
  const double f = (next - P) / (end - P);
  const CompVec& z = *w.z;
  const CompVec& x_end = to_dew ? last_call.xd : z;
  const CompVec& y_end = to_dew ? z : last_call.yb;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    o.x[i] += f * (x_end[i] - o.x[i]);
    o.y[i] += f * (y_end[i] - o.y[i]);
  }
}

// One split at the current pressure, from the outputs; a failed one once
// more from the phases between the exact ends (near the critical point the
// estimates' phases can fall into one).
void bracketed_split(const TdWork& w, Outputs& o, bool& retried) {
  const double Dl = o.Dl, Dv = o.Dv, q = o.q;
  TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
  if (!StopsTheCall(o.ierr) || retried) return;
  retried = true;
  o.Dl = Dl, o.Dv = Dv, o.q = q;
  PHSPL2(kPhaseSplitEstimate, 1, o.q, *w.z, last_call.xd, last_call.yb, o.x, o.y);
  TPFL2(w.T, o.P, *w.z, o.Dl, o.Dv, o.x, o.y, o.q, o.ierr, o.herr);
}

// The split of the passes between the exact ends whose phases close the
// balance of z best at the lever rule's vapour fraction, with that fraction.
struct BestSplit {
  double miss = HUGE_VAL, P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  void offer(const TdWork& w, const Outputs& o) {
    const double q_lever = lever_quality(w.D, o.Dl, o.Dv);
    if (!(q_lever > 0.0 && q_lever < 1.0)) return;
    const double m = BalanceMiss(*w.z, o.x, o.y, q_lever);
    if (m < miss) miss = m, P = o.P, Dl = o.Dl, Dv = o.Dv, q = q_lever, x = o.x, y = o.y;
  }
};

// The pressure between exact bubble and dew pressures Pb > Pd. The split's
// vapour fraction q(P) runs from 0 at Pb to 1 at Pd, and the given density
// asks for the lever rule's fraction q_l of the split's phase densities: g =
// q - q_l falls through zero inside [Pd, Pb], and the ends' g follow from
// their saturated and incipient densities. Each next pressure is where the
// trials put g's zero, kept inside the bracket by halving it when it leaves
// it or a split lands on an end; each split starts from the last, with the
// vapour fraction moved along g's slope. When the passes end short of
// kBalance, the split that closed the balance best at its lever rule's
// fraction is taken, if within kLoosestBalance. False, with the start state
// back in the outputs, when a split fails twice or no split comes that close:
// the general iteration then takes over.
bool pressure_between_ends(TdWork& w, Outputs& o) {
  const double P0 = o.P, Dl0 = o.Dl, Dv0 = o.Dv, q0 = o.q;
  const CompVec x0 = o.x, y0 = o.y;
  BestSplit best;
  double lo = last_call.Pd, hi = last_call.Pb;  // g(lo) > 0 > g(hi)
  Trials trials;
  if (w.Dv_bubble > 0.0 && w.Dl_dew > 0.0) {
    trials.add(lo, 1.0 - lever_quality(w.D, w.Dl_dew, o.Dv));
    trials.add(hi, -lever_quality(w.D, o.Dl, w.Dv_bubble));
    model_start(w, o);
  }
  bool retried = false;
  for (int pass = 1; pass <= kBracketedPasses; ++pass) {
    bracketed_split(w, o, retried);
    if (StopsTheCall(o.ierr)) break;
    const double P = o.P;
    double next = 0.0;
    if (o.q >= 1.0 || o.q <= 0.0) {
      // On an end of the split: no fraction to step from.
      (o.q >= 1.0 ? lo : hi) = P;
      next = 0.5 * (lo + hi);
    } else {
      if (converged(w, o, density_residual(w, o))) return true;
      best.offer(w, o);
      const double g = o.q - lever_quality(w.D, o.Dl, o.Dv);
      (g > 0.0 ? lo : hi) = P;
      trials.add(P, g);
      // Until two trials give a falling g, that of a fraction linear in P.
      double slope = -1.0 / (last_call.Pb - last_call.Pd);
      if (trials.count >= 2 && trials.slope() < 0.0) slope = trials.slope();
      next = trials.count >= 2 ? trials.zero() : P - g / slope;
      if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
      o.q = std::clamp(o.q + slope * (next - P), 1e-9, 1.0 - 1e-9);
      phases_towards_end(w, P, next, o);
    }
    if (!(hi - lo > 1e-15 * hi)) break;
    o.P = next;
  }
  o.ierr = 0;
  if (best.miss <= kLoosestBalance) {
    o.P = best.P, o.Dl = best.Dl, o.Dv = best.Dv, o.q = best.q, o.x = best.x, o.y = best.y;
    return true;
  }
  o.P = P0, o.Dl = Dl0, o.Dv = Dv0, o.q = q0, o.x = x0, o.y = y0;
  return false;
}

}  // namespace td_two_phase
}  // namespace valmeko
