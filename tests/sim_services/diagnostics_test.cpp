#include "sim_services/diagnostics.h"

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

TEST(Diagnostics, RepeatedNotesAreWrittenOnceAndCounted) {
  std::ostringstream file;
  set_diagnostic_stream(&file);
  for (int i = 0; i < 3; ++i) diagnostic_line_once("A: code 1", "A: code 1 first text");
  diagnostic_line_once("A: code 2", "A: code 2 text");
  diagnostic_line_once("A: code 1", "A: code 1 other text");
  write_repeat_counts();
  EXPECT_EQ(file.str(), " A: code 1 first text\n A: code 2 text\n A: code 1 noted 3 more times\n");
  // The counts are written once; a note after them starts afresh.
  write_repeat_counts();
  diagnostic_line_once("A: code 1", "A: code 1 again");
  EXPECT_EQ(file.str(), " A: code 1 first text\n A: code 2 text\n A: code 1 noted 3 more times\n A: code 1 again\n");
  // A new stream (a new run) forgets what the last one was told.
  std::ostringstream next;
  set_diagnostic_stream(&next);
  diagnostic_line_once("A: code 2", "A: code 2 text");
  set_diagnostic_stream(nullptr);
  EXPECT_EQ(next.str(), " A: code 2 text\n");
}

}  // namespace
}  // namespace condenser
