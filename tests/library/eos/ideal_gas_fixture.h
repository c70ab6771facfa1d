#pragma once
// Shared set-up of the ideal-gas tests: a clean library state and the reading
// of one ideal-gas section of a fluid file, positioned the way the fluid-file
// reader hands it over (after the model line, its ":" and "?" lines and the
// line that ends them).
#include <gtest/gtest.h>

#include <string>

#include "library/eos/cp0_params.h"
#include "library/error_sentinel.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/setup/fluid_file.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "platform/files.h"

namespace valmeko::testing {

inline std::string ProjectFluid(const std::string& name) {
  return std::string(PROJECT_DATA_DIR) + "/fluids/" + name;
}
inline std::string EosFixture(const std::string& name) { return std::string(TEST_DATA_DIR) + "/eos/" + name; }

struct SectionResult {
  int ierr = kErrorNotSet;
  std::string herr;
};

// Reads the "AUX" section of model `model` of file `path` into component icomp.
inline SectionResult ReadIdealGasSection(const std::string& path, const std::string& model, int icomp, int mode) {
  platform::LineReader unit(path);
  SectionResult result;
  if (!unit.is_open()) {
    ADD_FAILURE() << "cannot open " << path;
    return result;
  }
  std::string line, model_line;
  while (unit.read_line(line)) {
    if (line.rfind("#AUX", 0) != 0 && line.rfind("@AUX", 0) != 0) continue;
    if (!unit.read_line(model_line)) break;
    if (model_line.substr(0, 3) != model) continue;
    int ierr = 0;
    RDDOI(icomp, 0, unit, line[0], model, ierr);
    if (ierr != 0) {
      ADD_FAILURE() << "comment lines of " << model << " in " << path;
      return result;
    }
    RDIDG(unit, icomp, mode, result.ierr, result.herr);
    return result;
  }
  ADD_FAILURE() << "no AUX section " << model << " in " << path;
  return result;
}

// A library state with nothing loaded and every switch at its default.
class IdealGasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CP0PARMS = Cp0Parms{};
    FLDCONST = FldConst{};
    FLDTEXT = FldText{};
    REFSTATE = RefState{};
    REDPARS = RedPars{};
    GASCONST = GasConst{};
    LIBFLAGS = LibFlags{};
    // No load key of an earlier set-up survives, so the next SETUP reads its files.
    MIXMODEL = MixModel{};
    SETUPREQ = SetupReq{};
  }
  void TearDown() override { SetUp(); }
};

}  // namespace valmeko::testing
