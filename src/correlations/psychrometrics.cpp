#include "correlations/psychrometrics.h"

#include <cmath>

#include "correlations/constants.h"
#include "correlations/single_precision.h"

namespace condenser {

thread_local constinit PsyDat PSYDAT;
thread_local constinit SecantSearch PSYITS{"ITER2A"};

namespace {

// Psychrometric constants, all single-precision values.
constexpr double kMolarMassRatio = 0.621999979019165;  // water / dry air, 0.622
constexpr double kLatent0 = 2501.0;                    // kJ/kg at 0 degC
constexpr double kCpVapour = 1.8049999475479126;       // 1.805
constexpr double kLatentSlope = 2.38100004196167;      // 2.381
constexpr double kCpDryAir = 1.00600004196167;         // 1.006
constexpr double kCpWater = 4.185999870300293;         // 4.186
constexpr double kNoHumidity = 9.999999747378752e-06;  // 1e-5
constexpr int kMaxSearchSteps = 20;

// The moist-air property fits are inch-pound; their gas constants and unit
// factors, all single-precision values.
constexpr double kCpVapourBtu = 0.4440000057220459;         // 0.444 Btu/(lb F), water vapour
constexpr double kGasConstantVapour = 85.76000213623047;    // 85.76 ft lbf/(lb R), water vapour
constexpr double kGasConstantDryAir = 53.34000015258789;    // 53.34 ft lbf/(lb R), dry air
constexpr double kBtuPerPoundF = 4.186800003051758;         // 4.1868: Btu/(lb F) -> kJ/(kg K)
constexpr double kFootPoundPerPoundR = 0.005379999987781048;  // 0.00538: ft lbf/(lb R) -> kJ/(kg K)
constexpr double kPoundPerFootHour = 0.0004133789043407887;   // 0.0004133789: lb/(ft h) -> Pa s
constexpr double kBtuPerHourFootF = 0.0017307349480688572;    // 0.0017307349: Btu/(h ft F) -> kW/(m K)

double celsius(double T) { return T - kZeroCelsius; }

// Humidity ratio at saturation for the wet-bulb trial temperature.
double saturated_humidity_ratio(double P, double T) {
  const double ps = PSATW(T);
  return kMolarMassRatio * ps / (P - ps);
}

// Humidity ratio that the wet-bulb balance gives for air at T with wet bulb Twb.
double humidity_from_wet_bulb(double P, double T, double Twb) {
  const double t = celsius(T);
  const double twb = celsius(Twb);
  const double ws = saturated_humidity_ratio(P, Twb);
  return ((kLatent0 - kLatentSlope * twb) * ws - kCpDryAir * (t - twb)) / (kLatent0 + kCpVapour * t - kCpWater * twb);
}

// Runs the bracketed secant search on residual(x) from x0 for at most 20
// evaluations. A residual below tol in magnitude ends it; a closed bracket or a
// stalled secant ends it with the finder's last value (these searches never
// stop the run).
template <class Residual>
double bounded_search(double x0, double step, double lo, double hi, double tol, Residual residual) {
  double x = x0;
  for (int n = 1; n <= kMaxSearchSteps; ++n) {
    const double y = residual(x);
    if (std::fabs(y) < tol) return x;
    double xnew = x;
    bool konv = true;
    bool pinch = false;
    ITER2C(n, step, lo, hi, x, y, tol, xnew, konv, pinch);
    if (pinch || !konv) return xnew;
    x = xnew;
  }
  return x;
}

double dew_point_search(double T0, double pv) {
  return bounded_search(T0, PSYDAT.dew_first_step, PSYDAT.dew_lower, PSYDAT.dew_upper, PSYDAT.dew_tolerance,
                        [pv](double T) { return pv - PSATW(T); });
}

double wet_bulb_search(double P, double T, double W) {
  PSYDAT.wet_first_step = 1.0;
  return bounded_search(T - 3.0, PSYDAT.wet_first_step, PSYDAT.wet_lower, T, PSYDAT.wet_tolerance,
                        [P, T, W](double Twb) { return W - humidity_from_wet_bulb(P, T, Twb); });
}

}  // namespace

double PSATW(double T) {
  // Hyland-Wexler coefficients rounded to single precision; result in Pa.
  if (T < kKelvinSingle) {  // over ice below the freezing point
    constexpr double c1 = -5674.5361328125, c2 = 6.392524719238281, c3 = -0.009677843190729618,
                     c4 = 6.221570174602675e-07, c5 = 2.0747825679734433e-09, c6 = -9.48402380934743e-13,
                     c7 = 4.163501739501953;
    const double lnp = c1 / T + c2 + T * (c3 + T * (c4 + T * (c5 + T * c6))) + c7 * std::log(T);
    return std::exp(lnp) / 1000.0;
  }
  constexpr double c8 = -5800.220703125, c9 = 1.3914992809295654, c10 = -0.04864023998379707,
                   c11 = 4.176476795691997e-05, c12 = -1.4452092855776755e-08, c13 = 6.545967102050781;
  const double lnp = c8 / T + c9 + T * (c10 + T * (c11 + T * c12)) + c13 * std::log(T);
  return std::exp(lnp) / 1000.0;
}

void ITER2C(int n, double step, double lo, double hi, double x, double y, double tol, double& xnew, bool& konv,
            bool& pinch) {
  secant_bisection_step(PSYITS, n, step, lo, hi, x, y, tol, xnew, konv, pinch);
}

double TDEWPT(double T0, double pv) { return dew_point_search(T0, pv); }

double TWETB(double P, double T, double W) { return wet_bulb_search(P, T, W); }

void PSYST(int mode, double T, double P, double& RH, double& W, double& T_dew, double& T_wb, double& cp, double& R,
           double& mu, double& k) {
  const double ps = PSATW(T);
  double pv = 0.0;
  switch (mode) {
    case 1:
      pv = RH <= kNoHumidity ? 0.0 : RH * ps;
      W = pv == 0.0 ? 0.0 : kMolarMassRatio * pv / (P - pv);
      T_dew = dew_point_search(T, pv);
      T_wb = wet_bulb_search(P, T, W);
      break;
    case 2:
      pv = P * W / (W + kMolarMassRatio);
      RH = pv / ps;
      T_dew = dew_point_search(T, pv);
      T_wb = wet_bulb_search(P, T, W);
      break;
    case 3:
      pv = PSATW(T_dew);
      RH = pv / ps;
      W = kMolarMassRatio * pv / (P - pv);
      T_wb = wet_bulb_search(P, T, W);
      break;
    case 4:
      W = humidity_from_wet_bulb(P, T, T_wb);
      pv = P * W / (kMolarMassRatio + W);
      RH = pv / ps;
      T_dew = dew_point_search(T, pv);
      break;
    default:
      break;
  }
  // Fits in a Rankine-like temperature (492, not 491.67) from inch-pound tables;
  // coefficients are single-precision values.
  const double theta = 9.0 * celsius(T) / 5.0 + 492.0;
  cp = (kCpVapourBtu * W +
        ((5.7678569476138364e-08 - 1.4930560260362213e-11 * theta) * theta - 4.204563083476387e-05) * theta +
        0.24787859618663788) /
       (1.0 + W) * kBtuPerPoundF;
  R = (kGasConstantVapour * W + kGasConstantDryAir) / (1.0 + W) * kFootPoundPerPoundR;
  mu = (((6.25000008344645e-12 * theta - 2.946399924041998e-08) * theta + 8.715700096217915e-05) * theta +
        0.00550290010869503) *
       kPoundPerFootHour;
  k = (((1.2390000050238603e-12 * theta - 8.253000061131388e-09) * theta + 3.268000000389293e-05) * theta -
       0.0002852999896276742) *
      kBtuPerHourFootF;
}

}  // namespace condenser
