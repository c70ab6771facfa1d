/*
 * Sends diagnostic text through one shared, unowned stream pointer, looked up at each call, so a
 * redirect applies from the next line.
 */
#include "driver/diagnostics.h"

#include <iostream>

namespace condenser {

namespace {
std::ostream* g_diagnostic_stream = nullptr;
}

std::ostream& diagnostic_stream() { return g_diagnostic_stream != nullptr ? *g_diagnostic_stream : std::clog; }

void set_diagnostic_stream(std::ostream* out) { g_diagnostic_stream = out; }

void diagnostic_line(std::string_view text) { diagnostic_stream() << ' ' << text << '\n'; }

}  // namespace condenser
