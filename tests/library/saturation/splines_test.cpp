/*
 * Checks the spline routines against polynomials and a sine whose values and derivatives are known
 * in closed form. SPLCOEF, CSPLNVAL and NEWTINT work on one-based arrays passed by the test, so
 * index 0 is filler. SPLNEVAL, SPLNDER, SPLNROOT and SPLFIT read the global envelope store
 * instead, so their tests use a fixture that empties it first and puts it back afterwards. Those
 * tests fill the store with node values and exact second derivatives, and set FLDCONST.nc before
 * evaluating wherever the split between logarithmic and plain variables matters.
 */
#include "library/error_sentinel.h"
#include "library/saturation/splines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "library/saturation/envelope.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// A polynomial in the abscissa u with its second derivative.
struct Cubic {
  // Coefficients run from the constant term upwards. Cubic{1, -2, 0.5, 0.25} at u = 2 gives ((0.25
  // * 2 + 0.5) * 2 - 2) * 2 + 1 = 1, and its second derivative there is 3 + 1 = 4.
  double c0, c1, c2, c3;
  double operator()(double u) const { return ((c3 * u + c2) * u + c1) * u + c0; }
  double second(double u) const { return 6.0 * c3 * u + 2.0 * c2; }
};

// Saves and restores the envelope store and the component count around a test.
class EnvelopeStore : public ::testing::Test {
 protected:
  // The globals are copied before they are cleared, because every test in the process shares them.
  // Each test then starts with no nodes and nc = 0.
  void SetUp() override {
    saved_nodes_ = *SPLNODES;
    saved_state_ = SATSPLNCMN;
    saved_nc_ = FLDCONST.nc;
    *SPLNODES = SplNodes{};
    SATSPLNCMN = SatSplnCmn{};
    FLDCONST.nc = 0;
  }
  // GoogleTest runs this even after a failed ASSERT in the test body, so a failure here does not
  // leak its nodes into later tests.
  void TearDown() override {
    *SPLNODES = saved_nodes_;
    SATSPLNCMN = saved_state_;
    FLDCONST.nc = saved_nc_;
  }

  // Nodes at the abscissae u, variable j = f(u) with its exact second derivatives.
  static void store(const std::vector<double>& u, int j, const Cubic& f) {
    // Each call rewrites the node count and the abscissae in row 0, so variables stored one after
    // another must share the same u, and j must be at least 1.
    SATSPLNCMN.node_count = static_cast<int>(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
      SPLNODES->values[0][i + 1] = u[i];
      SPLNODES->values[j][i + 1] = f(u[i]);
      SPLNODES->second[j][i + 1] = f.second(u[i]);
    }
  }

 private:
  SplNodes saved_nodes_;
  SatSplnCmn saved_state_;
  int saved_nc_ = 0;
};

// Puts an unused 0 in front so that node i sits at index i: {4, 5} becomes {0, 4, 5}.
std::vector<double> one_based(const std::vector<double>& v) {
  std::vector<double> out{0.0};
  out.insert(out.end(), v.begin(), v.end());
  return out;
}

TEST(Splcoef, StraightLineHasNoCurvatureAndThreePointsSolveOneEquation) {
  // The fill of 99 shows that each result was written. The data lie on y = 2x + 1 over uneven
  // steps; all slopes are exactly 2, so the curvatures can be compared with 0 exactly.
  std::vector<double> y2(6, 99.0);
  SPLCOEF(5, one_based({0, 1, 3, 4, 7}), one_based({1, 3, 7, 9, 15}), y2);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(y2[i], 0.0) << i;

  std::vector<double> three(4, 99.0);
  SPLCOEF(3, one_based({0, 1, 2}), one_based({0, 1, 0}), three);
  // 2 (h1 + h2) y2 = 6 (d2/h2 - d1/h1): 4 y2 = -12.
  EXPECT_EQ(three[1], 0.0);
  EXPECT_DOUBLE_EQ(three[2], -3.0);
  EXPECT_EQ(three[3], 0.0);

  // Two points leave no interior node and hence no equation to solve; just the zero end conditions
  // remain.
  std::vector<double> two(3, 99.0);
  SPLCOEF(2, one_based({0, 1}), one_based({4, 5}), two);
  EXPECT_EQ(two[1], 0.0);
  EXPECT_EQ(two[2], 0.0);
}

