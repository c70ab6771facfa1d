#pragma once
// The ranges within which the inputs of a case mean something to the models.
// Each bound lies well beyond any finned-tube condenser, so that a reasonable
// coil is never refused; a value beyond it is a typing slip or a unit mix-up
// (m3/h for m3/min, Pa for kPa), which the run refuses up front instead of
// iterating on it.
namespace condenser {

// Coil geometry, mm.
inline constexpr double kMinTubeInnerDiameter = 1.0;  // a capillary, not a coil tube; coil tubes start near 3 mm
inline constexpr double kMaxTubeDiameter = 50.0;      // twice the largest tubes of finned coils (1 inch)
inline constexpr double kMaxPitch = 200.0;            // tube and row pitch: three times the widest finned coils'
inline constexpr double kMaxTubeLength = 10000.0;     // 10 m, beyond the longest tubes of any coil
inline constexpr double kMaxFaceHeight = 10000.0;     // 10 m, beyond the tallest coil face
inline constexpr double kMaxFinPitch = 25.4;          // one fin per inch, sparser than any finned coil
inline constexpr double kMaxFinThickness = 1.0;       // fins are 0.1 to 0.3 mm thick

// kW/(m K): above silver's 0.43, so no tube or fin metal conducts better.
inline constexpr double kMaxConductivity = 0.5;

// Identical sections sharing the flows; a hundred is beyond any coil bank.
inline constexpr int kMaxSlabs = 100;

// The three multipliers correct a correlation; a factor above 1000 no longer
// corrects it but replaces it.
inline constexpr double kMaxMultiplier = 1000.0;

// The profile's velocities may be in any unit (only their shape counts); the
// bound keeps their sums far inside the number range.
inline constexpr double kMaxProfileVelocity = 1.0e6;

// m/s: the air flow over the face of all slabs. Fans drive coils at 1 to 5
// m/s; below the lower bound the air moves by natural convection, which the
// forced-convection fin correlations do not describe.
inline constexpr double kMinFaceVelocity = 0.1;
inline constexpr double kMaxFaceVelocity = 20.0;

// K: the fan's heat may warm the air behind the coil by this much; real fans
// warm it by a fraction of a kelvin to a few kelvin.
inline constexpr double kMaxFanAirRise = 50.0;
inline constexpr double kAirHeatCapacity = 1006.0;  // J/(kg K), for that bound only

// kg/(m2 s): the refrigerant mass flux in the circuit inlet tubes. Condensers
// run at 50 to 800; the condensation correlations were fitted up to about 2000.
inline constexpr double kMaxMassFlux = 5000.0;

}  // namespace condenser
