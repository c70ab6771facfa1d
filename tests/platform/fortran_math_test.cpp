/*
 * Checks arithmetic helpers that follow Fortran's rules, namely rounding and truncation to int,
 * sign transfer, positive difference and integer powers, by exact comparison, and the environment
 * lookup, which gives an empty string for an unset name.
 */
#include "platform/fortran_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/environment.h"

namespace {

TEST(FortranMath, NearestIntegerAndTruncation) {
  const struct {
    double x;
    int nint;
    int trunc;
  } cases[] = {
      {2.5, 3, 2},   {-2.5, -3, -2}, {2.4999999999999996, 2, 2}, {-0.5, -1, 0}, {0.49, 0, 0},
      {-2.7, -3, -2}, {1e12, INT_MAX, INT_MAX}, {-1e12, INT_MIN, INT_MIN}, {NAN, 0, 0},
  };
  // Halves round away from zero, so 2.5 gives 3 and -0.5 gives -1. Values outside the int range
  // clamp to its limits, and NaN gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::nint(c.x), c.nint) << c.x;
    EXPECT_EQ(platform::int_trunc(c.x), c.trunc) << c.x;
  }
}

TEST(FortranMath, SignAndDim) {
  EXPECT_EQ(platform::sign(3.0, -1.0), -3.0);
  EXPECT_EQ(platform::sign(-3.0, 2.0), 3.0);
  EXPECT_EQ(platform::sign(-3.0, 0.0), 3.0);
  // A negative zero counts as non-negative.
  EXPECT_EQ(platform::sign(-3.0, -0.0), 3.0);
  EXPECT_EQ(platform::sign(5, -2), -5);
  EXPECT_EQ(platform::sign(-5, 0), 5);
  EXPECT_EQ(platform::dim(5.0, 3.0), 2.0);
  EXPECT_EQ(platform::dim(3.0, 5.0), 0.0);
}

TEST(FortranMath, IntegerPowers) {
  const double x = 1.1;
  EXPECT_EQ(platform::powi(x, 0), 1.0);
  EXPECT_EQ(platform::powi(x, 1), x);
  EXPECT_EQ(platform::powi(x, 2), x * x);
  EXPECT_EQ(platform::powi(x, 3), x * x * x);
  // Exact equality also fixes the grouping: the square is squared, which can round differently
  // from multiplying by x one factor at a time.
  EXPECT_EQ(platform::powi(x, 4), (x * x) * (x * x));
  EXPECT_EQ(platform::powi(x, -2), 1.0 / (x * x));
  EXPECT_EQ(platform::powi(2.0, 10), 1024.0);
  EXPECT_EQ(platform::powi(2.0, -1022), 2.2250738585072014e-308);
  EXPECT_EQ(platform::powi(-2.0, 3), -8.0);
  EXPECT_EQ(platform::powi(1.0, INT_MIN), 1.0);
}

TEST(Environment, VmprefixGetter) {
  ::setenv("VMprefix", "/opt/valmeko\\", 1);
  EXPECT_EQ(platform::vmprefix(), "/opt/valmeko\\");
  ::unsetenv("VMprefix");
  EXPECT_EQ(platform::vmprefix(), "");
  EXPECT_EQ(platform::environment_variable("CONDENSER_SURELY_UNSET_VARIABLE"), "");
}

}  // namespace
