/*
 * Builds a record line field by field, each append putting one space before its text, so the fluid
 * name must come first.
 */
#include "sweep_record.h"

#include <cstdio>

#include "library/setup/setup_blocks.h"

namespace sweep {

namespace {

void append(std::string& line, const std::string& text) {
  line += ' ';
  line += text;
}

void append(std::string& line, double v) {
  // The longest result, such as -1.7976931348623157e+308, has 24 characters and fits.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  append(line, text);
}

}  // namespace

std::string record_header() {
  return "# consistency sweep record: fluid seed routine kr a b ierr T P D Dl Dv q h s n x1..xn y1..yn";
}

std::string record_line(const std::string& fluid, long seed, const FlashCall& call) {
  const FlashState& r = call.out;
  std::string line = fluid;
  append(line, std::to_string(seed));
  append(line, routine_name(call.routine));
  append(line, std::to_string(call.kr));
  append(line, call.a);
  append(line, call.b);
  append(line, std::to_string(r.ierr));
  for (double v : {r.T, r.P, r.D, r.Dl, r.Dv, r.q, r.h, r.s}) append(line, v);
  // One component is written as 0, which leaves both loops below empty. The count is the library's
  // current one, so call this before another fluid is loaded.
  const int n = valmeko::FLDCONST.nc > 1 ? static_cast<int>(valmeko::FLDCONST.nc) : 0;
  append(line, std::to_string(n));
  for (int i = 1; i <= n; ++i) append(line, r.x[i]);
  for (int i = 1; i <= n; ++i) append(line, r.y[i]);
  return line;
}

}  // namespace sweep
