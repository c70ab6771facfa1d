// Residual Helmholtz dispatch, reducing parameters and the gas constant of a
// composition, with the side effect on GASCONST.rxgas that callers rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/gas_constant.h"
#include "library/eos/phihlm.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

// Three components with their own gas constants and reducing values, set by hand.
class GasConstantTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    setup_test::FreshLibrary::SetUp();
    FLDCONST.nc = 3;
    const double reos[] = {8.3, 8.4, 8.5};
    for (std::size_t i = 1; i <= 3; ++i) {
      FLDCONST.reos[i] = reos[i - 1];
      REDPARS.tzred[i] = 100.0 * static_cast<double>(i);
      REDPARS.rhoz[i] = 10.0 * static_cast<double>(i);
    }
    LIBFLAGS.imixmodel = kModelFe;  // no mixture evaluator
    x_[1] = 0.2;
    x_[2] = 0.3;
    x_[3] = 0.5;
  }
  void TearDown() override {
    REDPARS = RedPars{};
    GASCONST = GasConst{};
    setup_test::FreshLibrary::TearDown();
  }
  CompVec x_{};
};

TEST_F(GasConstantTest, RuleFirstMatchWins) {
  struct Case {
    const char* name;
    bool gerg;
    int aga8;
    bool rstandard, runiform;
    int nc;
    int forced;
    double expected;
  };
  const double mean = 0.2 * 8.3 + 0.3 * 8.4 + 0.5 * 8.5;
  const Case cases[] = {
      {"GERG-2008 beats everything", true, 0, true, true, 3, 0, kGergGasConstant},
      {"AGA8 beats everything", false, 1, true, true, 3, 0, kAga8GasConstant},
      {"standard for every fluid", false, 0, true, true, 3, 2, kStandardGasConstant},
      {"a file keeps its own value: mean", false, 0, true, false, 3, 0, mean},
      {"standard switch off: mean", false, 0, false, true, 3, 0, mean},
      {"single component", false, 0, true, false, 1, 0, 8.3},
      {"forced pure component", false, 0, true, false, 3, 3, 8.5},
      {"forced index beyond the slots: mean", false, 0, true, false, 3, 99, mean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LIBFLAGS.gergactive = c.gerg;
    LIBFLAGS.aga8 = c.aga8;
    LIBFLAGS.rstandard = c.rstandard;
    LIBFLAGS.runiform = c.runiform;
    FLDCONST.nc = c.nc;
    LIBFLAGS.icomppure = c.forced;
    GASCONST.rxgas = 0.0;
    SETRGAS(x_);
    EXPECT_DOUBLE_EQ(GASCONST.rxgas, c.expected);
    double r = 0.0;
    RGASMX(x_, r);
    EXPECT_EQ(r, GASCONST.rxgas);
  }
}

TEST_F(GasConstantTest, ZeroCompositionGivesStandardValue) {
  LIBFLAGS.runiform = false;
  CompVec zero{};
  SETRGAS(zero);
  EXPECT_EQ(GASCONST.rxgas, kStandardGasConstant);
}

TEST_F(GasConstantTest, ReducingValuesAndTheirGasConstant) {
  LIBFLAGS.runiform = false;
  double tred = 0.0, dred = 0.0;
  CompVec pure{};
  pure[2] = 1.0 - 1e-13;  // pure within 1e-12
  GASCONST.rxgas = 1.0;
  REDTD(pure, tred, dred);
  EXPECT_EQ(tred, 200.0);
  EXPECT_EQ(dred, 20.0);
  EXPECT_EQ(GASCONST.rxgas, 8.4);

  // A mixture without a mixture model: 300 K, 1 mol/dm3, rxgas left alone.
  GASCONST.rxgas = 1.0;
  REDTD(x_, tred, dred);
  EXPECT_EQ(tred, 300.0);
  EXPECT_EQ(dred, 1.0);
  EXPECT_EQ(GASCONST.rxgas, 1.0);

  // GERG-2008 in force: its constant whatever the components' values.
  LIBFLAGS.gergactive = true;
  REDTD(pure, tred, dred);
  EXPECT_EQ(GASCONST.rxgas, kGergGasConstant);
}

TEST_F(GasConstantTest, ReducingValuesThatAreNotPositiveAreReplaced) {
  REDPARS.tzred[1] = 0.0;
  REDPARS.rhoz[1] = -2.0;
  CompVec pure{};
  pure[1] = 1.0;
  double tred = 0.0, dred = 0.0;
  REDTD(pure, tred, dred);
  EXPECT_EQ(tred, 300.0);
  EXPECT_EQ(dred, 1.0);
  // A forced component beyond the slots indexes nothing.
  LIBFLAGS.icomppure = 77;
  REDTD(pure, tred, dred);
  EXPECT_EQ(tred, 300.0);
  EXPECT_EQ(dred, 1.0);
}

TEST_F(GasConstantTest, MixtureWithoutEvaluatorOrModelHasNoValue) {
  for (int model : {kModelFe, kModelEcs, kModelBwr, kModelQkb, 0}) {
    LIBFLAGS.imixmodel = model;
    EXPECT_EQ(PHIRX(0, 1, 1.0, 0.5, x_), kNoModelValue) << model;
  }
}

// The Helmholtz mixture sum is scaled by this composition's gas constant:
// PHIRX sets it first, except while the standard constant is in force for all.
TEST_F(GasConstantTest, HelmholtzMixtureSetsGasConstantUnlessStandard) {
  LIBFLAGS.imixmodel = kModelHmx;
  GASCONST.rxgas = 1.0;
  PHIRX(0, 1, 1.0, 0.5, x_);
  EXPECT_EQ(GASCONST.rxgas, 1.0);
  LIBFLAGS.runiform = false;
  PHIRX(0, 1, 1.0, 0.5, x_);
  EXPECT_DOUBLE_EQ(GASCONST.rxgas, 0.2 * 8.3 + 0.3 * 8.4 + 0.5 * 8.5);
}

TEST_F(GasConstantTest, IndexAndOrderOutOfRangeHaveNoValue) {
  LIBFLAGS.imodel[1] = kModelFe;
  EXPECT_EQ(PHIPURE(0, 0, 0, 1.0, 0.5), kNoModelValue);
  EXPECT_EQ(PHIPURE(42, 0, 0, 1.0, 0.5), kNoModelValue);
  EXPECT_EQ(PHIPURE(-3, 0, 0, 1.0, 0.5), kNoModelValue);
  EXPECT_EQ(PHIPURE(1, 4, 0, 1.0, 0.5), kNoModelValue);
  EXPECT_EQ(PHIPURE(1, 0, -1, 1.0, 0.5), kNoModelValue);
  LIBFLAGS.icomppure = 50;
  EXPECT_EQ(PHIRX(0, 1, 1.0, 0.5, x_), kNoModelValue);
}

using DispatchTest = setup_test::FreshLibrary;

// A pure composition inside a mixture set-up is evaluated by its own equation.
TEST_F(DispatchTest, PureCompositionUsesComponentModel) {
  FileNameList files;
  files.fill("");
  files[1] = project_fluid("R134A.FLD");
  files[2] = project_fluid("R32.FLD");
  int ierr = 0;
  std::string herr;
  SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  ASSERT_EQ(LIBFLAGS.imodel[2], kModelFe);
  CompVec x{};
  x[2] = 1.0;
  for (int itau = 0; itau <= 3; ++itau) {
    for (int idel = 0; itau + idel <= 3; ++idel) {
      const double expected = PHIHLM(2, itau, idel, 1.2, 0.7);
      EXPECT_EQ(PHIRX(itau, idel, 1.2, 0.7, x), expected) << itau << idel;
      EXPECT_EQ(PHIPURE(2, itau, idel, 1.2, 0.7), expected);
    }
  }
  LIBFLAGS.nomodel = true;
  EXPECT_EQ(PHIRX(0, 1, 1.2, 0.7, x), kNoModelValue);
}

}  // namespace
}  // namespace valmeko
