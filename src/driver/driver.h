#pragma once
// The simulation driver: reads the coil and the operating conditions, sets up
// the coil model, checks the refrigerant inlet state, runs the coil once or
// inside the subcooling loop, and writes the result files.
#include <string>

#include "sim_services/case_failure.h"

namespace condenser {

inline constexpr int kDriverSlot = 2;  // the coil slot this program fills and simulates

// How the iterations of a completed run ended.
struct RunConvergence {
  bool coil = true;              // the last coil run converged within its 20 passes
  double coil_miss = 0.0;        // kW (all slabs): heat change between its last two passes otherwise
  bool subcooling = true;        // the subcooling loop, when it ran, met its target
  double subcooling_miss = 0.0;  // K: target less obtained subcooling otherwise
  bool converged() const { return coil && subcooling; }
};

// Runs one case in the working folder; everything it uses and produces lives
// in the global blocks. Needs the refrigerant loaded (MAINPG). Returns how the
// iterations ended; a run that did not converge has its results written all
// the same, and one console line says which iteration failed and by how much.
// A case that cannot go on (a failed coil solution, a CaseFailure from the set-up
// or the property look-ups) ends the run with end_case.
RunConvergence HXDRV();

// Ends the run on a case that cannot go on: the failure's console lines, the
// pause and the capacity file it asks for, then exit status kExitError.
[[noreturn]] void end_case(const CaseFailure& failure);

// That console line (empty for a converged run).
std::string non_convergence_line(const RunConvergence& c);

// Quality codes of the library's flashes (-998 subcooled, 998 superheated,
// 999 supercritical) left in COILRES and TUBEX by a coil run become the values
// the look-up table gives such states: 0 and 1. Other qualities stay.
void normalise_quality_codes(int icoil);

// Completion of a run: both summaries, the per-tube table (write_run_results:
// a result file that cannot be written stops the run with all three put back
// to placeholders), the outlet-versus-air warning (mode 11, outlet temperature
// tout in K) and the removal of a diagnostic file that holds nothing beyond
// its two opening lines.
void complete_run(double tout);

}  // namespace condenser
