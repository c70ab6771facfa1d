/*
 * Lets the ancillary tests load one fluid into slot 1 of a library that the fixture has reset,
 * then address it as component 1 or through the composition from pure().
 */
#pragma once
// Test fixture: a fresh library with one project fluid file loaded through SETUP.
#include <gtest/gtest.h>

#include <string>

#include "../setup/setup_test_state.h"
#include "library/error_sentinel.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::auxiliary_test {

inline int load_fluid(const std::string& file) {
  FileNameList files;
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + file;
  int ierr = kErrorNotSet;
  std::string herr;
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  // Records a failure but goes on, so callers assert on the returned code before using the fluid.
  EXPECT_EQ(ierr, 0) << file << ": " << herr;
  return ierr;
}

inline CompVec pure() {
  CompVec x{};
  x[1] = 1.0;
  return x;
}

using setup_test::trimmed;

class AuxiliaryFluid : public setup_test::FreshLibrary {};

}  // namespace valmeko::auxiliary_test
