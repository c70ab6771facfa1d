#pragma once
// Air entering the tubes behind the first row: adiabatic mixing of the moist
// air leaving the tubes in front, with condensation beyond saturation, and the
// damping of the entering temperature over the coil solver's passes.

namespace condenser {

// Sets the entering air temperature and humidity (TUBEAIR, e = 1) of every
// tube of slot ICOIL behind row 1 from the exit air of its upstream tubes
// (AIRDIST). ITUBE: work variable of the caller, the tube being averaged, and
// NTUBE + 1 on return. IPASS: pass of the coil solver (the ITERAVG mode).
// PAIR air pressure, kPa; MAIR moist-air flow through the coil, kg/s; AW, BW
// weights of the previous and of the new entering state.
void AIRINL(int ICOIL, int& ITUBE, int IPASS, double PAIR, double MAIR, double AW, double BW);

// Averaging over passes, one value pair per slot 1..130 kept for the run.
// MODE 1 resets the slot; 1 to 3 return XNEW (3 also records it); 4 and more
// record XNEW and return its mean with the value recorded before it.
void ITERAVG(int MODE, int ISLOT, double XNEW, double& XOUT);

// Adiabatic mixing of two moist-air streams at pressure P (kPa): mass flows
// M1, M2 (kg/s, moist air), temperatures T1, T2 (K), humidity ratios W1, W2;
// returns the mixture's flow M, temperature T, humidity W and the condensed
// water MC (kg/s). Two streams without dry air give the mean state and M = 0.
void MIXAIR(double P, double M1, double T1, double W1, double M2, double T2, double W2, double& M, double& T,
            double& W, double& MC);

}  // namespace condenser
