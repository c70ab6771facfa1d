// Density and acoustic virial coefficients.
#include "library/properties/virial.h"

#include <array>
#include <cmath>

#include "library/eos/feq_terms.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/eos/phihlm_nonanalytic.h"
#include "library/eos/phihlm_special.h"
#include "library/properties/evaluation.h"
#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr int kHelmholtzTermsModel = 20;
constexpr double kLowestTemperature = 1e-10;  // VIRALL computes nothing at or below it

// Evaluation density of the zero-density route [mol/dm3]: the lowest at which
// every model still evaluates its residual part (some take alpha_r as 0 below
// delta = 1e-10).
constexpr double kLimitDensity = 1e-8;

// Evaluation density of B4 of a mixture [mol/dm3]. The departure function forms
// its third density derivative from factors of order 1 whose sum is of order
// delta^2, so at 1e-8 rounding leaves nothing of it (B4 of R410A at 300 K came
// out 2 % of its value); at 1e-4 that rounding is below 5e-10 dm9/mol3 for the
// project's blends (some 1e-7 of B4), with the remainder quadratic in the
// density smaller still. A pure fluid has no such sum and keeps the lower
// density, where that remainder vanishes.
constexpr double kMixtureB4Density = 1e-4;

double limit_density(const CompVec& x, int order) {
  if (order < 3) return kLimitDensity;
  int c = 0;
  PURECMP(x, c);
  return c == 0 ? kMixtureB4Density : kLimitDensity;
}

// The (nderiv)th temperature derivative of the virial coefficient of the given
// order (1: B2, 2: B3, 3: B4) at density rho from A(m, order):
// B(order+1) = A(0, order) / (rho^order (order-1)!), d/dT = -(tau/T) d/dtau.
double at_density(double T, const CompVec& x, double rho, int order, int nderiv) {
  const ReducedState state = ReduceState(T, rho, x);
  const double scale = (order == 3 ? 0.5 : 1.0) / std::pow(rho, order);
  switch (nderiv) {
    case 0: return scale * state.A(0, order);
    case 1: return -scale * state.A(1, order) / T;
    default: return scale * (state.A(2, order) + 2.0 * state.A(1, order)) / (T * T);
  }
}

// The quotients differ from their limit by a term linear in the density (the
// next coefficient), which reaches 3e-3 of dB3/dT near its extremum at
// 1e-8 mol/dm3 and 1e-4 of B4 of a mixture at 1e-4 mol/dm3; the values at rho
// and 2 rho remove it.
double zero_density(double T, const CompVec& x, int order, int nderiv) {
  if (T <= 0.0) return 0.0;
  const double rho = limit_density(x, order);
  return 2.0 * at_density(T, x, rho, order, nderiv) - at_density(T, x, 2.0 * rho, order, nderiv);
}

// Coefficients B2, B3, B4 (index 0..2) and their first and second temperature derivatives.
struct VirialSet {
  std::array<double, 3> b{};
  std::array<double, 3> dbdt{};
  std::array<double, 3> d2bdt2{};
};

VirialSet zero_density_set(double T, const CompVec& x) {
  VirialSet v;
  for (int k = 0; k < 3; ++k) {
    v.b[k] = zero_density(T, x, k + 1, 0);
    v.dbdt[k] = zero_density(T, x, k + 1, 1);
    v.d2bdt2[k] = zero_density(T, x, k + 1, 2);
  }
  return v;
}

// The pure component whose Helmholtz terms give the coefficients exactly, or 0.
int term_route_component(const CompVec& x) {
  int c = 0;
  PURECMP(x, c);
  if (c < 1 || c > static_cast<int>(kMaxComponents)) return 0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (LIBFLAGS.imodel[slot_index(i)] != kHelmholtzTermsModel) return 0;
  }
  if (FEQTERMS->nfeqterms[slot_index(c)] < 1 || REDPARS.rhoz[slot_index(c)] <= 0.0) return 0;
  return c;
}

