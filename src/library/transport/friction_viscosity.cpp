// Residual viscosity of the friction-theory form "VS4": the viscosity is
// expanded in the repulsive and attractive pressures of the equation of state
// with temperature-dependent friction coefficients; inside the two-phase
// density range of a subcritical temperature it is interpolated between the
// saturated liquid and vapour.
#include <array>
#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/eos/pressure.h"
#include "library/properties/pressure.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/setup/fluid_codes.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Works out the residual viscosity from the split of the pressure into a repulsive and an
// attractive part. ETAFRIC gets the pressure at T and D, forms the temperature-dependent
// coefficients once and evaluates them at that state, or at both saturated states when D lies
// between them. Two fluid identifiers leave early for a hard-sphere form that needs neither those
// coefficients nor the saturation state. All helpers expect pressures in bar, so each kPa value
// must be divided by 100 before it is passed on.
constexpr double kBarGasConstant = 0.083144598;  // dm3 bar/(mol K)

using FrictionRows = platform::OneBased2<double, kFrictionRows, kFrictionColumns>;

struct Friction {
  std::array<double, 7> k{};  // k_1..k_6 (index 0 unused)
  double G, e1, e2, q;
  bool extended;              // version above 8.0
};

// Depends on slot and temperature alone, so one result serves both the liquid and the vapour
// evaluation. T must be positive, which ETAFRIC checks first.
Friction coefficients(std::size_t i, double T) {
  const FrictionRows& c = VISCCOEF->friction[i];
  Friction f{};
  f.G = FLDCONST.tcrit[i] / T;
  f.e1 = EXP100(f.G) - 1.0;
  f.e2 = EXP100(f.G * f.G) - 1.0;
  f.q = std::pow(f.G, -0.25);
  f.extended = FLDCONST.version[i] > 8.0;
  for (std::size_t row = 1; row <= 6; ++row) {
    // Rows 1 to 3 scale with G and rows 4 to 6 with its cube: at half the critical temperature G =
    // 2, so the factors are 2 and 8.
    const double gm = std::pow(f.G, row <= 3 ? 1 : 3);
    f.k[row] = gm * (c[row][1] + c[row][2] * f.e1 + c[row][3] * f.e2);
    if (f.extended) f.k[row] += gm * c[row][4] * f.q;
  }
  return f;
}

// Friction viscosity [bar-based units, mPa s] at density rho and pressure P [bar].
double evaluate(std::size_t i, const Friction& f, double T, double rho, double P) {
  const FrictionRows& c = VISCCOEF->friction[i];
  double dPdT = 0.0;
  PDERT(T, rho, UnitComposition(static_cast<int>(i)), dPdT);
  const double p_id = rho * kBarGasConstant * T;
  // T dP/dT is the repulsive part, turned from kPa into bar. For an ideal gas it equals p_id, so
  // that both p_a and dp vanish; with T = 300 and rho = 1 each is about 24.94 bar.
  const double p_r = T * dPdT / 100.0;
  const double p_a = P - p_r;
  const double dp = p_r - p_id;
  double eta = f.k[1] * p_a + f.k[4] * p_a * p_a + f.k[2] * dp + f.k[5] * dp * dp + f.k[3] * p_id +
               f.k[6] * p_id * p_id + c[7][1] * std::pow(p_r, 3) * f.G * f.G;
  // The extended form adds cubic terms in both pressure parts, with exponents of G read from
  // column 5. Methane keeps the shorter form whatever its version.
  if (f.extended && FLDCONST.ifluidid[i] != kFluidMethane) {
    eta += std::pow(p_r, 3) * std::pow(f.G, c[7][5]) * (c[7][1] + c[7][2] * f.e1 + c[7][3] * f.e2 + c[7][4] * f.q) +
           std::pow(p_a, 3) * std::pow(f.G, c[8][5]) * (c[8][1] + c[8][2] * f.e1 + c[8][3] * f.e2);
  }
  return eta;
}

