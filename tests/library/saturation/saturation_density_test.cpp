// Saturation at given density against independent check values (published
// gas constants), round trips through SATT at the library's gas constant, and
// the special results: critical density, densities beyond the triple point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/eos/pressure.h"
#include "library/properties/free_energy.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "../setup/project_blends.h"
#include "saturation_check_values.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::kCheckValues;
using testing::SatRow;
using testing::LoadProjectFluid;
using testing::PureComposition;
using testing::UsePublishedGasConstants;

struct SatDState {
  int kr = 0, ierr = 0;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  std::string herr;
};

SatDState SatAtD(double d, int kph = 0) {
  SatDState s;
  CompVec x{}, y{};
  SATD(d, PureComposition(), kph, s.kr, s.t, s.p, s.dl, s.dv, x, y, s.ierr, s.herr);
  return s;
}

double Rel(double a, double b) { return std::abs(a / b - 1.0); }

TEST(SaturationDensityTest, LiquidAndVapourDensitiesGiveCheckState) {
  std::string loaded;
  for (const SatRow& row : kCheckValues) {
    if (loaded != row.file) {
      ASSERT_TRUE(LoadProjectFluid(row.file));
      UsePublishedGasConstants();
      loaded = row.file;
    }
    const std::string where = std::string(row.file) + " T=" + std::to_string(row.t);
    for (int side = 1; side <= 2; ++side) {
      const SatDState s = SatAtD(side == 1 ? row.dl : row.dv);
      ASSERT_EQ(s.ierr, 0) << where << " side " << side << ": " << s.herr;
      EXPECT_EQ(s.kr, side) << where;
      EXPECT_LT(Rel(s.t, row.t), 1e-9) << where << " side " << side;
      EXPECT_LT(Rel(s.p, row.p), 1e-8) << where << " side " << side;
      EXPECT_LT(Rel(s.dl, row.dl), 1e-8) << where << " side " << side;
      EXPECT_LT(Rel(s.dv, row.dv), 1e-8) << where << " side " << side;
    }
    ExpectFlagsAtRest();
  }
}

// At the library's own gas constant: SATT then SATD on either density returns
// the temperature, and the two phases have equal pressure and Gibbs energy.
TEST(SaturationDensityTest, RoundTripThroughSattAndEqualGibbsEnergy) {
  ASSERT_TRUE(LoadProjectFluid("R32.FLD"));
  const CompVec z = PureComposition();
  for (const double t : {140.0, 180.0, 250.0, 300.0, 340.0, 350.0}) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(t, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    for (const double d : {dl, dv}) {
      const SatDState s = SatAtD(d);
      const std::string where = "T=" + std::to_string(t) + " D=" + std::to_string(d);
      ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
      EXPECT_LT(std::abs(s.t - t), 1e-7) << where;
      EXPECT_LT(Rel(s.p, p), 1e-8) << where;
      double pl = 0.0, pv = 0.0, a = 0.0, gl = 0.0, gv = 0.0;
      PRESTD(s.t, s.dl, z, pl);
      PRESTD(s.t, s.dv, z, pv);
      AGTD(s.t, s.dl, z, a, gl);
      AGTD(s.t, s.dv, z, a, gv);
      EXPECT_LT(Rel(pv, s.p), 1e-8) << where;
      EXPECT_LT(std::abs(gl - gv) / (GASCONST.rxgas * s.t), 1e-9) << where;
    }
  }
  ExpectFlagsAtRest();
}

TEST(SaturationDensityTest, CriticalDensityGivesCriticalPointWithoutError) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, PureComposition(), tc, pc, dc, ierr, herr);
  const struct {
    double d;
    int kr;
  } cases[] = {{dc + 0.0005, kPhaseLiquid}, {dc - 0.0005, kPhaseVapour}};
  for (const auto& c : cases) {
    const SatDState s = SatAtD(c.d);
    EXPECT_EQ(s.ierr, 0) << s.herr;
    EXPECT_EQ(s.kr, c.kr);
    EXPECT_EQ(s.t, tc);
    EXPECT_EQ(s.p, pc);
    EXPECT_EQ(s.dl, dc);
    EXPECT_EQ(s.dv, dc);
  }
  ExpectFlagsAtRest();
}