// Sums of the low-density expansion alpha_r = sum a_k delta^k: S[k-1] = k! a_k,
// and their temperature derivatives.
struct TermSums {
  std::array<double, 3> s{}, ds{}, d2s{};
};

// Temperature-derivative factors of one term X(T) = G tau^t exp(f(tau)):
// dX/dT = -g1 X, d2X/dT2 = g2 X with phi = t + tau f'(tau).
struct TauFactors {
  double g1 = 0.0;
  double g2 = 0.0;
};

TauFactors tau_factors(double T, double tau, double t, double fprime, double fsecond) {
  const double phi = t + tau * fprime;
  const double dphi = fprime + tau * fsecond;
  return {phi / T, (phi * phi + tau * dphi + phi) / (T * T)};
}

// Adds coefficient a of delta^power (an integer power 1..3; others do not enter)
// with its first and second temperature derivatives.
void add_power(TermSums& sums, double power, double a, double dadT, double d2adT2) {
  static constexpr std::array<double, 3> kFactorial{1.0, 2.0, 6.0};
  if (power != std::floor(power) || power < 1.0 || power > 3.0) return;
  const auto k = static_cast<std::size_t>(power) - 1;
  sums.s[k] += kFactorial[k] * a;
  sums.ds[k] += kFactorial[k] * dadT;
  sums.d2s[k] += kFactorial[k] * d2adT2;
}

void add_power(TermSums& sums, double a, double power, const TauFactors& f) {
  add_power(sums, power, a, -f.g1 * a, f.g2 * a);
}

// Term G delta^d exp(e(delta)) with e(0) already in G: exp(e) = 1 + e1 delta + e2 delta^2 + ...
void add_exponential_series(TermSums& sums, double G, double d, double e1prime, double e2prime,
                            const TauFactors& f) {
  add_power(sums, G, d, f);
  add_power(sums, G * e1prime, d + 1.0, f);
  add_power(sums, G * 0.5 * (e1prime * e1prime + e2prime), d + 2.0, f);
}

// Term n delta^d g(tau, delta) from the series g of its other factor about
// (tau, 0), kept to second order in both; d/dT = -(tau/T) d/dtau.
void add_jet_series(TermSums& sums, double n, double d, const Jet& g, double tau, double T) {
  for (int m = 0; m <= 2; ++m) {
    const double a = n * g.c[0][m], dadtau = n * g.c[1][m], d2adtau2 = 2.0 * n * g.c[2][m];
    add_power(sums, d + m, a, -tau / T * dadtau, (tau * tau * d2adtau2 + 2.0 * tau * dadtau) / (T * T));
  }
}

double tau_offset(double tau, double gamma) {
  const double u = tau - gamma;
  return u == 0.0 ? 1e-40 : u;
}

