// Residual viscosity by term groups: close-packed density, simple polynomial,
// rational and exponential groups, the fixed "VS2" form and the dense-fluid
// form of Chung et al. for "VS5".
#include <array>
#include <cmath>

#include "library/eos/logp.h"
#include "library/services/arithmetic.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Sums the residual viscosity from the term groups that a slot holds. ETARES reduces temperature
// and density into this record, adds the close-packed density, and passes it to the group sums, so
// rho0 must be set before the first of them runs. Polynomial, rational and exponential
// contributions add up and are scaled by the residual factor at the end. The VS2 form bypasses all
// of this, and the VS5 form replaces the sum just before the scaling.
struct Reduced {
  double Tr, delta, delta_e, rho0;
};

// a Tr^t delta^d rho0^r, times exp(-delta_e^l) for l > 0.
double group_sum(std::size_t i, std::size_t g, const Reduced& v, bool exponential_factor) {
  const std::size_t first = ViscosityGroupStart(i, g), n = ViscosityGroupSize(i, g);
  // Terms of a group often share exponents, so powers are kept per base for this one call; an
  // empty group leaves the loop unentered and gives 0.
  PowerMemo<PowerOf> tr(v.Tr);
  PowerMemo<POWZ> delta(v.delta);
  const ViscCoef& coef = *VISCCOEF;
  double s = 0.0;
  for (std::size_t k = first; k < first + n; ++k) {
    double term = coef.a[i][k] * tr(coef.t[i][k]) * delta(coef.d[i][k]);
    if (exponential_factor) {
      term *= PowerOf(v.rho0, coef.r[i][k]);
      // The exponential takes delta_e, which can differ from the delta of the power. With l = 2
      // and delta_e = 1.5 the factor is exp(-2.25), about 0.105; l = 0 leaves the term as it is.
      if (const int l = coef.l[i][k]; l > 0) term *= EXP100(-std::pow(v.delta_e, l));
    }
    s += term;
  }
  return s;
}

// Plain powers without exponential factor (the exponential groups).
double plain_sum(std::size_t i, std::size_t g, const Reduced& v) {
  const std::size_t first = ViscosityGroupStart(i, g), n = ViscosityGroupSize(i, g);
  const ViscCoef& coef = *VISCCOEF;
  double s = 0.0;
  for (std::size_t k = first; k < first + n; ++k) {
    s += coef.a[i][k] * PowerOf(v.Tr, coef.t[i][k]) * PowerOf(v.delta, coef.d[i][k]);
  }
  return s;
}

// The sign of the stored count selects the form: positive is a plain sum over all terms, otherwise
// the first coefficient is divided by one plus the sum of the rest.
double close_packed_density(std::size_t i, double Tr) {
  const int count = VISCNT.n[i][kViscClosePacked];
  const std::size_t b = ViscosityGroupStart(i, kViscClosePacked);
  const std::size_t m = ViscosityGroupSize(i, kViscClosePacked);
  // One is neutral here, since rho0 enters the group sums as a power factor.
  if (m == 0) return 1.0;
  const ViscCoef& coef = *VISCCOEF;
  double s = 0.0;
  if (count > 0) {
    for (std::size_t k = b; k < b + m; ++k) s += coef.a[i][k] * PowerOf(Tr, coef.t[i][k]);
    return s;
  }
  // Starts at the second term because the first is the numerator, whose exponent is not read. A
  // first coefficient of 3 and a remaining sum of 0.5 give 3 / 1.5 = 2.
  for (std::size_t k = b + 1; k < b + m; ++k) s += coef.a[i][k] * PowerOf(Tr, coef.t[i][k]);
  return coef.a[i][b] / (1.0 + s);
}

// Uses fixed coefficient positions 2 to 13 rather than the group tables, so their order in the
// store is part of the formula.
double vs2_residual(std::size_t i, double T, double D) {
  const auto& a = VISCCOEF->a[i];
  const double x = a[6] + a[7] / T + std::pow(D, 0.1) * (a[8] + a[9] / std::pow(T, 1.5)) +
                   std::sqrt(D) * ((D - a[13]) / a[13]) * (a[10] + a[11] / T + a[12] / (T * T));
  const double lg = a[4] - LOGP(T / a[5]);
  // Subtracting the density-free exponential makes the result vanish at D = 0, where x falls back
  // to a[6] + a[7] / T.
  return EXP100(x) - EXP100(a[6] + a[7] / T) + D * (a[2] + a[3] * lg * lg);
}

// Coefficients a, b, c, d of E_i = a + b omega + c mu^4 + d kappa of the
// dense-fluid viscosity of Chung, Ajlan, Lee and Starling (1988).
constexpr std::array<std::array<double, 4>, 10> kChungViscosity{{
    {6.32402, 50.4119, -51.6801, 1189.02},
    {0.0012102, -0.0011536, -0.0062571, 0.037283},
    {5.28346, 254.209, -168.481, 3898.27},
    {6.62263, 38.0957, -8.46414, 31.4178},
    {19.7454, 7.63034, -14.3544, 31.5267},
    {-1.89992, -12.5367, 4.98529, -18.1507},
    {24.2745, 3.44945, -11.2913, 69.3466},
    {0.79716, 1.11764, 0.012348, -4.11661},
    {-0.23816, 0.067695, -0.8163, 4.02528},
    {0.068629, 0.34793, 0.59256, -0.72663},
}};

