// Shape factors and residual Helmholtz derivatives of extended corresponding states.
#include "library/eos/ecs.h"

#include <cmath>

#include "library/eos/phihlm.h"
#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Each thread has its own coefficients, so they must be filled on the thread that evaluates them.
thread_local constinit EcsParms ECSPARMS;

namespace {

constexpr int kHelmholtzModel = 20;
constexpr int kReferenceOffset = 20;  // the reference fluid of component i sits in slot i + 20
constexpr double kMaxTau = 1000.0;

// A shape factor and its derivatives in T and D.
struct Shape {
  double v = 0.0, t = 0.0, tt = 0.0, d = 0.0, dd = 0.0;
};

bool is_component(int icomp) { return icomp >= 1 && icomp <= static_cast<int>(kMaxComponents); }

// theta (which = 1) or phi (which = 3) in the reduced variables Tr and Dr, with
// derivatives in Tr and Dr. `lead` multiplies the constant 1 and the
// acentric-factor term.
Shape reduced_shape(std::size_t i, int which, double lead, double Tr, double Dr) {
  // Each shape factor is a pair of polynomials: the one at `which` depends on temperature and the
  // next one on density.
  const ShapePolynomial& pt = ECSPARMS.poly[i][static_cast<std::size_t>(which)];
  const ShapePolynomial& pd = ECSPARMS.poly[i][static_cast<std::size_t>(which + 1)];
  const double dw = ECSPARMS.w[i] - ECSPARMS.w0[i];
  Shape s;
  // The first two coefficients belong to the acentric-factor term, which is why the temperature
  // loop starts at 3. Only this part is multiplied by lead.
  s.v = lead * (1.0 + dw * (pt.c[1] + pt.c[2] * std::log(Tr)));
  s.t = lead * dw * pt.c[2] / Tr;
  s.tt = -lead * dw * pt.c[2] / (Tr * Tr);
  for (int k = 3; k <= pt.n; ++k) {
    const double c = pt.c[static_cast<std::size_t>(k)], e = pt.e[static_cast<std::size_t>(k)];
    s.v += c * std::pow(Tr, e);
    s.t += c * e * std::pow(Tr, e - 1.0);
    s.tt += c * e * (e - 1.0) * std::pow(Tr, e - 2.0);
  }
  for (int k = 1; k <= pd.n; ++k) {
    const double c = pd.c[static_cast<std::size_t>(k)], e = pd.e[static_cast<std::size_t>(k)];
    s.v += c * std::pow(Dr, e);
    s.d += c * e * std::pow(Dr, e - 1.0);
    s.dd += c * e * (e - 1.0) * std::pow(Dr, e - 2.0);
  }
  return s;
}

// scale times the reduced shape, with derivatives in T and D.
Shape dimensional(const Shape& r, double scale, double Tc, double Dc) {
  // Chain rule for Tr = T/Tc and Dr = D/Dc: each derivative order brings one more division by the
  // critical value.
  return {r.v * scale, r.t * scale / Tc, r.tt * scale / (Tc * Tc), r.d * scale / Dc, r.dd * scale / (Dc * Dc)};
}

// f: the temperature shape factor.
Shape shape_f(int icomp, double T, double D) {
  // The zero shape returned here makes PHIECS give 0 through its test on h and tau0.
  if (!is_component(icomp) || T <= 0.0 || D < 0.0) return {};
  const auto i = static_cast<std::size_t>(icomp);
  const auto r = i + kReferenceOffset;
  const double Tc = FLDCONST.tcrit[i], Dc = FLDCONST.dcrit[i];
  // The scale is the ratio of the critical temperatures: with a unit reduced shape, T = Tc
  // corresponds to the reference fluid at its own critical temperature.
  return dimensional(reduced_shape(i, 1, 1.0, T / Tc, D / Dc), Tc / FLDCONST.tcrit[r], Tc, Dc);
}

// h: the density shape factor.
Shape shape_h(int icomp, double T, double D) {
  if (!is_component(icomp) || T <= 0.0 || D < 0.0) return {};
  const auto i = static_cast<std::size_t>(icomp);
  const auto r = i + kReferenceOffset;
  const double Tc = FLDCONST.tcrit[i], Dc = FLDCONST.dcrit[i];
  // Critical compressibility factor P / (R T D); kPa over J/(mol K) * K * mol/dm3 has no unit.
  const double zc = FLDCONST.pcrit[i] / (FLDCONST.reos[i] * Tc * Dc);
  return dimensional(reduced_shape(i, 3, ECSPARMS.zc0[i] / zc, T / Tc, D / Dc), FLDCONST.dcrit[r] / Dc, Tc, Dc);
}

}  // namespace

void ECSSHP1(int icomp, double T, double D, double& f, double& fT, double& fTT, double& fD, double& fDD,
             double& fTD) {
  const Shape s = shape_f(icomp, T, D);
  // The mixed derivative is exactly 0, because a shape is a sum of a temperature part and a
  // density part.
  f = s.v, fT = s.t, fTT = s.tt, fD = s.d, fDD = s.dd, fTD = 0.0;
}