TermSums term_sums(int c, double T) {
  const std::size_t k = slot_index(c);
  const double tau = REDPARS.tzred[k] / T;
  const double lntau = LOGP(tau);
  const int npoly = FEQTERMS->nfeqpoly[k];
  const int ngauss = FEQTERMS->nfeqgauss[k];
  const int nsecond = FEQTERMS->nfeqcrt[k];
  const int nterms = FEQTERMS->nfeqterms[k];
  TermSums sums;
  for (int l = 1; l <= nterms; ++l) {
    const std::size_t j = static_cast<std::size_t>(l);
    const double n = FEQTERMS->afeq[k][j];
    const double t = FEQTERMS->tifeq[k][j];
    const double d = FEQTERMS->difeq[k][j];
    if (l <= npoly) {
      // n tau^t delta^d exp(-g delta^L): the series of the exponential in powers of delta^L.
      const TauFactors f = tau_factors(T, tau, t, 0.0, 0.0);
      const double G = n * EXP100(t * lntau);
      const int L = FEQTERMS->ldlifeq[k][j];
      const double g = FEQTERMS->gfeq[k][j];
      if (L == 0) {
        add_power(sums, G, d, f);
        continue;
      }
      double coef = G;
      for (int m = 0; d + m * L <= 3.0; ++m) {
        add_power(sums, coef, d + m * L, f);
        coef *= -g / (m + 1);
      }
    } else if (l <= npoly + ngauss) {
      // n tau^t delta^d exp(A (delta - E)^L + B (tau - gam)^P).
      const double A = FEQTERMS->alphafeq[k][j];
      const double B = FEQTERMS->betafeq[k][j];
      const double E = FEQTERMS->deltafeq[k][j];
      const double P = FEQTERMS->p5feq[k][j];
      const int L = FEQTERMS->ldlifeq[k][j];
      const double u = tau_offset(tau, FEQTERMS->gammafeq[k][j]);
      const double bu = B * std::pow(u, P);
      // Derivatives of A (delta - E)^L at delta = 0; a vanishing factor keeps 0^negative out.
      const auto derivative = [A, E](int factor, int power) {
        return factor == 0 ? 0.0 : factor * A * std::pow(-E, power);
      };
      const double e0 = A * std::pow(-E, L);
      const double e1 = derivative(L, L - 1);
      const double e2 = derivative(L * (L - 1), L - 2);
      const TauFactors f = tau_factors(T, tau, t, P * bu / u, P * (P - 1.0) * bu / (u * u));
      add_exponential_series(sums, n * EXP100(t * lntau + bu + e0), d, e1, e2, f);
    } else if (l <= npoly + nsecond) {
      // Nonanalytic: n delta^d times the series of tau^t Dl^b psi about (tau, 0).
      add_jet_series(sums, n, d, NonanalyticTermFactor(k, l, tau, 0.0, 2, 2), tau, T);
    } else {
      // Third block, every form: n delta^d times the series of tau^t exp(e) about (tau, 0).
      add_jet_series(sums, n, d, SpecialTermFactor(k, l, tau, 0.0, 2, 2), tau, T);
    }
  }
  return sums;
}

VirialSet term_route_set(int c, double T) {
  const TermSums sums = term_sums(c, T);
  const double vr = 1.0 / REDPARS.rhoz[slot_index(c)];
  static constexpr std::array<double, 3> kScale{1.0, 1.0, 0.5};
  VirialSet v;
  double vpow = 1.0;
  for (std::size_t k = 0; k < 3; ++k) {
    vpow *= vr;
    v.b[k] = kScale[k] * sums.s[k] * vpow;
    v.dbdt[k] = kScale[k] * sums.ds[k] * vpow;
    v.d2bdt2[k] = kScale[k] * sums.d2s[k] * vpow;
  }
  return v;
}

// Acoustic second and third virial coefficients from the density coefficients
// and the ideal-gas heat-capacity ratio g0.
double acoustic_second(const VirialSet& v, double T, double g0) {
  return 2.0 * v.b[0] + 2.0 * (g0 - 1.0) * T * v.dbdt[0] + (g0 - 1.0) * (g0 - 1.0) / g0 * T * T * v.d2bdt2[0];
}

double acoustic_third(const VirialSet& v, double T, double g0) {
  const double w = v.b[0] + (2.0 * g0 - 1.0) * T * v.dbdt[0] + (g0 - 1.0) * T * T * v.d2bdt2[0];
  const double numerator = (1.0 + 2.0 * g0) * v.b[1] + (g0 * g0 - 1.0) * T * v.dbdt[1] +
                           0.5 * (g0 - 1.0) * (g0 - 1.0) * T * T * v.d2bdt2[1] + (g0 - 1.0) * w * w;
  return DIVZ(numerator, g0);
}

double ideal_heat_capacity_ratio(double T, const CompVec& x) {
  const double cp0 = CP0MIX(T, x);
  return cp0 / (cp0 - GasConstant());
}

}  // namespace

