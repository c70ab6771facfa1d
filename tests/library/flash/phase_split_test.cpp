// Phase compositions from a vapour fraction: the interpolation between the
// bubble and dew points, and the repair of a pair whose lever rule left (-1, 2).
#include <gtest/gtest.h>

#include <cmath>

#include "library/flash/phase_split.h"
#include "library/flash/quality_code_values.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class PhaseSplit : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_nc_ = FLDCONST.nc;
    FLDCONST.nc = 3;
    z_[1] = 0.5, z_[2] = 0.3, z_[3] = 0.2;
    xdew_[1] = 0.2, xdew_[2] = 0.3, xdew_[3] = 0.5;  // incipient liquid of the dew point
    ybub_[1] = 0.8, ybub_[2] = 0.15, ybub_[3] = 0.05;  // incipient vapour of the bubble point
  }
  void TearDown() override { FLDCONST.nc = saved_nc_; }
  int saved_nc_ = 0;
  CompVec z_{}, xdew_{}, ybub_{}, x_{}, y_{};
};

TEST_F(PhaseSplit, EndsReproduceTheSaturationPoints) {
  double q = 0.0;
  PHSPL2(kPhaseSplitEstimate, 1, q, z_, xdew_, ybub_, x_, y_);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_DOUBLE_EQ(x_[i], z_[i]);
    EXPECT_DOUBLE_EQ(y_[i], ybub_[i]);
  }
  q = 1.0;
  PHSPL2(kPhaseSplitEstimate, 1, q, z_, xdew_, ybub_, x_, y_);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_DOUBLE_EQ(x_[i], xdew_[i]);
    EXPECT_DOUBLE_EQ(y_[i], z_[i]);
  }
}

TEST_F(PhaseSplit, QualityOutsideTheUnitIntervalIsPulledIn) {
  const struct {
    double in, out;
  } cases[] = {{1.3, 0.95}, {-0.2, 0.05}, {kQualitySupercritical, 0.95}, {kQualitySubcooled, 0.05}};
  for (const auto& c : cases) {
    double q = c.in;
    PHSPLT(kPhaseSplitEstimate, 1, q, z_, xdew_, ybub_, x_, y_);
    EXPECT_EQ(q, c.out) << c.in;
    EXPECT_NEAR(x_[1], (1.0 - c.out) * z_[1] + c.out * xdew_[1], 1e-15);
  }
}

TEST_F(PhaseSplit, OtherModesChangeNothing) {
  double q = 0.4;
  x_[1] = 7.0;
  for (const int no_mode : {kPhaseSplitEstimate - 1, kPhaseSplitRepair + 1})
    PHSPLT(no_mode, 1, q, z_, xdew_, ybub_, x_, y_);
  EXPECT_EQ(q, 0.4);
  EXPECT_EQ(x_[1], 7.0);
}

// The repair lands in (-1, 2) after one pass with the spread factor 0.8:
// liquid fractions above the mean move away from it, vapour fractions at or
// below the mean are divided by 0.8, the rest keep the caller's y.
TEST_F(PhaseSplit, RepairAfterOnePass) {
  CompVec xa{}, ya{};
  xa[1] = 0.3, xa[2] = 0.4, xa[3] = 0.3;
  ya[1] = 0.6, ya[2] = 0.3, ya[3] = 0.1;
  y_[1] = 0.7;  // not rescaled (ya above the mean 1/3): kept as passed
  double q = 5.0;
  PHSPLT(kPhaseSplitRepair, 1, q, z_, xa, ya, x_, y_);
  const double x1 = 0.3 * 0.8, x2 = 1.0 - 0.6 * 0.8, x3 = 0.3 * 0.8, sx = x1 + x2 + x3;
  const double y2 = 0.3 / 0.8, y3 = 0.1 / 0.8, sy = 0.7 + y2 + y3;
  EXPECT_NEAR(x_[1], x1 / sx, 1e-15);
  EXPECT_NEAR(x_[2], x2 / sx, 1e-15);
  EXPECT_NEAR(y_[1], 0.7 / sy, 1e-15);
  EXPECT_NEAR(y_[3], y3 / sy, 1e-15);
  EXPECT_NEAR(q, (z_[1] - x_[1]) / (y_[1] - x_[1]), 1e-14);
  EXPECT_GT(q, -1.0);
  EXPECT_LT(q, 2.0);
}

// A composition whose sum is not positive is left undivided in the repair as
// in the estimate (no division by zero, no sign flip).
TEST_F(PhaseSplit, RepairKeepsAVectorWithoutPositiveSum) {
  CompVec xa{}, ya{};
  double q = 0.5;
  y_ = CompVec{};
  PHSPLT(kPhaseSplitRepair, 1, q, z_, xa, ya, x_, y_);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(std::isfinite(x_[i]));
    EXPECT_EQ(y_[i], 0.0);
  }
}

}  // namespace
}  // namespace valmeko
