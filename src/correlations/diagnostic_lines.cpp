/*
 * Writes each diagnostic as one blank-led line to std::clog, without flushing.
 */
#include "correlations/diagnostic_lines.h"

#include <iostream>

namespace condenser {

void correlation_diagnostic_line(std::string_view text) { std::clog << ' ' << text << '\n'; }

}  // namespace condenser
