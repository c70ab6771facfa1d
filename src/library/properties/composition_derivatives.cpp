// PHIDERV: derivatives of the mixture's residual Helmholtz energy with respect
// to mole numbers and mole fractions, built from the pure-fluid terms, the pair
// departure terms and the composition derivatives of the reducing functions.
#include "library/properties/composition_derivatives.h"

#include <array>
#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/logp.h"
#include "library/eos/peng_robinson.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/mixture/hmx_model.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit MixDeriv MIXDERIV;

namespace {

constexpr double kPresentFraction = 1e-50;  // below it a fraction does not divide

// Reduced residual derivatives A(itau, idel) of the composition.
struct Reduced {
  double a00 = 0.0, a01 = 0.0, a10 = 0.0, a02 = 0.0, a20 = 0.0, a11 = 0.0;
};

void clear_vector(MixVector& v, std::size_t nc) {
  for (std::size_t i = 1; i <= nc; ++i) v[i] = 0.0;
}

void clear_matrix(MixMatrix& m, std::size_t nc) {
  for (std::size_t i = 1; i <= nc; ++i) {
    for (std::size_t j = 1; j <= nc; ++j) m[i][j] = 0.0;
  }
}

// Per-call working storage: pure-fluid terms, pair departure terms (with
// D(k,m) = D(m,k) and a zero diagonal) and the reducing-function derivatives.
// A mixture whose fractions all divide writes every entry it reads first, so
// only the other cases clear it, over the nc components in use: zeroing it
// cost more than the derivatives of a binary.
struct Scratch {
  MixVector alpha00, alpha01, alpha10;
  MixVector dtr, dvr;  // dTr/dx_k [K], dvr/dx_k [dm3/mol]
  MixMatrix dep00, dep01, dep10;
  MixMatrix d2tr, d2rhor;  // d2Tr/dx_k dx_m [K], d2rhor/dx_k dx_m [mol/dm3]
  MixVector s3;
  double s0 = 0.0, s1 = 0.0, s2 = 0.0;
  void clear(std::size_t nc) {
    for (MixVector* v : {&alpha00, &alpha01, &alpha10, &dtr, &dvr, &s3}) clear_vector(*v, nc);
    for (MixMatrix* m : {&dep00, &dep01, &dep10, &d2tr, &d2rhor}) clear_matrix(*m, nc);
  }
};

// True when every fraction in use exceeds kPresentFraction: no loop below
// then skips a component, and every entry over the nc components is written.
bool every_fraction_divides(const CompVec& x, std::size_t nc) {
  for (std::size_t i = 1; i <= nc; ++i) {
    if (!(x[i] > kPresentFraction)) return false;
  }
  return true;
}

// Clears the components in use of every MIXDERIV array, so that a reader never
// takes an entry of an earlier state (of a different phase or composition).
void clear_store(std::size_t nc) {
  MixDeriv& m = MIXDERIV;
  for (MixVector* v : {&m.daddn, &m.d2addn, &m.d2adtn, &m.d2adbn, &m.dadxitv, &m.daddxitv, &m.dtdn, &m.dvdn,
                       &m.dadxi, &m.dpdn, &m.daddx, &m.dadtx, &m.dpdxi, &m.xlnfi, &m.dphidp, &m.dphidt,
                       &m.dlnfinidt, &m.dlnfinidv, &m.dmurdt, &m.dddn}) {
    clear_vector(*v, nc);
  }
  for (MixMatrix* a : {&m.d2adnn, &m.d2adxn, &m.d2adxntv, &m.dadxij, &m.dlnphiidxj, &m.ddrdxn, &m.dtrdxn,
                       &m.dphidxj, &m.dphidnj}) {
    clear_matrix(*a, nc);
  }
}

// Pure-fluid and pair terms of derivative order (itau, idel) into alpha and dep.
void component_terms(int itau, int idel, double tau, double delta, const CompVec& x, std::size_t nc, int icomp,
                     MixVector& alpha, MixMatrix& dep) {
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0 || (icomp != 0 && static_cast<int>(i) != icomp)) continue;
    dep[i][i] = 0.0;
    alpha[i] = PHIPURE(static_cast<int>(i), itau, idel, tau, delta);
    if (icomp != 0) continue;
    for (std::size_t j = i + 1; j <= nc; ++j) {
      if (x[j] <= 0.0) continue;
      dep[i][j] = DEPHMX(static_cast<int>(i), static_cast<int>(j), itau, idel, tau, delta, x);
      dep[j][i] = dep[i][j];
    }
  }
}