// Hard-sphere variant of fluid identifiers 11 and 12 (hydrogen forms).
double hard_sphere(std::size_t i, double T, double D, double P) {
  const FrictionRows& c = VISCCOEF->friction[i];
  const double tr = T / FLDCONST.tcrit[i];
  // All four psi vanish at the critical temperature, where k(row) reduces to the first column of
  // its row.
  const double psi0 = 1.0 / tr - 1.0;
  const double psi1 = EXP100(1.0 / tr - 1.0) - 1.0;
  const double psi2 = EXP100(1.0 / (tr * tr) - 1.0) - 1.0;
  const double psi3 = EXP100(1.0 / (tr * tr * tr) - 1.0) - 1.0;
  auto k = [&](std::size_t row) {
    return c[row][1] + c[row][2] * psi1 + c[row][3] * psi2 + c[row][4] * psi3 + c[row][5] * psi0;
  };
  const double k1 = k(1) / tr, k2 = k(2) / tr, k4 = k(4) / tr, k5 = k(5) / tr, k7 = k(7) / (tr * tr * tr);
  const double ca = FLDCONST.ifluidid[i] == kFluidHydrogen ? 9.750655931493327e-11 : 3.847822062975274e-9;
  const double kaaa = ca * psi2 / (tr * tr * tr);
  const double u = T / 30.41;
  const double d = 2.74725e-10 * (1.0 + 0.4378142 * u + 0.009951898 * u * u) / (1.0 + 0.4745558 * u + 0.01338717 * u * u);
  // Packing fraction of spheres of diameter d in metres; the 1000 turns mol/dm3 into mol/m3. With
  // d = 2.7e-10 and D = 10 it is about 0.062. The pressure below has a pole at x = 1.
  const double x = kAvogadro * d * d * d * (1000.0 * kPi / 6.0) * D;
  const double rt = D * kBarGasConstant * T;
  // The first quotient is the Carnahan-Starling compressibility factor. At zero density x = 0, the
  // bracket is 1 and p_r equals rt.
  const double p_r = rt * ((1.0 + x + x * x - x * x * x) / std::pow(1.0 - x, 3) +
                           2.8112034347406113e-33 * x * (1.0 + x - 0.5 * x * x) /
                               (std::sqrt(2.9035398573925705e-49 * T) * std::pow(1.0 - x, 4) * 100.0 * d));
  const double p_a = P - p_r;
  return k1 * p_a + k4 * p_a * p_a + kaaa * p_a * p_a * p_a + k2 * (p_r - rt) + k5 * p_r * p_r + k7 * p_r * p_r * p_r;
}

// Saturation pressure and densities at T from the ancillaries, or from SATT when one fails.
void saturation(int icomp, double T, double& ps, double& dl, double& dv) {
  // Each ancillary has its own code, so a later success cannot hide an earlier failure; a negative
  // code does not trigger the fallback.
  int e1 = 0, e2 = 0, e3 = 0;
  std::string h;
  PSATK(icomp, T, ps, e1, h);
  DLSATK(icomp, T, dl, e2, h);
  DVSATK(icomp, T, dv, e3, h);
  if (e1 > 0 || e2 > 0 || e3 > 0) {
    const SatState sat = SaturationAtT(T, UnitComposition(icomp), SatKind::kBubblePoint, h, {T, ps, dl, dv});
    ps = sat.p, dl = sat.dl, dv = sat.dv;
  }
}

}  // namespace

double ETAFRIC(int icomp, double T, double D) {
  if (!IsComponent(icomp) || T <= 0.0 || D < 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  double P = 0.0;
  PRESTD(T, D, UnitComposition(icomp), P);
  P /= 100.0;
  const int id = FLDCONST.ifluidid[i];
  // Must come before the coefficients and the saturation step, neither of which the hard-sphere
  // form uses; its value is returned without the factor 1000.
  if (id == kFluidParahydrogen || id == kFluidHydrogen) return hard_sphere(i, T, D, P);
  const Friction f = coefficients(i, T);
  if (T < FLDCONST.tcrit[i]) {
    double ps = 0.0, dl = 0.0, dv = 0.0;
    saturation(icomp, T, ps, dl, dv);
    // Both bounds are exclusive, so a saturated density itself takes the single-phase path, and dl
    // - dv is positive in the division below.
    if (D > dv && D < dl) {
      // Both ends take the saturation pressure, not P: inside the dome P comes from the equation
      // of state at D and belongs to neither saturated phase.
      const double eta_l = evaluate(i, f, T, dl, ps / 100.0);
      const double eta_v = evaluate(i, f, T, dv, ps / 100.0);
      // Linear in density: with dl = 20, dv = 2 and D = 11 the weight is 9/18, which gives the
      // mean of both viscosities.
      return 1000.0 * (eta_l - (eta_l - eta_v) * (dl - D) / (dl - dv));
    }
  }
  return 1000.0 * evaluate(i, f, T, D, P);
}

}  // namespace valmeko
