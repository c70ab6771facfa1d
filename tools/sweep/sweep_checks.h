#pragma once
// One flash call of a consistency sweep and the checks of its result: a state
// returned without an error code must reproduce its inputs, carry a quality
// that matches its phases, and have two phases of equal fugacities.
#include <string>
#include <vector>

#include "library/setup/compositions.h"

namespace sweep {

// The flashes of the common paths first; then those of the edges (the other
// caloric pairs, density with pressure, enthalpy with entropy).
enum class Routine { TP, PH, PS, TH, TD, PQ, TQ, TS, DH, DS, PD, HS };
inline constexpr int kRoutines = 12;
const char* routine_name(Routine routine);

enum class Fault { Pressure, Enthalpy, Entropy, Density, QualityCode, MaterialBalance, Fugacity, RoundTrip, Stability };
inline constexpr int kFaults = 9;
const char* fault_name(Fault fault);

// Tolerances of the checks: pressure from T and D, relative; enthalpy and
// entropy, relative to max(|h|, R T) and max(|s|, R); fugacities of the two
// phases, relative; a round trip, in temperature [K] (and in pressure,
// relative, for the flashes that take T as an input).
inline constexpr double kPressureTolerance = 1e-8;
inline constexpr double kCaloricTolerance = 1e-6;
inline constexpr double kFugacityTolerance = 1e-6;
inline constexpr double kRoundTripTemperature = 1e-6;
inline constexpr double kRoundTripPressure = 1e-6;

struct FlashState {
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  valmeko::CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

struct FlashCall {
  Routine routine = Routine::TP;
  double a = 0, b = 0;  // the two inputs in the routine's order (q molar)
  int kr = 1;           // root flag of TH and TS
  FlashState out;
  double seconds = 0;  // processor time
};

// Calls the routine with inputs a, b (T, P, D, h, s, q in library units) and
// times it (processor time).
FlashCall run_flash(Routine routine, double a, double b, const valmeko::CompVec& z, int kr = 1);

// What is wrong, and by how much: the relative miss of a pressure, enthalpy,
// entropy, density or fugacity, the composition gap of a quality code or
// material balance, and the miss of a round trip in K (flashes that return
// T) or relative in pressure (flashes given T).
struct Finding {
  Fault fault;
  double size;
  std::string detail;
};

// Faults of a result returned without an error code (ierr <= 0).
void check_state(const FlashCall& call, const valmeko::CompVec& z, std::vector<Finding>& findings);

// Fault of a result that does not return to the state it was started from:
// the temperature for flashes that return T, the pressure for those given T.
void check_round_trip(const FlashCall& call, const FlashState& seed, std::vector<Finding>& findings);

// Fault of a single-phase result that lies inside the saturation dome at its
// temperature: for a pure fluid a density between the saturated vapour and
// liquid densities, for a blend a pressure between the dew and bubble
// pressures. Such a state is metastable or unstable; the stable one is two-phase.
void check_stability(const FlashCall& call, const valmeko::CompVec& z, std::vector<Finding>& findings);

// True when the state holds two distinct phases with a quality in [0, 1].
bool is_two_phase(const FlashState& state);

// The phases of a two-phase state against each other: the largest miss of
// the balance (1-q) x + q y = z, and the largest relative difference of the
// phases' fugacities over the components present (NaN when one is not a
// number), with that component (0: none) and its two fugacities in kPa.
struct PhaseBalance {
  double balance = 0.0, fugacity = 0.0;
  int worst = 0;
  double liquid = 0.0, vapour = 0.0;
};
PhaseBalance phase_balance(const FlashState& state, const valmeko::CompVec& z);

}  // namespace sweep
