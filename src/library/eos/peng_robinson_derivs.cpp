// Composition derivatives of the Peng-Robinson mixture (PHIDERVPR), in the
// formulation F(T, V, n) = A_r / (R T) of n moles, with the translated volume
// U = V + n c, W = U - B, X = U + (1 + sqrt 2) B, Y = U + (1 - sqrt 2) B:
//   F = -n ln(W / V) - S ln(X / Y) / (2 sqrt 2 B R T),
// S = n^2 a and B = n b. The translation n c is held fixed in the derivatives.
#include <algorithm>
#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/logp.h"
#include "library/eos/peng_robinson.h"
#include "library/eos/peng_robinson_params.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/composition_derivatives.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using pr_detail::ComponentParams;
constexpr double kTwoSqrt2 = 2.82842712474619;

// Mixture sums of the state: co-volume and attraction with their composition derivatives.
struct Sums {
  std::size_t nc = 0;
  double n = 0.0, B = 0.0, S = 0.0, ST = 0.0;
  ComponentVector b{}, Si{}, SiT{}, ac{}, kappa{};
  platform::OneBased2<double, kMaxComponents, kMaxComponents> aij{};
};

// Every loaded component gets its parameters, so that components of zero
// fraction still have their fugacity derivatives; only positive fractions enter the sums.
void form_sums(const CompVec& x, double T, double R, Sums& s) {
  platform::OneBased<ComponentParams, kMaxComponents> p{};
  for (std::size_t i = 1; i <= s.nc; ++i) {
    p[i] = pr_detail::component_params(i, T, R);
    s.b[i] = p[i].b, s.ac[i] = p[i].ac, s.kappa[i] = p[i].kappa;
  }
  for (std::size_t i = 1; i <= s.nc; ++i) {
    for (std::size_t j = 1; j <= s.nc; ++j) {
      s.aij[i][j] = pr_detail::pair_attraction(p[i], p[j]).s * (1.0 - pr_detail::pair_kij(i, j));
    }
  }
  for (std::size_t i = 1; i <= s.nc; ++i) {
    double sum = 0.0;
    for (std::size_t j = 1; j <= s.nc; ++j) {
      if (x[j] > 0.0) sum += x[j] * s.aij[i][j];
    }
    s.Si[i] = 2.0 * sum;
    s.SiT[i] = DAPRDT(x, static_cast<int>(i), T, s.ac, s.kappa);
    if (!(x[i] > 0.0)) continue;
    s.B += x[i] * s.b[i];
    s.S += x[i] * sum;
    s.ST += 0.5 * x[i] * s.SiT[i];
  }
}

// Partial derivatives of F in n (at fixed B and S), B, S, V and T.
struct Partials {
  double F = 0.0, P = 0.0, Z = 0.0;
  double g = 0.0, FnB = 0.0, FnV = 0.0;
  double FB = 0.0, FS = 0.0, FBB = 0.0, FBS = 0.0, FBV = 0.0, FBT = 0.0, FSV = 0.0, FST = 0.0;
  double FVV = 0.0, FVT = 0.0;
};

Partials partials(const Sums& s, double V, double Vt, double T, double R) {
  const double n = s.n, B = s.B, S = s.S, ST = s.ST;
  const double U = V + Vt;
  const double W = U - B;
  const double X = V + (Vt + 2.414213562373095 * B);
  const double Y = V + (Vt - 0.41421356237309515 * B);
  const double XplusY = 2.0 * V + 2.0 * Vt + 1.9999999999999998 * B;
  const double L = LOGP(X / Y);
  const double K = 1.0 / (R * X * Y);
  const double XY2 = X * X * Y * Y;
  Partials d;
  d.F = -n * LOGP(W / V) - S * L / (kTwoSqrt2 * B * R * T);
  d.P = n * R * T / W - S / (X * Y);
  d.Z = d.P * U / (n * R * T);
  d.g = LOGP(V / W);
  d.FnB = 1.0 / W;
  d.FnV = 1.0 / V - 1.0 / W;
  const double E = (U * K - L / (kTwoSqrt2 * B * R)) / B;
  const double EV = (2.0 * K - U * XplusY / (R * XY2)) / B;
  d.FB = n / W - S * E / T;
  d.FS = -L / (kTwoSqrt2 * B * R * T);
  d.FBB = n / (W * W) + S * (2.0 * E + U * EV) / (B * T);
  d.FBS = -E / T;
  d.FBV = -n / (W * W) - S * EV / T;
  d.FBT = S * E / (T * T) - ST * E / T;
  d.FSV = K / T;
  d.FST = L / (kTwoSqrt2 * B * R * T * T);
  d.FVV = n / (W * W) - n / (V * V) - S * XplusY / (R * T * XY2);
  d.FVT = ST * K / T - S * K / (T * T);
  return d;
}