// The pure-fluid and pair terms of the orders (0,0), (0,1) and (1,0) of a
// mixture (icomp 0), as component_terms forms them, from one call per
// component and per pair.
void component_term_sets(double tau, double delta, const CompVec& x, std::size_t nc, Scratch& s) {
  static constexpr std::array<std::array<int, 2>, 3> kOrders{{{0, 0}, {0, 1}, {1, 0}}};
  std::array<double, 3> v{};
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    s.dep00[i][i] = s.dep01[i][i] = s.dep10[i][i] = 0.0;
    PureResidualDerivatives(static_cast<int>(i), kOrders, tau, delta, v);
    s.alpha00[i] = v[0], s.alpha01[i] = v[1], s.alpha10[i] = v[2];
    for (std::size_t j = i + 1; j <= nc; ++j) {
      if (x[j] <= 0.0) continue;
      DepartureTerms(static_cast<int>(i), static_cast<int>(j), kOrders, tau, delta, x, true, v);
      s.dep00[i][j] = s.dep00[j][i] = v[0];
      s.dep01[i][j] = s.dep01[j][i] = v[1];
      s.dep10[i][j] = s.dep10[j][i] = v[2];
    }
  }
}

// alpha_i + sum over the pairs of i, divided by x_i: d alpha/dx_i of one order.
double fraction_derivative(std::size_t i, const CompVec& x, std::size_t nc, const MixVector& alpha,
                           const MixMatrix& dep) {
  double value = alpha[i];
  if (x[i] <= kPresentFraction) return value;
  for (std::size_t k = 1; k <= nc; ++k) {
    if (k != i && x[k] > 0.0) value += dep[k][i] / x[i];
  }
  return value;
}

// sum_k x_k alpha_k + 2 sum_(k<m) D_km: the mixture's alpha of one order.
double mixture_sum(const CompVec& x, std::size_t nc, const MixVector& alpha, const MixMatrix& dep) {
  double sum = 0.0;
  for (std::size_t k = 1; k <= nc; ++k) {
    if (x[k] <= 0.0) continue;
    sum += x[k] * alpha[k];
    for (std::size_t m = k + 1; m <= nc; ++m) {
      if (x[m] > 0.0) sum += 2.0 * dep[k][m];
    }
  }
  return sum;
}

// dtdn, dvdn, dadxi (and at the full level daddx, dadtx) and the sums S0..S2.
void first_order_sets(const CompVec& x, std::size_t nc, double tred, double rhored, bool full, Scratch& s) {
  MixDeriv& m = MIXDERIV;
  double tsum = 0.0, vsum = 0.0;
  for (std::size_t k = 1; k <= nc; ++k) {
    if (x[k] <= 0.0) continue;
    tsum += x[k] * s.dtr[k];
    vsum += x[k] * s.dvr[k];
  }
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    m.dtdn[i] = (s.dtr[i] - tsum) / tred;
    m.dvdn[i] = (s.dvr[i] - vsum) * rhored;
    m.dadxi[i] = fraction_derivative(i, x, nc, s.alpha00, s.dep00);
    if (full) {
      m.daddx[i] = fraction_derivative(i, x, nc, s.alpha01, s.dep01);
      m.dadtx[i] = fraction_derivative(i, x, nc, s.alpha10, s.dep10);
    }
  }
  s.s0 = mixture_sum(x, nc, s.alpha00, s.dep00);
  if (full) {
    s.s1 = mixture_sum(x, nc, s.alpha01, s.dep01);
    s.s2 = mixture_sum(x, nc, s.alpha10, s.dep10);
  }
}

void mole_number_derivatives(const CompVec& x, std::size_t nc, const Reduced& a, const Scratch& s, CompVec& dadn,
                             CompVec& dnadn) {
  const MixDeriv& m = MIXDERIV;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    dadn[i] = m.dadxi[i] - s.s0 + a.a01 * (1.0 + m.dvdn[i]) + a.a10 * m.dtdn[i];
    dnadn[i] = dadn[i] + a.a00;
  }
}

