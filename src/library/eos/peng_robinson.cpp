// Reduced residual Helmholtz energy of the Peng-Robinson model (PHIPRK, PHIPR),
// its linear reducing values (REDLIN) and the temperature derivatives of the
// mixture attraction (DAPRDT, DAPRT1, D2APRT).
#include "library/eos/peng_robinson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "library/eos/logp.h"
#include "library/eos/peng_robinson_params.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace pr_detail {

// The derivatives follow from a = ac root^2 with root linear in sqrt(T), so T must be positive. In
// d2a the kappa^2 part of da is constant in T and drops out. Root changes sign at sqrt(T / tc) = 1
// + 1 / kappa, for kappa = 0.5 at 9 tc; beyond it a rises again and da is positive.
ComponentParams component_params(std::size_t i, double T, double r) {
  const double tc = PRCONST.tcpr[i];
  const double pc = PRCONST.pcpr[i];
  const double w = PRCONST.acnpr[i];
  ComponentParams p;
  p.b = DIVZ(kCoVolume * r * tc, pc);
  p.kappa = 0.37464 + 1.54226 * w - 0.26992 * w * w;
  p.ac = kAttraction * r * r * DIVZ(tc * tc, pc);
  const double root = 1.0 + p.kappa * (1.0 - std::sqrt(DIVZ(T, tc)));
  p.a = p.ac * root * root;
  p.da = -p.ac * p.kappa * root / std::sqrt(T * tc);
  p.d2a = 0.5 * p.ac * p.kappa * (1.0 + p.kappa) / std::sqrt(tc) * std::pow(T, -1.5);
  return p;
}

PairAttraction pair_attraction(const ComponentParams& p, const ComponentParams& q) {
  const double prod = p.a * q.a;
  // The derivatives divide by s and prod, so a vanishing product returns zeros; the negated test
  // catches NaN as well.
  if (!(prod > 0.0)) return {0.0, 0.0, 0.0};
  const double s = std::sqrt(prod);
  const double dprod = p.da * q.a + p.a * q.da;
  const double d2prod = p.d2a * q.a + 2.0 * p.da * q.da + p.a * q.d2a;
  // With s = sqrt(prod), s' = prod' / (2 s), and s^3 is written as s * prod in s''. For two equal
  // components with a = 4 and da = -2, prod is 16 and dprod -16, which gives s = 4 and ds = -2.
  return {s, dprod / (2.0 * s), d2prod / (2.0 * s) - dprod * dprod / (4.0 * s * prod)};
}

double pair_kij(std::size_t i, std::size_t j) { return PRKIJS->fprkij[i][j][1]; }

double translation(const CompVec& x, int k) {
  // This test comes first, so the three-parameter form has no translation for a pure component
  // either.
  if (LIBFLAGS.imixmodel == kModelPr3) return 0.0;
  if (k > 0) return PRCONST.prcoef[static_cast<std::size_t>(k)][1];
  double c = 0.0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(FLDCONST.nc); ++i) c += x[i] * PRCONST.prcoef[i][1];
  return c;
}

}  // namespace pr_detail

namespace {

using pr_detail::ComponentParams;

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kTwoSqrt2 = 2.8284271247461903;
constexpr double kFloor = 1e-9;        // floor of the arguments of logarithms and of divisors
constexpr double kLowestDelta = 1e-10;
constexpr double kLargestAttraction = 1e5;

// Attraction a, co-volume b, translation c of the state and the temperature derivatives of a.
struct MixtureParams {
  double a = 0.0, da = 0.0, d2a = 0.0, b = 0.0, c = 0.0;
};

std::size_t component_count() {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
}

// The translation stays 0 here; PHIPRK and PHIPR set it before they call derivative.
MixtureParams pure_params(std::size_t k, double T, double r) {
  const ComponentParams p = pr_detail::component_params(k, T, r);
  return {p.a, p.da, p.d2a, p.b, 0.0};
}

MixtureParams mixture_params(const CompVec& x, double T, double r) {
  const std::size_t nc = component_count();
  platform::OneBased<ComponentParams, kMaxComponents> p{};
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] > 0.0) p[i] = pr_detail::component_params(i, T, r);
  }
  MixtureParams m;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (!(x[i] > 0.0)) continue;
    m.b += x[i] * p[i].b;
    for (std::size_t j = 1; j <= nc; ++j) {
      if (!(x[j] > 0.0)) continue;
      // The double loop meets a pair of different components twice, which supplies the factor 2 of
      // the cross term. For equal fractions, kij = 0 and a of 4 and 9, the sum is 1 + 2.25 + 2 *
      // 1.5 = 6.25.
      const double weight = x[i] * x[j] * (1.0 - pr_detail::pair_kij(i, j));
      const pr_detail::PairAttraction s = pr_detail::pair_attraction(p[i], p[j]);
      m.a += weight * s.s;
      m.da += weight * s.ds;
      m.d2a += weight * s.d2s;
    }
  }
  return m;
}

