// Beyond the cut-off of the attraction parameter the Peng-Robinson model
// takes its residual part as zero; a flash then returned the ideal-gas state
// with error 0. Propane under the model with a critical pressure cut to 1 kPa
// (so that a exceeds the cut-off everywhere) must warn, and the state it
// returns is indeed the ideal gas.
#include <gtest/gtest.h>

#include <string>

#include "../properties/properties_fixture.h"
#include "library/eos/peng_robinson.h"
#include "library/eos/peng_robinson_params.h"
#include "library/flash/tp_flash.h"
#include "library/services/message_numbers.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class PengRobinsonCutoff : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::LoadProjectFluid("PROPANE.FLD"));
    int mode = 1;
    SETPRM(mode);
  }
  void TearDown() override {
    int mode = 0;
    SETPRM(mode);
  }
  struct Result {
    double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
  };
  Result Flash(double T, double P) {
    Result r;
    TPFLSH(T, P, testing::PureComposition(), r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w,
           r.ierr, r.herr);
    return r;
  }
};

TEST_F(PengRobinsonCutoff, IdealGasStateBeyondTheCutoffIsAWarning) {
  const Result inside = Flash(300.0, 100.0);
  ASSERT_EQ(inside.ierr, 0) << inside.herr;
  EXPECT_FALSE(PrAttractionBeyondCutoff(300.0, testing::PureComposition()));
  // The real-gas density differs from the ideal-gas one by a few parts per thousand.
  const double ideal = 100.0 / (GASCONST.rxgas * 300.0);
  EXPECT_GT(inside.D / ideal - 1.0, 1e-3);

  PRCONST.pcpr[1] = 1.0;
  EXPECT_TRUE(PrAttractionBeyondCutoff(300.0, testing::PureComposition()));
  const Result beyond = Flash(300.0, 100.0);
  EXPECT_EQ(beyond.ierr, kPengRobinsonCutoff);
  EXPECT_EQ(beyond.herr.find("[TPFLSH warning -146] The Peng-Robinson attraction parameter exceeds its cut-off"),
            0u)
      << beyond.herr;
  EXPECT_NEAR(beyond.D, 100.0 / (GASCONST.rxgas * 300.0), 1e-12);
}

}  // namespace
}  // namespace valmeko
