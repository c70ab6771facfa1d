/*
 * Checks that diagnostic output goes to the stream last set: diagnostic_line adds a leading blank
 * and a newline, raw text passes through unchanged.
 */
#include "driver/diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace condenser {
namespace {

TEST(Diagnostics, LinesGoToTheStreamTheDriverSets) {
  std::ostringstream file;
  set_diagnostic_stream(&file);
  diagnostic_line("first");
  diagnostic_stream() << "raw\n";
  set_diagnostic_stream(nullptr);
  EXPECT_EQ(file.str(), " first\nraw\n");
  EXPECT_NE(&diagnostic_stream(), static_cast<std::ostream*>(&file));
}

}  // namespace
}  // namespace condenser