// Pressure and its derivatives at the state.
struct PressureState {
  double P = 0.0, dPdrho = 0.0, dPdT = 0.0, dPdv = 0.0, dvdT = 0.0;
};

PressureState pressure_state(double T, double rho, double R, const Reduced& a) {
  PressureState p;
  const double rt = R * T;
  p.P = rho * rt * (1.0 + a.a01);
  p.dPdrho = rt * (1.0 + 2.0 * a.a01 + a.a02);
  p.dPdT = rho * R * (1.0 + a.a01 - a.a11);
  const double drhodT = -rho * (1.0 + a.a01 - a.a11) / (T * (1.0 + 2.0 * a.a01 + a.a02));
  p.dPdv = -rho * rho * p.dPdrho;
  if (p.dPdv == 0.0) p.dPdv = 1e-20;
  if (p.P == 0.0) p.P = 1e-20;
  p.dvdT = rho == 0.0 ? 0.0 : -drhodT / (rho * rho);
  return p;
}

// Second derivatives of the reducing functions and their mole-number forms
// ddrdxn and dtrdxn. Returns RDXHMX's error.
void reducing_second_derivatives(const CompVec& x, std::size_t nc, double rhored, Scratch& s, int& ierr,
                                 std::string& herr) {
  ReducingMatrix d2t, d2v;
  if (!ReducingSecondDerivatives(x, d2t, d2v, ierr, herr)) return;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    for (std::size_t j = 1; j <= nc; ++j) {
      if (x[j] <= 0.0) continue;
      s.d2tr[i][j] = d2t[i][j];
      s.d2rhor[i][j] = 2.0 * rhored * rhored * rhored * s.dvr[i] * s.dvr[j] - rhored * rhored * d2v[i][j];
    }
  }
  MixDeriv& m = MIXDERIV;
  for (std::size_t j = 1; j <= nc; ++j) {
    if (x[j] <= 0.0) continue;
    double rsum = 0.0, tsum = 0.0;
    for (std::size_t k = 1; k <= nc; ++k) {
      if (x[k] <= 0.0) continue;
      rsum += x[k] * s.d2rhor[k][j];
      tsum += x[k] * s.d2tr[k][j];
    }
    const double drhor = -rhored * rhored * s.dvr[j];
    for (std::size_t i = 1; i <= nc; ++i) {
      if (x[i] <= 0.0) continue;
      m.ddrdxn[i][j] = s.d2rhor[i][j] - drhor - rsum;
      m.dtrdxn[i][j] = s.d2tr[i][j] - s.dtr[j] - tsum;
    }
  }
}

// Steps of the full level that need only per-component values.
void full_vectors(const CompVec& x, std::size_t nc, double T, double rho, double R, double tred, double rhored,
                  const Reduced& a, const PressureState& p, const Scratch& s, CompVec& dadn, CompVec& dnadn) {
  MixDeriv& m = MIXDERIV;
  const double z = 1.0 + a.a01;
  const double rt = R * T;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    const double ta = m.dtdn[i], vb = 1.0 + m.dvdn[i];
    dadn[i] = m.dadxi[i] - s.s0 + a.a01 * vb + a.a10 * ta;
    dnadn[i] = dadn[i] + a.a00;
    m.daddn[i] = a.a02 * vb - s.s1 + m.daddx[i] + a.a11 * ta;
    m.d2addn[i] = (a.a01 + a.a02) * vb - s.s1 + m.daddx[i] + a.a11 * ta;
    m.d2adtn[i] = a.a11 * vb - s.s2 + m.dadtx[i] + (a.a10 + a.a20) * ta;
    m.d2adbn[i] = -(m.d2adtn[i] + a.a10) / T;
    m.xlnfi[i] = LOGP(x[i] / z) + dnadn[i];
    m.dlnfinidt[i] = (1.0 - a.a10 - m.d2adtn[i]) / T;
    m.dlnfinidv[i] = -rho * (m.d2addn[i] + z);

    m.dpdn[i] = rho * rt *
                (1.0 + a.a01 * (2.0 + m.dvdn[i]) + a.a02 * vb + a.a11 * ta + m.daddx[i] - s.s1);
    m.dddn[i] = rho - m.dpdn[i] / p.dPdrho;
    m.dadxitv[i] = m.dadxi[i] + (a.a10 / tred) * s.dtr[i] + a.a01 * rhored * s.dvr[i];
    m.daddxitv[i] = m.daddx[i] + (a.a11 / tred) * s.dtr[i] + a.a02 * rhored * s.dvr[i];
    m.dpdxi[i] = rho * rt * (m.daddxitv[i] + a.a01 * rhored * s.dvr[i]);
    const double w = -m.dpdn[i] / (p.dPdv * rt);  // partial molar volume over RT
    m.dphidt[i] = m.d2adbn[i] + 1.0 / T - p.dPdT * w;
    m.dphidp[i] = p.P > 1e-15 ? w - 1.0 / p.P : 0.0;
    m.dmurdt[i] = R * dnadn[i] + rt * m.d2adbn[i] - m.dpdn[i] * p.dvdT;
  }
}