TEST(Splcoef, NaturalSplineOfASineMatchesItsCurvatureAndHasContinuousSlope) {
  // sin has zero curvature at 0 and pi, as a natural spline assumes.
  constexpr int n = 41;
  std::vector<double> x(n + 1), y(n + 1), y2(n + 1);
  const double h = std::numbers::pi / (n - 1);
  for (int i = 1; i <= n; ++i) {
    x[i] = (i - 1) * h;
    y[i] = std::sin(x[i]);
  }
  SPLCOEF(n, x, y, y2);
  // The curvature of the spline is off by about h squared / 12: with h = pi / 40 = 0.0785 that is
  // 5e-4, inside the 2e-3 allowed.
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(y2[i], -std::sin(x[i]), 2e-3) << i;
  // The defining property: slopes from the left and the right agree at every interior node.
  for (int i = 2; i < n; ++i) {
    // Within an interval the second derivative is linear, which adds h (2 y2[i] + y2[neighbour]) /
    // 6 to the chord's slope at node i. Matching slopes are what the coefficients are solved for,
    // so this holds to rounding whatever h is.
    const double left = (y[i] - y[i - 1]) / h + h * (2.0 * y2[i] + y2[i - 1]) / 6.0;
    const double right = (y[i + 1] - y[i]) / h - h * (2.0 * y2[i] + y2[i + 1]) / 6.0;
    EXPECT_NEAR(left, right, 1e-12) << i;
  }
}

TEST(Splcoef, ZeroWidthIntervalsGiveZeroQuotients) {
  std::vector<double> y2(5, 99.0);
  // Nodes 2 and 3 both lie at x = 1. A division by that zero width would put an infinity or NaN
  // into the coupled equations and spread to the other nodes.
  SPLCOEF(4, one_based({0, 1, 1, 2}), one_based({0, 1, 2, 3}), y2);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(std::isfinite(y2[i])) << i;
}

