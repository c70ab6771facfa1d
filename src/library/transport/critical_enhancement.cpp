// Critical enhancement of the thermal conductivity: the simplified crossover
// model "TK3" (with the water formulation), its mixture-weighted variant "TK6"
// and the mixture form, the empirical forms "TK1", "TK2", "TK4", the
// reverse-Polish form "TK7" and the methane and ammonia forms.
#include <array>
#include <cmath>
#include <optional>

#include "library/eos/critical.h"
#include "library/eos/logp.h"
#include "library/eos/residual_dispatch.h"
#include "library/eos/reverse_polish.h"
#include "library/properties/evaluation.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/conductivity.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"

namespace valmeko {
namespace {

// Computes the extra thermal conductivity a fluid shows near its critical point. TCXKC reads a
// component's model code and passes T and D to the matching form, while TCXM1C runs the crossover
// model on a whole composition. Both crossover routes compare (dP/dD)_T at T with its value at a
// reference temperature, turn the difference into a correlation length xi, and divide by
// viscosity. The thread-local kept_viscosity links the routes: a caller stores a mixture's
// viscosity through KeptMixtureViscosity before TCXM1C, because a true mixture's viscosity is not
// evaluated here.
constexpr double kR = kTransportGasConstant;
constexpr double kTwoOverPi = 2.0 / kPi;

// Zero means no viscosity is kept; a pure composition then evaluates its own, while a mixture uses
// the value as it stands.
thread_local double kept_viscosity = 0.0;
// The critical point's message, not read (kept so that its text is not allocated anew at every call).
thread_local std::string critical_message;

// (dP/dD)_T: both density orders from one evaluation of the terms.
double dpdd(double T, double D, const CompVec& x) {
  if (T <= 0.0 || D < 0.0) return 0.0;
  // Each pair is {temperature order, density order}, so a[0] and a[1] are the first and second
  // density derivatives of the residual part.
  constexpr std::array<std::array<int, 2>, 2> kDensityOrders{{{0, 1}, {0, 2}}};
  const ReducedState s = ReduceState(T, D, x);
  std::array<double, 2> a{};
  ResidualDerivatives(kDensityOrders, s.tau, s.delta, x, a);
  // From P = D R T (1 + a[0]): differentiating by D gives the 2 a[0] + a[1] terms. With no
  // residual part this reduces to the ideal-gas value R T.
  return GasConstant() * T * (1.0 + 2.0 * a[0] + a[1]);
}

double dpdt(double T, double D, const CompVec& x) {
  double v = 0.0;
  PDERT(T, D, x, v);
  return v;
}

// The crossover model's state: heat capacities and (dP/dD)_T at (T, D), then
// (dP/dD)_T at (Tref, D), while the equation's tables still hold the density.
CrossoverState crossover_state(double T, double Tref, double D, const CompVec& x) {
  CrossoverState st;
  CPCVTD(T, D, x, st.cv, st.cp, st.dPdD);
  st.dPdDref = dpdd(Tref, D, x);
  return st;
}

// Viscosity for the enhancement: the one the caller already has, the component's own, or, when that fails, the
// corresponding-states value. false when neither can be had: corresponding
// states is already running further up (it calls the enhancement itself).
bool enhancement_viscosity(int icomp, double T, double D, const CompVec& x, std::optional<double> known,
                           double& eta, int& ierr, std::string& herr) {
  if (known) {
    eta = *known;
    ierr = 0;
    herr.clear();
    return true;
  }
  ETAKT(icomp, T, D, eta, ierr, herr);
  if (ierr == 0) return true;
  // The failed ETAKT code stays in ierr on this exit, so the caller that returns 0 still reports
  // why. Without this test, TRNECS and the enhancement would call each other without end.
  if (TrnecsActive()) return false;
  double tcx = 0.0;
  TRNECS(T, D, x, eta, tcx, ierr, herr);
  return true;
}

// Water formulation of "TK3".
double tk3_water(double T, double D, double qD) {
  int H = 1;
  for (int j = 1; j <= FLDCONST.nc; ++j) {
    if (FLDCONST.ifluidid[slot_index(j)] == kFluidWater) H = j;
  }
  const std::size_t h = slot_index(H);
  // A zero length means no enhancement; leaving here also keeps y, a divisor below, from being
  // zero.
  const double xi = XICRIT(T, D, H);
  if (xi <= 0.0) return 0.0;
  double cv = 0.0, cp = 0.0, eta = 0.0;
  CPCVTD(T, D, UnitComposition(H), cv, cp);
  int ierr = 0;
  std::string herr;
  ETAKT(H, T, D, eta, ierr, herr);
  const double tbar = T / FLDCONST.tcrit[h], rbar = D / FLDCONST.dcrit[h];
  const double cpbar = cp / FLDCONST.wmas[h] / 0.46151805;
  const double kappa = cp / cv;
  const double y = qD * xi;
  const double r2 = rbar * rbar;
  double Z = 0.0;
  // The bracket's two parts agree to first order in y, so their difference is only of order y
  // squared before the division by y. The series has that division carried out already, and its
  // leading term is kTwoOverPi * y / 2.
  if (xi > 1.5e-12) {
    Z = kTwoOverPi * (((1.0 - 1.0 / kappa) * std::atan(y) + y / kappa) - (1.0 - std::exp(-1.0 / (1.0 / y + y * y / (3.0 * r2))))) / y;
  } else {
    // Series for small y, where the closed form loses its digits.
    const double y4 = std::pow(y, 4);
    Z = kTwoOverPi * (y * (y * (1.0 / (3.0 * kappa) - 0.5 + (0.041666666666666664 + 1.0 / (3.0 * r2)) * y) + 0.5 +
                           (0.16666666666666666 / r2 + 0.003703703703703704) * y4) -
                      (1.0 / (3.0 * r2) - 0.025 + 0.2 / kappa) * y4);
  }
  return 177.8514 * tbar * rbar * cpbar / eta * 0.001 * Z;
}

double tk3(int icomp, double T, double D, std::optional<double> known_eta, int& ierr, std::string& herr) {
  if (T <= 0.0 || D < 1e-6 || !IsComponent(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  const auto& c = TKDATA->c[i];
  // c[8] is a length, and its reciprocal is the cut-off wave number, which makes y = qD * xi
  // dimensionless.
  const double qD = DIVZ(1.0, c[8]);
  const double nu = c[1], gamma = c[2], R0 = c[3], xi0 = c[6], Gamma = c[7], Tref = c[9];
  // At T = Tref the two terms of dchi below cancel; above it the model is switched off.
  if (T > Tref) return 0.0;
  if (FLDCONST.ifluidid[i] == kFluidWater) return tk3_water(T, D, qD);
  const CompVec x = UnitComposition(icomp);
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int e = 0;
  // The critical point's status goes to separate variables, so ierr and herr report only the
  // viscosity evaluation.
  CRITMX(x, tc, pc, dc, e, critical_message);
  const CrossoverState st = crossover_state(T, Tref, D, x);
  const double cv = st.cv, cp = st.cp;
  double dchi = pc * D / (dc * dc) * (1.0 / st.dPdD - (Tref / T) / st.dPdDref);
  // Above 1.5 dc a small or negative dchi is replaced by a positive tail instead of ending the
  // enhancement. The two pieces join at 0.01, since 0.01 * 2^0 = 0.01; a dchi of -0.99 becomes
  // 0.01 * 2^-1 = 0.005. The zero return that follows therefore serves the lower densities.
  if (dchi <= 0.01 && D > 1.5 * dc) dchi = 0.01 * std::pow(2.0, dchi - 0.01);
  if (dchi <= 0.0) return 0.0;
  // nu / gamma is a fractional exponent, so dchi must be positive by this point.
  const double xi = xi0 * std::pow(dchi / Gamma, nu / gamma);
  const double y = qD * xi;
  double eta = 0.0;
  if (!enhancement_viscosity(icomp, T, D, x, known_eta, eta, ierr, herr)) return 0.0;
  const double omega = kTwoOverPi * ((cp - cv) / cp * std::atan(y) + cv / cp * y);
  const double omega0 = kTwoOverPi * (1.0 - std::exp(-1.0 / (1.0 / y + std::pow(y * dc / D, 2) / 3.0)));
  // omega0 removes the background part from omega, leaving only the critical contribution; lkred
  // then scales the sum to the units of the stored fit.
  return kBoltzmann * cp * TKDATA->lkred[i] * T * D * R0 * (omega - omega0) * DIVZ(1e9, 6.0 * kPi * eta * xi);
}

// Constants of the crossover model mixed over the present components.
struct Crossover {
  // Mole-fraction sums starting from zero. qD adds up reciprocal lengths, so it is not the
  // reciprocal of a mean length.
  double nu = 0, gamma = 0, R0 = 0, xi0 = 0, Gamma = 0, qD = 0, Tref = 0;
  bool complete = true;  // false when a component's stored set has no cut-off wave number
};

Crossover mixed_constants(const CompVec& w) {
  Crossover m;
  for (int j = 1; j <= FLDCONST.nc; ++j) {
    const std::size_t s = slot_index(j);
    const double wj = w[s];
    if (wj <= 0.0) continue;
    // Generic constants for a component without a stored set, indexed like the stored ones: 1 nu,
    // 2 gamma, 3 R0, 6 xi0, 7 Gamma, 8 cut-off length, 9 Tref. Tref is 1.5 times the critical
    // temperature, so a component with 300 K gets 450 K. Entries 4 and 5 are not read below.
    double v[10] = {0, 0.63, 1.239, 1.03, 0, 0, 1.94e-10, 0.0496, 5e-10, 1.5 * FLDCONST.tcrit[s]};
    bool stored = false;
    if (same_code(TRNCODES.htk[s], "TK3") || same_code(TRNCODES.htkecs[s], "TK3")) {
      for (std::size_t k = 1; k <= 9; ++k) v[k] = TKDATA->c[s][k];
      stored = true;
    } else if (same_code(TRNCODES.htkecs[s], "TK6")) {
      for (std::size_t k = 1; k <= 9; ++k) v[k] = TKPARMS->value[s][k];
      stored = true;
    }
    // One incomplete component is enough to make crossover_mixture return 0 for the whole mixture.
    if (stored && v[8] == 0.0) m.complete = false;
    m.nu += wj * v[1];
    m.gamma += wj * v[2];
    m.R0 += wj * v[3];
    m.xi0 += wj * v[6];
    m.Gamma += wj * v[7];
    // Example: equal fractions with lengths 5e-10 and 1e-9 give 1e9 + 0.5e9 = 1.5e9, whereas the
    // reciprocal of the mean length would be about 1.33e9.
    m.qD += stored ? DIVZ(wj, v[8]) : wj / v[8];
    m.Tref += wj * v[9];
  }
  return m;
}

// The mixture-weighted crossover model for composition x ("TK6" and TCXM1C);
// known: its state at (T, D, x) when the caller has evaluated it already.
double crossover_mixture(double T, double D, const CompVec& x, const CrossoverState* known, int& ierr,
                         std::string& herr) {
  if (T <= 0.0 || D < 1e-6) return 0.0;
  int F = 0;
  PURECMP(x, F);
  CompVec w = x;
  if (F > 0) {
    // A composition that counts as pure is replaced by exactly one mole fraction of 1, so every
    // later evaluation sees the same clean unit vector.
    w = UnitComposition(F);
    const std::size_t s = slot_index(F);
    if (std::abs(T - FLDCONST.tcrit[s]) < 1e-20 && std::abs(D - FLDCONST.dcrit[s]) < 1e-20) {
      ERRSET(kConductivityAtCriticalPoint, 0, "TCXM1C", "", 0.0, 0.0, 0.0, ierr, herr);
    }
  }
  const Crossover m = mixed_constants(w);
  if (!m.complete) return 0.0;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int e = 0;
  CRITMX(w, tc, pc, dc, e, herr);
  // A supplied state is used only for a true mixture: for a pure fluid w has been replaced, so the
  // state is evaluated again for w.
  const CrossoverState st = F == 0 && known != nullptr ? *known : crossover_state(T, m.Tref, D, w);
  const double cv = st.cv, cp = st.cp;
  // The same difference as in tk3, but without the high-density tail: here a non-positive value
  // gives 0 at any density.
  const double dchi = DIVZ(pc * D, st.dPdD * dc * dc) - m.Tref * DIVZ(pc * D, st.dPdDref * dc * dc) / T;
  if (dchi <= 0.0) return 0.0;
  const double xi = m.xi0 * POWZ(dchi / m.Gamma, m.nu / m.gamma);
  const double y = m.qD * xi;
  const double omega = kTwoOverPi * (std::atan(y) * (cp - cv) + cv * y) * DIVZ(1.0, cp);
  const double omega0 = kTwoOverPi * (1.0 - std::exp(-1.0 / (DIVZ(1.0, y) + std::pow(m.qD * dc * xi / D, 2) / 3.0)));
  // The kept value has priority even for a pure fluid; the component's own viscosity is evaluated
  // only when nothing is kept.
  double eta = kept_viscosity;
  if (F > 0 && eta == 0.0 && !enhancement_viscosity(F, T, D, w, std::nullopt, eta, ierr, herr)) return 0.0;
  return 1.3806485097962232e-14 * cp * T * D * (omega - omega0) * DIVZ2(m.R0, 6.0 * kPi * eta * xi);
}

double methane(int icomp, double T, double D) {
  if (T <= 0.0 || D <= 0.0 || !IsComponent(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  const CompVec x = UnitComposition(icomp);
  double eta = 0.0;
  int ierr = 0;
  std::string herr;
  ETAKT(icomp, T, D, eta, ierr, herr);
  const double tc = FLDCONST.tcrit[i], dc = FLDCONST.dcrit[i];
  // At vanishing density dP/dT tends to R D, so the ratio tends to 1; that limit is used where the
  // division would fail.
  const double m = std::abs(D) > 1e-12 ? dpdt(T, D, x) / (kR * D) : 1.0;
  double chi = 0.28631 * kR * tc * D / (dc * dpdd(T, D, x));
  // chi turns negative where (dP/dD)_T does, inside the unstable region; a large positive value
  // keeps the fractional power real.
  if (chi < 0.0) chi = 1e5;
  const double dr = 1.0 - D / dc;
  // The exponential is 1 at the critical point, where both dr and the temperature distance are
  // zero.
  return 91.855 * 0.001 * std::pow(T / tc, 2) * m * m * std::pow(chi, 0.4681) *
         std::exp(-((2.678 * dr - 0.637) * dr + 2.646 * std::sqrt(std::abs(1.0 - T / tc)))) / eta;
}

double ammonia(int icomp, double T, double D) {
  if (T <= 0.0 || D <= 0.0 || !IsSlot(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  const double rm = FLDCONST.wmas[i] * D;
  const double t = std::abs(T - 405.4) / 405.4;
  // Within this narrow temperature window, but outside the middle density band, the distance from
  // 405.4 K is held at 0.002. At 405.6 K, for example, t is about 0.0005, and using it directly
  // would give a much larger peak.
  const double e = (T > 404.4 && T < 406.5 && (D < 9.6 || D > 18.0)) ? 0.002 : t;
  const double pd = 1e5 * (2.18 - 0.12 * std::exp(-17.8 * t));
  // These values stand when e is practically zero, where the powers and the logarithm below have
  // no finite value.
  double v = 1e20, H = -1e20;
  if (std::abs(e) >= 1e-20) {
    const double st = std::sqrt(t);
    v = (1.429 * st + 1.0) * (7.008171835725627e-32 * pd * pd * T * T / std::pow(e, 1.24)) /
        ((1.0 + st) * (1.6 * t + 2.6) * 2.525840493486194e-14 / std::pow(e, 0.63)) * std::exp(-36.0 * t * t);
    H = 16.5 * std::log(e) + 143.35;
  }
  const double H2 = H * H;
  // The low-density form is the other one frozen at rm = 141 and scaled by (rm / 141)^2: 141^2 =
  // 19881 and (141 - 225.6)^2 = 7157.16. The two expressions therefore agree at rm = 141.
  if (D / FLDCONST.dcrit[i] < 0.6) return rm * rm * v * H2 / (H2 + 7157.159999999999) / 19881.0;
  return v * H2 / (H2 + (rm - 225.6) * (rm - 225.6));
}

double rpn_enhancement(int icomp, double T, double D, int& ierr, std::string& herr) {
  double eta = 0.0;
  // Viscosity is evaluated only when the library flag asks for it; otherwise eta goes in as 0. Its
  // error is held in local variables and does not reach the caller.
  if (LIBFLAGS.etause) {
    int e = 0;
    std::string h;
    ETAKT(icomp, T, D, eta, e, h);
  }
  return RPNEQN(0, icomp, 10, T, D, UnitComposition(icomp), eta, ierr, herr);
}

}  // namespace

// Returns a reference for writing, valid for the calling thread's value only. A TCXKC call for a
// "TK6" component resets it to 0, so store the mixture's viscosity after such calls and before
// TCXM1C.
double& KeptMixtureViscosity() { return kept_viscosity; }

double XICRIT(double T, double D, int icomp) {
  if (T <= 0.0 || D < 0.0 || !IsComponent(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  const CompVec x = UnitComposition(icomp);
  // Above 1.5 times the critical temperature tref equals T, the two terms below cancel, and the
  // length becomes 0. With a critical temperature of 300 K, this holds from 450 K up.
  const double tref = std::max(T, 1.5 * FLDCONST.tcrit[i]);
  const double rbar = D / FLDCONST.dcrit[i];
  const double dchi = FLDCONST.pcrit[i] * rbar * rbar *
                      (1000.0 / (D * dpdd(T, D, x)) - 1000.0 * tref / (D * dpdd(tref, D, x) * T)) / 1000.0;
  if (dchi < 0.0) return 0.0;
  return 1.3e-10 * std::pow(dchi / 0.06, 0.5084745762711864);  // exponent 0.63/1.239
}

double TCXKCT(int icomp, int kind, int variant, double T, double D) {
  if (T <= 0.0 || D <= 1e-6 || !IsSlot(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  const TkData& tk = *TKDATA;
  const auto& c = tk.c[i];
  if (kind == 1) {
    const int m1 = tk.m1[i], m3 = tk.m3[i];
    double s1 = 0.0;
    if (m1 > 0) {
      const double tkred = tk.tkred[i];
      // The sign of the reducing temperature selects the variable: positive gives T / tkred,
      // negative gives an inverse temperature. With tkred = -300 and T = 600, tau is 300 / 600 =
      // 0.5.
      const double tau = tkred > 0.0 ? T / tkred : -tkred / T;
      const double delta = D / tk.dkred[i];
      for (std::size_t k = 1; k <= static_cast<std::size_t>(m1); ++k) {
        s1 += c[k] * std::pow(tau + tk.e1[i][k], tk.e2[i][k]) * std::pow(delta + tk.e3[i][k], tk.e4[i][k]);
      }
    }
    if (m3 < 1) return s1 * tk.lkred[i];
    const double t2 = tk.t2red[i];
    const double tau2 = t2 > 0.0 ? T / t2 : -t2 / T;
    const double delta2 = D / tk.d2red[i];
    double s2 = 0.0;
    // The exponential's terms follow the first m1 in the same coefficient array. Here e2 is a
    // density shift and p and q are the exponents, whereas in the first sum e2 is the temperature
    // exponent.
    for (std::size_t k = m1 + 1; k <= static_cast<std::size_t>(m1 + m3); ++k) {
      s2 += c[k] * std::pow(tau2 + tk.e1[i][k], tk.p[i][k]) * std::pow(delta2 + tk.e2[i][k], tk.q[i][k]);
    }
    return s1 * std::exp(s2) * tk.lkred[i];
  }
  if (kind != 2 || !IsComponent(icomp)) return 0.0;
  const auto& a = TCXDATA->a[i];
  double s[41]{};
  for (std::size_t k = 1; k <= 40; ++k) s[k] = a[k];
  double p = 4.0;
  if (variant == 4) {
    // "TK4" shares the formula of "TK2" by overwriting the working copy's entries 14 to 19 with
    // its own constants; the stored table is left unchanged.
    s[14] = c[4], s[15] = c[5], s[16] = c[3], s[17] = c[1], s[18] = c[6], s[19] = 1e18 * c[2];
    p = 2.0;
  }
  const double tc = FLDCONST.tcrit[i], dc = FLDCONST.dcrit[i], pc = FLDCONST.pcrit[i];
  const CompVec x = UnitComposition(icomp);
  const double dPdD = dpdd(T, D, x), dPdT = dpdt(T, D, x);
  // A non-positive (dP/dD)_T makes X, and with it the whole result, zero instead of raising a
  // negative number to a fractional power.
  const double X = dPdD > 0.0 ? std::pow(pc * D / (dc * dc * dPdD), s[16]) : 0.0;
  const double F1 = 1000.0 * std::pow(dPdT * dc * T / D, 2) * X * s[17] * s[19] / pc;
  // The damping factor is 1 at the critical point. The exponent p sets how flat it is nearby: at T
  // / tc = 1.1 the temperature term is 0.1^4 = 1e-4 for "TK2" but 0.1^2 = 1e-2 for "TK4".
  const double E = std::exp(-(s[14] * std::pow(std::abs(T / tc - 1.0), p) + s[15] * std::pow(D / dc - 1.0, 4)));
  double eta = 0.0;
  if (variant == 4) {
    int ierr = 0;
    std::string herr;
    ETAKT(icomp, T, D, eta, ierr, herr);
  } else {
    const double omega = COLINT(icomp, T, a[2], TRNCODES.hcitcx[i]);
    const double eta0 = a[3] * std::sqrt(T) / (a[1] * a[1] * omega);
    const double lg = a[22] - LOGP(T / a[23]);
    const double eta1 = D * (a[20] + a[21] * lg * lg);
    const double B = a[24] + a[25] / T;
    const double X2 = std::sqrt(D) * (D / dc - 1.0) * (a[28] + a[29] / T + a[30] / (T * T)) +
                      std::pow(D, 0.1) * (a[26] + a[27] / std::pow(T, 1.5));
    // "TK2" carries its own viscosity fit: a dilute part, a part proportional to density, and a
    // dense part. Subtracting exp(B) makes the dense part vanish at zero density, where X2 is 0.
    eta = 1e-6 * (eta0 + eta1 + std::exp(B + X2) - std::exp(B));
  }
  return F1 * E / (6.0 * kPi * s[18] * eta) * TKDATA->lkred[i];
}

void TCXKC(int icomp, double T, double D, double& tcxc, int& ierr, std::string& herr) {
  TCXKC(icomp, T, D, std::nullopt, tcxc, ierr, herr);
}

// Outputs are cleared first, so an invalid slot or the code "NUL" gives 0 without an error, while
// an unknown code gives 0 with one. A supplied eta is used by "TK3" alone.
void TCXKC(int icomp, double T, double D, std::optional<double> eta, double& tcxc, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  tcxc = 0.0;
  if (icomp < 1 || !IsSlot(icomp)) return;
  const ModelCode code(TRNCODES.htk[slot_index(icomp)]);
  if (code == "TK3") {
    tcxc = tk3(icomp, T, D, eta, ierr, herr);
  } else if (code == "TK6") {
    // Without this reset, a viscosity kept from an earlier mixture would be taken for this
    // component's.
    kept_viscosity = 0.0;
    if (IsComponent(icomp)) tcxc = crossover_mixture(T, D, UnitComposition(icomp), nullptr, ierr, herr);
  } else if (code == "TK7") {
    tcxc = rpn_enhancement(icomp, T, D, ierr, herr);
  } else if (code == "TK1") {
    tcxc = TCXKCT(icomp, 1, 0, T, D);
  } else if (code == "TK2") {
    tcxc = TCXKCT(icomp, 2, 2, T, D);
  } else if (code == "TK4") {
    tcxc = TCXKCT(icomp, 2, 4, T, D);
  } else if (code == "NH3") {
    tcxc = ammonia(icomp, T, D);
  } else if (code == "CH4") {
    tcxc = methane(icomp, T, D);
  } else if (code != "NUL") {
    ERRSET(kUnknownModel, 0, "TCXKC", code.text(), 0.0, 0.0, 0.0, ierr, herr);
  }
}

// Lets a caller evaluate the state once and hand it to the TCXM1C overload that takes it; T, D and
// x must then be the same in both calls. The empty state is returned under the same tests on which
// crossover_mixture gives 0 before reading it.
CrossoverState CrossoverStateAt(double T, double D, const CompVec& x) {
  if (T <= 0.0 || D < 1e-6) return {};  // the model gives 0 there
  const Crossover m = mixed_constants(x);
  return m.complete ? crossover_state(T, m.Tref, D, x) : CrossoverState{};
}

double TCXM1C(double T, double D, const CompVec& x, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  return crossover_mixture(T, D, x, nullptr, ierr, herr);
}

double TCXM1C(double T, double D, const CompVec& x, const CrossoverState& known, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  return crossover_mixture(T, D, x, &known, ierr, herr);
}

}  // namespace valmeko
