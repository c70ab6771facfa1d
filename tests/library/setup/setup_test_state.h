#pragma once
// Fresh library switches and an empty fluid set for each set-up test; the
// global blocks outlive a test, so every test starts from this state.
#include <gtest/gtest.h>

#include "library/interface/flags.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"

namespace valmeko::setup_test {

inline void fresh_library() {
  LIBFLAGS = LibFlags{};
  FLASHFLAGS = FlashFlags{};
  FLDCONST = FldConst{};
  FLDTEXT = FldText{};
  MODELCODES = ModelCodes{};
  TRNCODES = TrnCodes{};
  TRUECRIT = TrueCrit{};
  REFSTATE = RefState{};
  MIXMODEL = MixModel{};
  SETUPREQ = SetupReq{};
  SETUPSTR = SetupStr{};
  ERRCMN = ErrCmn{};
  CALFACS = CalorieFactors{};
  RESETL(kResetAll);
}

// Trailing blanks of a 255-character message removed.
inline std::string trimmed(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

class FreshLibrary : public ::testing::Test {
 protected:
  void SetUp() override { fresh_library(); }
  void TearDown() override { fresh_library(); }
};

// A fresh library in a temporary working folder, for tests that write fixture
// files with make_file(); the library finds no data of its own build there.
class FreshLibraryInTempFolder : public platform_test::TempFolderTest {
 protected:
  platform::DataFoldersOverride no_built_in_data_{{"", ""}};

  void SetUp() override {
    TempFolderTest::SetUp();
    fresh_library();
  }
  void TearDown() override {
    fresh_library();
    TempFolderTest::TearDown();
  }
};

}  // namespace valmeko::setup_test
