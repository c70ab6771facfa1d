// consistency_sweep: runs the flashes of the property library over a grid of
// states of every fluid file of a folder and of the project's blends (or of
// the fluids and blends named, mixture files included), and prints the counts of errors and
// violations, the first few of each kind and the slowest calls (times are
// processor times); --record writes every call and the state it returned to
// a file (see sweep_record.h), for comparing two builds; --replay runs the
// calls of a file each alone instead of the grid, or with --in-order one
// after another (see sweep_replay.h).
//
//   consistency_sweep [--folder DIR] [--density N] [--stride N] [--show N] [--slowest N] [--record FILE] [NAME ...]
//   consistency_sweep [--folder DIR] --replay CALLS [--in-order] --record FILE
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sweep_record.h"
#include "sweep_replay.h"
#include "sweep_run.h"

#ifndef PROJECT_DATA_DIR
// Must stay a string literal, because usage() and main() join it to "/fluids" by placing the two
// side by side. The fallback is relative, so it depends on the working directory.
#define PROJECT_DATA_DIR "data"
#endif

namespace {

// The defaults in this text are typed by hand: a change to the starting values in main (density 4,
// show 5, slowest from kSlowestKept) has to be repeated here.
void usage() {
  std::cerr << "usage: consistency_sweep [--folder DIR] [--density N] [--stride N] [--show N] [--slowest N] [--record FILE] "
               "[NAME ...]\n"
               "       consistency_sweep [--folder DIR] --replay CALLS [--in-order] --record FILE\n"
               "  --folder  folder of the fluid files and HMX.BNC (default " PROJECT_DATA_DIR "/fluids)\n"
               "  --density states per region of the grid, 1 coarse (default 4)\n"
               "  --stride  sweep every N-th seed state alone (default 1)\n"
               "  --show    violations listed of each kind (default 5)\n"
               "  --slowest slowest calls listed (default 10)\n"
               "  --record  write every call, its inputs, error code and state to FILE\n"
               "  --replay  run the calls listed in CALLS (\"fluid routine kr a b\" per line) each alone,\n"
               "            the fluid set up afresh, and record them instead of sweeping\n"
               "  --in-order with --replay: set a fluid up only when it differs from the last call's, so\n"
               "            that each call meets what the calls before it kept\n"
               "  NAME      fluid file stems, blends (R404A R407C R410A R454B R507A R513A) and the blends of\n"
               "            the mixture files in the folder mixtures beside DIR (R448A ...); default all\n"
               "            fluid files and the six blends\n";
}

// Takes the whole text or nothing: "12x", an empty string and "0" are refused, and value is then
// left as it was. A number too long for strtol comes back as the largest long and fails a bound
// below, so errno need not be read; the upper bound also keeps the cast to int exact.
bool positive_integer(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 100000000) return false;
  value = static_cast<int>(v);
  return true;
}

