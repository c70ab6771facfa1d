/*
 * Checks the start estimates for blend saturation against Wilson's vapour pressure formula, worked
 * out again in the fixture. The fixture writes the critical constants straight into the library's
 * global blocks, so no fluid file is read. The tests build on each other: first the bubble and dew
 * pressures at given T, then the temperatures that invert them, then a split at a pressure between
 * the two.
 */
#include "library/error_sentinel.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/phase_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Critical constants and acentric factors of R32 and R125 (R410A components).
class MixtureEstimatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FLDCONST.nc = 2;
    LIBFLAGS.iwater = 0;
    const double c[2][3] = {{351.255, 5782.0, 0.2769}, {339.173, 3617.7, 0.3052}};
    for (std::size_t i = 1; i <= 2; ++i) {
      FLDCONST.tcrit[i] = c[i - 1][0];
      FLDCONST.pcrit[i] = c[i - 1][1];
      FLDCONST.accen[i] = c[i - 1][2];
      FLDCONST.dipole[i] = -1.0;
    }
    z[1] = 0.6976;
    z[2] = 0.3024;
  }
  void TearDown() override { FLDCONST.nc = 0; }

  // Wilson's estimate of a component's vapour pressure in kPa; at T = tcrit the exponent is zero
  // and it gives pcrit. At 280 K it is about 1009 for component 1 and 822 for component 2.
  static double wilson(std::size_t i, double T) {
    return FLDCONST.pcrit[i] * std::exp(5.373 * (1.0 + FLDCONST.accen[i]) * (1.0 - FLDCONST.tcrit[i] / T));
  }
  CompVec z{};
};

TEST_F(MixtureEstimatesTest, BubbleAndDewPressuresAreTheWilsonSums) {
  const double T = 280.0;
  double f = -1.0;
  CompVec xy{};
  int ierr = kErrorNotSet;
  std::string herr;
  KVALEST(kKvalBubblePressure, T, 0.0, 0.0, z, f, xy, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // The bubble pressure is the mole-fraction mean of the Wilson pressures, about 952 kPa here; the
  // dew pressure below is their harmonic mean, about 944 kPa.
  EXPECT_NEAR(f, z[1] * wilson(1, T) + z[2] * wilson(2, T), 1e-9 * f);
  KVALEST(kKvalDewPressure, T, 0.0, 0.0, z, f, xy, ierr, herr);
  EXPECT_NEAR(f, 1.0 / (z[1] / wilson(1, T) + z[2] / wilson(2, T)), 1e-9 * f);
  // T <= 0 leaves the outputs alone.
  f = 42.0;
  KVALEST(kKvalBubblePressure, 0.0, 0.0, 0.0, z, f, xy, ierr, herr);
  EXPECT_EQ(f, 42.0);
}

// The bubble temperature at P is the temperature whose bubble pressure is P;
// the incipient phases are the ideal K-value compositions.
TEST_F(MixtureEstimatesTest, TemperatureEstimatesInvertThePressureEstimates) {
  for (int kind : {kBubbleAtP, kDewAtP}) {
    double T = 0.0, P = 1000.0;
    CompVec x{}, y{};
    int ierr = kErrorNotSet;
    std::string herr;
    SATKEST(kind, T, P, z, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << kind;
    double Tp = T, Pb = 0.0;
    CompVec x2{}, y2{};
    // Subtracting the offset turns a kind at given P into the same side's kind at given T, so the
    // estimated T has to lead back to 1000 kPa.
    SATKEST(kind - kKindAtPOffset, Tp, Pb, z, x2, y2, ierr, herr);
    EXPECT_NEAR(Pb, 1000.0, 1e-5) << kind;
    if (kind == kBubbleAtP) {
      EXPECT_NEAR(y[1], z[1] * wilson(1, T) / 1000.0, 1e-7);
      EXPECT_EQ(x[1], z[1]);
    } else {
      EXPECT_NEAR(x[1], z[1] * 1000.0 / wilson(1, T), 1e-7);
      EXPECT_EQ(y[2], z[2]);
    }
  }
  double T = 300.0, P = 100.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  // One past the last kind is no kind at all and must be refused.
  SATKEST(kDewAtP + 1, T, P, z, x, y, ierr, herr);
  EXPECT_EQ(ierr, kFailedWithoutMessage);
}

TEST_F(MixtureEstimatesTest, SplitInsideAndOutsideTheEstimatedEnvelope) {
  const double T = 280.0;
  double pb = 0.0, pd = 0.0, t = T;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATKEST(kBubbleAtT, t, pb, z, x, y, ierr, herr);
  // SATKEST takes T by reference, so it is set again before the second call.
  t = T;
  SATKEST(kDewAtT, t, pd, z, x, y, ierr, herr);
  SAT0EST(T, 0.5 * (pb + pd), z, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0);
  // Lever rule: z lies between x and y, and the K-values are the Wilson ones.
  EXPECT_GT((y[1] - z[1]) * (z[1] - x[1]), 0.0);
  // The K-value is the Wilson pressure over P: midway between dew and bubble, near 948 kPa, it is
  // about 1.06 for component 1.
  EXPECT_NEAR(y[1] / x[1], wilson(1, T) / (0.5 * (pb + pd)), 1e-6);
  // Above the bubble pressure there is no split, and both phases come back with the composition z.
  SAT0EST(T, 1.1 * pb, z, x, y, ierr, herr);
  EXPECT_EQ(ierr, kNoSolution);
  EXPECT_EQ(x[1], z[1]);
  EXPECT_EQ(y[2], z[2]);
}

}  // namespace
}  // namespace valmeko
