#include "correlations/moist_air.h"

#include <cmath>

#include "correlations/constants.h"
#include "correlations/psychrometrics.h"

namespace condenser {

namespace {

// Unit factors of the inch-pound fits.
constexpr double kBtuPerHourFootF = 0.0017307349;   // Btu/(h ft F) -> kW/(m K)
constexpr double kBtuPerPoundF = 4.1868;            // Btu/(lb F) -> kJ/(kg K)
constexpr double kPoundPerFootHour = 0.0004133789;  // lb/(ft h) -> Pa s
constexpr double kFootPoundPerPoundR = 0.00538;     // ft lbf/(lb R) -> kJ/(kg K)
constexpr double kPoundPerCubicFoot = 16.01845932;  // lb/ft3 -> kg/m3
constexpr double kBtuPerPound = 2.326;              // Btu/lb -> kJ/kg
constexpr double kMolarMassRatio = 0.622;           // water / dry air

// Frost: 0.46 Btu/(lb F) and 1219 Btu/lb of sublimation, and a nominal viscosity
// of 1e25 lb/(ft h) (a solid does not flow), converted with single-precision
// factors (and 0.46 and 1e25 single-precision values too).
constexpr double kFrostCp = 1.9259280363411904;            // kJ/(kg K)
constexpr double kFrostViscosity = 4.1337888623576524e21;  // Pa s
constexpr double kFrostLatentHeat = 2835.393969774246;     // kJ/kg

// c[0] + c[1] x + ... + c[4] x^4
double quartic(const double (&c)[5], double x) { return c[0] + x * (c[1] + x * (c[2] + x * (c[3] + x * c[4]))); }

}  // namespace

void AIRPRP(int MODE, double T, double P, double& RH, double& W, double& CP, double& R, double& VIS, double& TCX) {
  const double ps = PSATW(T);
  if (MODE == kRelativeHumidityGiven) {
    W = RH > 1e-5 ? kMolarMassRatio * RH * ps / (P - RH * ps) : 0.0;
  } else if (MODE == kHumidityRatioGiven) {
    RH = P * W / (kMolarMassRatio + W) / ps;
  }
  const double theta = (T - kZeroCelsius) * 9.0 / 5.0 + 492.0;  // 492, not 491.67, as the fits were made
  TCX = (((1.239e-12 * theta - 8.253e-9) * theta + 3.268e-5) * theta - 2.853e-4) * kBtuPerHourFootF;
  CP = ((((5.7678569e-8 - 1.493056e-11 * theta) * theta - 4.204563e-5) * theta + 0.2478786 + 0.444 * W) / (1.0 + W)) *
       kBtuPerPoundF;
  VIS = (((6.25e-12 * theta - 2.9464e-8) * theta + 8.7157e-5) * theta + 0.0055029) * kPoundPerFootHour;
  R = (85.76 * W + 53.34) / (1.0 + W) * kFootPoundPerPoundR;
}

void WATPRP(double T1, double T2, double U, double X, double& RHO, double& TCX, double& VIS, double& HFG, double& CP) {
  const double theta1 = 1.8 * T1;
  if (T1 > kZeroCelsius) {
    static constexpr double density[5] = {116.47, -0.40054, 1.0815e-3, -1.2387e-6, 4.9002e-10};
    static constexpr double conductivity[5] = {-0.27694, 4.5215e-4, 4.9008e-6, -8.8613e-9, 4.1387e-12};
    static constexpr double viscosity[5] = {794.24, -4.7589, 0.010622, -1.0416e-5, 3.769e-9};
    static constexpr double latent[5] = {3151.4, -13.714, 0.035945, -4.3525e-5, 1.9695e-8};
    RHO = quartic(density, theta1) * kPoundPerCubicFoot;
    TCX = quartic(conductivity, theta1) * kBtuPerHourFootF;
    VIS = quartic(viscosity, theta1) * kPoundPerFootHour;
    HFG = quartic(latent, theta1) * kBtuPerPound;
    CP = kBtuPerPoundF;  // 1 Btu/(lb F)
    return;
  }
  // Frost density from its growth conditions (lb/ft3), then the frost values.
  const double theta2 = 1.8 * T2;
  const double uf = U / 0.3048;  // ft/s
  const double rho_frost =
      10.0 * std::exp((3.1138e-9 * uf + 0.02422) * theta2 - 11.990479800850153 - 9.1742e-7 * uf + 35.5498 * X +
                      (theta1 - theta2) * (13.1606 - 0.02133 * theta2 - 81.955 * X) / (32.018 - (theta2 - 459.67)));
  RHO = rho_frost * kPoundPerCubicFoot;
  TCX = ((5.1409e-6 * rho_frost * rho_frost + 3.8909e-3) * rho_frost + 0.012138) * kBtuPerHourFootF;
  CP = kFrostCp;
  VIS = kFrostViscosity;
  HFG = kFrostLatentHeat;
}

}  // namespace condenser
