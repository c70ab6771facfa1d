// Properties along the saturation line checked against independent values
// (published enthalpies of vaporisation) and against finite differences of
// saturation states (Clapeyron slope, T ds/dT along the line, du/dT at
// constant overall volume inside the dome).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_line.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::LoadProjectFluid;
using testing::PureComposition;
using testing::SaturatedAt;
using testing::SaturatedPure;
using testing::UsePublishedGasConstants;

// The deviation is relative to b, so b is the reference and must not be zero: Rel(1.01, 1.0) gives
// 0.01. A NaN in either argument fails the surrounding EXPECT_LT, as comparisons with NaN are
// false.
double Rel(double a, double b) { return std::abs(a / b - 1.0); }

// hV - hL of the check values at 0.6, 0.8 and 0.95 Tc (published gas constants).
TEST(SaturationLineTest, EnthalpyOfVaporisationMatchesCheckValues) {
  // Each hvap is written as hV - hL, so the plus sign in the first row comes from a negative
  // liquid enthalpy: 22486.13 - (-1098.16) = 23584.29.
  const struct {
    const char* file;
    double t, p, hvap;
  } rows[] = {
      {"R134A.FLD", 224.527179951, 31.8936217627, 22486.1267529 + 1098.1638138},
      {"R134A.FLD", 299.369573268, 689.888414262, 27018.6574823 - 8993.3861946},
      {"R32.FLD", 333.692250427, 3980.26471147, 18911.7666552 - 9891.65788207},
      {"PROPANE.FLD", 295.912007161, 898.966871138, 21763.4574526 - 6787.30706766},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    // This has to follow the load, since it copies the constants read from the fluid's file over
    // those in use. It also clears the cached saturation points.
    UsePublishedGasConstants();
    for (const int iflag : {1, 2}) {
      double hvap = 0.0, dh0 = 0.0;
      int ierr = 0;
      std::string herr;
      HVAPZTN(row.t, row.p, PureComposition(), iflag, hvap, dh0, ierr, herr);
      ASSERT_EQ(ierr, 0) << row.file << ": " << herr;
      EXPECT_LT(Rel(hvap, row.hvap), 1e-8) << row.file << " iflag " << iflag;
      // The vapour's residual enthalpy is negative: the ideal gas lies above it.
      EXPECT_GT(dh0, hvap) << row.file;
    }
  }
  ExpectFlagsAtRest();
}

TEST(SaturationLineTest, ClapeyronSlopeAndSaturationHeatCapacities) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  const double dt = 1e-3;
  for (const double t : {200.0, 280.0, 350.0}) {
    const SaturatedPure lo = SaturatedAt(t - dt), hi = SaturatedAt(t + dt);
    // The error of a central difference shrinks with dt squared. A pure fluid has one saturation
    // pressure at t, so this slope is the reference for both phases.
    const double slope = (hi.p - lo.p) / (2.0 * dt);
    for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
      double p = 0.0, d = 0.0, csat = 0.0, dpdt = 0.0, p2 = 0.0, d2 = 0.0, csat2 = 0.0;
      int ierr = 0;
      std::string herr;
      DPTSATK(1, t, kph, p, d, csat, dpdt, ierr, herr);
      ASSERT_EQ(ierr, 0) << herr;
      CSATK(1, t, kph, p2, d2, csat2, ierr, herr);
      ASSERT_EQ(ierr, 0) << herr;
      // Exact equality: CSATK has to arrive at the very csat of DPTSATK, not merely agree within a
      // tolerance.
      EXPECT_EQ(csat2, csat);
      EXPECT_LT(Rel(dpdt, slope), 1e-6) << "T=" << t;
      // csat = T ds/dT along the saturated side.
      double sm = 0.0, sp = 0.0;
      SOFTD(t - dt, kph == kPhaseVapour ? lo.dv : lo.dl, z, sm);
      SOFTD(t + dt, kph == kPhaseVapour ? hi.dv : hi.dl, z, sp);
      const double csat_fd = t * (sp - sm) / (2.0 * dt);
      // The heat capacity along the saturated vapour can be negative or near zero. The absolute
      // value keeps the bound positive, and the added 1e-3 keeps it from vanishing there.
      EXPECT_LT(std::abs(csat - csat_fd), 1e-4 * std::abs(csat_fd) + 1e-3) << "T=" << t << " kph " << kph;
      const SaturatedPure s = SaturatedAt(t);
      EXPECT_EQ(d, kph == kPhaseVapour ? s.dv : s.dl);
      EXPECT_EQ(p, s.p);
    }
  }
  ExpectFlagsAtRest();
}

TEST(SaturationLineTest, CriticalPointHasNoSaturationSlope) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  // The outputs start at 1 so that the zeros checked below show that the failed call wrote them.
  double p = 1.0, d = 1.0, csat = 1.0, dpdt = 1.0;
  int ierr = 0;
  std::string herr;
  DPTSATK(1, FLDCONST.tcrit[1], kPhaseLiquid, p, d, csat, dpdt, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_NE(herr.find("[DPTSATK error 151] Iteration failed to converge."), std::string::npos) << herr;
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(csat, 0.0);
  EXPECT_EQ(dpdt, 0.0);

  double cv2p = 1.0, d2p = 0.0;
  CV2PK(1, FLDCONST.tcrit[1] + 5.0, d2p, cv2p, csat, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_NE(herr.find("[CV2PK error 151]"), std::string::npos) << herr;
  EXPECT_EQ(cv2p, 0.0);
  ExpectFlagsAtRest();
}

// Internal energy of the two-phase mixture at overall density d.
double TwoPhaseEnergy(double t, double d, const CompVec& z) {
  const SaturatedPure s = SaturatedAt(t);
  // Lever rule in molar volumes: q is 0 at d = s.dl and 1 at d = s.dv. With dl = 20, dv = 1 and d
  // = 2 it is (0.5 - 0.05) / (1 - 0.05) = 0.474. It is not clamped, so a d just above s.dl gives a
  // slightly negative q and the energy runs on smoothly.
  const double q = (1.0 / d - 1.0 / s.dl) / (1.0 / s.dv - 1.0 / s.dl);
  double el = 0.0, ev = 0.0;
  EOFTD(t, s.dl, z, el);
  EOFTD(t, s.dv, z, ev);
  return (1.0 - q) * el + q * ev;
}

TEST(SaturationLineTest, TwoPhaseHeatCapacityIsEnergySlopeAtFixedVolume) {
  ASSERT_TRUE(LoadProjectFluid("R32.FLD"));
  const CompVec z = PureComposition();
  const double t = 260.0, dt = 0.005;
  const SaturatedPure s = SaturatedAt(t);
  for (const double d : {0.0, 0.5 * s.dl, 3.0 * s.dv}) {
    double dd = d, cv2p = 0.0, csat = 0.0;
    int ierr = 0;
    std::string herr;
    CV2PK(1, t, dd, cv2p, csat, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    if (d <= 0.0) {
      EXPECT_EQ(dd, s.dl);
    }
    // The density is dd, not d, because CV2PK replaces a zero density by the saturated liquid's.
    // In that case the warmer state has q just below 0 and the colder one just above.
    const double cv_fd = (TwoPhaseEnergy(t + dt, dd, z) - TwoPhaseEnergy(t - dt, dd, z)) / (2.0 * dt);
    EXPECT_LT(Rel(cv2p, cv_fd), 1e-4) << "D=" << dd;
  }
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
