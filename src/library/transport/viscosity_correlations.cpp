// Fluid-specific viscosity correlations of the "VS0" model: each returns the
// complete viscosity [uPa s] at T [K] and D [mol/dm3].
#include <array>
#include <cmath>

#include "library/eos/logp.h"
#include "library/properties/pressure.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Reads coefficient k of slot i as RDETA stored it. Of the correlations here only r23 (2 to 6) and
// hydrogen_old (1 to 9) take their coefficients from the fluid file; the others carry theirs in
// the code.
double coef(std::size_t i, std::size_t k) { return VISCCOEF->a[i][k]; }

double ethylene(std::size_t i, double T, double D) {
  // g[k] multiplies T to the power (k - 3)/3, from 1/T for k = 0 through a constant at k = 3 to
  // T^(5/3) for k = 8.
  constexpr std::array<double, 9> g{-3509822.5018, 2500840.6184, -583655.40744, 4554.9146583, 22881.683403,
                                    -4731.8682077, 450.22249258, -21.490688088, 0.41649263233};
  const double rho = D * FLDCONST.wmas[i] / 1000.0;  // g/cm3
  const double x = std::cbrt(T);
  const double eta0 = g[0] / T + g[1] / (x * x) + g[2] / x + g[3] + g[4] * x + g[5] * x * x + g[6] * T +
                      g[7] * std::pow(x, 4) + g[8] * std::pow(x, 5);
  const double H = std::exp(-4.8544486732 - 1824.1971308 / T);
  const double X = std::pow(rho, 0.1) * (13.033585236 + 27808.928908 / std::pow(T, 1.5)) +
                   (rho / 0.221 - 1.0) * SQRTP(rho) * (1.5913024509 - 205.13573927 / T - 39478.454708 / (T * T));
  // Subtracting 1 makes the dense part vanish as X goes to 0, which leaves eta0. Both parts are in
  // units of 0.1 uPa s until the division by 10.
  return (eta0 + H * (EXP100(X) - 1.0)) / 10.0;
}

double neopentane(std::size_t i, double T, double D) {
  const double M = FLDCONST.wmas[i];
  const double u = T / 0.29944;
  const double W = -2.78751 * std::log10(u) + 17.67484 + 311498.7 / std::pow(u, 2) - 48826500.0 / std::pow(u, 3) +
                   3938774000.0 / std::pow(u, 4) - 165462900000.0 / std::pow(u, 5) + 2865610000000.0 / std::pow(u, 6);
  const double eta0 = 266.93 * std::sqrt(M * T) / (0.68321 * W);
  const double r = D * M / 1673.0;
  const double L = std::log10(T / 122.1);
  // Effective molecular diameter, which shrinks or grows with reduced density and with log10(T /
  // 122.1). At T = 122.1 the L part drops out, and at D = 0 only 3.05e-10 (1.0301 - 0.48148 L) is
  // left.
  const double d = 3.05e-10 * (1.0301 - 0.99175 * r + 2.47127 * r * r - 3.11864 * std::pow(r, 3) + 1.57066 * std::pow(r, 4) -
                               L * (0.48148 - 1.18732 * r + 2.80277 * r * r - 5.41058 * std::pow(r, 3) +
                                    7.04779 * std::pow(r, 4) - 3.76608 * std::pow(r, 5)));
  // B is proportional to D and to the cube of d, so at D = 0 the polynomial below is 1 and the
  // result is eta0 / 100.
  const double B = 1.2612742316822762e27 * D * d * d * d;
  return eta0 * (1.0 + 0.27676 * B + 0.014355 * B * B + 2.648 * std::pow(B, 3) - 1.9643 * std::pow(B, 4) +
                 0.89161 * std::pow(B, 5)) / 100.0;
}

double r23(std::size_t i, int icomp, double T, double D) {
  const double a2 = coef(i, 2), a3 = coef(i, 3), a4 = coef(i, 4), a5 = coef(i, 5), a6 = coef(i, 6);
  // The centre of the peak term below. These two are the residual reducing values, which read_vs0
  // reads only when the section has a close-packed, polynomial or rational count.
  const double tr0 = TRNVARS.tResidual[i], dr0 = TRNVARS.dResidual[i];
  const double eta0 = ETA0CI(icomp, 1, 0, T);
  // a2 acts as a limiting density: the dilute share fades as D approaches it, while the second
  // term grows through 1 / (a2 - D). The last term is a peak around (tr0, dr0). At its centre both
  // brackets are 1 + 1, so 4 a6 / (2 * 2) gives exactly a6.
  return eta0 * POWZ((a2 - D) / a2, a3) +
         std::pow(D / a2, a3) * a4 * a2 * a2 / (a2 - D) * std::sqrt(T) * std::exp(a5 * D / ((a2 - D) * kTransportGasConstant * T)) +
         4.0 * a6 / ((std::exp(D - dr0) + std::exp(dr0 - D)) * (std::exp(T - tr0) + std::exp(tr0 - T)));
}

