#pragma once
// Loading the Helmholtz section of a fluid file or of a fixture into a slot
// for the equation-of-state tests.
#include <string>

#include "library/eos/feq_terms.h"
#include "library/error_sentinel.h"
#include "library/setup/section_readers.h"
#include "platform/files.h"

namespace valmeko::feq_test {

inline std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }
inline std::string eos_fixture(const std::string& file) { return std::string(TEST_DATA_DIR) + "/eos/" + file; }

// Moves `unit` to the first data line of the file's "#EOS" section: past the
// section line, the model line and the comment ("?", "!") and key (":") lines.
inline bool position_at_eos_section(platform::LineReader& unit) {
  std::string line;
  while (unit.read_line(line)) {
    if (line.rfind("#EOS", 0) == 0) break;
  }
  if (!unit.read_line(line)) return false;  // model line
  while (unit.read_line(line)) {
    const char c = line.empty() ? ' ' : line[0];
    if (c != '?' && c != '!' && c != ':') {
      unit.backspace();
      return true;
    }
  }
  return false;
}

// Reads the "#EOS" section of a project fluid file into slot icomp.
inline void load_fluid(const std::string& file, int icomp, int& ierr, std::string& herr) {
  platform::LineReader unit(project_fluid(file));
  ierr = kErrorNotSet;
  if (!unit.is_open() || !position_at_eos_section(unit)) return;
  RDFEQ(unit, icomp, ierr, herr);
}

// Reads a fixture that holds only the section's data lines into slot icomp.
inline void load_fixture(const std::string& file, int icomp, int& ierr, std::string& herr) {
  platform::LineReader unit(eos_fixture(file));
  ierr = kErrorNotSet;
  if (!unit.is_open()) return;
  RDFEQ(unit, icomp, ierr, herr);
}

}  // namespace valmeko::feq_test
