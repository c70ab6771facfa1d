// Fluid-specific thermal-conductivity correlations of the "TC0" model: each
// returns the complete conductivity [W/(m K)] at T [K] and D [mol/dm3].
#include <algorithm>
#include <array>
#include <cmath>

#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/properties/pressure.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/transport/conductivity.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Holds the conductivity formulas that do not fit the general forms. TCX0HC picks one by the
// slot's three-character fluid code and most take their coefficients from TCXDATA, where term
// groups follow one another. The water and helium formulas carry their own critical term, built
// from pressure derivatives and viscosity. Deuterium, tritium and helium-3 reuse the hydrogen or
// helium formula with a scale factor, so a change to either of those reaches the isotopes as well.
constexpr double kR = kTransportGasConstant;

// Replaces a difference that is practically zero, such as 1/Tr - 1 at the reducing temperature, so
// that no power is taken of zero.
double floored(double v) { return std::abs(v) < 1e-12 ? 1e-12 : v; }

struct PressureSlopes {
  double dPdD = 0.0, dPdT = 0.0;
};

// Gives dP/dD in kPa dm3/mol and dP/dT in kPa/K; the unit factors in the critical terms below
// depend on this.
PressureSlopes slopes(int icomp, double T, double D) {
  PressureSlopes p;
  const CompVec x = UnitComposition(icomp);
  PDERD(T, D, x, p.dPdD);
  PDERT(T, D, x, p.dPdT);
  return p;
}

double viscosity(int icomp, double T, double D) {
  double eta = 0.0;
  int ierr = 0;
  std::string herr;
  ETAKT(icomp, T, D, eta, ierr, herr);
  return eta;
}

// Multiplies a dilute factor by an exponential in density, then adds a critical term. The
// viscosity in that term is rebuilt from the slot's stored viscosity coefficients, so the
// viscosity section of the slot has to be loaded as well.
double water(std::size_t i, int icomp, double T, double D) {
  const auto& a = TCXDATA->a[i];
  const auto& t = TCXDATA->t[i];
  const auto& d = TCXDATA->d[i];
  const std::size_t n1 = static_cast<std::size_t>(std::max(TCXDATA->n1[i], 0));
  const std::size_t n3 = static_cast<std::size_t>(std::max(TCXDATA->n3[i], 0));
  const double Tr = T / TCXDATA->tbred[i], rr = D / TCXDATA->dbred[i];
  const double E = floored(1.0 / Tr - 1.0), F = floored(rr - 1.0);
  double S0 = 0.0;
  for (std::size_t k = 1; k <= n1; ++k) S0 += a[k] / std::pow(Tr, t[k]);
  double s1 = 0.0;
  for (std::size_t k = n1 + 1; k <= n1 + n3; ++k) {
    // The exponents are cut to whole numbers because the bases can be negative: Tr = 1.25 gives E
    // = -0.2, and a fractional power of that would not be a number.
    s1 += a[k] * std::pow(E, static_cast<int>(t[k])) * std::pow(F, static_cast<int>(d[k]));
  }
  const double L1 = std::exp(rr * s1);
  // Water viscosity from the terms of the viscosity section.
  const double Te = T / TRNVARS.tResidual[i], re = D / TRNVARS.dResidual[i];
  const double Ee = floored(1.0 / Te - 1.0), Fe = floored(re - 1.0);
  // The first group supplies the dilute viscosity and the second, stored directly behind it, the
  // density exponent.
  const std::size_t na = ViscosityGroupSize(i, kViscClosePacked), nb = ViscosityGroupSize(i, kViscPolynomial);
  double sa = 0.0, sb = 0.0;
  for (std::size_t k = 1; k <= na; ++k) sa += VISCCOEF->a[i][k] / std::pow(Te, VISCCOEF->t[i][k]);
  for (std::size_t k = na + 1; k <= na + nb; ++k) {
    sb += VISCCOEF->a[i][k] * std::pow(Ee, static_cast<int>(VISCCOEF->t[i][k])) *
          std::pow(Fe, static_cast<int>(VISCCOEF->d[i][k]));
  }
  double mu0 = std::sqrt(Te) / sa;
  const double mu1 = ONEIFZ(std::exp(re * sb));
  if (FLDCONST.version[i] > 8.0) mu0 /= 0.55071;
  double L2 = 0.0;
  const PressureSlopes p = slopes(icomp, T, D);
  // Slots with a later version number get no critical term here. The slope must be positive
  // because the next line raises its inverse to a fractional power.
  if (FLDCONST.version[i] <= 8.100000381469727 && rr > 0.0 && p.dPdD > 0.0) {  // 8.1 as a single-precision value
    const double chi = std::pow(22115.0 * rr / (TCXDATA->dbred[i] * p.dPdD), 0.4678);
    // The last exponential confines the term to the neighbourhood of the reducing point; at Tr =
    // 1.2 and reducing density it is already down to about 0.47.
    L2 = 0.0013848 * std::pow(T / rr, 2) / mu0 / mu1 * std::sqrt(rr) * std::pow(p.dPdT / 22115.0, 2) * chi *
         std::exp(-18.66 * (Tr - 1.0) * (Tr - 1.0) - std::pow(F, 4));
  }
  return (std::sqrt(Tr) / S0 * L1 + L2) * TCXDATA->lbred[i];
}