// The MIXDERIV fields from the composition derivatives F_i, F_ij, F_iT, F_iV.
void fill_mixderiv(const CompVec& x, const Sums& s, const Partials& d, const ComponentVector& Fi,
                   const ComponentVector& FiT, const ComponentVector& FiV, double T, double D, double V, double R) {
  MixDeriv& m = MIXDERIV;
  const std::size_t nc = s.nc;
  const double n = s.n, rt = R * T;
  const double dPdV = -rt * d.FVV - n * rt / (V * V);
  const double dPdT = d.P / T - rt * d.FVT;
  ComponentVector dPdn{}, vbar{};
  for (std::size_t i = 1; i <= nc; ++i) {
    dPdn[i] = rt / V - rt * FiV[i];
    vbar[i] = -dPdn[i] / dPdV;
  }
  for (std::size_t i = 1; i <= nc; ++i) {
    for (std::size_t j = 1; j <= nc; ++j) {
      // B_ij of the linear co-volume rule vanishes.
      m.d2adnn[i][j] = (s.b[i] + s.b[j]) * d.FnB + (s.b[i] * s.Si[j] + s.b[j] * s.Si[i]) * d.FBS +
                       s.b[i] * s.b[j] * d.FBB + 2.0 * s.aij[i][j] * d.FS;
      m.dphidnj[i][j] = n * (m.d2adnn[i][j] + 1.0 / n + dPdn[i] * dPdn[j] / (rt * dPdV));
    }
  }
  const double lnZ = LOGP(d.Z);
  for (std::size_t i = 1; i <= nc; ++i) {
    m.dpdn[i] = n * dPdn[i];
    m.dvdn[i] = n * vbar[i] / V;
    m.dtdn[i] = -n * dPdn[i] / dPdT;
    m.dphidt[i] = FiT[i] + 1.0 / T - vbar[i] * dPdT / rt;
    m.dphidp[i] = vbar[i] / rt - DIVZ(1.0, d.P);
    m.dlnfinidt[i] = FiT[i] + 1.0 / T;
    m.dlnfinidv[i] = FiV[i] - D / n;
    const double hbar = -R * T * T * m.dphidt[i];
    const double mu = rt * (Fi[i] - lnZ);
    m.dmurdt[i] = -(hbar - mu) / T;
    m.dddn[i] = D + D * D * m.dpdn[i] / (n * dPdV) + n * D * D * PRCONST.prcoef[i][1];
  }
  for (std::size_t j = 1; j <= nc; ++j) {
    const double scale = x[j] == 1.0 ? 1.0 : 1.0 / (1.0 - x[j]);
    for (std::size_t k = 1; k <= nc; ++k) m.dphidxj[k][j] = m.dphidnj[k][j] * scale;
    m.dpdxi[j] = x[j] == 1.0 ? m.dpdn[j] : n * m.dpdn[j] / (1.0 - x[j]);
  }
}

}  // namespace

void PHIDERVPR(int iderv, double T, double D, const CompVec& x, ComponentVector& dadn, ComponentVector& dnadn,
               int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  Sums s;
  s.nc = static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
  for (std::size_t i = 1; i <= s.nc; ++i) s.n += x[i];
  const double V = DIVZ(s.n, D);
  SETRGAS(x);
  const double R = GASCONST.rxgas;
  int k = 0;
  PURECMP(x, k);
  const double Vt = s.n * pr_detail::translation(x, k);
  form_sums(x, T, R, s);
  if (V + Vt - s.B <= 0.0) {
    ERRSET(kVolumeBelowCovolume, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  const Partials d = partials(s, V, Vt, T, R);
  ComponentVector Fi{}, FiT{}, FiV{};
  for (std::size_t i = 1; i <= s.nc; ++i) {
    Fi[i] = d.g + s.b[i] * d.FB + s.Si[i] * d.FS;
    FiT[i] = s.b[i] * d.FBT + s.Si[i] * d.FST + s.SiT[i] * d.FS;
    FiV[i] = s.b[i] * d.FBV + d.FnV + s.Si[i] * d.FSV;
    dnadn[i] = Fi[i];
    dadn[i] = Fi[i] - d.F;
  }
  if (iderv == 0) return;
  fill_mixderiv(x, s, d, Fi, FiT, FiV, T, D, V, R);
}

}  // namespace valmeko
