#pragma once
// Psychrometrics of moist air: saturation pressure of water over ice and liquid
// (Hyland-Wexler), dew point, wet bulb and the complete moist-air state from any
// one humidity measure.
//
// Units: T in K, pressures in kPa, humidity ratio W in kg water per kg dry air,
// relative humidity as a fraction, cp and R in kJ/(kg K), viscosity Pa s,
// conductivity kW/(m K).
#include "sim_services/iteration.h"

namespace condenser {

// Constants of the searches. The wet-bulb first step is written by each
// wet-bulb search before its first step.
struct PsyDat {
  double dew_upper = 800.0;                      // K
  double dew_tolerance = 9.999999747378752e-05;  // kPa; single-precision 1e-4
  double dew_lower = 200.0;                      // K
  double dew_first_step = 3.0;                   // K
  double wet_tolerance = 4.999999873689376e-06;  // kg/kg; single-precision 5e-6
  double wet_first_step = 1.0;                   // K
  double wet_lower = 200.0;                      // K
};
extern thread_local constinit PsyDat PSYDAT;

// Saved state of the one-step root finder ITER2C (its console lines name ITER2A).
extern thread_local constinit SecantSearch PSYITS;

// Saturation pressure of water vapour at T (K), kPa: over ice below 273.15 K,
// over liquid water from there up. No range check.
double PSATW(double T);

// One step of the bracketed secant search for y(x) = 0 of the driver's
// iteration routines, on the state PSYITS. n = 1 starts a search; pinch is true
// when the bracket has closed below tol.
void ITER2C(int n, double step, double lo, double hi, double x, double y, double tol, double& xnew, bool& konv,
            bool& pinch);

// Dew-point temperature (K) of water vapour at partial pressure pv (kPa),
// searched from the starting temperature T0 (K).
double TDEWPT(double T0, double pv);

// Wet-bulb temperature (K) of air at pressure P (kPa), temperature T (K) and
// humidity ratio W.
double TWETB(double P, double T, double W);

// Moist-air state at T (K) and P (kPa). mode 1: RH given; 2: W given; 3: dew
// point given; 4: wet bulb given; the other humidity measures are returned.
// Any other mode takes W as given and computes no humidity measure. cp, R, mu
// and k are the moist-air properties at the resulting W.
void PSYST(int mode, double T, double P, double& RH, double& W, double& T_dew, double& T_wb, double& cp, double& R,
           double& mu, double& k);

}  // namespace condenser
