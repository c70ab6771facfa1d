#include "library/error_sentinel.h"
#include "library/saturation/start_estimate_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class StartEstimateMemoTest : public setup_test::FreshLibrary {
 protected:
  void load(const std::vector<const char*>& fluids) {
    FileNameList files;
    files.fill("");
    for (std::size_t i = 0; i < fluids.size(); ++i) files[i + 1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + fluids[i];
    int ierr = 0;
    std::string herr;
    SETUP(static_cast<int>(fluids.size()), files, "HMX.BNC", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
  }
};

struct Estimate {
  double t = 0.0, p = 0.0, d = 0.0, h = 0.0, s = 0.0, d2 = 0.0;
  CompVec xinc{};
  int ierr = kErrorNotSet;
  std::string herr;
};

// A call: the kind, T or P given (ityp kGuessGivenT or kGuessGivenP) and its
// value, the composition.
struct Call {
  int kph, ityp;
  double given;
  CompVec z;
};

Estimate estimate(const Call& c) {
  Estimate e;
  (c.ityp == kGuessGivenT ? e.t : e.p) = c.given;
  SATGUESS(c.kph, c.ityp, kGuessUsual, 0, c.z, e.t, e.p, e.d, e.h, e.s, e.d2, e.xinc, e.ierr, e.herr);
  return e;
}

Estimate fresh_estimate(const Call& c) {
  ResetStartEstimateMemo();
  return estimate(c);
}

void expect_same_bits(const Estimate& a, const Estimate& b, const std::string& where) {
  EXPECT_EQ(a.ierr, b.ierr) << where;
  EXPECT_EQ(a.herr, b.herr) << where;
  EXPECT_EQ(a.t, b.t) << where;
  EXPECT_EQ(a.p, b.p) << where;
  EXPECT_EQ(a.d, b.d) << where;
  EXPECT_EQ(a.d2, b.d2) << where;
  EXPECT_EQ(a.h, b.h) << where;
  EXPECT_EQ(a.s, b.s) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) EXPECT_EQ(a.xinc[i], b.xinc[i]) << where << " x" << i;
}

CompVec blend(double z1) {
  CompVec z{};
  z[1] = z1, z[2] = 1.0 - z1;
  return z;
}

// The kept estimate answers the same call again with the same bits, and a
// call that differs in one part of the key (the kind, whether T or P is
// given, its value, the composition by one rounding unit) gets its own
// estimate, as a call without a kept one gives it.
TEST_F(StartEstimateMemoTest, AnswersOnlyItsOwnCall) {
  load({"R32.FLD", "R125.FLD"});
  const CompVec z = blend(0.697614699376);
  CompVec nudged = z;
  nudged[1] = std::nextafter(z[1], 1.0);
  const Call first{kPhaseLiquid, kGuessGivenP, 2700.0, z};
  const Call others[] = {
      {kPhaseLiquid, kGuessGivenP, 2700.0, z},  // the same call
      {kPhaseVapour, kGuessGivenP, 2700.0, z},  // the other kind
      {kPhaseLiquid, kGuessGivenT, 2700.0, z},  // T given, with the same number
      {kPhaseLiquid, kGuessGivenP, 2700.5, z},  // another pressure
      {kPhaseLiquid, kGuessGivenP, 2700.0, nudged},
  };
  for (const Call& other : others) {
    const std::string where = "kph " + std::to_string(other.kph) + " ityp " + std::to_string(other.ityp) + " at " +
                              std::to_string(other.given) + (other.z[1] == z[1] ? "" : " nudged");
    const Estimate expected = fresh_estimate(other);
    ASSERT_EQ(expected.ierr, 0) << where << ": " << expected.herr;
    ResetStartEstimateMemo();
    estimate(first);
    expect_same_bits(estimate(other), expected, where);
  }
}

// Another set-up with the same mole fractions (R454B's components in place
// of R410A's) never meets the kept estimate of the first.
TEST_F(StartEstimateMemoTest, AnotherSetUpGetsItsOwnEstimate) {
  const Call call{kPhaseVapour, kGuessGivenT, 300.0, blend(0.697614699376)};
  load({"R32.FLD", "R1234YF.FLD"});
  const Estimate expected = fresh_estimate(call);
  ASSERT_EQ(expected.ierr, 0) << expected.herr;
  load({"R32.FLD", "R125.FLD"});
  const Estimate first = estimate(call);
  ASSERT_EQ(first.ierr, 0) << first.herr;
  EXPECT_NE(first.d, expected.d);
  load({"R32.FLD", "R1234YF.FLD"});
  expect_same_bits(estimate(call), expected, "R32/R1234YF after R32/R125");
}

}  // namespace
}  // namespace valmeko
