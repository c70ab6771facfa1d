#pragma once
// Quality profile of the flow-pattern condensation coefficient, for checking
// the model against other correlations outside a coil run.

namespace condenser {

// Name of the profile file, written in the working folder.
inline constexpr const char* kFlowPatternProfileFile = "htcc_profile_hj.txt";

// Writes the flow-pattern coefficient (kW/(m2 K)) at pressure P (kPa), mass
// flux G (kg/(m2 s)) and heat flux QFLUX (kW/m2) for mass qualities 0.01 to
// 0.99 in steps of 0.01, composition from HTCPRM, to the profile file and the
// console: a header naming ten correlations, then one row " x H" per quality
// (only the flow-pattern column is produced). A quality whose saturated state
// or properties the library cannot evaluate is left out with a diagnostic line.
void HTPROF(double P, double G, double QFLUX);

}  // namespace condenser
