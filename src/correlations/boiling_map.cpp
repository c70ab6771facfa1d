/*
 * Sorts flow boiling in a tube into flow patterns by comparing the mass flux with transition
 * boundaries, and derives the boiling coefficient from the share of the wall that the pattern
 * leaves dry. The boundaries come from the shared flow_map functions; the code here adds the
 * heat-flux dependence of the wavy boundary and the search for the quality where it meets the mist
 * boundary. FBMAP evaluates the whole map at one state, and FBHTC calls it before combining
 * vapour, nucleate and film coefficients. HTCPRM must hold the fluid's molar mass and critical
 * pressure and the tube diameter beforehand.
 */
#include "correlations/boiling_map.h"

#include <cmath>

#include "correlations/flow_map_boundaries.h"
#include "correlations/flow_pattern.h"
#include "correlations/htc_parameters.h"
#include "platform/console.h"

namespace condenser {

using namespace flow_map;

namespace {

// Every MapFluid built here uses this void model, so boundaries, geometry and dry angle rest on
// the same void fraction.
constexpr VoidModel kBoilingVoids = VoidModel::drift_flux;
constexpr int kMaxQualitySteps = 200;
constexpr double kCrossingTolerance = 1e-6;  // relative to the mist boundary
// Cooper's nucleate-boiling exponents, single-precision values.
constexpr double kPressureExponent = 0.11999999731779099;  // 0.12, of the reduced pressure
constexpr double kLogExponent = 0.550000011920929;         // 0.55, of -log10 of the reduced pressure
constexpr double kFluxExponent = 0.6700000166893005;       // 0.67, of the heat flux

// Exponents of the heat-flux dependence of the wavy boundary.
void wavy_exponents(double QFLUX, double QCRIT, double& F1, double& F2) {
  // Both exponents grow with the heat flux. QFLUX 10 against QCRIT 200 gives J = 0.025, F1 = 2.02
  // and F2 = 1.49; zero flux gives 0 and 1.023.
  const double J = 0.5 * QFLUX / QCRIT;
  F1 = (646.0 * J + 64.8) * J;
  F2 = 18.8 * J + 1.023;
}

double critical_heat_flux(double HL, double HV, const MapFluid& f) {
  // Molar enthalpies in J/mol over WM in g/mol give kW/m2, the unit QFLUX needs for the ratio in
  // wavy_exponents. The result must not be zero there, so the phases have to differ in enthalpy
  // and density.
  return 0.131 * std::sqrt(f.rho_v) * (HV - HL) / HTCPRM.WM * std::pow(kGravity * (f.rho_l - f.rho_v) * f.SIGMA, 0.25);
}

double wavy_at(double x, double QFLUX, double HL, double HV, const MapFluid& f) {
  double F1 = 0.0, F2 = 0.0;
  wavy_exponents(QFLUX, critical_heat_flux(HL, HV, f), F1, F2);
  return wavy_boundary(x, f, F1, F2);
}

// Secant search for the quality where the wavy and mist boundaries cross, with the mist boundary
// held at GMMIN from XMMIN on. If it does not settle, it prints a message and still returns the
// last trial quality.
double crossing_quality(double QFLUX, double HL, double HV, double XMMIN, double GMMIN, const MapFluid& f) {
  const auto mist = [&](double x) { return x >= XMMIN ? GMMIN : mist_boundary(x, f); };
  const auto gap = [&](double x) { return wavy_at(x, QFLUX, HL, HV, f) - mist(x); };
  double x_prev = 0.96;
  double d_prev = gap(x_prev);
  double x = 0.9601;
  for (int evaluation = 2; evaluation <= kMaxQualitySteps; ++evaluation) {
    const double d = gap(x);
    if (std::abs(d / mist(x)) <= kCrossingTolerance) return x;
    if (d == d_prev) break;  // the secant cannot go on
    // Only half the secant step is taken. From gaps of 10 at 0.96 and 9.9 at 0.9601 the full step
    // would reach 0.97; this one goes to 0.96505.
    double x_next = x - (x - x_prev) * 0.5 * d / (d - d_prev);
    // Keeps the trial inside the two-phase range. When the clamp repeats, two equal gaps follow
    // and the loop ends through the break above.
    if (x_next > 1.0) x_next = 0.9999;
    x_prev = x;
    d_prev = d;
    x = x_next;
  }
  platform::write_line(" xq_max not converge within 200 attempts.");
  return x;
}

}  // namespace

void GWAVY(double X, double G, double QFLUX, double HL, double HV, double RHOL, double RHOV, double SIGMA, double BETA,
           double& WEFR, double& QCRIT, double& F1, double& F2, double& Gwavy) {
  // Viscosity is passed as zero here and in XQMAX, so the wavy boundary must not come to depend on
  // it without a change to both.
  const MapFluid f(G, RHOL, RHOV, SIGMA, 0.0, BETA, kBoilingVoids);
  WEFR = f.WeFr;
  QCRIT = critical_heat_flux(HL, HV, f);
  wavy_exponents(QFLUX, QCRIT, F1, F2);
  Gwavy = wavy_boundary(X, f, F1, F2);
}

void GSTRAT(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gstrat) {
  Gstrat = stratified_boundary(X, MapFluid(G, RHOL, RHOV, SIGMA, VISL, BETA, kBoilingVoids));
}

void GBUBBL(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gbub) {
  Gbub = bubbly_boundary(X, MapFluid(G, RHOL, RHOV, SIGMA, VISL, BETA, kBoilingVoids));
}

// XMMIN and GMMIN are inputs and must come from GMISTMIN first; from XMMIN on the boundary stays
// at its minimum.
void GMIST(double X, double G, double RHOL, double RHOV, double SIGMA, double& XI, double& WEFR, double XMMIN,
           double GMMIN, double& Gmist) {
  const MapFluid f(G, RHOL, RHOV, SIGMA, 0.0, 0.0, kBoilingVoids);
  XI = mist_xi(geometry(X, f));
  WEFR = f.WeFr;
  Gmist = X >= XMMIN ? GMMIN : mist_boundary(X, f);
}

void STRGEOM(double X, double G, double RHOL, double RHOV, double SIGMA, double& HLD, double& PID, double& ALD,
             double& AVD) {
  const MapGeometry g = geometry(X, MapFluid(G, RHOL, RHOV, SIGMA, 0.0, 0.0, kBoilingVoids));
  HLD = g.hLd;
  PID = g.PiD;
  ALD = g.ALd;
  AVD = g.AVd;
}

void GMISTMIN(double XIA, double G, double RHOL, double RHOV, double VISL, double, double BETA, double SIGMA,
              double& XMMIN, double& GMMIN) {
  mist_turning_point(XIA, MapFluid(G, RHOL, RHOV, SIGMA, VISL, BETA, kBoilingVoids), XMMIN, GMMIN);
}

void XQMAX(double G, double QFLUX, double HL, double HV, double RHOL, double RHOV, double, double, double SIGMA,
           double BETA, double XMMIN, double GMMIN, double& XMAX) {
  XMAX = crossing_quality(QFLUX, HL, HV, XMMIN, GMMIN, MapFluid(G, RHOL, RHOV, SIGMA, 0.0, BETA, kBoilingVoids));
}

void FBMAP(double X, double G, double QFLUX, double HL, double HV, double RHOL, double RHOV, double VISL, double VISV,
           double SIGMA, double BETA, double& HLD, double, double, double& PID, double& ALD, double& AVD,
           std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat, double& Gbub, double& XIA, double& XMAX,
           double& XMMIN) {
  const MapFluid f(G, RHOL, RHOV, SIGMA, VISL, BETA, kBoilingVoids);
  const MapGeometry g = geometry(X, f);
  ALD = g.ALd;
  AVD = g.AVd;
  HLD = g.hLd;
  PID = g.PiD;
  // The order matters: the mist turning point needs XIA, and both Gmist and XMAX need the turning
  // point.
  XIA = intermittent_annular_quality(f, VISV);
  double GMMIN = 0.0;
  mist_turning_point(XIA, f, XMMIN, GMMIN);
  Gwavy = wavy_at(X, QFLUX, HL, HV, f);
  Gmist = X < XMMIN ? mist_boundary(X, f) : GMMIN;
  Gstrat = stratified_boundary(X, f);
  Gbub = bubbly_boundary(X, f);
  XMAX = crossing_quality(QFLUX, HL, HV, XMMIN, GMMIN, f);
  // At the ends of the quality range the boundaries are set but REGIME keeps the caller's value.
  if (X <= 0.0 || X >= 1.0) return;
  if (G > 0.0 && G < Gstrat) {
    REGIME = "ST";
  } else if (X < XIA) {
    REGIME = G < Gwavy ? "SW" : (G < Gbub ? "IT" : "BB");
  } else if (X < XMAX) {
    // Example: XIA 0.35, XMAX 0.95, Gstrat 50, Gwavy 150 and Gmist 600 make a flow with G = 300
    // and X = 0.5 annular.
    REGIME = G < Gwavy ? "SW" : (G < Gmist ? "AN" : "MI");
  } else {
    REGIME = G < Gmist ? "SW" : "MI";
  }
}

void FBHTC(double X, double P, const CompVec&, const CompVec&, double G, double QFLUX, double HL, double HV,
           double RHOL, double RHOV, double VISL, double VISV, double TCXL, double TCXV, double CPL, double CPV,
           double SIGMA, std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat, double& Gbub, double& XMAX,
           double& XMMIN, double& H) {
  constexpr double kHorizontal = 0.0;  // tube inclination, rad
  double hld = 0.0, pid = 0.0, ald = 0.0, avd = 0.0, xia = 0.0;
  FBMAP(X, G, QFLUX, HL, HV, RHOL, RHOV, VISL, VISV, SIGMA, kHorizontal, hld, 0.0, 0.0, pid, ald, avd, REGIME, Gwavy,
        Gmist, Gstrat, Gbub, xia, XMAX, XMMIN);
  const MapFluid f(G, RHOL, RHOV, SIGMA, VISL, kHorizontal, kBoilingVoids);
  const double eps = void_fraction(X, f);
  const double WM = HTCPRM.WM;
  const double DI = HTCPRM.DI;

  // Dry angle of the tube wall.
  double theta = 0.0;
  if (REGIME == "MI") {
    theta = kTwoPi;
  } else if (REGIME == "ST" || (REGIME == "SW" && X <= XMAX)) {
    double theta_s = 0.0;
    STRANG(eps, theta_s);
    // Linear in G: the full stratified angle at Gstrat, no dry wall at Gwavy. With theta_s = 3,
    // Gstrat = 50, Gwavy = 150 and G = 100 the angle is 1.5 rad.
    theta = REGIME == "ST" ? theta_s : theta_s * (Gwavy - G) / (Gwavy - Gstrat);
  } else if (REGIME == "SW") {
    // Beyond XMAX the dry angle grows linearly to the full perimeter at X = 1.
    double theta_m = 0.0;
    STRANG(void_fraction(XMAX, f), theta_m);
    const double wavy_max = wavy_at(XMAX, QFLUX, HL, HV, f);
    const double theta_1 = theta_m * (wavy_max - G) / (wavy_max - stratified_boundary(XMAX, f));
    // theta_1 is taken wholly at XMAX, so the angle starts from it there. With theta_1 = 1 and
    // XMAX = 0.9, X = 0.95 gives 1 + 5.283 x 0.5 = 3.64 rad.
    theta = theta_1 + (kTwoPi - theta_1) * (X - XMAX) / (1.0 - XMAX);
  }
  // "AN", "IT" and "BB" wet the whole perimeter.

  const double mu_v = 1e-6 * VISV;
  // Uses the actual vapour velocity, hence the division by eps, which must be above zero.
  const double Re_v = G * X * DI / (eps * mu_v);
  const double Pr_v = (CPV / WM * 1000.0) * mu_v / TCXV;
  const double h_vapour = 0.023 * std::pow(Re_v, 0.8) * std::pow(Pr_v, 0.4) * TCXV / DI / 1000.0;
  // A fully dry wall has to leave here, because the film thickness below divides by the wetted
  // angle.
  if (theta >= kTwoPi) {
    H = h_vapour;
    return;
  }
  const double pr = P / HTCPRM.PC;
  // The reduced pressure must lie below 1, where -log10 is positive. QFLUX is turned into W/m2 for
  // the fit and the result back into kW.
  const double h_nucleate = 55.0 * std::pow(pr, kPressureExponent) * std::pow(-std::log10(pr), -kLogExponent) *
                            std::pow(WM, -0.5) * std::pow(1000.0 * QFLUX, kFluxExponent) / 1000.0;
  // The liquid's cross-section spread evenly over the wetted arc. A diameter of 0.008, eps 0.9 and
  // no dry angle give 0.0002 m.
  const double delta = kPiEightFigures * DI * (1.0 - eps) / (2.0 * (kTwoPi - theta));
  const double mu_l = 1e-6 * VISL;
  // The liquid fraction cancels against the one in delta; with a fully wet wall this equals G (1 -
  // X) DI / mu_l.
  const double Re_delta = 4.0 * G * (1.0 - X) * delta / ((1.0 - eps) * mu_l);
  const double Pr_l = (CPL / WM * 1000.0) * mu_l / TCXL;
  const double h_convective = 0.0133 * std::pow(Re_delta, 0.69) * std::pow(Pr_l, 0.4) * TCXL / delta / 1000.0;
  // The cubic sum favours the larger part: 3 and 4 combine to 4.50.
  const double h_wet = std::pow(std::pow(h_nucleate, 3) + std::pow(h_convective, 3), kOneThird);
  // Perimeter-weighted mean: the dry arc counts with the vapour coefficient, the rest with the wet
  // one.
  H = (theta * h_vapour + (kTwoPi - theta) * h_wet) / kTwoPi;
}

}  // namespace condenser
