#pragma once
// The geometry and boundary curves shared by the flow-pattern maps of
// condensation and of flow boiling in a horizontal (or inclined) tube. Each map
// chooses its void-fraction model; the wavy boundary takes the heat-flux
// exponents F1 and F2 (F1 = 0, F2 = 1.023 without heat flux).
//
// Densities arrive as molar densities (mol/L) and are turned into kg/m3 with
// the molar mass WM of HTCPRM; the tube diameter is DI of HTCPRM; viscosities
// in µPa s, SIGMA in N/m, G in kg/(m2 s).
#include <cmath>

#include "correlations/constants.h"

namespace condenser::flow_map {

// Multiples and square of pi as the maps take it (3.1415927).
inline constexpr double kTwoPi = 6.2831854;
inline constexpr double kPiSquared = 9.86960469269329;
inline constexpr double kOneThird = 0.3333333432674408;  // single precision
inline constexpr double kNoBoundary = -999.0;             // a boundary at quality 1 or above

enum class VoidModel { logarithmic_mean, drift_flux };

// The fluid and flow data that the boundaries share.
struct MapFluid {
  double G;
  double RHOL, RHOV;    // molar densities, handed to the void fraction
  double rho_l, rho_v;  // kg/m3
  double SIGMA;
  double VISL;  // µPa s
  double cos_beta;
  double DI;
  double WeFr;  // Weber over Froude number of the liquid
  VoidModel voids;

  MapFluid(double G_, double RHOL_, double RHOV_, double SIGMA_, double VISL_, double BETA,
           VoidModel voids_ = VoidModel::logarithmic_mean);
};

// Dimensionless geometry of the stratified interface at quality x.
struct MapGeometry {
  double eps, ALd, AVd, theta_s, hLd, PiD;
};

double void_fraction(double x, const MapFluid& f);
MapGeometry geometry(double x, const MapFluid& f);
double wavy_boundary(double x, const MapFluid& f, double F1 = 0.0, double F2 = 1.023);
double mist_xi(const MapGeometry& g);
double mist_boundary(double x, const MapFluid& f);
double stratified_boundary(double x, const MapFluid& f);
double bubbly_boundary(double x, const MapFluid& f);

// Turning-point search: forward-difference step, slope tolerance, evaluation cap.
inline constexpr double kSlopeStep = 1e-6;
inline constexpr double kSlopeTolerance = 0.001;
inline constexpr double kSearchUpperEnd = 0.999;
inline constexpr int kDampingInterval = 50;
inline constexpr int kMaxSlopeEvaluations = 500;

enum class TurningSearch { found, none, failed };

// Turning point of a boundary curve above xa by a damped secant on its slope.
template <class Curve>
TurningSearch turning_point(double xa, Curve curve, double& x_turn, double& g_turn) {
  auto slope = [&curve](double x) { return (curve(x + kSlopeStep) - curve(x)) / kSlopeStep; };
  if (slope(xa) * slope(kSearchUpperEnd) > 0.0) return TurningSearch::none;
  double damping = 0.5;
  double x_prev = (xa + kSearchUpperEnd) / 2.0;
  double s_prev = slope(x_prev);
  double x = x_prev;
  if (std::fabs(s_prev) > kSlopeTolerance) {
    x = x_prev + 0.01;
    for (int evaluation = 2;; ++evaluation) {
      if (evaluation > kMaxSlopeEvaluations) return TurningSearch::failed;
      const double s = slope(x);
      if (std::fabs(s) <= kSlopeTolerance) break;
      if (evaluation % kDampingInterval == 0) damping /= 2.0;
      if (s == s_prev) return TurningSearch::failed;
      const double x_next = x - (x - x_prev) * damping * s / (s - s_prev);
      x_prev = x;
      s_prev = s;
      x = x_next;
      if (!(x > 0.0 && x < 1.0)) return TurningSearch::failed;
    }
  }
  x_turn = x;
  g_turn = curve(x);
  return TurningSearch::found;
}

// Turning point of the mist boundary above XIA (restarted from 0.001 when the
// end slopes share a sign); XMMIN = 1 and GMMIN = 0 with a diagnostic line
// when there is none.
void mist_turning_point(double XIA, const MapFluid& f, double& XMMIN, double& GMMIN);

// Quality XIA of the intermittent-to-annular transition.
double intermittent_annular_quality(const MapFluid& f, double VISV);

}  // namespace condenser::flow_map
