// What the programs show of a case that cannot go on: the lines in order, the
// pause (one input line read), the capacity file for a calling program.
#include "sim_services/case_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/temp_folder.h"

namespace condenser {
namespace {

class CaseFailureReport : public platform_test::TempFolderTest {};

TEST_F(CaseFailureReport, LinesPauseAndCapacityFileAsAsked) {
  struct Case {
    const char* what;
    CaseFailure failure;
    std::string input_left;  // what the pause leaves of "first\nsecond\n"
    bool capacity_file;
  };
  CaseFailure pausing{{" one", " two"}};
  pausing.pause = true;
  CaseFailure for_a_caller{{" Simulation aborted due to excessive pressure drop"}};
  for_a_caller.zero_capacity = true;
  const Case cases[] = {
      {"lines only", CaseFailure{{" one", " two"}}, "first\nsecond\n", false},
      {"pause", pausing, "second\n", false},
      {"capacity file", for_a_caller, "first\nsecond\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("capa.txt");
    std::istringstream in("first\nsecond\n");
    std::ostringstream out;
    {
      platform::ConsoleRedirect redirect(in, out);
      report_case_failure(c.failure);
    }
    std::string expected;
    for (const std::string& line : c.failure.lines) expected += line + "\n";
    EXPECT_EQ(out.str(), expected);
    std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(left, c.input_left);
    EXPECT_EQ(std::filesystem::exists("capa.txt"), c.capacity_file);
    // A calling program reads no capacity: 0 in the form 1PE14.4.
    if (c.capacity_file) {
      EXPECT_EQ(file_content("capa.txt"), "    0.0000E+00\n");
    }
  }
}

}  // namespace
}  // namespace condenser
