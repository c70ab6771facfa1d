#pragma once
// A pure fluid of the project loaded through the set-up, for the tests of the
// properties at given temperature and density.
#include <gtest/gtest.h>

#include <string>

#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::testing {

// A file name with a folder is taken as it stands, one without from the project's fluids.
inline bool LoadProjectFluid(const std::string& file) {
  FileNameList files;
  files.fill("");
  files[1] = file.find('/') != std::string::npos ? file : std::string(PROJECT_DATA_DIR) + "/fluids/" + file;
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << file << ": " << herr;
  return ierr <= 0;
}

inline CompVec PureComposition() {
  CompVec x{};
  x[1] = 1.0;
  return x;
}

}  // namespace valmeko::testing