double helium(std::size_t i, double T, double D) {
  // 5.7037825 is ln 300, so b is continuous at 300 K and the b polynomials stay constant above it.
  const double b = T <= 300.0 ? std::log(T) : 5.7037825;
  const double rho = D * FLDCONST.wmas[i] / 1000.0;
  const double K = std::exp(-0.135311743 / b + 1.00347841 + 1.20654649 * b - 0.149564551 * b * b + 0.0125208416 * b * b * b);
  const double B0 = -47.5295259 / b + 87.6799309 - 42.0741589 * b + 8.33128289 * b * b - 0.589252385 * b * b * b;
  const double B1 = 547.309267 / b - 904.870586 + 431.404928 * b - 81.4504854 * b * b + 5.37008433 * b * b * b;
  const double B2 = -1684.39324 / b + 3331.0863 - 1632.19172 * b + 308.804413 * b * b - 20.2936367 * b * b * b;
  // The cap keeps exp(Y) finite at high density.
  const double Y = std::min(100.0, ((B2 * rho + B1) * rho + B0) * rho);
  if (T <= 100.0) return K * std::exp(Y) / 10.0;
  const double P = 196.0 * std::pow(T, 0.71938) * std::exp(12.451 / T - 4.1249 - 295.67 / (T * T));
  // Zero-density value above 100 K: a linear blend from K at 100 K to P at 110 K, so there is no
  // jump. At 105 K, Q = K + 0.5 (P - K).
  const double Q = T >= 110.0 ? P : K + (P - K) * (T - 100.0) / 10.0;
  // Keeps the density excess K (exp(Y) - 1) but replaces the zero-density part K by Q.
  return (K * std::exp(Y) - K + Q) / 10.0;
}

double hydrogen_old(std::size_t i, double T, double D) {
  double eta0 = 0.0;
  // Powers of T run from -1 (k = 1) through 0 (k = 4) to 5/3 (k = 9).
  for (std::size_t k = 1; k <= 9; ++k) eta0 += coef(i, k) * std::pow(T, (static_cast<double>(k) - 4.0) / 3.0);
  eta0 *= 100.0;
  // Must come before the logarithm of r, which has no finite value at zero density.
  if (D <= 0.0) return eta0;
  const double r = 2.0159 * D / 1000.0;
  const double X = 5.7694 + std::log(r) - 6e-6 * std::exp(127.2 * r) + 65.0 * std::pow(r, 1.5);
  const double s = r / 0.07;
  // The divisor stops growing at 100 K, so above that the dense part no longer depends on T. At s
  // = 1 the bracket is very nearly 10, which gives Y = 0.1 for T >= 100.
  const double Y = (10.0 - 17.63 * std::exp(-58.75 * s * s * s) + 7.2 * (std::pow(s, 6) - std::pow(s, 1.5))) / std::min(T, 100.0);
  return eta0 + std::exp(X) * std::exp(Y) / 10.0;
}

// Hydrogen and its mass-scaled variants: scale 1 "H2A", 2 "D2", 3 "T2".
double hydrogen(int variant, double T, double D) {
  constexpr std::array<double, 5> a{0.20963, -0.455274, 0.143602, -0.0335325, 0.00276981};
  const double ts = T / 30.41;
  const double lt = std::log(ts);
  double sum = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * std::pow(lt, static_cast<double>(k));
  double eta0 = 0.021357 * std::sqrt(2.01588 * T) / (0.297 * 0.297 * std::exp(sum));
  // Square root of 2, applied before e1 so that it scales the initial-density term too. The dense
  // term e2 gets its own factor 1.18 instead.
  if (variant == 2) eta0 *= 1.4142135623730951;
  const double Bs = -0.187 + 2.4871 / ts + 3.7151 / std::pow(ts, 2) - 11.0972 / std::pow(ts, 3) + 9.0965 / std::pow(ts, 4) -
                    3.8292 / std::pow(ts, 5) + 0.5166 / std::pow(ts, 6);
  // 0.6022137 times 0.297 cubed is about 0.01578 dm3/mol, which makes the product with D and Bs
  // dimensionless.
  const double e1 = eta0 * (1.0 + 0.6022137 * std::pow(0.297, 3) * D * Bs);
  double e2 = 0.0;
  if (D > 0.0) {
    const double c0 = variant == 2 ? 1.18 : 1.0;
    const double r = 0.02217468 * D, tr = T / 33.145;
    e2 = c0 * 1000.0 * 0.00643449673 * r * r *
         std::exp(0.0456334068 * tr + 0.232797868 / tr + 0.95832612 * r * r / (0.127941189 + tr) + 0.363576595 * std::pow(r, 6));
  }
  // For variant 3 the square root of 3 multiplies the whole sum, dense term included, unlike the
  // factor for variant 2.
  return variant == 3 ? (e1 + e2) * 1.7320508075688772 : e1 + e2;
}