// Gives the excess over the dilute gas, not the full viscosity. D must be positive, because g2
// divides by y.
double chung_dense(std::size_t i, double T, double D) {
  const auto& row = VISCCOEF->chungRows[i][1];
  const double sigma = row[1], epsk = row[2], w = row[3], mu4 = std::pow(row[4], 4), kappa = row[5];
  const double M = FLDCONST.wmas[i];
  const double tstar = T / epsk;
  std::array<double, 11> E{};
  for (std::size_t k = 0; k < kChungViscosity.size(); ++k) {
    const auto& c = kChungViscosity[k];
    // E is filled from index 1 to match the numbering of the published equations; index 0 stays
    // unused.
    E[k + 1] = c[0] + c[1] * w + c[2] * mu4 + c[3] * kappa;
  }
  // Critical volume in cm3/mol from sigma in nm: sigma = 0.3 gives (3 / 0.809)^3, about 51.
  const double vc = std::pow(10.0 * sigma / 0.809, 3);
  // One sixth of density times critical volume, with 1000 for the change from dm3 to cm3. For vc =
  // 51 and D = 20, y = 0.17; g1 has a pole at y = 1.
  const double y = D * vc / 6000.0;
  const double g1 = (1.0 - 0.5 * y) / std::pow(1.0 - y, 3);
  // Tends to 1 as y goes to 0, where numerator and denominator become equal, so the excess
  // returned below fades out at low density.
  const double g2 = (E[1] * (1.0 - std::exp(-E[4] * y)) / y + (E[2] * std::exp(E[5] * y) + E[3]) * g1) /
                    (E[1] * E[4] + E[2] + E[3]);
  const double vc23 = std::pow(vc, 2.0 / 3.0);
  const double eta0c = 4.0785e-5 * std::sqrt(M * T) * (1.0 - 0.2756 * w + kappa + 0.059035 * mu4) /
                       (OMEGAS(2, 2, tstar) * vc23);
  const double etak = eta0c * (1.0 / g2 + E[6] * y);
  const double etap = 3.6344e-5 * std::sqrt(1.2593 * M * epsk) / vc23 * E[7] * y * y * g2 *
                      std::exp(E[8] + E[9] / tstar + E[10] / (tstar * tstar));
  // The dilute part is taken off because ETAK0 supplies it separately; 1e5 turns poise into uPa s.
  return (etak - eta0c + etap) * 1e5;
}

}  // namespace

// Residual viscosity of one slot in uPa s, or 0 for a slot outside the tables, a temperature not
// above zero or a negative density.
double ETARES(int icomp, double T, double D) {
  if (!IsSlot(icomp) || T <= 0.0 || D < 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  if (VISCNT.vs2Flag[i] == 1) return vs2_residual(i, T, D);
  int counts = 0;
  for (std::size_t g = kViscClosePacked; g <= kViscGroups; ++g) counts += static_cast<int>(ViscosityGroupSize(i, g));
  Reduced v{1.0, 1.0, 1.0, 1.0};
  // Without any terms the reduced values stay 1, and the reducing parameters are not used as
  // divisors.
  if (counts >= 1) {
    const double dred = TRNVARS.dResidual[i];
    v.Tr = T / TRNVARS.tResidual[i];
    v.delta = D / dred;
    // A reducing density of 1 leaves delta as the plain density, so the exponential is reduced by
    // the critical density instead. D = 20, dred = 1 and dcrit = 10 give delta = 20 but delta_e =
    // 2.
    v.delta_e = std::abs(dred - 1.0) < 0.001 ? D / FLDCONST.dcrit[i] : v.delta;
  }
  v.rho0 = close_packed_density(i, v.Tr);
  double t = group_sum(i, kViscPolynomial, v, true);
  if (ViscosityGroupSize(i, kViscRationalNum) > 0) {
    double q = group_sum(i, kViscRationalDen, v, true);
    // An empty denominator group sums to 0; a divisor of 1 then leaves the numerator unchanged,
    // and the same holds for a sum too close to zero.
    if (ViscosityGroupSize(i, kViscRationalDen) == 0 || std::abs(q) <= 1e-20) q = 1.0;
    t += group_sum(i, kViscRationalNum, v, true) / q;
  }
  const bool en = ViscosityGroupSize(i, kViscExponentialNum) > 0;
  const bool ed = ViscosityGroupSize(i, kViscExponentialDen) > 0;
  // The denominator is tested first because the quotient belongs inside the exponential; testing
  // the numerator first would drop the denominator.
  if (ed) {
    t += EXP100(plain_sum(i, kViscExponentialNum, v) / plain_sum(i, kViscExponentialDen, v));
  } else if (en) {
    t += EXP100(plain_sum(i, kViscExponentialNum, v));
  }
  // Replaces the group sum rather than adding to it. The test on D keeps the division by y
  // defined, and the one on i keeps to component slots.
  if (VISCNT.vs5Flag[i] == 1 && D > 0.0 && i <= kMaxComponents) t = chung_dense(i, T, D);
  return t * TRNVARS.fResidual[i];
}

}  // namespace valmeko
