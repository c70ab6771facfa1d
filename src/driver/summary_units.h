#pragma once
// Display units and conversion constants shared by the summary writers.
#include "correlations/single_precision.h"

namespace condenser::summary_units {

// Single-precision conversion constants widened to double.
inline constexpr double k18S = 1.7999999523162842;             // 1.8
inline constexpr double kRankineS = 459.6700134277344;         // 459.67
inline constexpr double kPsiS = 6.89475679397583;              // 6.894757 kPa/psi
inline constexpr double kStdAirS = 1.2039999961853027;         // 1.204 kg/m3
inline constexpr double kKwPerBtuhS = 0.29307109117507935;     // 0.2930711 W per Btu/h
inline constexpr double kKgsPerLbhS = 0.00012599790352396667;  // 0.000125997903
inline constexpr double kCfmS = 35.316001892089844;            // 35.316 ft3/min per m3/min
inline constexpr double kFt3S = 35.310733795166016;            // 35.310734 ft3 per m3
inline constexpr double kLbS = 2.204619884490967;              // 2.20462 lb per kg
inline constexpr double kVapourS = 0.9990000128746033;         // 0.999
inline constexpr double kLiquidS = 0.0010000000474974513;      // 0.001
inline constexpr double kKwPerBtuh = 0.0002930711;             // kW per Btu/h

// Display units of one summary.
struct Units {
  bool si;
  char letter;
  const char* mass_flow;    // 7 characters
  const char* pressure;     // 6
  const char* volume_flow;  // 10
  const char* volume;       // 5
  const char* mass;         // 2
  double temperature(double t) const { return si ? t - kKelvinSingle : t * k18S - kRankineS; }
  double difference(double dt) const { return si ? dt : dt * 1.8; }
  double pressure_of(double p) const { return si ? p : p / kPsiS; }
};

// Unit-system flag 1: SI; any other value: inch-pound.
inline Units units_of(int flag) {
  if (flag == 1) return {true, 'C', " [kg/h]", " [kPa]", "[m^3/min] ", "m^3; ", "kg"};
  return {false, 'F', "[lb/h] ", "[psia]", "[ft^3/min]", "ft^3;", "lb"};
}

}  // namespace condenser::summary_units
