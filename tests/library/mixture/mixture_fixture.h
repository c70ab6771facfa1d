#pragma once
// Set-ups of the project's refrigerants with the project's HMX.BNC or with a
// mixture file written for the test, in a temporary folder.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/error_sentinel.h"
#include "library/setup/setup.h"
#include "platform/temp_folder.h"

namespace valmeko::mixture_test {

inline std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

class MixtureSetup : public setup_test::FreshLibraryInTempFolder {
 protected:
  // SETUP of the project's fluid files with mixture file `mixfile` (a name
  // without folder is looked up beside the fluid files).
  int setup(std::initializer_list<const char*> files, const std::string& mixfile, std::string& herr) {
    FileNameList names;
    std::size_t k = 0;
    for (const char* f : files) names[++k] = project_fluid(f);
    int ierr = kErrorNotSet;
    SETUP(static_cast<int>(k), names, mixfile, "DEF", ierr, herr);
    return ierr;
  }
  int setup(std::initializer_list<const char*> files, std::string& herr) { return setup(files, "HMX.BNC", herr); }

  // SETUP with a mixture file of the given text, written to the temporary folder.
  int setup_with_text(std::initializer_list<const char*> files, const std::string& text, std::string& herr) {
    make_file("mix/TEST.BNC", text);
    const std::string path = (std::filesystem::current_path() / "mix" / "TEST.BNC").string();
    return setup(files, path, herr);
  }
};

// The departure-model section with the two models every file should carry.
inline const char* kBasicModels =
    "#MXM\n"
    "XR0  reducing functions only\n"
    "!\n"
    "BetaT    GammaT   BetaV    GammaV   Fij      not used\n"
    " 1 1 1 1 0 0\n"
    " 0 4 0 0 0 0 0\n"
    "#MXM\n"
    "LJ6  linear rule\n"
    "!\n"
    "Zeta     Xi       Fij      Exp_i    Exp_j    not used\n"
    " 0 0 0 1 1 0\n"
    " 1 4 0 0 0 0 0\n"
    " -0.013073 7.4 1 1\n";

inline std::string file_head() { return "HMX\n4.0\n#BNC\nBNC  pairs\n?comment\n!\n"; }

}  // namespace valmeko::mixture_test