void ECSSHP2(int icomp, double T, double D, double& h, double& hT, double& hTT, double& hD, double& hDD,
             double& hTD) {
  const Shape s = shape_h(icomp, T, D);
  h = s.v, hT = s.t, hTT = s.tt, hD = s.d, hDD = s.dd, hTD = 0.0;
}

// Evaluates the reference fluid at the conformal state and carries its derivatives back by the
// chain rule, first to T and D of the component and then to tau and delta. Both tau0 and delta0
// depend on T and on D, so even a first derivative mixes a_t and a_d.
double PHIECS(int icomp, int itau, int idel, double tau, double delta) {
  if (!is_component(icomp) || itau < 0 || idel < 0 || itau + idel > 2) return 0.0;
  if (delta <= 1e-10 || tau > kMaxTau) return 0.0;
  const auto i = static_cast<std::size_t>(icomp);
  const int ref = icomp + kReferenceOffset;
  const auto r = static_cast<std::size_t>(ref);
  const double Tc = FLDCONST.tcrit[i], Dc = FLDCONST.dcrit[i];
  const double T = Tc / tau, D = Dc * delta;
  const Shape f = shape_f(icomp, T, D);
  const Shape h = shape_h(icomp, T, D);
  const double Tr0 = REDPARS.tzred[r], Dr0 = REDPARS.rhoz[r];
  const double tau0 = Tr0 * f.v / T;
  const double delta0 = DIVZ(D * h.v, Dr0);
  // Must precede the derivatives below, which divide by powers of tau0 and delta0 and by f and h.
  if (std::abs(h.v) < 1e-10 || delta0 <= 0.0 || tau0 <= 0.0 || LIBFLAGS.imodel[r] != kHelmholtzModel) return 0.0;

  // Plain derivatives of the reference fluid's alpha_r at the conformal state.
  auto plain = [&](int tau_order, int delta_order) {
    // PHIHLM returns derivatives already multiplied by tau0^i delta0^j, so these powers are
    // divided out.
    return PHIHLM(ref, tau_order, delta_order, tau0, delta0) / (std::pow(tau0, tau_order) * std::pow(delta0, delta_order));
  };
  // A is the reference derivative of the requested orders, so it stands for a_d in case 1, a_dd in
  // case 2, a_t in case 3, a_td in case 4 and a_tt in case 6.
  const double A = plain(itau, idel);
  const double a_d = plain(0, 1), a_dd = plain(0, 2), a_t = plain(1, 0), a_tt = plain(2, 0), a_td = plain(1, 1);

  // From tau0 = Tr0 f / T and T = Tc / tau, d tau0 / dtau is Tr0 g / Tc. With f constant at 0.75,
  // Tr0 = 400 and Tc = 300 it is 1.
  const double g = f.v - T * f.t;
  const double t0D = Tr0 * f.d / T;          // d tau0 / dD
  // Derivative of the product D h, as h itself changes with D.
  const double hD = h.v + D * h.d;
  const double d0D = hD / Dr0;               // d delta0 / dD
  // d delta0 / dT is delta0 q, which becomes -T^2 delta0 q / Tc per unit of tau.
  const double q = h.t / h.v;
  double result = 0.0;
  // The key is unique for each allowed pair of orders: (0,2) gives 2, (1,1) gives 4 and (2,0)
  // gives 6.
  switch (itau * 3 + idel) {
    case 0: result = A; break;
    case 1: result = Dc * (hD * A / Dr0 + tau0 * f.d * a_t / f.v); break;
    case 2:
      // Differentiates case 1 once more in D; 2 h.d + D h.dd is the derivative of hD.
      result = Dc * Dc *
               (((2.0 * h.d + D * h.dd) * a_d + hD * (a_td * t0D + A * d0D)) / Dr0 +
                (Tr0 / T) * (a_t * f.dd + f.d * (a_tt * t0D + a_td * d0D)));
      break;
    case 3: result = (Tr0 / Tc) * g * A - (T * T * delta0 / Tc) * q * a_d; break;
    case 6: {
      const double T3 = T * T * T;
      // Differentiates case 3 again in tau; the f.tt term comes from dg/dT = -T f.tt.
      result = (Tr0 * (g * (Tr0 * g * A - 2.0 * T * T * q * a_td * delta0) + T3 * f.tt * a_t) +
                (2.0 * h.t + T * h.tt) * (T3 * delta0 / h.v) * a_d + T3 * T * q * q * a_dd * delta0 * delta0) /
               (Tc * Tc);
      break;
    }
    case 4:
      // D derivative of case 3, in which dg/dD reduces to f.d because the mixed derivative of f is
      // 0.
      result = (Dc / (Dr0 * Tc)) *
               (Tr0 * (g * (hD * A + Dr0 * a_tt * t0D) + Dr0 * a_t * f.d) - T * T * h.t * (a_d + D * (A * t0D + a_dd * d0D)));
      break;
    default: return 0.0;
  }
  // Restores the tau^itau delta^idel weighting that callers expect, now in the component's own
  // variables.
  return result * std::pow(tau, itau) * std::pow(delta, idel);
}

}  // namespace valmeko
