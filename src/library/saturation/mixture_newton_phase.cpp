// One phase of SATTP's Newton iteration: the rows of its fugacity equations
// and its density next to a start value.
#include "library/saturation/mixture_newton_phase.h"

#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/logp.h"
#include "library/properties/composition_derivatives.h"
#include "library/properties/evaluation.h"

namespace valmeko::sattp {

namespace {

// A phase density of the split at given T and P that starts next to its root
// (the last pass's, or the last split's) is found by Halley steps on P(T, D)
// alone: the density solver's phase choice, estimates and checks are for a
// start that may lie anywhere. Within this relative reach of the start, in at
// most this many evaluations, with (dP/dD)_T > 0 at each. A step below
// kRootStep of D ends it at the density evaluated last, which the phase's
// derivatives are then taken at (the density solver's second-order steps end
// the same way). Only where the split's last bits decide nothing: not for
// bubble and dew points (the flashes' phase boundaries follow their last
// bits), not below kSettledFromPressure (a liquid's P(T, D) rounds above
// 1e-13 there) and not within kNearCriticalSplit of the critical temperature
// estimate (where the phases differ little and the split is ill-conditioned).
constexpr double kNearRoot = 0.01;
constexpr int kNearRootEvaluations = 5;
constexpr double kRootStep = 1e-13;

}  // namespace

// ln f_i is taken at the phase's own pressure P(T, D): ln(x_i phi_i) of the
// derivatives carries -ln Z, and a stiff liquid's Z = P(T, D)/(D R T) holds
// the pressure asked for only to the last digits of D (1e-7 of P at 0.005
// kPa), which would put that noise into the residuals and the point.
void phase_rows(const Problem& pb, const CompVec& comp, double T, double D, double P, const CompVec& dnadn,
                PhaseRows& r) {
  const MixDeriv& m = MIXDERIV;
  const auto l = static_cast<std::size_t>(pb.order[pb.n]);
  const auto f = static_cast<std::size_t>(pb.order[1]);
  const double own_pressure = LOGP(comp[f] * D * GASCONST.rxgas * T / P) + dnadn[f] - m.xlnfi[f];  // ln(P(T, D)/P)
  r.own_pressure = own_pressure;
  for (int k = 1; k <= pb.n; ++k) {
    const auto i = static_cast<std::size_t>(pb.order[k]);
    r.lnf[k] = m.xlnfi[i] + own_pressure;
    r.dt[k] = m.dphidt[i];
    r.dp[k] = m.dphidp[i];
    for (int c = 1; c < pb.n; ++c) {
      const auto j = static_cast<std::size_t>(pb.order[c]);
      double v = m.dphidxj[j][i] - m.dlnphiidxj[l][i];
      if (i == l && comp[l] > 1e-50) v -= 1.0 / comp[l];
      r.rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = v;
    }
  }
}

// The root of P(T, D) = P next to the start D (see kNearRoot); false leaves D
// as it was.
bool root_nearby(double T, double P, const CompVec& comp, double& D) {
  if (!(D > 0.0)) return false;
  double d = D;
  for (int evaluation = 1; evaluation <= kNearRootEvaluations; ++evaluation) {
    const ReducedState state = ReduceState(T, d, comp);
    std::array<double, 3> a{};
    state.A({{{0, 1}, {0, 2}, {0, 3}}}, a);
    const double rt = GasConstant() * T;
    const double miss = P - d * rt * (1.0 + a[0]);
    const double dpdd = rt * (1.0 + 2.0 * a[0] + a[1]);
    const double d2pdd2 = (rt / d) * (2.0 * a[0] + 4.0 * a[1] + a[2]);
    if (!std::isfinite(miss) || !std::isfinite(d2pdd2) || !(dpdd > 0.0)) return false;
    const double newton = miss / dpdd;
    const double halley = miss / (dpdd + 0.5 * miss * d2pdd2 / dpdd);
    const double step = std::isfinite(halley) && std::abs(halley) <= 2.0 * std::abs(newton) ? halley : newton;
    if (std::abs(step) <= kRootStep * d) {
      D = d;
      return true;
    }
    d += step;
    if (!(std::abs(d - D) <= kNearRoot * D)) return false;
  }
  return false;
}

}  // namespace valmeko::sattp