double ethylene(std::size_t i, double T, double D) {
  constexpr std::array<double, 9> G{-290342.3528, 468062.4952, -189547.83215, -4826.2235392, 22434.09372,
                                    -6620.6354818, 899.37717078, -60.559143718, 1.6370306422};
  constexpr double j1 = -13.04503323, j2 = 18.214616599, j3 = -9903.022496, j4 = 742.0521631, j5 = -0.30083271933,
                   j6 = 96.456068829, j7 = 13502.56962;
  const double rho = FLDCONST.wmas[i] * D / 1000.0;
  double L0 = 0.0;
  // The exponents run in thirds from -1 for the first coefficient to 5/3 for the ninth.
  for (std::size_t k = 0; k < G.size(); ++k) L0 += G[k] * std::pow(T, (static_cast<double>(k + 1) - 4.0) / 3.0);
  // At zero density the inner exponent is zero, so the bracket vanishes and just L0 remains. The
  // final division turns mW into W.
  return (L0 + EXP100(j1 + j4 / T) * (EXP100(std::pow(rho, 0.1) * (j2 + j3 / std::pow(T, 1.5)) +
                                             (rho / 0.221 - 1.0) * std::sqrt(rho) * (j5 + j6 / T + j7 / (T * T))) -
                                      1.0)) /
         1000.0;
}

double r23(std::size_t i, double T, double D) {
  if (T > 1000.0) return 0.0;
  const auto& a = TCXDATA->a[i];
  // a[1] acts as a limiting density: the quotient grows without bound as D approaches it.
  const double u = a[6] * (D / (a[1] - D)) / kR / T;
  const double s2 = std::sqrt(T) * std::exp(u) * std::pow(D / a[1], a[4]) * a[5] * a[1] * a[1] / (a[1] - D);
  const double s = D - TCXDATA->dbred[i], o = T - TCXDATA->tbred[i];
  // A peak centred on the reducing point, where the two brackets give 2 * 2 = 4 and the bump
  // equals a[7]. One kelvin away at the same density it has dropped to about 65 %.
  const double bump = 4.0 * a[7] / ((std::exp(s) + std::exp(-s)) * (std::exp(o) + std::exp(-o)));
  return ((a[2] + a[3] * T) * std::pow(std::abs(a[1] - D) / a[1], a[4]) + s2 + bump) / 1000.0;
}

double heavy_water(std::size_t i, double T, double D) {
  const auto& a = TCXDATA->a[i];
  const auto& t = TCXDATA->t[i];
  const std::size_t n1 = static_cast<std::size_t>(std::max(TCXDATA->n1[i], 0));
  const std::size_t n3 = static_cast<std::size_t>(std::max(TCXDATA->n3[i], 0));
  const double Tr = T / TCXDATA->tbred[i], rr = D / TCXDATA->dbred[i];
  // The parameters of the closed-form part sit behind the two term groups: with n1 = 5 and n3 = 3,
  // e(0) is a[9]. Eleven of them are used, up to e(10).
  auto e = [&](std::size_t k) { return a[n1 + n3 + 1 + k]; };
  double L0 = 0.0, ssum = 0.0;
  for (std::size_t k = 1; k <= n1; ++k) L0 += a[k] * std::pow(Tr, t[k]);
  for (std::size_t k = n1 + 1; k <= n1 + n3; ++k) ssum += a[k] * std::pow(rr, t[k]);
  const double A = (1.0 - std::exp(e(0) * rr)) * e(1) + ssum;
  const double g = std::exp((e(4) + e(5) * Tr) * Tr);
  const double I = std::exp(e(6) * (rr - 1.0) * (rr - 1.0)) + e(7) * std::exp(e(8) * (rr - e(9)) * (rr - e(9)));
  // H is exactly zero from Tr = 1.1 upward and negative below, for example 1/1.2 - 1 = -0.167 at
  // Tr = 1. Above 1.1 the large p and q therefore all but switch off the two terms they divide.
  const double H = Tr / (1.1 + std::abs(Tr - 1.1)) - 1.0;
  const double p = std::exp(60.0 * H + 20.0), q = std::exp(100.0 * H + 15.0);
  const double B = e(2) * g * I * (I * I * (3.5 * I / (q + 1.0) + e(3) * std::pow(g, 4) / (p + 1.0)) + 1.0);
  // The factor with the tenth power acts as a density switch: about 0.0001 at rr = 1, but 0.63 at
  // rr = 2.5.
  return (L0 + std::pow(g, 1.2) * e(10) * (1.0 - std::exp(-std::pow(rr / 2.5, 10))) + A + B) * TCXDATA->lbred[i];
}

