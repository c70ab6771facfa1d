#pragma once
// The consistency sweep over a grid of states of one fluid or blend: seed
// states from the TP, TQ and PQ flashes across liquid, vapour, two-phase,
// near-critical (0.9-1.1 Tc and Pc) and supercritical states up to 2 Pc, each
// followed by the other flashes started from its properties. Every call must
// return an error code or a state that passes the checks of sweep_checks.h
// and, for the follow-up calls, the round trip to its seed.
#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "sweep_checks.h"
#include "sweep_fluids.h"

namespace sweep {

// What one call of the sweep did, for the lists of errors, violations and slowest calls.
struct CallRecord {
  std::string fluid;
  Routine routine = Routine::TP;
  double a = 0, b = 0;
  int ierr = 0;
  std::string text;  // the error message, or what is wrong
  Fault fault = Fault::Pressure;
  double size = 0;      // how far off (see Finding)
  double pressure = 0;  // of the state returned [kPa]
  double seconds = 0;
};

inline constexpr int kSlowestKept = 10;  // listed by default
inline constexpr double kSlowCall = 1e-3;  // s of processor time: a flash call should take less

struct SweepTally {
  long calls = 0;
  long errors = 0;
  long slow_calls = 0;  // calls over kSlowCall
  std::array<long, kRoutines> calls_by_routine{};
  std::array<long, kRoutines> slow_calls_by_routine{};
  std::array<long, kRoutines> errors_by_routine{};
  std::array<long, kFaults> violations_by_fault{};
  std::vector<CallRecord> violations;  // every violation
  std::vector<CallRecord> first_errors;  // the first few errors of each routine
  std::vector<CallRecord> slowest;       // slowest first
  int slowest_kept = kSlowestKept;       // length of that list
  double seconds = 0;                    // processor time spent inside the flashes
  // When set, sees every call with its fluid and the index of its seed state
  // in the fluid's grid (the record of the sweep).
  std::function<void(const std::string& fluid, long seed, const FlashCall& call)> on_call;
};

// Grid density: the number of states in each region grows with it; 1 is the
// coarse grid of the tests (some 40 seed states per fluid). A stride above 1
// keeps every stride-th seed state alone, for slow (instrumented) builds.
struct SweepGrid {
  int density = 1;
  int stride = 1;
};

// Sets the fluid up and sweeps it, adding to the tally; false (with the
// message) when the fluid cannot be set up or has no critical point.
bool sweep_fluid(const std::string& folder, const SweepFluid& fluid, const SweepGrid& grid, SweepTally& tally,
                 std::string& message);

// Counts, the first `shown` violations of each kind, the first errors of
// each routine and the slowest calls.
void print_tally(const SweepTally& tally, int shown, std::ostream& out);

// "TPFLSH R410A (409.5, 5559)" for one record.
std::string describe(const CallRecord& record);

}  // namespace sweep