// Virial coefficients (b_i, t_i) of the methanol and carbon-dioxide forms.
constexpr std::array<std::array<double, 2>, 9> kVirialMethanol{{{-19.572881, 0}, {219.73999, 0.25}, {-1015.3226, 0.5},
                                                                {2471.01251, 0.75}, {-3375.1717, 1}, {2491.6597, 1.25},
                                                                {-787.26086, 1.5}, {14.085455, 2.5}, {-0.34664158, 5.5}}};

// Blends two density factors on one eta0: a virial series at low density and a hard-sphere
// expression at high density.
double methanol(std::size_t i, double T, double D) {
  // eta0 below contains rr / D, which would be 0 / 0 at zero density. The floor keeps the quotient
  // defined, and D itself cancels out of it.
  D = std::max(D, 1e-20);
  const double M = FLDCONST.wmas[i];
  const double rho = D * M;
  const double rr = rho / 273.0, Tr = T / 512.6, ts = T / 577.87;
  constexpr double sigma = 3.408e-10;
  const double om = 1.16145 / std::pow(ts, 0.14874) + 0.52487 / std::exp(0.7732 * ts) + 2.16178 / std::exp(2.43787 * ts);
  const double q = 0.4575 * 0.4575;
  const double polar = 1.0 + (0.10225 / std::pow(ts, 0.97346) + 0.10657 / std::exp(0.34528 * ts) -
                              0.44557 / std::exp(2.58055 * ts)) * q / (0.00095976 * q * q * q + 1.0);
  const double eta0 = std::sqrt(kTransportGasConstant * T * (rr / (1.891911347523414e27 * D)) / kAvogadro * 273.0) *
                      0.3125 / (sigma * sigma) / (om * polar);
  double Bs = 0.0;
  for (const auto& [b, t] : kVirialMethanol) Bs += b * std::pow(ts, -t);
  const double Cs = 0.00186222085 * std::pow(ts, 3) * std::exp(9.990338 / std::sqrt(ts));
  const double n = 1.891911347523414e27 * D * sigma * sigma * sigma / kPi;
  constexpr std::array<double, 9> hk{4.018368, -4.23918, 2.24511, -0.5750698, 0.023021026, 0.025696775,
                                     -0.0068372749, 0.00072707189, -2.9255711e-05};
  double sr = -1.181909 + 0.503103 / Tr - 0.6268461 / std::pow(Tr, 2) + 0.5169312 / std::pow(Tr, 3) -
              0.2351349 / std::pow(Tr, 4) + 0.053980235 / std::pow(Tr, 5) - 0.0049069617 / std::pow(Tr, 6);
  for (std::size_t k = 0; k < hk.size(); ++k) sr += hk[k] * std::pow(rr, static_cast<double>(k + 1));
  const double sigma_hs = sr * std::cbrt(6.0 * M / (273.0 * 1000.0 * kAvogadro * kPi));
  const double bp = 2.0 * kPi * kAvogadro * 1000.0 * D * std::pow(sigma_hs, 3) / 3.0;
  const double g = (1.0 - bp / 8.0) / std::pow(1.0 - bp / 4.0, 3);
  // Weight of the virial branch: about 0.993 at rr = 0, 0.5 at rr = 1 and 0.007 at rr = 2. Both
  // branches tend to 1 at zero density, so the result there is still eta0.
  const double w = 1.0 / (std::exp(5.0 * (rr - 1.0)) + 1.0);
  return eta0 * ((1.0 + Bs * n + Cs * n * n) * w + (1.0 / g + 0.8 * bp + 0.761 * g * bp * bp) * (1.0 - w)) * 1e6;
}

