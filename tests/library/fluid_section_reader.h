#pragma once
// Test helper: opens a fluid file and positions it on the first data line of
// one of its sections (after the section line, the model line and the key and
// comment lines), as the fluid-file reader does before it calls a section
// reader, and prepares the slot's name and file version for the readers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/setup/fluid_file.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/files.h"

namespace valmeko::section_test {

inline std::string fluid_path(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }
inline std::string fixture_path(const std::string& file) { return std::string(TEST_DATA_DIR) + "/" + file; }

// The slot's short name (used in message 102) and the version of the project's fluid files.
inline void prepare_slot(int k, const std::string& name, double version = 10.0) {
  FLDTEXT.hname[static_cast<std::size_t>(k)] = name;
  FLDCONST.version[static_cast<std::size_t>(k)] = version;
}

// Positions `unit` (opened on `path`) after the head of the first section of
// `kind` ("ETA", "AUX", "PS", ...) whose model code is `model`; false when there is none.
inline bool open_section(platform::LineReader& unit, const std::string& path, const std::string& kind,
                         const std::string& model) {
  if (!unit.open(path)) return false;
  std::string line;
  while (unit.read_line(line)) {
    if (line.empty() || (line[0] != '#' && line[0] != '@') || three(line.substr(1)) != three(kind)) continue;
    std::string model_line;
    if (!unit.read_line(model_line) || three(model_line) != three(model)) continue;
    int ierr = 0;
    RDDOI(1, 0, unit, line[0], three(model), ierr);
    return ierr == 0;
  }
  return false;
}

// Equal to a published value within a few units in the last place (the files
// write the published numbers in their shortest form).
inline ::testing::AssertionResult same_number(double actual, double published) {
  if (std::fabs(actual - published) <= 1e-14 * std::fabs(published)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from the published " << published;
}

}  // namespace valmeko::section_test