// The derivative table of the model at T [K], D [mol/dm3].
double derivative(int itau, int idel, double T, double D, double R, const MixtureParams& m) {
  const double a = m.a, b = m.b, c = m.c;
  // Beyond the cut-off every order is 0, the co-volume part included, so the state is that of the
  // ideal gas. PrAttractionBeyondCutoff must use the same bound.
  if (std::abs(a) > kLargestAttraction) return 0.0;
  const double v = DIVZ(1.0, D);
  const double rt = R * T;
  // M is the first density derivative of the co-volume term, D d/dD of -ln(1 + (c - b) D). Q times
  // D is the cubic's denominator in terms of density, so the attraction contributes -a / (R T Q)
  // to the same order.
  const double M = -(c - b) * D / (1.0 + c * D - b * D);
  const double Q = ((1.0 + c * D) * (1.0 + D * (c + 2.0 * b)) - D * D * b * b) / D;
  // The floor keeps the divisions by E finite when b is 0; the logarithm of log_h is then 0 too.
  const double E = std::max(kFloor, kTwoSqrt2 * b);
  auto log_h = [&] {
    const double u = 2.0 * (v + c + b);
    return LOGP(std::max(kFloor, (u - kTwoSqrt2 * b) / (u + kTwoSqrt2 * b)));
  };
  if (itau == 0 && idel == 0) {
    const double G = std::max(kFloor, v);
    const double F = std::max(kFloor, v + c - b);
    return LOGP(G) - LOGP(F) + a / rt * log_h() / E;
  }
  if (itau == 1 && idel == 1) {
    const double W = 2.0 * ((c + b) * D + 1.0);
    // The co-volume term does not depend on temperature, so only a / T contributes. The product of
    // the two brackets equals 4 D Q, which makes this (da - a / T) / (R Q).
    return 4.0 * D * (m.da - a / T) / (R * (W - E * D) * (W + E * D));
  }
  // This must stand before the switch, which looks at idel alone and would answer these orders
  // with a pure density derivative.
  if (itau >= 1 && idel >= 1 && itau <= 2 && idel <= 2) return 0.0;
  switch (idel) {
    case 1: return M - DIVZ(a, rt * Q);
    case 2: {
      // P is the density derivative of Q * D, needed by the second and third orders.
      const double P = 2.0 * b + 2.0 * (c * D * (c + 2.0 * b) + c - D * b * b);
      return M * M + P * DIVZ(a, rt * Q * Q);
    }
    case 3: {
      const double P = 2.0 * b + 2.0 * (c * D * (c + 2.0 * b) + c - D * b * b);
      return 2.0 * M * M * M - 2.0 * P * P * DIVZ(a, rt * Q * Q * Q) +
             2.0 * D * (c * (c + 2.0 * b) - b * b) * DIVZ(a, rt * Q * Q);
    }
    default: break;
  }
  if (itau == 1) return log_h() * (a / T - m.da) / R * DIVZ(1.0, E);
  // tau^2 d2/dtau2 equals T^2 d2/dT2 + 2 T d/dT. Applied to a / T, the terms in a and da cancel
  // and T * d2a remains.
  if (itau == 2) return T * m.d2a * log_h() / (R * E);
  return 0.0;
}

}  // namespace

void REDLIN(const CompVec& x, double& tred, double& dred) {
  int k = 0;
  PURECMP(x, k);
  if (k > 0) {
    tred = REDPARS.tzred[static_cast<std::size_t>(k)];
    dred = REDPARS.rhoz[static_cast<std::size_t>(k)];
    return;
  }
  double ts = 0.0, vs = 0.0;
  for (std::size_t i = 1; i <= component_count(); ++i) {
    ts += x[i] * REDPARS.tzred[i];
    // Volumes are averaged, not densities: equal fractions with 0.1 and 0.3 dm3/mol give 0.2
    // dm3/mol, hence 5 mol/dm3.
    vs += x[i] * REDPARS.vzred[i];
  }
  if (std::abs(ts) > 5e-13 && std::abs(vs) > 5e-13) {
    tred = ts;
    dred = 1.0 / vs;
  } else {
    tred = 100.0;
    dred = 10.0;
  }
}

double PHIPRK(int icomp, int itau, int idel, double tau, double delta) {
  if (icomp < 1 || icomp > static_cast<int>(kMaxComponents)) return std::numeric_limits<double>::quiet_NaN();
  if (delta <= kLowestDelta || tau <= 0.0) return 0.0;
  const std::size_t k = static_cast<std::size_t>(icomp);
  const double T = REDPARS.tzred[k] / tau;
  const double D = REDPARS.rhoz[k] * delta;
  // The gas constant is taken as GASCONST holds it at the call; it is not set here for the
  // component.
  const double R = GASCONST.rxgas;
  MixtureParams m = pure_params(k, T, R);
  CompVec unit{};
  unit[k] = 1.0;
  m.c = pr_detail::translation(unit, icomp);
  return derivative(itau, idel, T, D, R, m);
}

