/*
 * Turns mass flux and quality into a flow regime, then into a condensation heat-transfer
 * coefficient. HTCHJ runs FLOMAP first, because the regime string and the boundaries Gwavy and
 * Gstrat decide which closure it uses and how large the dry arc is. FLOMAP takes its curves from
 * the flow_map functions through one MapFluid, while the small routines at the end evaluate single
 * curves for callers that keep the turning points themselves. Tube diameter and molar mass are
 * read from HTCPRM, which has to be filled beforehand.
 */
#include "correlations/flow_pattern.h"

#include <cmath>
#include <fstream>

#include "correlations/flow_map_boundaries.h"
#include "correlations/htc_parameters.h"
#include "correlations/void_fraction.h"
#include "sim_services/diagnostics.h"

namespace condenser {

using namespace flow_map;

namespace {

constexpr double kFourPi = 12.5663708;  // 4 pi with pi taken as 3.1415927

// (3 pi / 2)^(1/3) of the stratified angle, pi taken as 3.1415927 and the
// exponent 1/3 as its single-precision value.
constexpr double kCubeRootThreeHalvesPi = 1.6765392272938602;

// The model's debug channel: opened once per run, nothing is written to it.
thread_local std::ofstream flow_pattern_debug;

// Append mode keeps what the file already holds. The stream is thread-local, so a thread opens its
// own; a failed open leaves is_open false and is tried again at the next call.
void open_debug_file_once() {
  if (!flow_pattern_debug.is_open()) flow_pattern_debug.open(kFlowPatternDebugFile, std::ios::app);
}

void note_no_turning_point(const char* boundary) {
  diagnostic_line(std::string("Flow-pattern map: the turning-point search of the ") + boundary +
                              " boundary did not converge; the boundary is used without a turning point");
}

// Wavy-boundary turning point; without one, XWMIN = 1 and GWMIN as no_turn_value.
void wavy_turning_point(double XIA, const MapFluid& f, double no_turn_value, double& XWMIN, double& GWMIN) {
  // turning_point writes its outputs only on success, so both are filled below for the other two
  // results. End slopes of equal sign are an ordinary outcome and pass in silence; only a search
  // that broke off is reported.
  const TurningSearch r = turning_point(
      XIA, [&f](double x) { return wavy_boundary(x, f); }, XWMIN, GWMIN);
  if (r == TurningSearch::found) return;
  if (r == TurningSearch::failed) note_no_turning_point("wavy");
  XWMIN = 1.0;
  GWMIN = no_turn_value;
}

}  // namespace

// Acts on the calling thread's stream only.
void close_flow_pattern_debug_file() { flow_pattern_debug.close(); }

// EPS must lie in 0 to 1, as both phase fractions are raised to a fractional power. The ends and
// the middle are exact up to rounding: EPS = 0 gives 0 (full tube), 0.5 gives pi, and 1 gives 2 pi
// (dry wall).
void STRANG(double EPS, double& THETA) {
  const double liquid = 1.0 - EPS;
  THETA = kTwoPi - 2.0 * (kPiEightFigures * liquid +
                          kCubeRootThreeHalvesPi *
                              (1.0 - 2.0 * liquid + std::pow(liquid, kOneThird) - std::pow(EPS, kOneThird)) -
                          EPS * liquid * (1.0 - 2.0 * liquid) * (1.0 + 4.0 * (liquid * liquid + EPS * EPS)) / 200.0);
}

void FLOBND(double XIA, double G, double RHOL, double RHOV, double VISL, double, double BETA, double SIGMA,
            double& XMMIN, double& GMMIN) {
  mist_turning_point(XIA, MapFluid(G, RHOL, RHOV, SIGMA, VISL, BETA), XMMIN, GMMIN);
}

void FLOMAP(double X, double G, double, double, double, double RHOL, double RHOV, double VISL, double VISV,
            double SIGMA, double BETA, double& HLD, double, double, double& PID, double& ALD, double& AVD,
            std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat, double& Gbub, double& XIA, double& XMMIN,
            double& XWMIN) {
  const MapFluid f(G, RHOL, RHOV, SIGMA, VISL, BETA);
  const MapGeometry g = geometry(X, f);
  ALD = g.ALd;
  AVD = g.AVd;
  HLD = g.hLd;
  PID = g.PiD;
  // XIA comes before the two searches because both start from it.
  XIA = intermittent_annular_quality(f, VISV);
  double GMMIN = 0.0;
  FLOBND(XIA, G, RHOL, RHOV, VISL, VISV, BETA, SIGMA, XMMIN, GMMIN);
  double GWMIN = 0.0;
  wavy_turning_point(XIA, f, 0.0, XWMIN, GWMIN);
  // From its turning point on, a boundary is held at the turning-point value instead of following
  // the curve. Without a turning point the limit is 1, so the curve serves at every quality below
  // 1.
  Gwavy = X < XWMIN ? wavy_boundary(X, f) : GWMIN;
  Gmist = X < XMMIN ? mist_boundary(X, f) : GMMIN;
  Gstrat = stratified_boundary(X, f);
  Gbub = bubbly_boundary(X, f);
  // Below XIA the tests climb in G: with Gstrat = 50, Gwavy = 200 and Gbub = 900, a flux of 100 is
  // SW and 300 is IT. If Gwavy lies at or below Gstrat, the SW range is empty.
  if (X > 0.0 && X < XIA) {
    if (G > 0.0 && G < Gstrat) {
      REGIME = "ST";
    } else if (G >= Gstrat && G < Gwavy) {
      REGIME = "SW";
    } else if (G >= Gwavy && G < Gbub) {
      REGIME = "IT";
    } else {
      REGIME = "BB";
    }
  } else if (G > 0.0 && G < Gstrat) {
    REGIME = "ST";
  } else if (G >= Gstrat && G < Gmist) {
    REGIME = "AN";
  } else {
    REGIME = "MI";
  }
}

void HTCHJ(double X, double, const CompVec&, const CompVec&, double G, double QFLUX, double HL, double HV, double RHOL,
           double RHOV, double VISL, double VISV, double TCXL, double, double CPL, double, double SIGMA,
           std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat, double& Gbub, double, double, double& H) {
  open_debug_file_once();
  constexpr double kHorizontal = 0.0;  // tube inclination, rad
  double hld = 0.0, pid = 0.0, ald = 0.0, avd = 0.0, xia = 0.0, xmmin = 0.0, xwmin = 0.0;
  FLOMAP(X, G, QFLUX, HL, HV, RHOL, RHOV, VISL, VISV, SIGMA, kHorizontal, hld, 0.0, 0.0, pid, ald, avd, REGIME, Gwavy,
         Gmist, Gstrat, Gbub, xia, xmmin, xwmin);
  const double WM = HTCPRM.WM;
  const double DI = HTCPRM.DI;
  const double rho_l = RHOL * WM;
  const double rho_v = RHOV * WM;
  double eps = 0.0;
  VOIDLM(X, G, RHOL, RHOV, SIGMA, eps);
  const double mu_l = 1e-6 * VISL;
  // J/(mol K) over g/mol is J/(g K), and the 1000 makes it J/(kg K): 100 / 50 * 1000 = 2000.
  const double Pr_l = (CPL / WM * 1000.0) * mu_l / TCXL;
  // Quality has to stay below 1: u_l falls to 0 there, and the interfacial factor divides by it.
  const double u_l = G * (1.0 - X) / (rho_l * (1.0 - eps));
  const double u_v = X * G / (rho_v * eps);

  auto film_thickness = [&](double theta) {
    return DI * (1.0 - std::sqrt(1.0 - kPiEightFigures * (1.0 - eps) / (kFourPi - 2.0 * theta)));
  };
  // Needs rho_l above rho_v, since a negative base has no real fourth root. The result is then at
  // least 1, the value of a smooth interface.
  auto interfacial_factor = [&](double delta) {
    return 1.0 + std::sqrt(u_v / u_l) * std::pow((rho_l - rho_v) * kGravity * delta * delta / SIGMA, 0.25);
  };
  // The last division by 1000 turns W into kW, to match falling_film.
  auto convective = [&](double delta, double fi) {
    const double Re_l = 4.0 * G * (1.0 - X) * delta / ((1.0 - eps) * mu_l);
    return 0.003 * std::pow(Re_l, 0.74) * std::sqrt(Pr_l) * TCXL * fi / delta / 1000.0;
  };
  // Nusselt's falling film on the dry arc, written for a given heat flux:
  // 0.655 = 0.728^(4/3), every quantity of the group in SI units (latent heat
  // J/kg, heat flux W/m2); the result in kW/(m2 K).
  auto falling_film = [&]() {
    // Putting the temperature difference as QFLUX / h into Nusselt's fourth-root law and solving
    // for h gives the exponent 1/3. QFLUX must therefore be above zero, but only in the regimes
    // that call this.
    const double latent = (HV - HL) / WM * 1000.0;  // J/kg
    return 0.655 / 1000.0 *
           std::pow(rho_l * (rho_l - rho_v) * kGravity * latent * TCXL * TCXL * TCXL / (mu_l * DI * 1000.0 * QFLUX),
                    kOneThird);
  };

  // These regimes wet the whole perimeter, so the dry angle is 0 and QFLUX plays no part.
  if (REGIME == "AN" || REGIME == "IT" || REGIME == "MI") {
    const double delta = film_thickness(0.0);
    H = convective(delta, interfacial_factor(delta));
    return;
  }
  double theta_s = 0.0;
  STRANG(eps, theta_s);
  if (REGIME == "SW") {
    // The dry angle shrinks from theta_s at Gstrat to 0 at Gwavy, which joins the stratified and
    // the fully wetted results without a jump. With Gstrat = 100, Gwavy = 200 and G = 175 it is
    // sqrt(25 / 100) = 0.5 of theta_s. The SW test in FLOMAP ensures Gstrat <= G < Gwavy, so both
    // roots are real and the divisor is not zero.
    const double theta_dry = theta_s * std::sqrt(Gwavy - G) / std::sqrt(Gwavy - Gstrat);
    const double delta = film_thickness(theta_dry);
    const double hc = convective(delta, interfacial_factor(delta));
    // Mean over the perimeter, weighted by arc: falling film on the dry part, convection on the
    // rest.
    H = (falling_film() * theta_dry + (kTwoPi - theta_dry) * hc) / kTwoPi;
    return;
  }
  const double delta = film_thickness(theta_s);
  // Stratified flow: the interfacial enhancement scales with G / Gstrat.
  const double hc = convective(delta, 1.0 + (interfacial_factor(delta) - 1.0) * G / Gstrat);
  H = (falling_film() * theta_s + (kTwoPi - theta_s) * hc) / kTwoPi;
}

void GBUBC(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gbub) {
  Gbub = bubbly_boundary(X, MapFluid(G, RHOL, RHOV, SIGMA, VISL, BETA));
}

void GSTRC(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gstrat) {
  Gstrat = stratified_boundary(X, MapFluid(G, RHOL, RHOV, SIGMA, VISL, BETA));
}

void GMISTC(double X, double G, double RHOL, double RHOV, double SIGMA, double& XI, double& WEFR, double XMMIN,
            double GMMIN, double& Gmist) {
  // BETA goes in as 0, so the curve is that of a horizontal tube. XMMIN and GMMIN are expected as
  // the pair that FLOBND returns for the same fluid and flux.
  const MapFluid f(G, RHOL, RHOV, SIGMA, 0.0, 0.0);
  XI = mist_xi(geometry(X, f));
  WEFR = f.WeFr;
  Gmist = X >= XMMIN ? GMMIN : mist_boundary(X, f);
}

void GWAVC(double X, double G, double, double HL, double HV, double RHOL, double RHOV, double SIGMA, double BETA,
           double& WEFR, double& QCRIT, double XWMIN, double GWMIN, double& Gwavy) {
  const MapFluid f(G, RHOL, RHOV, SIGMA, 0.0, BETA);
  WEFR = f.WeFr;
  // J/mol over g/mol is kJ/kg, so QCRIT comes out in kW/m2. It is only reported: the wavy curve
  // below runs with its default exponents, those without heat flux.
  QCRIT = 0.131 * std::sqrt(f.rho_v) * (HV - HL) / HTCPRM.WM * std::pow(kGravity * (f.rho_l - f.rho_v) * SIGMA, 0.25);
  Gwavy = X >= XWMIN ? GWMIN : wavy_boundary(X, f);
}

void GWAVC2(double XIA, double G, double, double, double, double RHOL, double RHOV, double SIGMA, double BETA,
            double& XWMIN, double& GWMIN) {
  const MapFluid f(G, RHOL, RHOV, SIGMA, 0.0, BETA);
  // GWMIN goes in twice, by value as the fallback and by reference as the result, so the caller
  // must set it before the call.
  wavy_turning_point(XIA, f, GWMIN, XWMIN, GWMIN);
}

void STGEOC(double X, double G, double RHOL, double RHOV, double SIGMA, double& HLD, double& PID, double& ALD,
            double& AVD) {
  const MapGeometry g = geometry(X, MapFluid(G, RHOL, RHOV, SIGMA, 0.0, 0.0));
  HLD = g.hLd;
  PID = g.PiD;
  ALD = g.ALd;
  AVD = g.AVd;
}

}  // namespace condenser