// Dilute-gas conductivities o and p of the "H2" form at 70, 80, ..., 410 K;
// the values are single-precision numbers widened to double.
constexpr std::array<std::array<double, 2>, 35> kHydrogenDilute{{
    {0.05050000175833702, 0.05290000140666962},
    {0.0568000003695488, 0.0617000013589859},
    {0.06319999694824219, 0.0714000016450882},
    {0.06949999928474426, 0.08160000294446945},
    {0.0763000026345253, 0.09239999949932098},
    {0.08290000259876251, 0.10279999673366547},
    {0.08959999680519104, 0.11249999701976776},
    {0.09619999676942825, 0.12129999697208405},
    {0.10260000079870224, 0.12939999997615814},
    {0.10920000076293945, 0.13650000095367432},
    {0.11569999903440475, 0.14270000159740448},
    {0.12200000137090683, 0.14820000529289246},
    {0.1281999945640564, 0.15299999713897705},
    {0.13420000672340393, 0.1573999971151352},
    {0.14010000228881836, 0.16140000522136688},
    {0.14579999446868896, 0.16509999334812164},
    {0.15139999985694885, 0.16869999468326569},
    {0.15690000355243683, 0.17229999601840973},
    {0.16220000386238098, 0.17579999566078186},
    {0.16740000247955322, 0.179299995303154},
    {0.17249999940395355, 0.18279999494552612},
    {0.17739999294281006, 0.18629999458789825},
    {0.18230000138282776, 0.1898999959230423},
    {0.18700000643730164, 0.19349999725818634},
    {0.19169999659061432, 0.1972000002861023},
    {0.19619999825954437, 0.20100000500679016},
    {0.2011999934911728, 0.20479999482631683},
    {0.2061000019311905, 0.20880000293254852},
    {0.210999995470047, 0.21289999783039093},
    {0.21580000221729279, 0.21690000593662262},
    {0.22030000388622284, 0.2207999974489212},
    {0.22499999403953552, 0.2249000072479248},
    {0.22949999570846558, 0.2290000021457672},
    {0.23399999737739563, 0.2329999953508377},
    {0.23800000548362732, 0.2370000034570694},
}};

// Limits the density to the one at pressure pmax (kPa). Below that pressure D is returned
// unchanged; otherwise the liquid root at pmax is solved for, and its error is not reported. The
// callers make up for the difference D - rho with an exponential factor.
double hydrogen_density(int icomp, double T, double D, double pmax) {
  const CompVec x = UnitComposition(icomp);
  double P = 0.0;
  PRESTD(T, D, x, P);
  if (P < pmax) return D;
  double rho = 0.0;
  int ierr = 0;
  std::string herr;
  DensityInto(T, pmax, x, Root::kLiquid, DensityStart::kNone, rho, ierr, herr);
  return rho;
}

