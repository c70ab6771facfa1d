/*
 * Sends correlation messages to standard output, flushed line by line, or to the log stream
 * without a flush, and formats their numbers.
 */
#include "correlations/console_lines.h"

#include <cstdio>
#include <iostream>

namespace condenser {

void correlation_console_line(const std::string& text) { std::cout << ' ' << text << '\n' << std::flush; }

void correlation_diagnostic_line(const std::string& text) { std::clog << ' ' << text << '\n'; }

std::string free_format_number(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

}  // namespace condenser
