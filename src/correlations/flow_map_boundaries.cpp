/*
 * Evaluates the mass fluxes that separate flow regimes in a tube as functions of vapour quality. A
 * MapFluid gathers the state once; each boundary then hands its quality to geometry, which takes
 * the void fraction from the chosen model and derives the dimensionless areas, liquid height and
 * interface width. The mist boundary also feeds a search for its turning point. HTCPRM must hold
 * the diameter and molar mass before a MapFluid is built.
 */
#include "correlations/flow_map_boundaries.h"

#include <string>

#include "correlations/flow_pattern.h"
#include "correlations/htc_parameters.h"
#include "correlations/void_fraction.h"
#include "sim_services/diagnostics.h"

namespace condenser::flow_map {

namespace {
// pi^3 and pi/4 with pi taken as 3.1415927, as the map states them.
constexpr double kPiCubed = 31.006278054450984;
constexpr double kQuarterPi = 0.785398175;
constexpr double kFourSevenths = 0.5714285969734192;  // single precision
constexpr double kOneSeventh = 0.1428571492433548;    // single precision

// The boundaries' constant factors, each a number times g = 9.81 m/s2.
constexpr double kWavyFactor = 156.96;               // 16 g
constexpr double kMistFactor = 75340.8;              // 7680 g
constexpr double kStratifiedFactor = 0.5023866789;   // 226.3^2 g 1e-6 (VISL in µPa s)
constexpr double kBubblyFactor = 2511.36;            // 256 g
// Blasius coefficient 0.3164 times pi^2, pi taken as 3.1415927.
constexpr double kBlasiusPiSquared = 3.1227429247681573;
}  // namespace

// Molar densities are kept for the void-fraction routines, mass densities for the boundaries. WeFr
// reads rho_l, so rho_l has to be declared ahead of it in the class: members are initialised in
// declaration order.
MapFluid::MapFluid(double G_, double RHOL_, double RHOV_, double SIGMA_, double VISL_, double BETA, VoidModel voids_)
    : G(G_),
      RHOL(RHOL_),
      RHOV(RHOV_),
      rho_l(RHOL_ * HTCPRM.WM),
      rho_v(RHOV_ * HTCPRM.WM),
      SIGMA(SIGMA_),
      VISL(VISL_),
      cos_beta(std::cos(BETA)),
      DI(HTCPRM.DI),
      WeFr(kGravity * HTCPRM.DI * HTCPRM.DI * rho_l / SIGMA_),
      voids(voids_) {}

double void_fraction(double x, const MapFluid& f) {
  double eps = 0.0;
  if (f.voids == VoidModel::drift_flux) {
    VOIDRA(x, f.G, f.RHOL, f.RHOV, f.SIGMA, eps);
  } else {
    VOIDLM(x, f.G, f.RHOL, f.RHOV, f.SIGMA, eps);
  }
  return eps;
}

// Areas are scaled by DI squared, lengths by DI, so ALd + AVd is pi/4. An angle theta_s of pi
// gives a half-full tube: hLd = 0.5 and PiD = 1.
MapGeometry geometry(double x, const MapFluid& f) {
  MapGeometry g{};
  g.eps = void_fraction(x, f);
  g.ALd = kQuarterPi * (1.0 - g.eps);
  g.AVd = kQuarterPi * g.eps;
  STRANG(g.eps, g.theta_s);
  g.hLd = (1.0 - std::cos(kPiEightFigures - g.theta_s / 2.0)) / 2.0;
  g.PiD = std::sin(kPiEightFigures - g.theta_s / 2.0);
  return g;
}

double wavy_boundary(double x, const MapFluid& f, double F1, double F2) {
  if (x >= 1.0) return kNoBoundary;
  const MapGeometry g = geometry(x, f);
  // The root of 1 - height^2 below is zero for an empty or full tube, so hLd must lie strictly
  // between 0 and 1.
  const double height = 2.0 * g.hLd - 1.0;
  const double bracket =
      kPiSquared / (25.0 * g.hLd * g.hLd) * std::pow(1.0 - x, -F1) * std::pow(f.WeFr, -F2) + 1.0 / f.cos_beta;
  const double core = kWavyFactor * g.AVd * g.AVd * g.AVd * f.DI * f.rho_l * f.rho_v /
                      (kPiSquared * x * x * std::sqrt(1.0 - height * height)) * bracket;
  const double q = x * x - 0.97;
  // The exponential lowers the boundary most where x^2 = 0.97: the added terms come to -25 there,
  // but to about +40.6 at x = 0.5.
  return std::sqrt(core) + 50.0 - 75.0 * std::exp(-(q * q) / (x * (1.0 - x)));
}

double mist_xi(const MapGeometry& g) {
  const double d = 1.138 + 2.0 * std::log10(kPiEightFigures / (1.5 * g.ALd));
  return 1.0 / (d * d);
}

double mist_boundary(double x, const MapFluid& f) {
  if (x >= 1.0) return kNoBoundary;
  const MapGeometry g = geometry(x, f);
  // WeFr contains rho_l and DI squared, so rho_l cancels here and acts only through the void
  // fraction.
  return std::sqrt(kMistFactor * g.AVd * g.AVd * f.DI * f.rho_l * f.rho_v / (kPiSquared * x * x * mist_xi(g)) / f.WeFr);
}

// Needs x strictly between 0 and 1, because both x and 1 - x divide, and rho_l above rho_v for the
// fractional power.
double stratified_boundary(double x, const MapFluid& f) {
  const MapGeometry g = geometry(x, f);
  const double core = kStratifiedFactor * f.VISL * g.AVd * g.AVd * g.ALd * f.cos_beta * (f.rho_l - f.rho_v) * f.rho_v /
                      (kPiCubed * x * x * (1.0 - x));
  return std::pow(core, kOneThird) + 20.0 * x;
}

double bubbly_boundary(double x, const MapFluid& f) {
  const MapGeometry g = geometry(x, f);
  // VISL is scaled to Pa s before its fourth root; the stratified boundary carries that scaling in
  // its constant instead.
  const double core = kBubblyFactor * g.ALd * g.ALd * g.AVd * std::pow(f.DI, 1.25) * f.cos_beta * (f.rho_l - f.rho_v) *
                      f.rho_l / (std::pow(1.0 - x, 1.75) * kBlasiusPiSquared * std::pow(1e-6 * f.VISL, 0.25) * g.PiD);
  return std::pow(core, kFourSevenths);
}

void mist_turning_point(double XIA, const MapFluid& f, double& XMMIN, double& GMMIN) {
  auto mist = [&f](double x) { return mist_boundary(x, f); };
  TurningSearch r = turning_point(XIA, mist, XMMIN, GMMIN);
  // Only a search that finds nothing is repeated from near zero quality; another failure goes
  // straight to the fallback.
  if (r == TurningSearch::none) r = turning_point(0.001, mist, XMMIN, GMMIN);
  if (r == TurningSearch::found) return;
  diagnostic_line(
      "Flow-pattern map: the turning-point search of the mist boundary did not converge; the boundary is used "
      "without a turning point");
  // Overwrites whatever the search left, so that a floor applied from XMMIN on has no effect below
  // x = 1.
  XMMIN = 1.0;
  GMMIN = 0.0;
}

// Depends on property ratios alone, not on G. A density ratio rho_v / rho_l of 0.02 and a
// viscosity ratio of 16 give about 0.35.
double intermittent_annular_quality(const MapFluid& f, double VISV) {
  return 1.0 / (0.2914 * std::pow(f.rho_v / f.rho_l, -kFourSevenths) * std::pow(f.VISL / VISV, -kOneSeventh) + 1.0);
}

}  // namespace condenser::flow_map
