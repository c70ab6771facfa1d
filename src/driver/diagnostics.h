#pragma once
// The run's diagnostic stream: non-convergence notes and warnings of the coil
// model and the correlations. It writes to the standard error stream until the
// driver opens the run's diagnostic file and points the stream at it.
#include <ostream>
#include <string_view>

namespace condenser {

// The stream that diagnostic lines go to.
std::ostream& diagnostic_stream();

// Points the diagnostic stream at out (the opened diagnostic file); nullptr
// returns it to the standard error stream. The caller keeps out open while set.
void set_diagnostic_stream(std::ostream* out);

// Writes one free-format line: a blank, then text.
void diagnostic_line(std::string_view text);

}  // namespace condenser
