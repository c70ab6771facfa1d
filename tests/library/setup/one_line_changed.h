#pragma once
// A fluid file's text with one line replaced, for the tests of what the
// readers refuse: the line's old text is checked, so a file that has moved
// under the test fails it plainly instead of testing another line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko::setup_test {

// One line of a fixture replaced, and the fault the reader must name for it.
struct LineFault {
  int line;
  const char* old_start;
  const char* replacement;
  const char* fault;
};

inline std::string one_line_changed(const std::string& path, int line, std::string_view old_start,
                                    const std::string& replacement) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << path;
  std::ostringstream out;
  std::string text;
  bool found = false;
  for (int n = 1; std::getline(in, text); ++n) {
    if (n == line) {
      EXPECT_EQ(text.compare(0, old_start.size(), old_start), 0) << path << " line " << line << ": " << text;
      text = replacement;
      found = true;
    }
    out << text << '\n';
  }
  EXPECT_TRUE(found) << path << " has no line " << line;
  return out.str();
}

// A reader's error 102 that names the fault and the line of `file` it stands in.
inline void expect_fault_named(int ierr, const std::string& file, const LineFault& c) {
  EXPECT_EQ(ierr, kFileError);
  EXPECT_NE(ERRTXT.hstr2.find(c.fault), std::string::npos) << ERRTXT.hstr2;
  EXPECT_NE(ERRTXT.hstr2.find(file + ", line " + std::to_string(c.line)), std::string::npos) << ERRTXT.hstr2;
}

}  // namespace valmeko::setup_test
