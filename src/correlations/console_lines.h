#pragma once
// Console and diagnostic lines of the correlations.
#include <string>

namespace condenser {

// Writes one free-format console line: a blank, then the text.
void correlation_console_line(const std::string& text);

// Writes one line for the run's diagnostics (a search that fell back to its
// safe value); the run goes on.
void correlation_diagnostic_line(const std::string& text);

// Formats a number the way a free-format line shows it.
std::string free_format_number(double value);

}  // namespace condenser