void VIRSET(double T, const CompVec& x, double& B2, double& B3, double& B4, double& spare) {
  B2 = B3 = B4 = spare = 0.0;
  if (T <= 0.0) return;
  const int c = term_route_component(x);
  if (c != 0) {
    const VirialSet v = term_route_set(c, T);
    B2 = v.b[0];
    B3 = v.b[1];
    B4 = v.b[2];
    return;
  }
  B2 = zero_density(T, x, 1, 0);
  B3 = zero_density(T, x, 2, 0);
  B4 = zero_density(T, x, 3, 0);
}

void VIRALL(double T, const CompVec& x, double& B2, double& B3, double& B4, double& spare, double& dB2dT,
            double& d2B2dT2, double& dB3dT, double& d2B3dT2, double& dB4dT, double& d2B4dT2, double& betaa,
            double& gammaa) {
  B2 = B3 = B4 = spare = dB2dT = d2B2dT2 = dB3dT = d2B3dT2 = dB4dT = d2B4dT2 = betaa = gammaa = 0.0;
  if (T <= kLowestTemperature) return;
  const int c = term_route_component(x);
  const VirialSet v = c != 0 ? term_route_set(c, T) : zero_density_set(T, x);
  B2 = v.b[0];
  B3 = v.b[1];
  B4 = v.b[2];
  dB2dT = v.dbdt[0];
  d2B2dT2 = v.d2bdt2[0];
  dB3dT = v.dbdt[1];
  d2B3dT2 = v.d2bdt2[1];
  dB4dT = v.dbdt[2];
  d2B4dT2 = v.d2bdt2[2];
  if (c == 0) {
    BACOUS(T, x, betaa);
    CACOUS(T, x, gammaa);
    return;
  }
  const double cv0 = -GasConstant() * PHI0MX(2, 0, T, 0.0, x);
  const double R = GasConstant();
  const double cp0 = R + cv0;
  if (cp0 <= 0.0) return;
  const double g0 = DIVZ(cp0, cp0 - R);
  betaa = acoustic_second(v, T, g0);
  gammaa = acoustic_third(v, T, g0);
}

void BACOUS(double T, const CompVec& x, double& betaa) {
  betaa = 0.0;
  if (T <= 0.0) return;
  VirialSet v;
  v.b[0] = zero_density(T, x, 1, 0);
  v.dbdt[0] = zero_density(T, x, 1, 1);
  v.d2bdt2[0] = zero_density(T, x, 1, 2);
  const double g0 = ideal_heat_capacity_ratio(T, x);
  if (NONZERO(g0)) betaa = acoustic_second(v, T, g0);
}

void CACOUS(double T, const CompVec& x, double& gammaa) {
  gammaa = 0.0;
  if (T <= 0.0) return;
  VirialSet v = zero_density_set(T, x);
  gammaa = acoustic_third(v, T, ideal_heat_capacity_ratio(T, x));
}

void BCROSS(double T, const CompVec& x, double& B12) {
  B12 = 0.0;
  if (FLDCONST.nc != 2 || x[1] <= 0.0 || x[2] <= 0.0 || T <= 0.0) return;
  CompVec pure{};
  pure[1] = 1.0;
  const double B11 = zero_density(T, pure, 1, 0);
  pure[1] = 0.0;
  pure[2] = 1.0;
  const double B22 = zero_density(T, pure, 1, 0);
  const double B = zero_density(T, x, 1, 0);
  B12 = (B - x[1] * x[1] * B11 - x[2] * x[2] * B22) / (2.0 * x[1] * x[2]);
}

void D4VIR(double T, const CompVec& x, double& B4) { B4 = zero_density(T, x, 3, 0); }
void C3VIR(double T, const CompVec& x, double& B3) { B3 = zero_density(T, x, 2, 0); }
void C3VIRT(double T, const CompVec& x, double& dB3dT) { dB3dT = zero_density(T, x, 2, 1); }
void C3VIRTT(double T, const CompVec& x, double& d2B3dT2) { d2B3dT2 = zero_density(T, x, 2, 2); }
void B2VIRTT(double T, const CompVec& x, double& d2B2dT2) { d2B2dT2 = zero_density(T, x, 1, 2); }

}  // namespace valmeko
