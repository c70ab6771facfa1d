// Dielectric constant: the five model forms of the fluid files and the
// volume-fraction rule of mixtures.
#include "library/auxiliary/dielectric.h"

#include <cmath>

#include "library/auxiliary/auxiliary_store.h"
#include "library/auxiliary/surface_tension.h"
#include "library/eos/pressure.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace {

constexpr double kSmallestDensity = 1e-12;  // mol/dm3: below it the vacuum value 1
constexpr double kExponentMatch = 1e-20;

// SI constants of the model forms.
constexpr double kAvogadro = 6.022140857e23;             // 1/mol
constexpr double kVacuumPermittivity = 8.854187817e-12;  // F/m
constexpr double kBoltzmann = 1.380648509796223e-23;     // J/K
constexpr double kDebye = 3.335641e-30;                  // C m
constexpr double kFourPiThirdsAvogadro = 2.522548463364552e24;
// The water formulation's dipole and polarizability terms (DE2).
constexpr double kWaterDipoleTerm = 2.268842651465148e-32;
constexpr double kWaterDipoleScale = 1.2224521214996924e-34;
constexpr double kWaterPolarizabilityTerm = 9.852215641199998e-14;
constexpr double kWaterPolarizabilityScale = 2.6562563451e-11;

std::size_t slot(int i) { return static_cast<std::size_t>(i); }

// The terms first..last (1-based, file order) of component i.
struct Group {
  std::size_t first, last;
};
Group group(std::size_t i, int g) {
  std::size_t first = 1;
  for (int k = 1; k < g; ++k) first += static_cast<std::size_t>(ANCCOEF->nde[i][static_cast<std::size_t>(k)]);
  return {first, first + static_cast<std::size_t>(ANCCOEF->nde[i][static_cast<std::size_t>(g)])};
}

// Power of a base with the exact forms of exponents 0 and 1.
double power(double base, double t) {
  if (std::abs(t) < kExponentMatch) return 1.0;
  if (std::abs(t - 1.0) < kExponentMatch) return base;
  return std::pow(base, t);
}

// Clausius-Mossotti-type root of (de - 1)(2 de + 1)/(9 de) = s.
double kirkwood_root(double s) { return (1.0 + 9.0 * s + 3.0 * std::sqrt(9.0 * s * s + 2.0 * s + 1.0)) / 4.0; }

// Sum over group g of c base^t Dr^d (base^t with the exact forms of t = 0 and 1).
double group_sum(std::size_t i, int g, double base, double dr) {
  const auto& a = *ANCCOEF;
  double s = 0.0;
  const Group grp = group(i, g);
  for (std::size_t k = grp.first; k < grp.last; ++k) {
    s += a.cde[i][k] * power(base, a.tde[i][k]) * std::pow(dr, a.dde[i][k]);
  }
  return s;
}

// The sum of "DE3" and "DE4".
double reduced_sum(std::size_t i, double tr, double dr) {
  return group_sum(i, 1, tr, dr) + group_sum(i, 2, tr - 1.0, dr) + group_sum(i, 3, 1.0 / tr - 1.0, dr);
}

// "DE1": reduced pressure terms; false for a negative reduced pressure.
bool de1(std::size_t i, double t, double d, double tr, double dr, double& de) {
  const auto& a = *ANCCOEF;
  CompVec z{};
  z[i] = 1.0;
  double p = 0.0;
  PRESTD(t, d, z, p);
  const double pr = p / 1000.0 / a.rde3[i];
  if (pr < 0.0) return false;
  double s = 0.0;
  Group g = group(i, 1);
  for (std::size_t k = g.first; k < g.last; ++k) {
    s += a.cde[i][k] * std::pow(tr, a.tde[i][k]) * std::pow(dr, a.dde[i][k]) * std::pow(pr, a.ede[i][k]);
  }
  g = group(i, 2);
  for (std::size_t k = g.first; k < g.last; ++k) {
    s += a.cde[i][k] * std::pow(tr, a.tde[i][k]) * std::pow(dr, a.dde[i][k]) * std::pow(pr, a.ede[i][k]) *
         std::log(1.0 + 1.0 / tr);
  }
  de = (1.0 + 2.0 * s) / (1.0 - s);
  return true;
}

