// Fluid files whose fixed constants cannot be right (a zero reducing
// temperature, limits out of order, a critical density of 0) are refused
// where the constant is read, with error 102 naming the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/error_sentinel.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "one_line_changed.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

class FluidConstants : public setup_test::FreshLibraryInTempFolder {
 protected:
  int load(const std::string& path, std::string& herr) {
    FileNameList files;
    files[1] = path;
    int ierr = kErrorNotSet;
    SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
    return ierr;
  }
};

// A reducing temperature of 0 in the Helmholtz section once loaded with error
// 0; the TP flash at 300 K and 1000 kPa then gave 0.4545 mol/dm3 (true
// 11.776). Every constant that divides or bounds a model is checked the same
// way, in the header and in the equation-of-state, ideal-gas and transport
// sections. R134A.FLD with one line changed:
TEST_F(FluidConstants, ImpossibleConstantsAreRefusedNamingFileAndLine) {
  const setup_test::LineFault cases[] = {
      // Header.
      {6, "102.032 ", "0.0", "molar mass 0.0 is not above 0"},
      {9, "374.21 ", "-374.21", "critical temperature -374.21 is not above 0"},
      {11, "5.017053 ", "0", "critical density 0"},
      // Helmholtz equation of state.
      {28, "455.0 ", "150.0", "upper temperature limit 150.0 is not above the lower limit 169.85"},
      {29, "70000.0 ", "0.0", "upper pressure limit 0.0 is not above 0"},
      {30, "16.2594", "-1.0", "upper density limit -1.0 is not above 0"},
      {32, "102.032 ", "0.0", "molar mass 0.0"},
      {33, "169.85 ", "0.0", "triple-point temperature 0.0"},
      {38, "374.21  4059.28  5.017053", "374.21  4059.28  0.0", "critical density 0.0"},
      {39, "374.18  4.978830171", "0.0  4.978830171", "reducing temperature 0.0 is not above 0"},
      {39, "374.18  4.978830171", "374.18  -4.97", "reducing density -4.97"},
      {40, "8.314471", "0.0", "gas constant 0.0"},
      // Ideal-gas heat capacity.
      {74, "374.18  8.314471", "374.18  0.0", "reducing heat capacity 0.0"},
      // Viscosity and thermal conductivity.
      {87, "455.0 ", "100.0", "upper temperature limit 100.0 is not above the lower limit 169.85"},
      {93, "299.363 ", "0.0", "Lennard-Jones energy 0.0"},
      {108, "374.21  5.017053  1000000.0", "374.21  0.0  1000000.0", "residual reducing density 0.0"},
      {152, "1.0  5.049886  1", "1.0  0.0  1", "background reducing density 0.0"},
  };
  for (const setup_test::LineFault& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.replacement);
    setup_test::fresh_library();
    make_file("R134A.FLD", setup_test::one_line_changed(project_fluid("R134A.FLD"), c.line, c.old_start,
                                                        c.replacement));
    std::string herr;
    EXPECT_EQ(load("R134A.FLD", herr), kFileError);
    // The message says what is wrong, in which file and line.
    const std::string message = trimmed(herr);
    EXPECT_EQ(message.rfind("[SETUP error 102] Error in file or premature end of file for component 1: R134a (", 0), 0u)
        << message;
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    EXPECT_NE(message.find("R134A.FLD, line " + std::to_string(c.line)), std::string::npos) << message;
    EXPECT_EQ(FLDCONST.nc, 0);  // nothing is loaded
  }
}

// Every fluid file the project ships passes the checks.
TEST_F(FluidConstants, EveryShippedFluidFileLoads) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_DATA_DIR) + "/fluids")) {
    if (entry.path().extension() == ".FLD") names.push_back(entry.path().string());
  }
  EXPECT_GE(names.size(), 58u);
  for (const std::string& path : names) {
    setup_test::fresh_library();
    std::string herr;
    EXPECT_EQ(load(path, herr), 0) << path << ": " << trimmed(herr) << " (" << trimmed(ERRTXT.hstr2) << ")";
  }
}

}  // namespace
}  // namespace valmeko
