#pragma once
// Constants that the simulation holds as single-precision values, written as
// the exact doubles they widen to, shared by the correlations, the coil model
// and the driver.
namespace condenser {

inline constexpr double kPiSingle = 3.1415927410125732;         // pi
inline constexpr double kQuarterPiSingle = 0.7853981852531433;  // pi/4: a tube's cross-section per squared diameter
inline constexpr double kKelvinSingle = 273.1499938964844;      // 273.15 K: 0 degC, the freezing point of water

}  // namespace condenser
