/*
 * Sends diagnostic lines to a per-thread stream and counts repeated notes by key.
 */
#include "sim_services/diagnostics.h"

#include <iostream>

namespace condenser {

thread_local DiagNotes DIAGNOTES;

std::ostream& diagnostic_stream() { return DIAGNOTES.stream != nullptr ? *DIAGNOTES.stream : std::clog; }

void set_diagnostic_stream(std::ostream* out) {
  DIAGNOTES.stream = out;
  // Counts not yet written are dropped here, so write_repeat_counts() has to run before the stream
  // is changed.
  DIAGNOTES.repeats.clear();
}

void diagnostic_line(std::string_view text) { diagnostic_stream() << ' ' << text << '\n'; }

void diagnostic_line_once(std::string_view key, std::string_view text) {
  if (auto seen = DIAGNOTES.repeats.find(key); seen != DIAGNOTES.repeats.end()) {
    ++seen->second;
    return;
  }
  // Starts at 0 because the first note is printed: three notes of one key report "2 more times".
  DIAGNOTES.repeats.emplace(key, 0);
  diagnostic_line(text);
}

void write_repeat_counts() {
  for (const auto& [key, count] : DIAGNOTES.repeats) {
    if (count > 0) diagnostic_line(key + " noted " + std::to_string(count) + " more times");
  }
  DIAGNOTES.repeats.clear();
}

}  // namespace condenser
