// Excess properties against their definitions: the mixture and pure-fluid
// states flashed separately, the excess Gibbs energy from the fugacities, and
// the relations G = H - TS, A = E - TS.
#include "library/properties/excess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "library/error_sentinel.h"
#include "library/flash/tp_flash.h"
#include "library/properties/fugacities.h"
#include "library/saturation/phase_codes.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

struct Excess {
  double D = -1, VE = -1, EE = -1, HE = -1, SE = -1, AE = -1, GE = -1;
  int ierr = kErrorNotSet;
  std::string herr;
};

Excess excess(double T, double P, const CompVec& z, int kph = 0) {
  Excess r;
  RELPROP(T, P, z, kph, r.D, r.VE, r.EE, r.HE, r.SE, r.AE, r.GE, r.ierr, r.herr);
  return r;
}

struct State {
  double D = 0, h = 0, s = 0;
};

State flashed(double T, double P, const CompVec& z) {
  State st;
  double Dl = 0, Dv = 0, q = 0, e = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  TPFLSH(T, P, z, st.D, Dl, Dv, x, y, q, e, st.h, st.s, cv, cp, w, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  return st;
}

class ExcessProperties : public ::testing::Test {
 protected:
  bool load(std::initializer_list<const char*> names) {
    FileNameList files;
    files.fill("");
    std::size_t k = 0;
    for (const char* n : names) files[++k] = std::string(PROJECT_DATA_DIR) + "/fluids/" + n;
    int ierr = 0;
    std::string herr;
    SETUP(static_cast<int>(k), files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "DEF", ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    return ierr <= 0;
  }
};

// A pure fluid and the ideal-gas limit have no excess; a temperature at or
// below zero and a negative pressure are no state (error 143, zeros).
TEST_F(ExcessProperties, PureFluidsAndInvalidStatesGiveZeros) {
  ASSERT_TRUE(load({"R32.FLD", "R125.FLD"}));
  CompVec pure{};
  pure[2] = 1.0;
  CompVec mix{};
  mix[1] = mix[2] = 0.5;
  const std::tuple<double, double, const CompVec*, int> cases[] = {
      {300.0, 500.0, &pure, 0},
      {0.0, 500.0, &mix, kInputNotPositive},
      {300.0, 1e-6, &mix, 0},
      {300.0, -1.0, &mix, kInputNotPositive}};
  for (const auto& [T, P, z, ierr] : cases) {
    const Excess r = excess(T, P, *z);
    EXPECT_EQ(r.ierr, ierr) << r.herr;
    for (const double v : {r.D, r.VE, r.EE, r.HE, r.SE, r.AE, r.GE}) EXPECT_EQ(v, 0.0);
  }
}

// A failed flash of the first component was overwritten by the success of the
// second, so sums holding a state outside the first component's range came
// back with error 0. R125 (first here) is below its triple point at 160 K,
// where R32 and the blend are liquid.
TEST_F(ExcessProperties, FailedComponentFlashIsReported) {
  ASSERT_TRUE(load({"R125.FLD", "R32.FLD"}));
  CompVec z{};
  z[1] = 0.3;
  z[2] = 0.7;
  CompVec u1{};
  u1[1] = 1.0;
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int first = 0;
  std::string first_text;
  TPFLSH(160.0, 1000.0, u1, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, first, first_text);
  ASSERT_GT(first, 0);
  const Excess r = excess(160.0, 1000.0, z);
  EXPECT_EQ(r.ierr, first);
  EXPECT_EQ(r.herr, first_text);
}

TEST_F(ExcessProperties, MatchTheirDefinitions) {
  ASSERT_TRUE(load({"R32.FLD", "R125.FLD"}));
  const bool rstandard = LIBFLAGS.rstandard;
  CompVec z{};
  z[1] = 0.7;
  z[2] = 0.3;
  // Superheated vapour and subcooled liquid.
  for (const auto& [T, P] : {std::pair{330.0, 1000.0}, std::pair{250.0, 2000.0}}) {
    SCOPED_TRACE(T);
    const Excess r = excess(T, P, z);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    const State mix = flashed(T, P, z);
    CompVec u1{}, u2{};
    u1[1] = 1.0;
    u2[2] = 1.0;
    const State p1 = flashed(T, P, u1), p2 = flashed(T, P, u2);
    EXPECT_NEAR(r.D, mix.D, 1e-10 * mix.D);
    EXPECT_NEAR(r.VE, 1.0 / mix.D - 0.7 / p1.D - 0.3 / p2.D, 1e-9 / mix.D);
    EXPECT_NEAR(r.HE, mix.h - 0.7 * p1.h - 0.3 * p2.h, 1e-6);
    const double R = GASCONST.rxgas;
    const double ideal = R * (0.7 * std::log(0.7) + 0.3 * std::log(0.3));
    EXPECT_NEAR(r.SE, mix.s - 0.7 * p1.s - 0.3 * p2.s + ideal, 1e-8);
    EXPECT_NEAR(r.GE, r.HE - T * r.SE, 1e-6);
    EXPECT_NEAR(r.AE, r.EE - T * r.SE, 1e-6);
    EXPECT_NEAR(r.AE, r.GE - P * r.VE, 1e-6);  // a = g - Pv, P in kPa and v in dm3/mol give J/mol
    // G^E = RT sum x_i ln(f_i / (x_i f_i pure)).
    CompVec f{}, f1{}, f2{};
    int ierr = 0;
    std::string herr;
    FUGX(T, mix.D, z, f, ierr, herr);
    FUGX(T, p1.D, u1, f1, ierr, herr);
    FUGX(T, p2.D, u2, f2, ierr, herr);
    const double ge = R * T * (0.7 * std::log(f[1] / (0.7 * f1[1])) + 0.3 * std::log(f[2] / (0.3 * f2[2])));
    EXPECT_NEAR(r.GE, ge, 1e-5 * std::abs(ge) + 1e-6);
    // The phase-density path gives the same state as the flash.
    const Excess byphase = excess(T, P, z, T > 300.0 ? kPhaseVapour : kPhaseLiquid);
    EXPECT_EQ(byphase.ierr, 0) << byphase.herr;
    EXPECT_NEAR(byphase.GE, r.GE, 1e-8 * std::abs(r.GE) + 1e-9);
  }
  EXPECT_EQ(LIBFLAGS.rstandard, rstandard);
}

TEST_F(ExcessProperties, AbsentComponentAddsNothing) {
  ASSERT_TRUE(load({"R32.FLD", "R125.FLD", "R134A.FLD"}));
  CompVec z{};
  z[1] = 0.6;
  z[2] = 0.4;
  const Excess three = excess(330.0, 1000.0, z);
  ASSERT_EQ(three.ierr, 0) << three.herr;
  ASSERT_TRUE(load({"R32.FLD", "R125.FLD"}));
  const Excess two = excess(330.0, 1000.0, z);
  for (const auto& [a, b] : {std::pair{three.VE, two.VE}, std::pair{three.HE, two.HE}, std::pair{three.SE, two.SE},
                             std::pair{three.GE, two.GE}}) {
    EXPECT_NEAR(a, b, 1e-8 * std::abs(b) + 1e-10);
  }
}

}  // namespace
}  // namespace valmeko::testing
