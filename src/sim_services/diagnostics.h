#pragma once
// The run's diagnostic stream: non-convergence notes and warnings of the coil
// model, the correlations and the property access. It writes to the standard
// error stream until the driver opens the run's diagnostic file and points the
// stream at it.
//
// A failure that recurs on every property look-up (the same library code from
// the same wrapper, thousands of times in a run) is written once: its first
// line in full, later ones only counted, and the count written when the run
// closes its diagnostic file.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace condenser {

// DIAGNOTES: where the diagnostic lines go, and the notes written once since
// the stream was last set, each with the number of times it came back.
struct DiagNotes {
  std::ostream* stream = nullptr;                    // nullptr: the standard error stream
  std::map<std::string, int, std::less<>> repeats;  // key of a note -> times noted after its first line
};
extern thread_local DiagNotes DIAGNOTES;

// The stream that diagnostic lines go to.
std::ostream& diagnostic_stream();

// Points the diagnostic stream at out (the opened diagnostic file); nullptr
// returns it to the standard error stream. Either way the once-only notes
// start afresh. The caller keeps out open while set.
void set_diagnostic_stream(std::ostream* out);

// Writes one free-format line: a blank, then text.
void diagnostic_line(std::string_view text);

// Writes text as a diagnostic line the first time key is noted since the stream
// was set; a later note of the same key is only counted.
void diagnostic_line_once(std::string_view key, std::string_view text);

// Writes, for every once-only note that came back, the line
// "<key> noted <n> more times", and clears the counts.
void write_repeat_counts();

}  // namespace condenser
