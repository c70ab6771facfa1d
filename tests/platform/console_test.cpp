/*
 * Checks the console layer through ConsoleRedirect, which puts string streams in place of the
 * input and output. The tests follow how a program ends: pause and read_line draw on the same
 * input, stop leaves by throwing platform::Stop, and run_program turns a normal return, a stop or
 * an ordinary exception into an exit status and the text the user sees.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

TEST(Console, PauseReadsOneLineAndTreatsEndOfInputAsEnter) {
  std::istringstream in("first\r\nsecond\n");
  std::ostringstream out;
  platform::ConsoleRedirect redirect(in, out);
  platform::write_line(" Press ENTER to continue");
  // This pause consumes "first" with its CRLF, so the next read_line gets "second" and the input
  // is then used up.
  platform::pause();
  std::string line;
  ASSERT_TRUE(platform::read_line(line));
  EXPECT_EQ(line, "second");
  platform::pause();  // input closed: returns at once
  platform::pause();
  EXPECT_FALSE(platform::read_line(line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(out.str(), " Press ENTER to continue\n");
}

TEST(Console, StopCarriesTheExitStatus) {
  std::istringstream in;
  std::ostringstream out;
  platform::ConsoleRedirect redirect(in, out);
  const struct {
    std::function<void()> body;
    int status;
    const char* output;
  } cases[] = {
      {[] { platform::write_line("  Simulation completed."); }, platform::kExitCompleted, "  Simulation completed.\n"},
      {[] { platform::stop(platform::kExitCompleted); }, 0, ""},
      {[] {
         platform::write_line(" Program is terminated.");
         platform::pause();
         platform::stop(platform::kExitError);
       },
       1, " Program is terminated.\n"},
      {[] { platform::stop(3, "      This run is terminated"); }, 3, "      This run is terminated\n"},
      {[] { throw std::runtime_error("broken"); }, platform::kExitError, " Program is terminated: broken\n"},
  };
  for (const auto& c : cases) {
    // One stream serves all cases; emptying it first lets each case be compared with its own
    // output alone.
    out.str("");
    EXPECT_EQ(platform::run_program(c.body), c.status);
    EXPECT_EQ(out.str(), c.output);
  }
}

TEST(Console, StopIsNotAStandardException) {
  // A handler for library exceptions must not swallow the stop.
  const auto guarded = [] {
    try {
      platform::stop(platform::kExitError);
    } catch (const std::exception&) {
    }
  };
  EXPECT_THROW(guarded(), platform::Stop);
  try {
    platform::stop(7);
  } catch (const platform::Stop& stopped) {
    EXPECT_EQ(stopped.status(), 7);
  }
}

}  // namespace