// Steps of the full level that fill the composition matrices.
void full_matrices(const CompVec& x, std::size_t nc, double R, double T, double tred, double rhored,
                   const Reduced& a, const PressureState& p, Scratch& s, const CompVec& dadn) {
  MixDeriv& m = MIXDERIV;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= kPresentFraction) continue;
    double sum = 0.0;
    for (std::size_t j = 1; j <= nc; ++j) {
      if (x[j] <= kPresentFraction) continue;
      m.dadxij[j][i] = i == j ? 0.0 : s.dep00[j][i] / (x[i] * x[j]);
      sum += x[j] * m.dadxij[j][i];
    }
    s.s3[i] = sum;
  }
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    for (std::size_t j = 1; j <= nc; ++j) {
      if (x[j] <= 0.0) continue;
      m.d2adxn[i][j] = m.dadxij[i][j] - m.dadxi[j] - s.s3[j] + (1.0 + m.dvdn[i]) * m.daddx[j] +
                       m.dtdn[i] * m.dadtx[j] + (a.a10 / tred) * (m.dtrdxn[i][j] - m.dtdn[i] * s.dtr[j]) -
                       (a.a01 / rhored) * (m.ddrdxn[i][j] - m.dvdn[i] * rhored * rhored * s.dvr[j]);
      m.d2adxntv[j][i] = m.d2adxn[i][j] + m.dadxitv[j] + (m.d2adtn[i] / tred) * s.dtr[j] +
                         m.d2addn[i] * rhored * s.dvr[j];
    }
  }
  const double rtdpdv = R * T * p.dPdv;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    double row = 0.0;
    for (std::size_t k = 1; k <= nc; ++k) {
      if (x[k] > 0.0) row += x[k] * m.d2adxn[i][k];
    }
    for (std::size_t j = 1; j <= nc; ++j) {
      if (x[j] <= 0.0) continue;
      m.d2adnn[i][j] = m.d2adxn[i][j] - row + (1.0 + m.dvdn[j]) * m.d2addn[i] + m.dtdn[j] * m.d2adtn[i] + dadn[j];
      m.dphidnj[i][j] = m.d2adnn[i][j] + 1.0 + m.dpdn[i] * m.dpdn[j] / rtdpdv;
      m.dlnphiidxj[j][i] = m.d2adxntv[j][i] + m.dpdn[i] * m.dpdxi[j] / rtdpdv;
      m.dphidxj[j][i] = m.dlnphiidxj[j][i];
      if (j == i && x[i] > kPresentFraction) m.dphidxj[j][i] += 1.0 / x[i];
    }
  }
}

// A(0,0), A(0,1) and A(1,0) of the composition.
Reduced first_reduced_terms(double tau, double delta, const CompVec& x) {
  Reduced a;
  std::array<double, 3> phi{};
  PHIRXS({{{0, 0}, {0, 1}, {1, 0}}}, tau, delta, x, phi);
  a.a00 = phi[0], a.a01 = phi[1], a.a10 = phi[2];
  return a;
}

// dTr/dx and dvr/dx of the components present (of icomp alone when it is set);
// false, with the store cleared, on RDXHMX's error.
bool reducing_first_derivatives(const CompVec& x, std::size_t nc, int icomp, Scratch& s, int& ierr,
                                std::string& herr) {
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0 || (icomp != 0 && static_cast<int>(i) != icomp)) continue;
    RDXHMX(kReducingFirstInX, static_cast<int>(i), 0, x, s.dtr[i], s.dvr[i], ierr, herr);
    if (ierr != 0) {
      clear_store(nc);
      return false;
    }
  }
  return true;
}

