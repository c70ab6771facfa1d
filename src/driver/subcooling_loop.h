#pragma once
// The subcooling loop: adjusts the refrigerant mass flow rate until the
// enthalpy at the coil outlet matches that of liquid subcooled by the target
// below the bubble point at the outlet pressure. At most 25 coil runs; the
// next flow rate comes from ITER4A, its relative change limited.
//
// Units: kg/s (one slab), K, kPa, kJ/kg, kJ/(kg K).
#include <functional>
#include <string>

namespace condenser {

inline constexpr int kMaxSubcoolingPasses = 25;

// The outlet of one coil run.
struct CoilOutlet {
  double temperature = 0.0;  // K
  double pressure = 0.0;     // kPa
  double enthalpy = 0.0;     // kJ/kg
};

// What the loop asks of the coil model and the property routines. The
// property calls return the library's error pair (ierr 0: no failure).
struct SubcoolingModel {
  std::function<CoilOutlet(double rmass)> run_coil;  // one coil run at the slab flow rate
  // Bubble temperature at the outlet pressure.
  std::function<double(double P, int& ierr, std::string& herr)> bubble_temperature;
  // Specific enthalpy and isobaric heat capacity of the target state at T, P.
  std::function<void(double T, double P, double& h, double& cp, int& ierr, std::string& herr)> target_state;
};

// The loop's own values after its last pass.
struct SubcoolingResult {
  bool converged = false;
  int passes = 0;             // coil runs made
  double rmass = 0.0;         // flow rate of the last coil run
  CoilOutlet outlet;          // outlet of the last coil run
  double subcooling = 0.0;    // bubble temperature at the outlet less the outlet temperature, last pass
};

// Runs the loop from the slab flow rate rmass with inlet enthalpy hin, target
// subcooling tsub and critical pressure pcrit. Sets ISUBIT, stores the
// obtained subcooling in COILRES on every pass, prints the progress lines and,
// at diagnostic level 1, the trace. The loop iterates for any outlet pressure
// below pcrit. A property call that fails is written to the diagnostic file
// with its code. A loop that does not converge (25 passes, ITER4A giving up,
// an outlet pressure at or above pcrit, where no bubble point exists, or a
// target state that is not a number) is reported on the console and in the
// diagnostic file.
SubcoolingResult subcooling_loop(double rmass, double hin, double tsub, double pcrit, const SubcoolingModel& model);

// The relative flow change proposed by ITER4A, limited: a change above 5 % to
// 1.5 |dh / (hin - hout)| + ln(1 + change) / 10, one below -5 % to -30 %.
double limit_flow_change(double change, double dh, double hin, double hout);

}  // namespace condenser