// Returns the exit status for main: 2 when a file or a call list fails, else 0, which says nothing
// about the quality of the replayed states. The call list is opened first, so that a wrong path
// there does not empty an existing record file.
int replay(const std::string& folder, const std::string& replay_path, bool in_order, const std::string& record_path) {
  std::ifstream calls(replay_path);
  if (!calls) {
    std::cerr << "cannot read the replay file " << replay_path << "\n";
    return 2;
  }
  std::ofstream record(record_path);
  if (!record) {
    std::cerr << "cannot write the record file " << record_path << "\n";
    return 2;
  }
  std::string message;
  if (!sweep::replay_calls(folder, calls, replay_path, in_order, record, message)) {
    std::cerr << message << "\n";
    return 2;
  }
  // Output is buffered, so a full disk may show up no earlier than this flush.
  if (!record.flush()) {
    std::cerr << "cannot write the record file " << record_path << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = PROJECT_DATA_DIR "/fluids";
  sweep::SweepGrid grid{4};
  int shown = 5;
  int slowest = sweep::kSlowestKept;
  std::vector<std::string> names;
  std::string record_path, replay_path;
  bool in_order = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches none of the value branches and ends in
    // the '-' branch below, which prints the usage.
    const bool has_value = i + 1 < argc;
    if (arg == "--folder" && has_value) {
      folder = argv[++i];
    } else if (arg == "--density" && has_value) {
      // The comma runs usage() first and then returns 2, the status of every refused command line.
      if (!positive_integer(argv[++i], grid.density)) return usage(), 2;
    } else if (arg == "--stride" && has_value) {
      if (!positive_integer(argv[++i], grid.stride)) return usage(), 2;
    } else if (arg == "--show" && has_value) {
      if (!positive_integer(argv[++i], shown)) return usage(), 2;
    } else if (arg == "--slowest" && has_value) {
      if (!positive_integer(argv[++i], slowest)) return usage(), 2;
    } else if (arg == "--record" && has_value) {
      record_path = argv[++i];
    } else if (arg == "--replay" && has_value) {
      replay_path = argv[++i];
    } else if (arg == "--in-order") {
      in_order = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(), 2;
    } else {
      names.push_back(arg);
    }
  }
  // Checked after the loop, so the order of --in-order and --replay on the command line does not
  // matter.
  if (in_order && replay_path.empty()) return usage(), 2;
  if (!replay_path.empty()) {
    // The call list names its own fluids, hence no names here, and the record file is where the
    // results go, hence its need. Grid and listing options are accepted beside --replay but have
    // no effect.
    if (record_path.empty() || !names.empty()) return usage(), 2;
    return replay(folder, replay_path, in_order, record_path);
  }
  std::vector<sweep::SweepFluid> fluids;
  if (names.empty()) {
    fluids = sweep::fluids_in_folder(folder);
    for (const sweep::SweepFluid& blend : sweep::project_blends()) fluids.push_back(blend);
  }
  // Every name is resolved before the first sweep, so a misspelt last name costs no computing
  // time. A name given twice is swept twice.
  for (const std::string& name : names) {
    sweep::SweepFluid fluid;
    if (!sweep::find_fluid(folder, name, fluid)) {
      std::cerr << "unknown fluid or blend: " << name << " (no " << name << ".FLD in " << folder << " and no " << name
                << ".MIX in the folder mixtures beside it)\n";
      return 2;
    }
    fluids.push_back(fluid);
  }
  if (fluids.empty()) {
    std::cerr << "no fluid files in " << folder << "\n";
    return 2;
  }

  const std::clock_t start = std::clock();
  sweep::SweepTally tally;
  tally.slowest_kept = slowest;
  std::ofstream record;
  // Opened ahead of the sweep, so that an unwritable path ends the run before the long work
  // starts.
  if (!record_path.empty()) {
    record.open(record_path);
    if (!record) {
      std::cerr << "cannot write the record file " << record_path << "\n";
      return 2;
    }
    record << sweep::record_header() << "\n";
    // The callback holds a reference to the local stream, so it must not be called once main has
    // left this scope. Without --record it is left unset.
    tally.on_call = [&record](const std::string& fluid, long seed, const sweep::FlashCall& call) {
      record << sweep::record_line(fluid, seed, call) << "\n";
    };
  }
  int skipped = 0;
  for (const sweep::SweepFluid& fluid : fluids) {
    std::string message;
    // The tally runs on over all fluids, so a fluid's own count is a difference: 1200 calls before
    // and 1500 after print as 300.
    const long before = tally.calls;
    const std::clock_t fluid_start = std::clock();
    // A fluid that fails here does not stop the others, but it is counted and keeps the exit
    // status from being 0.
    if (!sweep::sweep_fluid(folder, fluid, grid, tally, message)) {
      std::cout << fluid.name << ": not swept: " << message << "\n";
      ++skipped;
      continue;
    }
    // The cast comes before the division, which would drop the fraction of a second where clock_t
    // is an integer type.
    const double seconds = static_cast<double>(std::clock() - fluid_start) / CLOCKS_PER_SEC;
    std::cout << fluid.name << ": " << tally.calls - before << " calls, " << seconds << " s\n";
  }
  const double total = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  std::cout << "\nconsistency sweep of " << fluids.size() - skipped << " fluids and blends (" << skipped
            << " not swept), grid density " << grid.density << "\n";
  sweep::print_tally(tally, shown, std::cout);
  std::cout << "total processor time: " << total << " s\n";
  // Tested after the report is printed, so a failed write still leaves the results on the screen,
  // and its status 2 takes precedence over the 0 or 1 below.
  if (!record_path.empty() && !record.flush()) {
    std::cerr << "cannot write the record file " << record_path << "\n";
    return 2;
  }
  // Status 1 means at least one violation or one fluid not swept.
  return tally.violations.empty() && skipped == 0 ? 0 : 1;
}
