// Iteration history and prediction: the steps of ITERPRED on small hand-made
// histories, the tridiagonal solve, the tolerance widening and HSEPRP.
#include "library/flash/iteration_history.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "library/flash/input_codes.h"

namespace valmeko {
namespace {

class IterPredTest : public ::testing::Test {
 protected:
  void SetUp() override { ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, st, x); }
  // Records (xv, fv) with the given code and returns the proposed next point.
  double Point(int code, double xv, double fv, int negOk = 0) {
    st.xh[hist::kNewest] = xv;
    st.fh[hist::kNewest] = fv;
    x = xv;
    ++st.iter;
    ITERPRED(code, negOk, iterpred::kStallLoose, st, x);
    return x;
  }
  IterState st;
  double x = 0.0;
};

TEST_F(IterPredTest, ResetClearsTheRecordsAndSetsTheBracketSentinels) {
  EXPECT_EQ(st.fh[hist::kNegBest], -1e20);
  EXPECT_EQ(st.fh[hist::kPosBest], 1e20);
  EXPECT_EQ(st.fh[hist::kNegFirst], -1e20);
  EXPECT_EQ(st.fh[hist::kPosFirst], 1e20);
  EXPECT_FALSE(st.haveNeg || st.havePos);
  EXPECT_EQ(st.count, 0);
}

TEST_F(IterPredTest, RecordOnlyLeavesXAndKeepsTheBracket) {
  EXPECT_EQ(Point(iterpred::kRecord, 2.0, -3.0), 2.0);
  EXPECT_TRUE(st.haveNeg);
  EXPECT_EQ(st.xh[hist::kNegBest], 2.0);
  EXPECT_EQ(st.xh[hist::kNegFirst], 2.0);
  EXPECT_EQ(st.xh[hist::kPrevious], 2.0);  // shifted after the call
  EXPECT_EQ(st.xh[hist::kRecent], 2.0);
}

// f(x) = x - 3 from 2 and 2.5: the secant step lands on the root, damped by 0.75 when small.
TEST_F(IterPredTest, SecantStepOnTheSecondPoint) {
  Point(iterpred::kRecord, 2.0, -1.0);
  const double next = Point(iterpred::kPredict, 2.5, -0.5);
  EXPECT_DOUBLE_EQ(next, 2.5 + 0.75 * 0.5);
}

TEST_F(IterPredTest, SecantToANegativePointGivesFourFifthsOfTheNewest) {
  Point(iterpred::kRecord, 2.0, 1.0);
  EXPECT_DOUBLE_EQ(Point(iterpred::kPredict, 1.0, 0.9), 0.8);  // step -9 clipped to -2: x = -1
}

TEST_F(IterPredTest, LogarithmicSecantBelowOneTenth) {
  // f = ln(x / 0.001): the step in ln x reaches the root but is clipped to |ln x|/2.
  Point(iterpred::kRecord, 0.05, std::log(50.0));
  const double next = Point(iterpred::kPredict, 0.04, std::log(40.0));
  EXPECT_NEAR(std::log(next), std::log(0.04) - 0.5 * std::abs(std::log(0.04)), 1e-12);
}

TEST_F(IterPredTest, EqualValuesCreepWithoutBracketOrBounds) {
  // Creep factors 0.98, 1.03, 0.96, 1.05, ... then 0.80, then x unchanged.
  Point(iterpred::kRecord, 10.0, 1.0);
  std::array<double, 20> expected{};
  double xv = 10.0;
  for (int k = 0; k < 20; ++k) {
    const int r = (k % 2 == 0 ? 1 : -1) * (k + 2);
    const double factor = 1.0 - (std::abs(r) > 20 ? 0 : r) / 100.0;
    expected[static_cast<std::size_t>(k)] = factor;
    const double next = Point(iterpred::kPredict, xv, 1.0);
    EXPECT_NEAR(next / xv, factor, 1e-14) << k;
    xv = next;
  }
  EXPECT_EQ(st.count, 0);  // counter 20 was followed by 0 (x unchanged at the 20th)
}

TEST_F(IterPredTest, RegulaFalsiInsideTheBracket) {
  Point(iterpred::kRecord, 1.0, -1.0);
  Point(iterpred::kRecord, 3.0, 1.0);
  // A candidate outside [1, 3] is replaced by the regula-falsi point 2.
  st.xh[hist::kNewest] = 3.0, st.fh[hist::kNewest] = 1.0;
  x = 7.0;
  ITERPRED(iterpred::kRegulaFalsi, iterpred::kKeepPositive, iterpred::kStallLoose, st, x);
  EXPECT_DOUBLE_EQ(x, 2.0);
}

TEST_F(IterPredTest, SubdivisionCyclesThroughTheBracket) {
  Point(iterpred::kRecord, 1.0, -1.0);
  Point(iterpred::kRecord, 4.0, 2.0);  // A = 4 (positive side), B = 1, taken in logarithms
  const std::array<std::array<double, 2>, 3> weights{{{1, 2}, {2, 1}, {1, 5}}};
  for (const auto& w : weights) {
    ITERPRED(iterpred::kSubdivide, iterpred::kKeepPositive, iterpred::kStallLoose, st, x);
    EXPECT_NEAR(std::log(x), (w[0] * std::log(4.0) + w[1] * std::log(1.0)) / (w[0] + w[1]), 1e-14);
  }
  EXPECT_EQ(st.count, 3);
}

TEST_F(IterPredTest, StallTestNeverBeforeIteration21) {
  for (int i = 0; i < 20; ++i) Point(iterpred::kPredict, 5.0 + i, 1.0 + 1e-9 * i);
  EXPECT_EQ(st.fh[hist::kStallPause], 0.0);
  Point(iterpred::kPredict, 30.0, 1.0);  // iteration 21: six nearly equal values stall
  EXPECT_EQ(st.fh[hist::kStallPause], 1.0);
}

TEST(Tridiag, SolvesASmallSystem) {
  // 2 -1 0 / -1 2 -1 / 0 -1 2, solution 1 2 3.
  TridiagVec d{0, 2, 2, 2}, u{0, -1, -1, 0}, l{0, -1, -1, 0}, r{0, 0, 0, 4}, sol{};
  TRIDIAG(3, d, u, l, r, sol);
  EXPECT_NEAR(sol[1], 1.0, 1e-14);
  EXPECT_NEAR(sol[2], 2.0, 1e-14);
  EXPECT_NEAR(sol[3], 3.0, 1e-14);
}

TEST(Tolx10, WidensOncePerMatchingIteration) {
  double tol = 1e-8;
  TOLX10(tol, 20, 20, 30, 40, 50, 20);
  EXPECT_DOUBLE_EQ(tol, 1e-6);
  TOLX10(tol, 21, 20, 30, 40, 50, 20);
  EXPECT_DOUBLE_EQ(tol, 1e-6);
}

TEST(Hseprp, NothingForUnknownCodeOrZeroTemperature) {
  CompVec z{};
  z[1] = 1.0;
  double v = 5.0;
  HSEPRP(kLetterEnthalpy, 0.0, 1.0, z, v);
  EXPECT_EQ(v, 0.0);
  v = 5.0;
  HSEPRP(kLetterDensity, 300.0, 1.0, z, v);
  EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace valmeko