TEST_F(EnvelopeStore, SplnevalReproducesACubicUpToTheLastIntervalAndExtrapolatesLinearly) {
  const Cubic f{1.0, -2.0, 0.5, 0.25};
  const std::vector<double> u{-1.0, -0.5, 0.2, 0.6, 1.5};
  store(u, 4, f);
  int ierr = kErrorNotSet;
  std::string herr;
  double yv = 0.0;
  // These points cover the nodes and the inside of each interval. A cubic has a linear second
  // derivative, so exact node curvatures reproduce it to rounding.
  for (const double at : {-1.0, -0.7, -0.5, 0.0, 0.2, 0.4, 0.6, 1.0, 1.2, 1.5}) {
    SPLNEVAL(4, at, yv, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(yv, f(at), 1e-12) << at;
  }
  const auto line = [](double xa, double ya, double xb, double yb, double x) {
    return ya + (yb - ya) * (x - xa) / (xb - xa);
  };
  // Outside the nodes the result follows the chord of the end interval, not the cubic: f(-1) =
  // 3.25 and f(-0.5) = 2.09375 give 7.875 at -3, where the cubic itself is 4.75.
  SPLNEVAL(4, -3.0, yv, ierr, herr);
  EXPECT_NEAR(yv, line(u[0], f(u[0]), u[1], f(u[1]), -3.0), 1e-12);
  SPLNEVAL(4, 2.5, yv, ierr, herr);
  EXPECT_NEAR(yv, line(u[3], f(u[3]), u[4], f(u[4]), 2.5), 1e-12);
}

TEST_F(EnvelopeStore, SplnevalWorksOnDescendingAbscissae) {
  const Cubic f{0.0, 1.0, -1.0, 0.5};
  store({2.0, 1.0, 0.5, -0.5}, 7, f);
  int ierr = 0;
  std::string herr;
  double yv = 0.0;
  // The interval search has to work with falling abscissae too; 1.0 and -0.5 fall exactly on
  // nodes.
  for (const double at : {1.8, 1.0, 0.7, 0.0, -0.5}) {
    SPLNEVAL(7, at, yv, ierr, herr);
    EXPECT_NEAR(yv, f(at), 1e-12) << at;
  }
}

TEST_F(EnvelopeStore, NothingStoredGivesNoSplineData) {
  int ierr = 0;
  std::string herr;
  double yv = 5.0;
  SPLNEVAL(1, 0.0, yv, ierr, herr);
  EXPECT_EQ(ierr, kNoSplineData);
  EXPECT_EQ(yv, 0.0);
  EXPECT_EQ(platform::trim_right(herr), "[CSPLNVAL error 631] No data have been saved.");
  // A single node spans no interval, so it counts as no data. SPLNDER then returns 300, while
  // SPLNEVAL above returned 0.
  SATSPLNCMN.node_count = 1;
  SPLNDER(1, 0, 1.0, yv, ierr, herr);
  EXPECT_EQ(ierr, kNoSplineData);
  EXPECT_EQ(yv, 300.0);
}

TEST(Csplnval, ExactSecondDerivativesReproduceTheCubicAndTheFirstIntervalIsUsed) {
  const Cubic f{-1.0, 0.5, 2.0, -0.75};
  const std::vector<double> x{0.0, 0.5, 1.0, 2.0};
  std::vector<double> y{0.0}, y2{0.0};
  for (const double xi : x) {
    y.push_back(f(xi));
    y2.push_back(f.second(xi));
  }
  const std::vector<double> xs = one_based(x);
  int ierr = kErrorNotSet;
  std::string herr;
  double yv = 0.0;
  for (const double at : {0.0, 0.25, 0.5, 1.5, 1.99, 2.0}) {
    CSPLNVAL(4, xs, y, y2, at, yv, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(yv, f(at), 1e-12) << at;
  }
  // A count beyond the arrays is limited to what they hold.
  CSPLNVAL(9, xs, y, y2, 1.5, yv, ierr, herr);
  EXPECT_NEAR(yv, f(1.5), 1e-12);
  CSPLNVAL(0, xs, y, y2, 1.5, yv, ierr, herr);
  EXPECT_EQ(ierr, kNoSplineData);
  EXPECT_EQ(yv, 0.0);
}

TEST_F(EnvelopeStore, SplnderValuesDerivativesAndRange) {
  // Plain variable j = 6 (above nc + 3 with nc = 2) linear in u = ln x: f = 3 + 2 ln x.
  FLDCONST.nc = 2;
  const Cubic f{3.0, 2.0, 0.0, 0.0};
  store({std::log(0.5), std::log(1.0), std::log(4.0), std::log(10.0)}, 6, f);
  int ierr = kErrorNotSet;
  std::string herr;
  double yv = 0.0;
  SPLNDER(6, 0, 2.0, yv, ierr, herr);
  EXPECT_NEAR(yv, 3.0 + 2.0 * std::log(2.0), 1e-12);
  // x = 0 has no logarithm, so a plain value request returns the default 300. Orders -1 and -2
  // ignore x and return the abscissae of the first and last node, 0.5 and 10.
  SPLNDER(6, 0, 0.0, yv, ierr, herr);
  EXPECT_EQ(yv, 300.0);
  SPLNDER(6, -1, 0.0, yv, ierr, herr);
  EXPECT_NEAR(yv, 0.5, 1e-15);
  SPLNDER(6, -2, 0.0, yv, ierr, herr);
  EXPECT_NEAR(yv, 10.0, 1e-13);
  SPLNDER(6, 1, 2.0, yv, ierr, herr);  // d/dx = 2/x
  EXPECT_NEAR(yv, 1.0, 1e-6);
  SPLNDER(6, 2, 2.0, yv, ierr, herr);  // -2/x^2
  EXPECT_NEAR(yv, -0.5, 1e-4);
  // Near zero the points 0.0025, 0.0015 and 0.0005 are used.
  SPLNDER(6, 1, 0.0005, yv, ierr, herr);
  // The expected value is the slope between the outer two points, 2 ln(0.0025 / 0.0005) / 0.002 =
  // 1609.4, not the true derivative 2 / 0.0005 = 4000 at x itself.
  EXPECT_NEAR(yv, 2.0 * std::log(5.0) / 0.002, 1e-8);
  SPLNDER(6, 3, 2.0, yv, ierr, herr);
  EXPECT_EQ(yv, 300.0);
}

TEST_F(EnvelopeStore, SplnderExponentiatesLogarithmicVariables) {
  // Variable 3 = nc + 1 holds ln T; here ln T = ln 300 + 0.1 ln x.
  FLDCONST.nc = 2;
  const Cubic lnT{std::log(300.0), 0.1, 0.0, 0.0};
  store({0.0, 1.0, 2.0, 3.0}, 3, lnT);
  int ierr = 0;
  std::string herr;
  double yv = 0.0;
  // Here u = 1.5, between two nodes, so T = 300 exp(0.15) = 348.55 and dT/dx = 0.1 * 348.55 /
  // 4.4817 = 7.78.
  const double x = std::exp(1.5);
  SPLNDER(3, 0, x, yv, ierr, herr);
  EXPECT_NEAR(yv, 300.0 * std::exp(0.15), 1e-10);
  SPLNDER(3, 1, x, yv, ierr, herr);  // dT/dx = 0.1 T / x
  EXPECT_NEAR(yv, 0.1 * 300.0 * std::exp(0.15) / x, 1e-6);
}

TEST_F(EnvelopeStore, SplnrootFindsTheAbscissaOfATarget) {
  FLDCONST.nc = 1;
  // Plain variable 5: f = ln x, over x from 0.5 to 10.
  store({std::log(0.5), std::log(1.0), std::log(3.0), std::log(10.0)}, 5, Cubic{0.0, 1.0, 0.0, 0.0});
  struct Case {
    double target;
    double start;
  };
  for (const Case c : {Case{std::log(2.0), 1.0}, Case{std::log(7.0), 5.0}, Case{std::log(0.8), 3.0}}) {
    // xv carries the start in and the root out. The starts lie on both sides of the roots 2, 7 and
    // 0.8.
    double xv = c.start;
    int ierr = kErrorNotSet;
    std::string herr;
    SPLNROOT(5, 0, c.target, xv, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(std::log(xv), c.target, 2e-7) << c.target;
  }
}

TEST_F(EnvelopeStore, SplnrootReportsNoConvergenceWhenTheTargetIsNeverReached) {
  FLDCONST.nc = 1;
  store({std::log(0.5), std::log(1.0), std::log(3.0), std::log(10.0)}, 5, Cubic{0.0, 1.0, 0.0, 0.0});
  double xv = 1.0;
  int ierr = 0;
  std::string herr;
  SPLNROOT(5, 1, -1.0, xv, ierr, herr);  // the slope 1/x is never negative
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_EQ(platform::trim_right(herr), "[SPLNROOT error 151] Iteration failed to converge.");
  // The failed search leaves xv at one end of the stored range. The upper end needs a tolerance
  // because it comes back through exp(ln 10).
  EXPECT_TRUE(xv == 0.5 || std::fabs(xv - 10.0) < 1e-12) << xv;
}

TEST_F(EnvelopeStore, SplfitInterpolatesThroughItsWindowAndNeverLeavesTheNodes) {
  FLDCONST.nc = 2;
  // Node abscissae u = 0..7; quadratic data are reproduced by a window of 3.
  std::vector<double> u;
  // Eight nodes half a unit apart, from u = 0 to 3.5, so the evaluation at u = 1.3 falls between
  // nodes 3 and 4.
  for (int i = 0; i < 8; ++i) u.push_back(0.5 * i);
  const Cubic ln_z1{std::log(0.25), 0.0, 0.0, 0.0};
  const Cubic ln_z2{std::log(0.75), 0.0, 0.0, 0.0};
  const Cubic ln_t{std::log(300.0), 0.1, -0.02, 0.0};
  const Cubic ln_p{std::log(1000.0), 0.5, 0.0, 0.0};
  const Cubic ln_d{std::log(10.0), -0.2, 0.01, 0.0};
  store(u, 1, ln_z1);
  store(u, 2, ln_z2);
  store(u, 3, ln_t);
  store(u, 4, ln_p);
  store(u, 5, ln_d);
  // Rows past the node count hold garbage that must never be read.
  for (int j = 0; j <= 5; ++j)
    for (int i = 9; i <= 20; ++i) SPLNODES->values[j][i] = std::numeric_limits<double>::quiet_NaN();

  // Any three nodes define the same quadratic, so the result must not depend on inode. The value
  // 30 lies beyond the 8 stored nodes, and a window not held back to them would pick up the NaNs
  // and fail each comparison.
  for (const int inode : {6, 8, 30}) {
    CompVec z{};
    z[1] = 0.5;
    z[2] = 0.5;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;
    const double x = std::exp(1.3);
    SPLFIT(inode, 0, 3, 3, x, y1, y2, y3, z);
    EXPECT_NEAR(y1, std::exp(ln_t(1.3)), 1e-9) << inode;
    EXPECT_NEAR(y2, std::exp(ln_p(1.3)), 1e-8) << inode;
    EXPECT_NEAR(y3, std::exp(ln_d(1.3)), 1e-11) << inode;
    EXPECT_NEAR(z[1], 0.25, 1e-14) << inode;
    EXPECT_NEAR(z[2], 0.75, 1e-14) << inode;
  }
}

TEST_F(EnvelopeStore, SplfitWithoutAWindowReturnsDefaults) {
  FLDCONST.nc = 2;
  store({0.0, 1.0, 2.0, 3.0}, 3, Cubic{5.0, 0.0, 0.0, 0.0});
  CompVec z{};
  z[1] = 0.3;
  z[2] = 0.7;
  double y1 = 0.0, y2 = 1.0, y3 = 1.0;
  // inode 3 is too small for a window, while 4 in the call below is enough. y2 and y3 start at 1
  // so that their zeros are seen to be written; z must stay as it was.
  SPLFIT(3, 0, 3, 3, 1.0, y1, y2, y3, z);
  EXPECT_EQ(y1, 300.0);
  EXPECT_EQ(y2, 0.0);
  EXPECT_EQ(y3, 0.0);
  EXPECT_EQ(z[1], 0.3);
  EXPECT_EQ(z[2], 0.7);
  // kout 1 stops after y1.
  SPLFIT(4, 0, 3, 1, 1.0, y1, y2, y3, z);
  EXPECT_NEAR(y1, std::exp(5.0), 1e-9);
  EXPECT_EQ(y2, 0.0);
  EXPECT_EQ(z[1], 0.3);
}

TEST(Newtint, PolynomialThroughThePoints) {
  int ierr = kErrorNotSet;
  std::string herr;
  double yv = 0.0;
  // Divided differences 3, 5 and then 1 give 1 + 3 * 3 + 1 * 3 * 2 = 16 at x = 4, outside the
  // points.
  NEWTINT(3, one_based({1, 2, 3}), one_based({1, 4, 9}), 4.0, yv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(yv, 16.0);
  NEWTINT(2, one_based({1, 1}), one_based({1, 2}), 3.0, yv, ierr, herr);
  EXPECT_DOUBLE_EQ(yv, 1.0);  // the difference over equal abscissae is 0
  // 21 points are refused with 0. All ordinates are 1, so an interpolation would have returned 1.
  NEWTINT(21, std::vector<double>(22, 1.0), std::vector<double>(22, 1.0), 3.0, yv, ierr, herr);
  EXPECT_EQ(yv, 0.0);
}

}  // namespace
}  // namespace valmeko