// "DE2": the water formulation; false when a base T/t - 1 is not positive.
bool de2(std::size_t i, double t, double d, double& de) {
  const auto& a = *ANCCOEF;
  const double tau = a.rde1[i] / t, delta = d / a.rde2[i];
  double g = 1.0 + group_sum(i, 1, tau, delta);
  const Group grp = group(i, 2);
  for (std::size_t k = grp.first; k < grp.last; ++k) {
    const double base = t / a.tde[i][k] - 1.0;
    if (base <= 0.0) return false;
    g += a.cde[i][k] * std::pow(delta, a.dde[i][k]) / std::pow(base, a.ede[i][k]);
  }
  const double aa = kWaterDipoleTerm * d * g / (kWaterDipoleScale * t);
  const double bb = kWaterPolarizabilityTerm * d / kWaterPolarizabilityScale;
  de = (1.0 + aa + 5.0 * bb + std::sqrt(9.0 + 2.0 * aa + 18.0 * bb + aa * aa + 10.0 * aa * bb + 9.0 * bb * bb)) /
       (4.0 - 4.0 * bb);
  return true;
}

// "DE5": dipole moment and correlation factor with exponential damping.
double de5(std::size_t i, double t, double d, double tr, double dr) {
  const auto& a = *ANCCOEF;
  auto damped = [&](int g, double base) {
    double s = 0.0;
    const Group grp = group(i, g);
    for (std::size_t k = grp.first; k < grp.last; ++k) {
      s += a.cde[i][k] * std::pow(base, a.tde[i][k]) * std::exp(-a.dde[i][k] * std::pow(base, a.ede[i][k]));
    }
    return s;
  };
  const double x = damped(2, dr), y = damped(3, tr), z = damped(4, dr);
  const double c1 = a.cde[i][1], c2 = a.cde[i][2], c3 = a.cde[i][3], c4 = a.cde[i][4];
  const double mu = kDebye * c2 * (1.0 + c3 * (1.0 - x));
  const double g = 1.0 + c4 * y * (1.0 - z);
  const double yy = (d / 1000.0) * a.rde3[i] *
                    (kFourPiThirdsAvogadro * c1 +
                     kAvogadro * mu * mu * g * 1e6 / (9.0 * kVacuumPermittivity * kBoltzmann * t));
  return kirkwood_root(yy);
}

}  // namespace

void DEK(int icomp, double t, double d, double& de, int& ierr, std::string& herr) {
  de = kUnsetValue;
  ierr = 0;
  herr.clear();
  if (t <= 0.0 || d < kSmallestDensity) {
    de = 1.0;
    return;
  }
  const bool known = icomp >= 1 && icomp <= static_cast<int>(kMaxComponents);
  const std::string code = known ? MODELCODES.code[slot(icomp)][kModelDe].substr(0, 3) : kStandardModel;
  if (code.size() < 3 || code.compare(0, 2, "DE") != 0 || code[2] < '1' || code[2] > '5') {
    ERRSET(kEquationNotAvailable, 0, "DEK", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  const std::size_t i = slot(icomp);
  const double tr = t / ANCCOEF->rde1[i], dr = d / ANCCOEF->rde2[i];
  switch (code[2]) {
    case '1': de1(i, t, d, tr, dr, de); break;
    case '2': de2(i, t, d, de); break;
    case '3': {
      const double s = reduced_sum(i, tr, dr);
      de = (1.0 + 2.0 * s) / (1.0 - s);
      break;
    }
    case '4': de = kirkwood_root(reduced_sum(i, tr, dr)); break;
    default: de = de5(i, t, d, tr, dr); break;
  }
}

void DEMX(double t, double d, const CompVec& x, double& de) {
  de = kUnsetValue;
  int pure = 0;
  PURECMP(x, pure);
  int ierr = 0;
  std::string herr;
  if (pure > 0) {
    DEK(pure, t, d, de, ierr, herr);
    return;
  }
  if (!same_code(MIXMODEL.hdiel, "DEX") && !same_code(MIXMODEL.hdiel, "DEM")) return;
  double vm = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) vm += x[slot(i)] * REDPARS.vzred[slot(i)];
  if (vm <= 0.0) return;
  double s = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const std::size_t k = slot(i);
    double dei = 0.0;
    DEK(i, t, d * vm * REDPARS.rhoz[k], dei, ierr, herr);  // the component at the same reduced density
    if (ierr > 0 || dei <= 0.0) return;
    s += (dei - 1.0) * (1.0 + 2.0 * dei) / (9.0 * dei) * x[k] * REDPARS.vzred[k] / vm;
  }
  de = kirkwood_root(s);
}

}  // namespace valmeko
