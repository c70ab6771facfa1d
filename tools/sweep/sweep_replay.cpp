/*
 * Reads calls line by line, sets up the fluid each one needs, runs the flash and writes its record
 * line at once. The first line that cannot be parsed or set up ends the run, and the records
 * written before it remain in the output. A flash that returns an error code does not stop the
 * run; its code goes into the record.
 */
#include "sweep_replay.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "sweep_fluids.h"
#include "sweep_record.h"

namespace sweep {

namespace {

bool routine_from_name(const std::string& name, Routine& routine) {
  for (int r = 0; r < kRoutines; ++r) {
    if (name == routine_name(static_cast<Routine>(r))) {
      routine = static_cast<Routine>(r);
      return true;
    }
  }
  return false;
}

bool read_number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Refuses text without a number and text with anything after it, such as "1.5x".
  return end != text.c_str() && *end == '\0';
}

struct ReplayCall {
  std::string fluid;
  Routine routine = Routine::TP;
  int kr = 1;
  double a = 0, b = 0;
};

bool parse_line(const std::string& line, ReplayCall& call) {
  std::istringstream fields(line);
  std::string routine, kr, a, b, extra;
  // Exactly five fields pass: a missing one or a sixth is refused.
  if (!(fields >> call.fluid >> routine >> kr >> a >> b) || (fields >> extra)) return false;
  char* end = nullptr;
  call.kr = static_cast<int>(std::strtol(kr.c_str(), &end, 10));
  return *end == '\0' && routine_from_name(routine, call.routine) && read_number(a, call.a) &&
         read_number(b, call.b);
}

}  // namespace

bool replay_calls(const std::string& folder, std::istream& in, const std::string& in_name, bool in_order,
                  std::ostream& record, std::string& message) {
  record << record_header() << "\n";
  std::string line, loaded;
  valmeko::CompVec z{};
  // Skipped lines are counted too, so the number matches the file in messages and in the record's
  // seed field.
  for (long number = 1; std::getline(in, line); ++number) {
    // Files with Windows line ends leave a carriage return that std::getline keeps.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    const std::string where = in_name + ":" + std::to_string(number);
    ReplayCall call;
    if (!parse_line(line, call)) {
      message = where + ": expected \"fluid routine kr a b\", read \"" + line + "\"";
      return false;
    }
    // A parsed name is never empty, so the first call always differs from the initial loaded and
    // sets its fluid up.
    if (!in_order || call.fluid != loaded) {
      SweepFluid fluid;
      std::string setup_message;
      if (!find_fluid(folder, call.fluid, fluid) || !load_fluid(folder, fluid, z, setup_message)) {
        message = where + ": cannot set up " + call.fluid + (setup_message.empty() ? "" : ": " + setup_message);
        return false;
      }
      loaded = call.fluid;
    }
    record << record_line(call.fluid, number, run_flash(call.routine, call.a, call.b, z, call.kr)) << "\n";
  }
  return true;
}

}  // namespace sweep