// Densities the saturation line cannot reach: zero, and beyond the triple-point
// densities of a fluid without melting or sublimation equation.
TEST(SaturationDensityTest, DensitiesBeyondTheTriplePointWithoutLinesAreErrors) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, PureComposition(), tc, pc, dc, ierr, herr);
  const SatDState zero = SatAtD(0.0);
  // The first call has stored the triple-point densities of the equation.
  const double dtpn = FLDCONST.dtpn[1], dtpv = FLDCONST.dtpv[1];
  ASSERT_GT(dtpn, 15.0);
  ASSERT_GT(dtpv, 0.0);
  EXPECT_EQ(zero.ierr, kDensityOutOfRange);
  EXPECT_NE(zero.herr.find("[SATD error 2] Density below triple-point vapor density: D ="), std::string::npos)
      << zero.herr;
  EXPECT_EQ(zero.t, tc);
  EXPECT_EQ(zero.dl, dc);

  const SatDState thin = SatAtD(0.5 * dtpv);
  EXPECT_EQ(thin.ierr, kDensityOutOfRange);
  EXPECT_EQ(thin.kr, kPhaseSublimation);
  EXPECT_NE(thin.herr.find("below triple-point vapor density"), std::string::npos) << thin.herr;
  EXPECT_EQ(thin.p, pc);

  const SatDState dense = SatAtD(dtpn + 0.5);
  EXPECT_EQ(dense.ierr, kDensityOutOfRange);
  EXPECT_EQ(dense.kr, kPhaseMelting);
  EXPECT_NE(dense.herr.find("[SATD error 2] Density above triple-point liquid density: D ="), std::string::npos)
      << dense.herr;
  EXPECT_EQ(dense.t, FLDCONST.ttpn[1]);
  EXPECT_EQ(dense.p, FLDCONST.ptpn[1]);
  EXPECT_EQ(dense.dl, dtpn);
  ExpectFlagsAtRest();
}

// A liquid denser than at the triple point lies on the melting line: the
// pressure of the state is the melting pressure at its temperature.
TEST(SaturationDensityTest, DenseLiquidLiesOnTheMeltingLine) {
  ASSERT_TRUE(LoadProjectFluid("PROPANE.FLD"));
  const CompVec z = PureComposition();
  const double d = FLDCONST.dtpn[1] + 0.3;
  const SatDState s = SatAtD(d);
  ASSERT_EQ(s.ierr, 0) << s.herr;
  EXPECT_EQ(s.kr, kPhaseMelting);
  EXPECT_GT(s.t, FLDCONST.ttpn[1]);
  EXPECT_LT(Rel(s.dl, d), 1e-6);
  double pm = 0.0, dm = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(s.t, z, kPhaseMelting, pm, dm, dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_LT(Rel(s.p, pm), 1e-8);
  double p_at_d = 0.0;
  PRESTD(s.t, d, z, p_at_d);
  EXPECT_LT(Rel(p_at_d, pm), 1e-5);
  ExpectFlagsAtRest();
}

// SATD refused a blend's bubble points near the top of the envelope with error
// 160 (R410A, R513A within 0.01 K of the top, R407C within 0.06 K): their
// densities lie below the critical-density estimate that picks the branch,
// and the dew branch it picked holds no such density. The other branch is now
// tried when the first fails. (Within some 3e-4 K of the top the line
// iteration itself still fails: error 160.)
TEST(SaturationDensityTest, BlendBubblePointsNearTheTopComeBack) {
  for (const setup_test::ProjectBlend& blend : {setup_test::kR410A, setup_test::kR407C, setup_test::kR513A}) {
    const CompVec z = setup_test::LoadProjectBlend(blend);
    const auto bubble = [&](double t, double& dl) {
      double p = 0.0, dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(t, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
      return ierr;
    };
    // The top of the bubble line, by bisection on where SATT answers.
    double lo = 300.0, hi = 400.0, dl = 0.0;
    ASSERT_EQ(bubble(lo, dl), 0) << blend.name;
    for (int k = 0; k < 45; ++k) (StopsTheCall(bubble(0.5 * (lo + hi), dl)) ? hi : lo) = 0.5 * (lo + hi);
    for (const double below : {1e-2, 3e-3, 1e-3}) {
      const double t = lo - below;
      ASSERT_EQ(bubble(t, dl), 0) << blend.name << " " << below;
      int kr = 0, ierr = 0;
      double tb = 0.0, pb = 0.0, dlb = 0.0, dvb = 0.0;
      CompVec x{}, y{};
      std::string herr;
      SATD(dl, z, kPhaseNotGiven, kr, tb, pb, dlb, dvb, x, y, ierr, herr);
      EXPECT_EQ(ierr, 0) << blend.name << " " << below << ": " << herr;
      EXPECT_EQ(kr, kPhaseLiquid) << blend.name << " " << below;
      EXPECT_NEAR(tb, t, 1e-9 * t) << blend.name << " " << below;
      EXPECT_NEAR(dlb, dl, 1e-8 * dl) << blend.name << " " << below;
    }
  }
}

}  // namespace
}  // namespace valmeko