double sulphur_hexafluoride(std::size_t i, double T, double D) {
  constexpr std::array<double, 5> e{0.911990483, -3.62880599, 4.68880707, -2.04822413, 0.299289894};
  constexpr std::array<double, 5> f{-0.798662631, 5.48041104, -6.15316823, 2.58614144, -0.369541671};
  const double tr = T / 318.7, r = D * FLDCONST.wmas[i] / 738.0;
  double X = 0.0;
  // The powers of r start at 1, so X = 0 at D = 0 and only the quadratic in tr remains, for
  // example 16.1634 at T = 318.7.
  for (std::size_t k = 0; k < 5; ++k) X += std::pow(r, static_cast<double>(k + 1)) * (e[k] + f[k] / tr);
  return (0.486 + 17.075 * tr - 1.3976 * tr * tr) * std::exp(X);
}

double carbon_dioxide(std::size_t i, double T, double D) {
  constexpr double M = 44.0095;
  const double t3 = std::cbrt(T);
  const double eta0 = 1.0055 * std::sqrt(T) /
                      (1749.35489318835 - 369.069300007128 * std::pow(T, 1.0 / 6.0) +
                       5423856.34887691 * std::exp(-2.21283852168356 * t3) +
                       (-269503.247933569 + 73145.021531826 * t3) / std::exp(t3) + 5.34368649509278 * std::sqrt(T));
  constexpr std::array<double, 9> b{-19.572881, 219.73999, -1015.3226, 2471.0125, -3375.1717,
                                    2491.6597,  -787.26086, 14.085455,  -0.34664158};
  const double ts = T / 200.75967461;
  double Bs = 0.0;
  // Only the exponents come from the methanol table, the coefficients are the local b. A change to
  // the exponents there therefore changes this correlation too.
  for (std::size_t k = 0; k < b.size(); ++k) Bs += b[k] * std::pow(ts, -kVirialMethanol[k][1]);
  // M cancels here, but it does set rr below, where the fixed value is used and not the slot's
  // molar mass.
  const double e1 = kAvogadro * eta0 * (M * D) * Bs * std::pow(3.7842107472e-10, 3) * 1000.0 / M;
  const double rr = M * D / 1178.53, tr = T / FLDCONST.ttpn[i];
  const double e2 = 0.0943605819425392 * (0.360603235428487 * tr * std::pow(rr, 3) +
                                          (rr * rr + std::pow(rr, 8.06282737481277)) / (tr - 0.121550806591497));
  // The three parts are summed in mPa s and converted to uPa s. e1 and e2 both vanish at D = 0.
  return 1000.0 * (eta0 + e1 + e2);
}

}  // namespace

// Checks the slot, then the model code, then the state, and hands over to one correlation. Only an
// unknown code sets ierr; a bad slot, T <= 0 or D < 0 returns 0 with ierr 0.
double ETA0HC(int icomp, double T, double D, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (!IsSlot(icomp)) return 0.0;
  const std::size_t i = slot_index(icomp);
  // Codes are compared at three characters, so the two-letter ones carry a trailing blank.
  const std::string code = three(TRNCODES.hvs0[i]);
  // Keep this list in step with the dispatch below: a code listed here without its own branch
  // there would fall through to carbon_dioxide.
  const bool known = code == "H2O" || code == "ETY" || code == "NEO" || code == "R23" || code == "HE " ||
                     code == "H2 " || code == "H2A" || code == "D2 " || code == "T2 " || code == "HE3" ||
                     code == "MEO" || code == "SF6" || code == "CO2";
  if (!known) {
    ERRSET(kUnknownModel, 0, "ETA0HC", code, 0.0, 0.0, 0.0, ierr, herr);
    return 0.0;
  }
  // D = 0 passes, so each correlation has to give its dilute limit there.
  if (T <= 0.0 || D < 0.0) return 0.0;
  if (code == "H2O") return ETAH2O(icomp, T, D);
  if (code == "ETY") return ethylene(i, T, D);
  if (code == "NEO") return neopentane(i, T, D);
  if (code == "R23") return r23(i, icomp, T, D);
  if (code == "HE ") return helium(i, T, D);
  // Helium result times the square root of 3/4.
  if (code == "HE3") return helium(i, T, D) * 0.8660254037844386;
  if (code == "H2 ") return hydrogen_old(i, T, D);
  if (code == "H2A") return hydrogen(1, T, D);
  if (code == "D2 ") return hydrogen(2, T, D);
  if (code == "T2 ") return hydrogen(3, T, D);
  if (code == "MEO") return methanol(i, T, D);
  if (code == "SF6") return sulphur_hexafluoride(i, T, D);
  return carbon_dioxide(i, T, D);
}

}  // namespace valmeko
