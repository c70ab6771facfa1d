#pragma once
// Properties of moist air for the air-side correlations, and of condensate
// water and frost. Polynomial fits in degrees Rankine from inch-pound tables,
// converted to SI.

namespace condenser {

// AIRPRP's MODE: which of the relative humidity RH and the humidity ratio W
// is given (any other value is kHumidityRatioAlone).
inline constexpr int kRelativeHumidityGiven = 1;  // RH given, W computed
inline constexpr int kHumidityRatioGiven = 2;     // W given, RH computed
inline constexpr int kHumidityRatioAlone = 3;     // W given, RH left alone

// Moist air at T (K) and total pressure P (kPa) as MODE says.
// Returns cp (kJ/(kg K) of mixture), R (kJ/(kg K)), VIS (Pa s), TCX (kW/(m K)).
void AIRPRP(int MODE, double T, double P, double& RH, double& W, double& CP, double& R, double& VIS, double& TCX);

// Condensate water (T1 above 273.15 K) or frost (at or below): density kg/m3,
// conductivity kW/(m K), viscosity Pa s, latent heat kJ/kg, specific heat
// kJ/(kg K). T2 (K), U (m/s) and X (kg/kg) are used only for frost.
void WATPRP(double T1, double T2, double U, double X, double& RHO, double& TCX, double& VIS, double& HFG, double& CP);

}  // namespace condenser
