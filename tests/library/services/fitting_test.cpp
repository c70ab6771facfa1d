/*
 * Checks FITL, which fits a polynomial by least squares and evaluates it at xval, against answers
 * known beforehand. The fitting tests go through fit, which shifts the data into arrays counted
 * from 1 and collects the outputs in a Fit. The evaluation test calls FITL directly, because it
 * brings its own coefficients. Coefficients stand in ascending powers with the constant in element
 * 1.
 */
#include "library/services/fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/error_sentinel.h"
#include "library/services/linear_algebra.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// No test expects a yval of -1, so an output that FITL leaves unset shows up as a failure.
struct Fit {
  double yval = -1.0;
  std::vector<double> coef = std::vector<double>(6, 0.0);
  int ierr = kErrorNotSet;
  std::string herr;
};

Fit fit(int npts, int nterm, const std::vector<double>& x, const std::vector<double>& y, double xval) {
  Fit f;
  std::vector<double> xs{0.0}, ys{0.0};
  xs.insert(xs.end(), x.begin(), x.end());
  ys.insert(ys.end(), y.begin(), y.end());
  FITL(npts, nterm, 20, xs, ys, xval, f.yval, f.coef, f.ierr, f.herr);
  return f;
}

TEST(Fitl, ReproducesAnExactQuadratic) {
  const auto q = [](double x) { return 2.0 - 3.0 * x + 0.5 * x * x; };
  const std::vector<double> x{-1.0, 0.0, 1.5, 2.0, 4.0};
  std::vector<double> y;
  for (const double xi : x) y.push_back(q(xi));
  const Fit f = fit(5, 3, x, y, 3.0);
  EXPECT_EQ(f.ierr, 0);
  EXPECT_NEAR(f.yval, q(3.0), 1e-10);
  EXPECT_NEAR(f.coef[1], 2.0, 1e-10);
  EXPECT_NEAR(f.coef[2], -3.0, 1e-10);
  EXPECT_NEAR(f.coef[3], 0.5, 1e-10);
}

// The means are x = 1.5 and y = 4; the deviations give 9.8 / 5 = 1.96 for the slope and 4 - 1.5 *
// 1.96 = 1.06 for the intercept. At 10, outside the data, the line gives 19.6 + 1.06 = 20.66.
TEST(Fitl, LeastSquaresLineThroughScatteredPoints) {
  const Fit f = fit(4, 2, {0.0, 1.0, 2.0, 3.0}, {1.1, 2.9, 5.1, 6.9}, 10.0);
  EXPECT_EQ(f.ierr, 0);
  // Normal equations by hand: slope 1.96, intercept 1.06.
  EXPECT_NEAR(f.coef[2], 1.96, 1e-12);
  EXPECT_NEAR(f.coef[1], 1.06, 1e-12);
  EXPECT_NEAR(f.yval, 20.66, 1e-11);
}

// Two points are accepted with three terms and get a lower degree, but three points with four
// terms are refused with yval 0.
TEST(Fitl, ShortCases) {
  struct Case {
    const char* what;
    int npts;
    int nterm;
    std::vector<double> x, y;
    double xval;
    double yval;
    int ierr;
  };
  const Case cases[] = {
      {"two points, three terms: the line", 2, 3, {1.0, 3.0}, {2.0, 6.0}, 2.0, 4.0, 0},
      {"two equal abscissae: the mean", 2, 3, {1.0, 1.0}, {2.0, 6.0}, 5.0, 4.0, 0},
      {"one term: the mean", 3, 1, {1.0, 2.0, 3.0}, {1.0, 2.0, 6.0}, 9.0, 3.0, 0},
      {"one point", 1, 3, {7.0}, {5.0}, 0.0, 5.0, 0},
      {"no points", 0, 3, {}, {}, 1.0, 0.0, 0},
      {"fewer points than terms", 3, 4, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}, 1.0, 0.0, kFitInputsInvalid},
      {"negative count", -2, 2, {}, {}, 1.0, 0.0, kFitInputsInvalid},
      // Singular normal equations: the replaced zero pivot drops the slope.
      {"all points at one abscissa", 3, 2, {2.0, 2.0, 2.0}, {1.0, 2.0, 3.0}, 1.0, 2.0, 0},
  };
  for (const auto& c : cases) {
    const Fit f = fit(c.npts, c.nterm, c.x, c.y, c.xval);
    EXPECT_EQ(f.ierr, c.ierr) << c.what;
    EXPECT_DOUBLE_EQ(f.yval, c.yval) << c.what;
    EXPECT_TRUE(std::isfinite(f.coef[1]) && std::isfinite(f.coef[2])) << c.what;
    if (c.ierr == kFitInputsInvalid) {
      EXPECT_EQ(platform::trim_right(f.herr), "[FITL error 679] Invalid inputs.") << c.what;
    }
  }
}

// A count of -1 asks for evaluation only, whereas -2 is an error. With no terms the sum is empty,
// so yval falls from 9 to 0.
TEST(Fitl, EvaluatesGivenCoefficients) {
  std::vector<double> coef{0.0, 1.0, -2.0, 3.0};
  const std::vector<double> none{0.0};
  double yval = 0.0;
  int ierr = kErrorNotSet;
  std::string herr;
  FITL(-1, 3, 20, none, none, 2.0, yval, coef, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(yval, 1.0 - 4.0 + 12.0);
  EXPECT_EQ(coef, (std::vector<double>{0.0, 1.0, -2.0, 3.0}));
  FITL(-1, 0, 20, none, none, 2.0, yval, coef, ierr, herr);
  EXPECT_EQ(yval, 0.0);
}

}  // namespace
}  // namespace valmeko
