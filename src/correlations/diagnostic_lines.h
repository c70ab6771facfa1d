#pragma once
// Diagnostic lines of the correlations: a search that fell back to its safe
// value reports it here and the run goes on. The lines go to the standard
// error stream until the run's diagnostic file takes them.
#include <string_view>

namespace condenser {

void correlation_diagnostic_line(std::string_view text);

}  // namespace condenser