bool PrAttractionBeyondCutoff(double T, const CompVec& x) {
  if (!(T > 0.0)) return false;
  const auto on_model = [](int model) { return model == kModelPr || model == kModelPr3; };
  const double R = GASCONST.rxgas;
  int k = 0;
  PURECMP(x, k);
  if (k > 0) {
    const auto s = static_cast<std::size_t>(k);
    // A pure composition is judged by its component's own model, a mixture by the mixing model
    // first.
    return on_model(LIBFLAGS.imodel[s]) && std::abs(pure_params(s, T, R).a) > kLargestAttraction;
  }
  if (on_model(LIBFLAGS.imixmodel)) return std::abs(mixture_params(x, T, R).a) > kLargestAttraction;
  // Components on the model inside another mixture model.
  for (std::size_t i = 1; i <= component_count(); ++i) {
    if (x[i] > 0.0 && on_model(LIBFLAGS.imodel[i]) && std::abs(pure_params(i, T, R).a) > kLargestAttraction) {
      return true;
    }
  }
  return false;
}

double PHIPR(int itau, int idel, double tau, double delta, const CompVec& x) {
  if (delta <= kLowestDelta || tau <= 0.0) return 0.0;
  int k = 0;
  PURECMP(x, k);
  double tred = 0.0, dred = 0.0;
  REDLIN(x, tred, dred);
  // tau and delta must have been formed with REDLIN's values, since T and D are recovered from
  // them: tred = 300 K and tau = 1.5 give 200 K.
  const double T = tred / tau;
  const double D = dred * delta;
  const double R = GASCONST.rxgas;
  MixtureParams m = k > 0 ? pure_params(static_cast<std::size_t>(k), T, R) : mixture_params(x, T, R);
  m.c = pr_detail::translation(x, k);
  return derivative(itau, idel, T, D, R, m);
}

namespace {

// sqrt(ac_i ac_j) (1 - kij) and the q, m factors of a_i = ac_i (m_i - q_i sqrt(T))^2.
struct AttractionPair {
  double weight, qi, qj, mi, mj;
};
AttractionPair attraction_pair(std::size_t i, std::size_t j, const ComponentVector& ac,
                               const ComponentVector& kappa) {
  return {std::sqrt(ac[i] * ac[j]) * (1.0 - pr_detail::pair_kij(i, j)), kappa[i] / std::sqrt(PRCONST.tcpr[i]),
          kappa[j] / std::sqrt(PRCONST.tcpr[j]), 1.0 + kappa[i], 1.0 + kappa[j]};
}

// d sqrt(a_i a_j)/dT (1 - kij).
double first_derivative(const AttractionPair& p, double T) {
  // The derivative of (mi - qi sqrt(T)) (mj - qj sqrt(T)), times the pair's weight.
  return p.weight * (p.qi * p.qj - (p.mj * p.qi + p.mi * p.qj) * 0.5 / std::sqrt(T));
}

}  // namespace

double DAPRDT(const CompVec& x, int i, double T, const ComponentVector& ac, const ComponentVector& kappa) {
  const std::size_t nc = component_count();
  if (nc < 1 || i < 1 || i > static_cast<int>(nc)) return 0.0;
  const auto ii = static_cast<std::size_t>(i);
  double sum = 0.0;
  for (std::size_t j = 1; j <= nc; ++j) {
    if (x[j] != 0.0) sum += x[j] * first_derivative(attraction_pair(ii, j, ac, kappa), T);
  }
  // x_i stands in both sums of the symmetric attraction, hence the factor 2. Half of x_i times
  // this result, summed over i, gives da/dT.
  return 2.0 * sum;
}

double DAPRT1(const CompVec& x, int& i, double T, const ComponentVector& ac, const ComponentVector& kappa) {
  const std::size_t nc = component_count();
  double sum = 0.0;
  // The caller's variable is the loop counter, so its value on entry is lost; with three
  // components it comes back as 4.
  for (i = 1; i <= static_cast<int>(nc); ++i) {
    const auto ii = static_cast<std::size_t>(i);
    for (std::size_t j = 1; j <= nc; ++j) sum += x[ii] * x[j] * first_derivative(attraction_pair(ii, j, ac, kappa), T);
  }
  return sum;
}

double D2APRT(const CompVec& x, int& i, double T, const ComponentVector& ac, const ComponentVector& kappa) {
  const std::size_t nc = component_count();
  double sum = 0.0;
  for (i = 1; i <= static_cast<int>(nc); ++i) {
    const auto ii = static_cast<std::size_t>(i);
    for (std::size_t j = 1; j <= nc; ++j) {
      const AttractionPair p = attraction_pair(ii, j, ac, kappa);
      // The term qi qj of first_derivative is constant in T and vanishes; differentiating -0.5 /
      // sqrt(T) gives the factor 0.25 T^-1.5.
      sum += x[ii] * x[j] * p.weight * 0.25 * std::pow(T, -1.5) * (p.mj * p.qi + p.mi * p.qj);
    }
  }
  return sum;
}

}  // namespace valmeko