double hydrogen_low(std::size_t i, int icomp, double T, double D) {
  const auto& a = TCXDATA->a[i];
  const double rho = hydrogen_density(icomp, T, D, 12000.0);
  double L0 = 0.0;
  for (std::size_t k = 1; k <= 9; ++k) L0 += a[k] * std::pow(T, (static_cast<double>(k) - 4.0) / 3.0);
  double v = 0.0;
  if (D > 0.0) {
    // Very thin gas takes the simple form even when cold, because in the other one theta
    // approaches -1 as rho goes to zero and rho^theta would grow without bound.
    if (T > 80.0 || D < 0.001) {
      v = (1.0664e-8 * T + 3.8611e-5) * (std::exp(2.1 * std::pow(rho, 0.36)) - 1.0) + 0.0015843 * rho;
    } else {
      const double theta = (rho - a[18]) / a[18];
      // At rho = a[18] theta is zero and f is 1; a huge theta gives zero instead of an overflowing
      // power.
      const double f = theta >= 1000.0 ? 0.0 : std::pow(rho, theta);
      v = (std::exp(a[11] + a[16] / T + (a[12] + a[17] / T + a[14] / (T * T)) * f +
                    (a[13] + a[15] / std::pow(T, 1.5)) * std::pow(rho, 0.1)) -
           std::exp(a[11] + a[16] / T)) /
          10.0;
    }
  }
  // The linear factor changes sign near 108.37 K, and the max below then drops the term. The
  // absolute value keeps the power 1.5 real under 32.938 K.
  const double E = (6.35363 - 0.05863 * T) *
                   std::exp(-std::pow(0.138 * (rho - 15.556 - 0.008228999562561512 * std::pow(std::abs(T - 32.938), 1.5)), 2));
  // Multiplies the sum by exp(0.0418 (D - rho)), which is 1 unless the density was limited; a D
  // that lies 10 mol/dm3 above the limit raises the result by about 52 %.
  return std::exp(LOGP(100.0 * L0 + std::max(0.0, E) + 1000.0 * v) + 0.041758537 * (D - rho)) / 1000.0;
}

double hydrogen_high(std::size_t i, int icomp, double T, double D) {
  const double rho = hydrogen_density(icomp, T, D, 60000.0);
  double o = 0.0, p = 0.0;
  // Beyond the table both values continue in a straight line from its last row, 0.238 and 0.237,
  // so there is no jump at 410 K.
  if (T >= 410.0) {
    o = 0.0045 * (T - 410.0) / 10.0 + 0.238;
    p = 0.004 * (T - 410.0) / 10.0 + 0.237;
  } else {
    // Finds the 10 K interval and the position in it: T = 95 gives k = 2 and w = 0.5. The cap at
    // 33 keeps row k + 1 inside the 35 rows.
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(std::max(0.0, (T - 70.0) / 10.0)), 33);
    const double w = (T - (70.0 + 10.0 * static_cast<double>(k))) / 10.0;
    o = kHydrogenDilute[k][0] + w * (kHydrogenDilute[k + 1][0] - kHydrogenDilute[k][0]);
    p = kHydrogenDilute[k][1] + w * (kHydrogenDilute[k + 1][1] - kHydrogenDilute[k][1]);
  }
  double s = 0.0;
  if (T > 77.0 && T < 108.35658) {
    s = std::exp(-std::pow(0.138 * (rho - 15.556 + 0.008229 * std::pow(T - 32.938, 1.5)), 2)) * (0.00635363 - 5.863e-5 * T);
  }
  // a[10] is a linear blending weight: 0.25 adds nothing of p - o and 1 adds all of it.
  const double L0 = (TCXDATA->a[i][10] - 0.25) * (p - o) / 0.75 + s + o * (0.971516 + 7.0588e-5 * T);
  const double d = 0.001584312604 * rho + (1.066433014e-7 * T + 3.861103193e-5) * (std::exp(2.1 * std::pow(rho, 0.36)) - 1.0) + L0;
  return std::exp(LOGP(d) + 0.041758537 * (D - rho));
}

}  // namespace

