#pragma once
// Constants that the correlations, the coil model and the driver write out
// alike (the single-precision ones are in single_precision.h).
namespace condenser {

inline constexpr double kPiEightFigures = 3.1415927;  // pi as the tube-side and flow-pattern correlations write it
inline constexpr double kGravity = 9.81;              // m/s2
inline constexpr double kZeroCelsius = 273.15;        // K

}  // namespace condenser
