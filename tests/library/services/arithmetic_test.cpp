/*
 * Checks the guarded arithmetic helpers, which return a fixed substitute where plain division,
 * exponentials, roots or powers would overflow or have no real result. Most checks run from tables
 * that pair a function pointer with its arguments and expected value, with rows on both sides of a
 * threshold. The tolerance comparisons and the exchange helpers follow. SWAPX is the one helper
 * here whose result is tested against shared state, the component count FLDCONST.nc.
 */
#include "library/services/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Each ordered comparison with NaN is false, so a guard that merely asks whether the divisor is
// small would let NaN through to the division.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct BinaryCase {
  const char* what;
  double (*f)(double, double);
  double a;
  double b;
  double expected;
};

// The threshold itself still takes the substitute: 1e-20 gives 1e20, while 2e-20 is divided, 3 /
// 2e-20 = 1.5e20.
TEST(GuardedArithmetic, DivisionGuardsTakeTheSubstituteAtAndBelowTheThreshold) {
  const BinaryCase cases[] = {
      {"DIVZ at the threshold", DIVZ, 3.0, 1e-20, 1e20},
      {"DIVZ just above it", DIVZ, 3.0, 2e-20, 1.5e20},
      {"DIVZ ignores signs", DIVZ, -5.0, 0.0, 1e20},
      {"DIVZ of a NaN divisor", DIVZ, 1.0, kNaN, 1e20},
      {"DIVZ plain", DIVZ, 6.0, -3.0, -2.0},
      {"DIVZ1 below 1e-5", DIVZ1, 3.0, 1e-6, 1.0},
      {"DIVZ1 above 1e-5", DIVZ1, 3.0, 2e-5, 1.5e5},
      {"DIVZ2 at zero", DIVZ2, 3.0, 0.0, 1.0},
      {"DIVZ2 above 1e-20", DIVZ2, 3.0, 3e-20, 1e20},
      {"DIVZ3 at zero", DIVZ3, 3.0, 0.0, -9999960.0},
      {"DIVZ3 above 1e-40", DIVZ3, 3.0, 1e-39, 3e39},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.f(c.a, c.b), c.expected) << c.what;
}

// The rows bracket each switch point: EXP6 still returns exp(13.8155), about 999989, and at
// 13.8156 the cap 1e6. EXP12 and EXP100 also drop to 0 just below -200.
TEST(GuardedArithmetic, ExponentialsCapJustAboveTheLargestValueReturned) {
  struct Case {
    double (*f)(double);
    double x;
    double expected;
  };
  const Case cases[] = {
      {EXP6, 13.8155, std::exp(13.8155)}, {EXP6, 13.8156, 1e6},
      {EXP9, 20.7232, std::exp(20.7232)}, {EXP9, 20.7233, 1e9},
      {EXP12, 27.631, std::exp(27.631)},  {EXP12, 27.6311, 1e12},
      {EXP12, -200.0, std::exp(-200.0)},  {EXP12, -200.1, 0.0},
      {EXP100, 230.0, std::exp(230.0)},   {EXP100, 230.0001, 1e100},
      {EXP100, -200.1, 0.0},              {EXP6, 0.0, 1.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.f(c.x), c.expected) << c.x;
  // Each cap lies above the largest exponential returned below its threshold.
  EXPECT_LT(std::exp(13.81551), 1e6);
  EXPECT_LT(std::exp(20.72326), 1e9);
  EXPECT_LT(std::exp(27.63102), 1e12);
}

TEST(GuardedArithmetic, RootsAndPowers) {
  EXPECT_EQ(SQRTP(-4.0), 0.0);
  EXPECT_EQ(SQRTP(0.0), 0.0);
  EXPECT_DOUBLE_EQ(SQRTP(6.25), 2.5);
  EXPECT_DOUBLE_EQ(CBRTS(-27.0), -3.0);
  EXPECT_DOUBLE_EQ(CBRTS(8.0), 2.0);

  // A negative base needs an integer exponent within 32 bits, since its parity sets the sign:
  // 2147483647 is odd and gives -1, and 4294967296 falls outside and gives 0.
  const BinaryCase cases[] = {
      {"negative base, fractional exponent", POWZ, -8.0, 1.0 / 3.0, 0.0},
      {"negative base, even exponent", POWZ, -2.0, 2.0, 4.0},
      {"negative base, odd exponent", POWZ, -2.0, 3.0, -8.0},
      {"negative base, negative integer exponent", POWZ, -2.0, -1.0, -0.5},
      {"negative base, exponent beyond 32 bits", POWZ, -1.0, 4294967296.0, 0.0},
      {"negative base, huge exponent", POWZ, -1.5, 1e300, 0.0},
      {"negative base, exponent just below the 32-bit range", POWZ, -1.0, -2147483649.0, 0.0},
      {"negative base, largest 32-bit exponent", POWZ, -1.0, 2147483647.0, -1.0},
      {"negative base, NaN exponent", POWZ, -2.0, kNaN, 0.0},
      {"zero to the zero", POWZ, 0.0, 0.0, 0.0},
      {"zero to a negative power", POWZ, 0.0, -1.0, 0.0},
      {"zero squared", POWZ, 0.0, 2.0, 0.0},
      {"huge exponent of a base above 1", POWZ, 2.0, 2e10, 2e10},
      {"huge exponent of a base below 1 underflows", POWZ, 0.5, 2e10, 0.0},
      {"plain power", POWZ, 2.0, 0.5, std::sqrt(2.0)},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.f(c.a, c.b), c.expected) << c.what;
}

// ISZERO includes its limit 1e-10, ISEQUAL excludes it. ISRELEQ scales with the values: at 1000 a
// gap of 0.0005 passes and 0.002 does not, and two zeros do not count as equal.
TEST(ToleranceTests, BoundariesAreInclusiveOrStrictAsDocumented) {
  EXPECT_TRUE(ISZERO(1e-10));
  EXPECT_TRUE(ISZERO(-1e-10));
  EXPECT_FALSE(ISZERO(-1.1e-10));
  EXPECT_FALSE(ISEQUAL(0.0, 1e-10));
  EXPECT_TRUE(ISEQUAL(2.0, 2.0));
  EXPECT_TRUE(ISEQUAL(2.0, 2.0 + 5e-11));
  EXPECT_FALSE(ISRELEQ(0.0, 0.0));
  EXPECT_TRUE(ISRELEQ(1000.0, 1000.0005));
  EXPECT_FALSE(ISRELEQ(1000.0, 1000.002));
}

TEST(Exchanges, SwapxExchangesOnlyTheLoadedComponents) {
  double a = 1.0, b = 2.0;
  SWAPD(a, b);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 1.0);
  int i = 3, j = 4;
  SWAPI(i, j);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(j, 3);

  CompVec x{}, y{};
  for (int k = 1; k <= 20; ++k) {
    x[k] = k;
    y[k] = -k;
  }
  // The count is global, so it is put back at the end for tests that run later in the same
  // process.
  const int saved = FLDCONST.nc;
  FLDCONST.nc = 3;
  SWAPX(x, y);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(x[k], k <= 3 ? -k : k) << k;
    EXPECT_EQ(y[k], k <= 3 ? k : -k) << k;
  }
  // With no components nothing moves: x[1] keeps the -1 it got from the first exchange.
  FLDCONST.nc = 0;
  SWAPX(x, y);
  EXPECT_EQ(x[1], -1.0);
  FLDCONST.nc = saved;
}

}  // namespace
}  // namespace valmeko
