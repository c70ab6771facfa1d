/*
 * Prices heat transfer and pressure drop inside tubes, bends and jumpers. HTCTUB and DPTUBE form a
 * Reynolds number from the mass flow and branch on the surface kind; kind 3 reads the shared
 * MFGEOM and falls back to the smooth forms until micro_fin_geometry_set accepts it. DPBND1 and
 * DPBND2 build on one single-phase bend formula, and the MFFAC factors on one interpolation over
 * mass flux. Nothing here writes MFGEOM, so it has to be filled before kind 3 takes effect.
 */
#include "correlations/tube_side.h"

#include <algorithm>
#include <cmath>

#include "correlations/constants.h"

namespace condenser {

// One copy per thread, each starting at zero: a geometry stored by one thread is not seen by
// another.
thread_local constinit MfGeom MFGEOM;

namespace {

// pi/4 as the tube-side forms state it.
constexpr double kQuarterPi = 0.7853982;
constexpr double kBendLoss = 0.15;  // loss coefficient of a return bend

// Re^0.8 at Re = 10000, the turbulent end of the micro-fin transition range,
// with the exponent 0.8 in single precision.
constexpr double kTurbulentEndRe08 = 1584.8933664757599;

// Exponent 2/3 of the surface-tension estimate, in single precision.
constexpr double kTwoThirds = 0.6666666865348816;

// Reference mass fluxes, kg/(m2 s), at which the micro-fin factors are fitted,
// and the Newton-form denominators of the quadratic through them (all exact).
constexpr double kFluxA = 223.5;
constexpr double kFluxB = 378.0;
constexpr double kFluxC = 570.5;
constexpr double kSpanAB = kFluxB - kFluxA;                         // 154.5
constexpr double kDenominatorA = (kFluxA - kFluxB) * (kFluxA - kFluxC);  // 53611.5
// Written as (B - A)(C - B) to be positive; the Newton form has (B - A)(B - C), so
// reference_flux_factor subtracts the Fb term.
constexpr double kDenominatorB = (kFluxB - kFluxA) * (kFluxC - kFluxB);  // 29741.25
constexpr double kDenominatorC = (kFluxC - kFluxA) * (kFluxC - kFluxB);  // 66797.5
static_assert(kSpanAB == 154.5 && kDenominatorA == 53611.5 && kDenominatorB == 29741.25 &&
              kDenominatorC == 66797.5);

// Darcy friction factor; laminar when Re is below (or, with laminar_at_limit,
// at) 2000.
double darcy_friction(double Re, bool laminar_at_limit) {
  // The two forms do not meet at 2000: the laminar one gives 0.032, the logarithmic one about
  // 0.052. The flag therefore matters for Re of exactly 2000.
  const bool laminar = laminar_at_limit ? Re <= 2000.0 : Re < 2000.0;
  if (laminar) return 64.0 / Re;
  const double d = 1.58 * std::log(Re) - 3.28;
  return 4.0 / (d * d);
}

// Rounds pi differently from tube_mass_flux, so the two agree to about seven digits but not
// exactly; HTCTUB uses this one, the pressure drops the other.
double flux(double WR, double D) { return WR / (kQuarterPi * D * D); }

double smooth_coefficient(double Re, double Pr, double TCX, double D) {
  if (Re < 2000.0) return 4.364 * TCX / D;
  return 0.023 * TCX * std::pow(Pr, 0.4) * std::pow(Re, 0.8) / D;
}

// Laminar Nusselt number of the finned bore at Reynolds number R, Graetz number Gz.
double micro_fin_laminar_nusselt(double R, double Gz, double Pr) {
  const MfGeom& m = MFGEOM;
  // Divides by MFN, so callers check micro_fin_geometry_set first.
  const double half_angle = kPiEightFigures / (2.0 * m.MFN);
  const double Rg = R / std::sqrt(m.MFN) * m.MFGF * std::sqrt(1.0 + half_angle * half_angle);
  return 4.612 * std::pow(std::pow(1.0 + 0.0951 * std::pow(Gz, 0.894), 2.5) +
                              6.413e-9 * std::pow(std::pow(Pr, 0.391) * Rg, 3.835),
                          0.4);
}

// Turbulent Nusselt number of the finned bore for R^0.8 = r08.
double micro_fin_turbulent_nusselt(double r08, double Pr) {
  const MfGeom& m = MFGEOM;
  return 0.023 * (1.0 + 0.769 / m.MFN) * r08 * std::pow(Pr, 0.4) * std::pow(m.MFGF, 0.8) * std::pow(m.MFCF, 0.2);
}

double micro_fin_coefficient(double CP, double VIS, double TCX, double WR, double D, double TL, double Re, double Pr) {
  double Nu;
  if (Re < 3500.0) {
    Nu = micro_fin_laminar_nusselt(Re, WR * CP / (TL * TCX), Pr);
  } else if (Re < 10000.0) {
    // Graetz number at the mass flow that would give Re = 3500 in this tube, not at the actual
    // flow. It fixes the lower end of the transition, so that the result joins the laminar branch
    // there.
    const double Gz3500 = (kPiEightFigures * D * D / 4.0 * 3500.0 * VIS / D) * CP / (TL * TCX);
    const double lam = micro_fin_laminar_nusselt(3500.0, Gz3500, Pr);
    const double turb = micro_fin_turbulent_nusselt(kTurbulentEndRe08, Pr);
    // Linear in Re between the two ends: Re = 6750 gives (6750 - 3500) / 6500 = 0.5, the mean of
    // lam and turb.
    Nu = lam + (turb - lam) * (Re - 3500.0) / 6500.0;
  } else {
    Nu = micro_fin_turbulent_nusselt(std::pow(Re, 0.8), Pr);
  }
  return TCX * Nu / D;
}

// Single-phase bend drop at mass flux G over bend length Lb.
double bend_drop(double G, double v, double mu, double D, double Lb) {
  // Friction over Lb / D plus the fixed loss, both times the dynamic pressure G^2 v / 2; 0.001
  // turns Pa into kPa.
  return G * G * v / 2.0 * 0.001 * (darcy_friction(G * D / mu, true) * Lb / D + kBendLoss);
}

}  // namespace

bool micro_fin_geometry_set() {
  const MfGeom& m = MFGEOM;
  // These are the fields HTCTUB and DPTUBE use; MFREF, MFJF and MFHTF are not tested.
  return m.MFN > 0.0 && m.MFDEQ > 0.0 && m.MFAFR > 0.0 && m.MFGF > 0.0 && m.MFCF > 0.0;
}

bool surface_kind_supported(int isur, std::string& message) {
  if (isur == 1 || isur == 2) return true;
  if (isur == 3 && micro_fin_geometry_set()) return true;
  if (isur == 3) {
    message =
        "Tube surface kind 3 (micro-fin) needs micro-fin geometry that no input provides; "
        "use surface kind 1 (smooth) or 2 (enhanced)";
  } else {
    message = "Tube surface kind must be 1 (smooth), 2 (enhanced) or 3 (micro-fin)";
  }
  return false;
}

double HTCTUB(double CP, double VIS, double TCX, double WR, double D, double TL, int ISUR) {
  const double Re = flux(WR, D) * D / VIS;
  const double Pr = VIS * CP / TCX;
  if (ISUR == 3 && micro_fin_geometry_set()) return micro_fin_coefficient(CP, VIS, TCX, WR, D, TL, Re, Pr);
  const double h = smooth_coefficient(Re, Pr, TCX, D);
  // The factor 1.9 starts at the same Re = 2000 at which smooth_coefficient turns turbulent;
  // laminar flow gets no enhancement.
  return ISUR == 2 && Re >= 2000.0 ? 1.9 * h : h;
}

double DPTUBE(double WR, double L, double D, double V, double VIS, int ISUR) {
  const double G = tube_mass_flux(WR, D);
  const double Re = G * D / VIS;
  const double dynamic = 0.001 * V * L * G * G / (2.0 * D);
  if (ISUR == 2) {
    const double d = 1.58 * std::log(Re) - 3.28;
    // The enhancement grows slowly with mass flux: at G = 300 it is 1.5497 + 0.0355 = 1.585 times
    // the logarithmic friction factor.
    return (1.5497 + 1.1846e-4 * G) * 4.0 / (d * d) * dynamic;
  }
  if (ISUR == 3 && micro_fin_geometry_set()) {
    const MfGeom& m = MFGEOM;
    const double Reeq = WR * m.MFDEQ / (m.MFAFR * VIS);
    const double half_angle = kPiEightFigures / (2.0 * m.MFN);
    const double c = 1.0 + half_angle * half_angle;
    const double t = std::pow(G * D / VIS / std::sqrt(m.MFN) * m.MFGF * std::sqrt(c), 2.55);
    const double fL = 15.767 / Reeq * std::pow(1.0 + 1e-6 * t, 1.0 / 6.0) * c * m.MFGF * m.MFCF;
    const double fT = 0.0791 / std::pow(Reeq, 0.25) * (1.0 + 2.752 / std::pow(m.MFN, 1.29));
    // The tenth-power sum follows the larger of the laminar and turbulent factors and passes
    // smoothly between them; where they are equal it lies 7 % above (2^0.1). The result is a
    // Fanning factor, hence the 4 in the return.
    const double f = std::pow(std::pow(fL, 10.0) + std::pow(fT, 10.0), 0.1);
    return 4.0 * f * dynamic;
  }
  return darcy_friction(Re, false) * dynamic;
}

void DPBND1(double L, double D, double G, double VIS, double V, double& DP) { DP = bend_drop(G, V, VIS, D, L); }

void DPBND2(double WR, double D, double CB, double X, double VL, double VV, double VISL, double VISV, double& DP) {
  const double G = tube_mass_flux(WR, D);
  const double Lb = kPiEightFigures * CB / 2.0;
  if (X <= 0.0) {
    DP = bend_drop(G, VL, VISL, D, Lb);
    return;
  }
  if (X >= 1.0) {
    DP = bend_drop(G, VV, VISV, D, Lb);
    return;
  }
  const double r = CB / (2.0 * D);
  // Both lines give 3.145 at r = 1, so lambda has no jump there.
  const double lambda = r > 1.0 ? 3.4975 - 0.3525 * r : 1.445 * r + 1.7;
  // Needs X strictly between 0 and 1, which the returns above ensure: X = 0 would divide by zero
  // here, X = 1 in the terms with 1 / Xtt.
  const double Xtt = std::pow((1.0 - X) / X, 0.9) * std::sqrt(VL / VV) * std::pow(VISL / VISV, 0.1);
  const double Gl = G * (1.0 - X);
  const double Cb = ((lambda - 1.0) * std::sqrt((VV - VL) / VV) + 1.0) * (std::sqrt(VV / VL) + std::sqrt(VL / VV));
  DP = bend_drop(Gl, VL, VISL, D, Lb) * (1.0 + Cb / Xtt + 1.0 / (Xtt * Xtt)) * (1.0 - X) * (1.0 - X);
  // Near the ends the two-phase form is blended into the single-phase drops.
  if (X > 0.8) DP = (DP * (1.0 - X) + (X - 0.8) * bend_drop(G, VV, VISV, D, Lb)) / 0.2;
  // Weights run from all liquid at X = 0 to the unblended value at 0.3; X = 0.15 takes half of
  // each. The vapour blend above starts at 0.8, so at most one of the two acts.
  if (X < 0.3) DP = ((0.3 - X) * bend_drop(G, VL, VISL, D, Lb) + X * DP) / 0.3;
}

void DPJMPF(double WR, double REC1, double Q, double XA, double XB, double V, double VIS, double L, double D, int ISUR,
            double& DPF, double& DPA, double& DPT, double& RE, double& RC) {
  const double G = tube_mass_flux(WR, D);
  RE = D * G / VIS;
  RC = (Q - REC1) * 1000.0 / (9.81 * L);
  // The maximum keeps the coefficient at 0.0185 while RE is below RC; above, it falls with the
  // fourth root, to 0.00925 at RE / RC = 16.
  double cf = 0.0185 / std::pow(std::max(1.0, RE / RC), 0.25) * L / D;
  if (ISUR == 2) cf *= 1.4;
  if (ISUR == 3 && micro_fin_geometry_set()) cf *= MFGEOM.MFJF;
  const double x_mean = (XA + XB) / 2.0;
  DPF = cf * G * G * V * x_mean / 1000.0;
  // For a nonzero mean, x_mean cancels and leaves |XB - XA| G^2 V / 1000, which is positive
  // whether the quality rises or falls.
  DPA = std::fabs(XB - XA) / x_mean * G * G * V * x_mean / 1000.0;
  DPT = DPF + DPA;
}

double tube_mass_flux(double WR, double D) { return WR / (kPiEightFigures * D * D / 4.0); }

double reference_flux_factor(double G, double Fa, double Fb, double Fc) {
  const double second = Fa / kDenominatorA - Fb / kDenominatorB + Fc / kDenominatorC;
  // Passes through the three points: at 223.5 both G terms vanish and leave Fa, at 378 the last
  // one vanishes and leaves Fb, and at 570.5 the sum comes to Fc.
  return Fa + (Fb - Fa) * (G - kFluxA) / kSpanAB + second * (G - kFluxA) * (G - kFluxB);
}

void MFFAC1(double G, double X, double& F) {
  const double Fa = 0.12 * X + 1.67;
  const double Fb = (-0.32 * X + 0.96) * X + 1.43;
  const double Fc = (-0.32 * X + 1.04) * X + 1.44;
  F = std::max(reference_flux_factor(G, Fa, Fb, Fc), 1.1);
}

void MFFAC2(double G, double X, double& F) {
  // The same quadratics as in MFFAC1 with the outer two exchanged, and a higher floor. At X = 0
  // and G = 378 both interpolate to 1.43, which MFFAC1 returns and this one raises to 1.6.
  const double Fa = (-0.32 * X + 1.04) * X + 1.44;
  const double Fb = (-0.32 * X + 0.96) * X + 1.43;
  const double Fc = 0.12 * X + 1.67;
  F = std::max(reference_flux_factor(G, Fa, Fb, Fc), 1.6);
}

void MFDPF(double A, double G, double D, double VIS, double& F) {
  if (std::fabs(A) < 1e-8) {
    F = 1.0;
    return;
  }
  // The factor can only raise a pressure drop: results below 1 become 1, the value also given for
  // A near zero.
  F = std::max(
      1.0, 0.001877 * std::pow(G * D / VIS * MFGEOM.MFREF, 2.228) * std::pow(A, 1.615) / std::pow(MFGEOM.MFN, 0.3565));
}

void HNBFAC(double T, double TC, double VC, double& SIGMA) {
  constexpr double kBoltzmann = 1.381e-23;                                        // J/K
  constexpr double kAvogadro = 6.022e26;                                          // per kmol
  // Molecules per m3 to the power 2/3 are molecules per m2, so the product with J is J/m2, or N/m.
  // The absolute value keeps the fractional power real above TC; at T = TC the estimate is 0.
  SIGMA = 5.7 * kBoltzmann * TC * std::pow(kAvogadro / VC, kTwoThirds) *
          std::pow(std::fabs((TC - T) / TC), 1.26);
}

}  // namespace condenser