// The first level: dadn and dnadn, from the pure fluid's own terms for a single component.
void first_level(const CompVec& x, std::size_t nc, int icomp, double tau, double delta, double tred,
                 double rhored, const Reduced& a, Scratch& s, CompVec& dadn, CompVec& dnadn) {
  component_terms(0, 0, tau, delta, x, nc, icomp, s.alpha00, s.dep00);
  if (icomp != 0) {
    const auto k = static_cast<std::size_t>(icomp);
    MIXDERIV.dadxi[k] = s.alpha00[k];
    dadn[k] = a.a01;
    dnadn[k] = a.a00 + a.a01;
    return;
  }
  first_order_sets(x, nc, tred, rhored, false, s);
  mole_number_derivatives(x, nc, a, s, dadn, dnadn);
}

// The full level of a mixture: the second derivatives and every MIXDERIV set.
// A state without a positive compressibility (or a single component) is kNoSolution.
void full_level(const CompVec& x, std::size_t nc, int icomp, double T, double rho, double tau, double delta,
                double tred, double rhored, Reduced& a, Scratch& s, CompVec& dadn, CompVec& dnadn, int& ierr,
                std::string& herr) {
  if (std::abs(1.0 + a.a01) < 1e-10) a.a01 = 1.0;
  if (a.a01 <= -1.0 || icomp != 0) {
    clear_store(nc);
    ERRSET(kNoSolution, 0, "PHIDERV", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  std::array<double, 3> phi{};
  PHIRXS({{{0, 2}, {2, 0}, {1, 1}}}, tau, delta, x, phi);
  a.a02 = phi[0], a.a20 = phi[1], a.a11 = phi[2];
  const double R = GASCONST.rxgas;
  const PressureState p = pressure_state(T, rho, R, a);

  component_term_sets(tau, delta, x, nc, s);
  reducing_second_derivatives(x, nc, rhored, s, ierr, herr);
  if (ierr != 0) {
    clear_store(nc);
    return;
  }
  first_order_sets(x, nc, tred, rhored, true, s);
  full_vectors(x, nc, T, rho, R, tred, rhored, a, p, s, dadn, dnadn);
  full_matrices(x, nc, R, T, tred, rhored, a, p, s, dadn);
}

}  // namespace

void PHIDERV(int level, double T, double rho, const CompVec& x, CompVec& dadn, CompVec& dnadn, int& ierr,
             std::string& herr) {
  ierr = 0;
  herr.clear();
  int icomp = 0;
  PURECMP(x, icomp);
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  for (std::size_t i = 1; i <= nc; ++i) {
    dadn[i] = 0.0;
    dnadn[i] = 0.0;
  }
  const bool no_state = T <= 0.0 || rho < 1e-12;
  const bool pr_model = LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3;
  // Only a full level of a mixture whose fractions all divide overwrites every
  // entry of the store; the other ways out find it cleared, as do the errors
  // of the full level, which come before its first entry is written.
  const bool complete_mixture = icomp == 0 && every_fraction_divides(x, nc);
  if (no_state || pr_model || level == kFirstLevel || !complete_mixture) clear_store(nc);
  if (no_state) return;

  if (pr_model) {
    PHIDERVPR(1, T, rho, x, dadn, dnadn, ierr, herr);
    return;
  }
  if (!StandardGasConstantInForce()) SETRGAS(x);
  double tred = 0.0, rhored = 0.0;
  REDTD(x, tred, rhored);
  const double tau = tred / T, delta = rho / rhored;
  Reduced a = first_reduced_terms(tau, delta, x);

  Scratch s;
  if (!complete_mixture) s.clear(nc);
  if (!reducing_first_derivatives(x, nc, icomp, s, ierr, herr)) return;
  if (level == kFirstLevel) {
    first_level(x, nc, icomp, tau, delta, tred, rhored, a, s, dadn, dnadn);
    return;
  }
  full_level(x, nc, icomp, T, rho, tau, delta, tred, rhored, a, s, dadn, dnadn, ierr, herr);
}

}  // namespace valmeko
