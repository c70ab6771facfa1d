#pragma once
// The coil solver's passes over the tubes, numbered from 1, and the tests that
// end them. tools/check_code_names fails on a bare number compared with a pass
// in src/coil/.
namespace condenser {

inline constexpr int kMaxPasses = 20;                    // the last pass; the solver then reports no convergence
inline constexpr int kFirstComparedPass = 2;             // the first pass with a previous outlet to compare with
inline constexpr int kFirstAveragedPass = 5;             // the first pass whose flow shares may enter their average
inline constexpr int kLastUnsettledPass = 12;            // no pass up to this one ends the passes
inline constexpr int kSharesSavedPass = kMaxPasses - 1;  // its flow shares are kept for the last pass

// The passes end when, after kLastUnsettledPass, the spread of the circuits'
// outlet pressures (kPa) was below kPreviousSpreadLimit in the previous pass
// and is below kSpreadLimit in this one, and the change of the mixed outlet
// enthalpy, over the enthalpy the coil takes from the refrigerant, is below
// kEnthalpyChangeLimit in this pass and below kPreviousEnthalpyChangeLimit in
// the previous one.
inline constexpr double kPreviousSpreadLimit = 1.0;
inline constexpr double kSpreadLimit = 0.5;
inline constexpr double kEnthalpyChangeLimit = 0.002;
inline constexpr double kPreviousEnthalpyChangeLimit = 0.005;

}  // namespace condenser
