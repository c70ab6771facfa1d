#pragma once
// Runs calls of a sweep record again, each alone: the fluid is set up afresh
// before every call, so the answer depends on the call's inputs only and not
// on the calls before it. tools/compare_builds replays a call whose answer
// changed in one build with the inputs the other build gave it. In order
// (in_order), a fluid is set up only when it differs from the last call's, so
// that each call meets what the calls before it kept: the same calls run in
// two orders must then give the same answers bit for bit.
//
// A replay file holds one call per line, "fluid routine kr a b" (the first
// fields of a record line with its seed left out: fluid name as the sweep
// takes it, routine as "THFLSH", root flag, inputs in the routine's order,
// 17 significant digits); lines starting with '#' and blank lines are skipped.
#include <iosfwd>
#include <string>

namespace sweep {

// Writes one record line per call (seed = the call's line number in the
// replay file) to `record`; false, with a message naming the file and line,
// for a line that cannot be read or a fluid that cannot be set up.
bool replay_calls(const std::string& folder, std::istream& in, const std::string& in_name, bool in_order,
                  std::ostream& record, std::string& message);

}  // namespace sweep
