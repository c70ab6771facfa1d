/*
 * Checks how SETMOD records the models wanted for the next SETUP. A call writes the component
 * codes, the mixture model and the expected component count into shared blocks, and answers with a
 * warning because nothing is active until SETUP runs. Bad counts and unknown model types are
 * refused with an error.
 */
#include "library/services/message_numbers.h"
#include "library/setup/set_models.h"

#include <gtest/gtest.h>

#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::FreshLibrary;
using setup_test::trimmed;
using ModelSelection = FreshLibrary;

TEST_F(ModelSelection, EquationOfStateCodesForTheNextSetup) {
  ModelCodeList codes;
  codes[1] = "FEQ";
  int ierr = 0;
  std::string herr;
  SETMOD(2, "eos", "hmx", codes, ierr, herr);
  // A nonzero ierr is no refusal here: the codes below are stored all the same.
  EXPECT_EQ(ierr, kModelsWaitForSetup);
  EXPECT_EQ(trimmed(herr),
            "[SETMOD warning -912] Models specified by a call to SETMOD will not be active till the next call to "
            "SETUP.");
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "FEQ");
  // codes[2] was never filled in, so component 2 gets the standard code.
  EXPECT_EQ(MODELCODES.code[2][kModelEos], "QKB");
  EXPECT_EQ(MIXMODEL.heos, "HMX");
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelHmx);
  EXPECT_EQ(LIBFLAGS.ncsetmod, 2);
  EXPECT_FALSE(LIBFLAGS.standardmodels);
}

TEST_F(ModelSelection, SingleComponentViscosityTakesTheComponentCode) {
  ModelCodeList codes;
  codes[1] = "vs1";
  int ierr = 0;
  std::string herr;
  // With one component the mixture code "ECS" is passed over and codes[1] becomes the model, in
  // upper case.
  SETMOD(1, "ETA", "ECS", codes, ierr, herr);
  EXPECT_EQ(ierr, kModelsWaitForSetup);
  EXPECT_EQ(MIXMODEL.heta, "VS1");
  EXPECT_EQ(MODELCODES.code[1][kModelEta], "VS1");
}

TEST_F(ModelSelection, StandardModelsReturnEveryCodeToQkb) {
  ModelCodeList codes;
  codes[1] = "BWR";
  int ierr = 0;
  std::string herr;
  SETMOD(1, "EOS", "", codes, ierr, herr);
  SETMOD(1, "QKB", "", ModelCodeList{}, ierr, herr);
  EXPECT_EQ(ierr, kModelsWaitForSetup);
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "QKB");
  // Slot 41 lies beyond the 20 components, so the return to QKB has to cover the whole code table.
  EXPECT_EQ(MODELCODES.code[41][kModelDv], "QKB");
  EXPECT_EQ(TRNCODES.htk[1], "NUL");
  EXPECT_EQ(MIXMODEL.heos, "QKB");
}

TEST_F(ModelSelection, Errors) {
  int ierr = 0;
  std::string herr;
  // A valid call first, so that the loop can show a refused count leaves the stored 3 alone.
  SETMOD(3, "EOS", "HMX", ModelCodeList{}, ierr, herr);
  for (int nc : {0, 21}) {
    SETMOD(nc, "EOS", "HMX", ModelCodeList{}, ierr, herr);
    EXPECT_EQ(ierr, kComponentCountOutOfBounds);
    EXPECT_EQ(trimmed(herr), "[SETUP error 113] Number of components out of bounds.");
    EXPECT_EQ(LIBFLAGS.ncsetmod, 3);
  }
  SETMOD(2, "xyz", "HMX", ModelCodeList{}, ierr, herr);
  EXPECT_EQ(ierr, kUnknownModelType);
  EXPECT_EQ(trimmed(herr), "[SETMOD error 504] Unknown model type specified: xyz");
}

}  // namespace
}  // namespace valmeko
