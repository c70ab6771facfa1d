#pragma once
// The refrigerant inlet state of a run: checked against the critical point,
// saturation and the air inlet temperature before the coil is simulated.
//
// Units: K, kPa.
#include <functional>

#include "sim_services/driver_blocks.h"

namespace condenser {

// Outcome of the inlet checks. A to F name the messages of the checks.
enum class InletVerdict {
  kAccepted,
  kBelowSaturation,         // A: mode 11, inlet temperature below the dew temperature at the inlet pressure
  kAirAboveSaturation,      // B: mode 11, air inlet temperature above that dew temperature
  kSupercriticalBelowTc,    // C: mode 11, inlet pressure at or above Pc, inlet temperature below Tc
  kSubcoolingNotIterated,   // D: mode 11, supercritical inlet with a target subcooling (warning; the run goes on)
  kNearCritical,            // E: mode 12, saturation temperature less than 10 K below Tc
  kOutletBelowAir,          // F: mode 12, air inlet temperature above the bubble temperature less the target subcooling
  kSaturationUnavailable,   // the critical point or a saturation state needed by a check could not be computed
};

// The saturation states the checks ask the property access for (composition XMOLE).
struct SaturationQueries {
  std::function<double(double P)> dew_temperature;     // dew-point temperature at P
  std::function<double(double P)> bubble_temperature;  // bubble-point temperature at P
  std::function<double(double T)> dew_pressure;        // dew-point pressure at T
};

// The queries answered by BBLPTB and BBLTTB.
SaturationQueries property_access_saturation();

// The refrigerant inlet state the driver keeps for the run.
struct InletState {
  InletVerdict verdict = InletVerdict::kAccepted;
  double pressure = 0.0;     // kPa: line 5 (mode 11) or the dew pressure at the saturation temperature (mode 12)
  double temperature = 0.0;  // K
};

// Inlet pressure and temperature of the operating conditions c and the verdict
// of the checks, with the critical temperature tcrit and pressure pcrit.
InletState check_inlet(const OpCond& c, double tcrit, double pcrit, const SaturationQueries& sat);

// Reports a verdict other than kAccepted on the console and in the diagnostic
// file, waits for the user and stops the run with an error status, except
// after the warning D, which returns.
void report_inlet_verdict(InletVerdict verdict);

}  // namespace condenser