double TCXH2(int icomp, double T, double D) {
  if (!IsComponent(icomp) || T <= 0.0 || D < 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  if (T < 70.0) return hydrogen_low(i, icomp, T, D);
  if (T >= 90.0) return hydrogen_high(i, icomp, T, D);
  // Between 70 and 90 K both formulas are evaluated and mixed, with w = 0.25 at 75 K. The weight
  // reaches 0 and 1 at the ends, so the result joins each formula without a step.
  const double w = (T - 70.0) / 20.0;
  return hydrogen_high(i, icomp, T, D) * w + hydrogen_low(i, icomp, T, D) * (1.0 - w);
}

double TCXHE(int icomp, double T, double D) {
  if (!IsSlot(icomp) || T <= 0.0 || D < 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  const auto& a = TCXDATA->a[i];
  const auto& t = TCXDATA->t[i];
  const int n1 = TCXDATA->n1[i], n3 = std::max(TCXDATA->n3[i], 0);
  const double Tr = T / TCXDATA->tbred[i];
  double h = 0.0;
  for (int k = 2; k <= n1; ++k) h += a[k] * std::pow(Tr, t[k]);
  // The first coefficient stands in front of the exponential, which is why the sum above starts at
  // the second term.
  const double L0 = a[1] * std::pow(Tr, t[1]) * std::exp(h);
  const double w = std::cbrt(Tr), rr = D / TCXDATA->dbred[i];
  double dL = 0.0;
  for (std::size_t k = static_cast<std::size_t>(std::max(n1, 0)) + 1; k <= static_cast<std::size_t>(std::max(n1, 0) + n3); ++k) {
    double term = a[k] * std::pow(w, t[k]) * std::pow(rr, TCXDATA->d[i][k]);
    // A nonzero l adds the factor ln(rr^l), for example ln 4 = 1.386 for l = 2 at rr = 2. It is
    // left out near zero density, where the logarithm diverges.
    if (std::abs(TCXDATA->l[i][k]) >= 1e-12 && std::abs(rr) >= 1e-12) term *= std::log(std::pow(rr, TCXDATA->l[i][k]));
    dL += term;
  }
  double Lc = 0.0;
  if (T >= 3.5 && T <= 12.0 && IsComponent(icomp)) {
    const double M = FLDCONST.wmas[i];
    // Dividing by the molar mass gives the critical density in mol/dm3, the unit of D.
    const double rc = 69.158 / M;
    const double eta = viscosity(icomp, T, D);
    const PressureSlopes p = slopes(icomp, T, D);
    double chi = D > 0.0 ? 1.0 / p.dPdD / D / 1000.0 : 0.0;
    const double dT = std::abs(T / 5.18992 - 1.0), dr = std::abs(D / rc - 1.0);
    // Measures the distance from the critical point. Inside O < 1 the compressibility is a mix: dT
    // = 0.1 and dr = 0.1 give O = 0.25 + 0.16 = 0.41, so 41 % comes from the equation of state and
    // the rest from the scaled form.
    const double O = std::pow(dT / 0.2, 2) + std::pow(4.0 * dr, 2);
    if (O < 1.0 && D > 0.0) {
      const double x0 = dT / std::pow(dr, 2.8137310073157007);
      const double y = (0.392 + x0) / 0.392;
      const double z = std::pow(y, 0.7108);
      const double q = 1.0 + 0.27156 * z;
      const double hq = std::pow(q, 0.24521665728756334);
      chi = chi * O + (1.0 - O) * std::pow(rc / D, 2) /
                          (std::pow(dr, 3.3040000000000003) *
                           (12.2496144 * hq * y - 2.8137310073157007 * (2.8461 * hq / 0.392 + 1.9716502959183673 * z * hq / q * 0.1743) * x0)) /
                          227460.0;
    }
    // A negative compressibility has no real root, so the critical term stays zero there.
    if (chi >= 0.0 && D > 0.0) {
      Lc = 0.00012924514424609266 * p.dPdT * p.dPdT * std::exp(-18.66 * dT * dT - 4.25 * std::pow(dr, 4)) * T * T *
           std::sqrt(chi) / D / M / eta;
    }
  }
  return (L0 + dL + Lc) * TCXDATA->lbred[i];
}

double TCX0HC(int icomp, double T, double D, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (!IsSlot(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  const std::string id = three(TRNCODES.htc0[i]);
  if (id == "H2O") return T <= 0.0 || D < 0.0 ? 0.0 : water(i, icomp, T, D);
  if (id == "ETY") return T <= 0.0 || D < 0.0 ? 0.0 : ethylene(i, T, D);
  if (id == "R23") return D < 0.0 ? 0.0 : r23(i, T, D);
  if (id == "D2O") return T <= 0.0 || D < 0.0 ? 0.0 : heavy_water(i, T, D);
  // The code is compared with its padding blank, which keeps "HE " apart from "HE3". The hydrogen
  // and helium routines do their own range checks.
  if (id == "HE ") return TCXHE(icomp, T, D);
  if (id == "H2 ") return TCXH2(icomp, T, D);
  if (id == "D2 ") {
    // Starts from 1/sqrt(2), the root of the hydrogen to deuterium mass ratio, and rises with
    // density until it is held at 0.92 from about 6.9 mol/dm3.
    double f = std::min(0.92, 0.7071067811865475 + 0.031 * D);
    if (FLDCONST.tcrit[i] <= T) f *= std::pow(FLDCONST.tcrit[i] / T, 5);
    return TCXH2(icomp, T, D) * f;
  }
  // The divisor is sqrt(3), from the threefold mass of tritium; for helium-3 below it is
  // sqrt(3/4), so the lighter isotope conducts better.
  if (id == "T2 ") return TCXH2(icomp, T, D) / 1.7320508075688772;
  if (id == "HE3") return TCXHE(icomp, T, D) / 0.8660254037844386;
  ERRSET(kUnknownModel, 0, "TCX0HC", id, 0.0, 0.0, 0.0, ierr, herr);
  return 0.0;
}

}  // namespace valmeko
