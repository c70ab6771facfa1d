// Saturation at given density against independent check values (published
// gas constants), round trips through SATT at the library's gas constant, and
// the special results: critical density, densities beyond the triple point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/flash/quality_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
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

// The melting pressure at t (SATT on the melting branch).
SatDState MeltingAtT(double t) {
  SatDState s;
  s.t = t, s.kr = kPhaseMelting;
  CompVec x{}, y{};
  SATT(t, PureComposition(), kPhaseMelting, s.p, s.dl, s.dv, x, y, s.ierr, s.herr);
  return s;
}

TEST(SaturationDensityTest, LiquidAndVapourDensitiesGiveCheckState) {
  std::string loaded;
  for (const SatRow& row : kCheckValues) {
    if (loaded != row.file) {
      ASSERT_TRUE(LoadProjectFluid(row.file));
      UsePublishedGasConstants();
      loaded = row.file;
    }
    const std::string where = std::string(row.file) + " T=" + std::to_string(row.t);
    for (const int side : {kPhaseLiquid, kPhaseVapour}) {
      const SatDState s = SatAtD(side == kPhaseLiquid ? row.dl : row.dv);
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

// Liquids near the triple point, where the pressure at the given density
// climbs steeply with T and the equal-Gibbs search first warms out of the
// two-phase region, and vapours: the answer has equal pressures and is
// within the search's tolerance of the temperature of equal Gibbs energies:
// (gl - gv) / (sl - sv) below 1e-8 K.
TEST(SaturationDensityTest, WarmedUpStartsEndAtEqualGibbsEnergy) {
  const struct {
    const char* file;
    double t;  // K
  } rows[] = {{"AMMONIA.FLD", 200.0}, {"PROPANE.FLD", 100.0}, {"R134A.FLD", 180.0},
              {"R32.FLD", 150.0},     {"R1234YF.FLD", 230.0}, {"CO2.FLD", 230.0}};
  for (const auto& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    const CompVec z = PureComposition();
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(row.t, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << row.file << ": " << herr;
    for (const double d : {dl, dv}) {
      const std::string where = std::string(row.file) + " D=" + std::to_string(d);
      const SatDState s = SatAtD(d);
      ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
      EXPECT_LT(std::abs(s.t - row.t), 1e-7) << where;
      double pl = 0.0, pv = 0.0, e = 0.0, h = 0.0, sl = 0.0, sv = 0.0, gl = 0.0, gv = 0.0;
      PEHSG(s.t, s.dl, z, pl, e, h, sl, gl);
      PEHSG(s.t, s.dv, z, pv, e, h, sv, gv);
      // A stiff liquid's pressure carries the rounding of D R T.
      EXPECT_LT(std::abs(pl - pv), 1e-8 * std::max(pv, 1e-3 * s.dl * GASCONST.rxgas * s.t)) << where;
      EXPECT_LT(std::abs((gl - gv) / (sl - sv)), 1e-8) << where;
    }
  }
  ExpectFlagsAtRest();
}

// R134a's liquids of 13.876746 to 13.876796 mol/dm3 (saturated at 233.78 K)
// were refused with error 160: the equal-Gibbs search's secant steps swung
// about the root from an ancillary start 1.7 K above it until one threw T to
// 41 K, where the pressure exceeds 1e15 kPa, the refusal of a density beyond
// the equation. The line iteration now takes over from such a step. Each
// answer gives D back and has equal pressures and Gibbs energies.
TEST(SaturationDensityTest, WildEqualGibbsStepHandsOverToTheLineIteration) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  for (const double d : {13.876746, 13.876774544237406, 13.876796}) {
    const std::string where = "D=" + std::to_string(d);
    const SatDState s = SatAtD(d);
    ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
    EXPECT_EQ(s.kr, kPhaseLiquid) << where;
    EXPECT_LT(Rel(s.dl, d), 1e-12) << where;
    EXPECT_NEAR(s.t, 233.78, 0.01) << where;
    double pl = 0.0, pv = 0.0, e = 0.0, h = 0.0, sl = 0.0, sv = 0.0, gl = 0.0, gv = 0.0;
    PEHSG(s.t, s.dl, z, pl, e, h, sl, gl);
    PEHSG(s.t, s.dv, z, pv, e, h, sv, gv);
    EXPECT_LT(std::abs(pl - pv), 1e-8 * std::max(pv, 1e-3 * s.dl * GASCONST.rxgas * s.t)) << where;
    EXPECT_LT(std::abs(gl - gv) / (GASCONST.rxgas * s.t), 1e-9) << where;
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
  const SatDState m = MeltingAtT(s.t);
  ASSERT_EQ(m.ierr, 0) << m.herr;
  EXPECT_LT(Rel(s.p, m.p), 1e-8);
  double p_at_d = 0.0;
  PRESTD(s.t, d, z, p_at_d);
  EXPECT_LT(Rel(p_at_d, m.p), 1e-5);
  ExpectFlagsAtRest();
}

// Isobutane's melting-line liquid is lighter than at the triple point over
// the first 5 K above it: densities just above the triple point's lie on the
// line some 5 K up, where SATD stopped in that dip on its (loosened) tolerance
// and answered states up to 7e-5 off D with no error. An answer must be the
// melting line's liquid of D: the melting pressure at its T, and the liquid
// of the equation at that T and P has density D. Otherwise the call is
// refused.
TEST(SaturationDensityTest, DensitiesJustAboveTheTriplePointLiquidAreOnTheMeltingLineOrRefused) {
  const CompVec z = PureComposition();
  for (const char* fluid : {"ISOBUTAN.FLD", "PROPANE.FLD", "BUTANE.FLD"}) {
    ASSERT_TRUE(LoadProjectFluid(fluid));
    SatAtD(1.0);  // stores the triple-point densities of the equation
    const double dtpn = FLDCONST.dtpn[1];
    for (const double above : {1e-9, 1e-7, 1e-6, 1e-5, 5.6e-5, 1e-3}) {
      const double d = dtpn * (1.0 + above);
      SCOPED_TRACE(::testing::Message() << fluid << " D/Dtp - 1 = " << above);
      const SatDState s = SatAtD(d);
      if (s.ierr != 0) {
        EXPECT_EQ(s.ierr, kSaturationAtDNotConverged) << s.herr;
        continue;
      }
      EXPECT_EQ(s.kr, kPhaseMelting);
      EXPECT_LT(Rel(s.dl, d), 1e-9);
      const SatDState m = MeltingAtT(s.t);
      ASSERT_EQ(m.ierr, 0) << m.herr;
      EXPECT_LT(Rel(s.p, m.p), 1e-9);
      double dliq = 0.0;
      int ierr = 0;
      std::string herr;
      TPRHO(s.t, m.p, z, kPhaseLiquid, kNoStartValues, dliq, ierr, herr);
      ASSERT_EQ(ierr, 0) << herr;
      EXPECT_LT(Rel(dliq, d), 1e-9) << "T " << s.t;
    }
  }
  ExpectFlagsAtRest();
}

// SATD refused a blend's bubble points near the top of the envelope with error
// 160 (R410A, R513A within 0.01 K of the top, R407C within 0.06 K): their
// densities lie below the critical-density estimate that picks the branch,
// and the dew branch it picked holds no such density. The other branch is now
// tried when the first fails.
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

// Next to the top of each default blend's envelope (the highest temperature
// of its bubble and of its dew points, less 1e-4 to 1e-6 of it) the saturated
// density of the quality flash at T comes back from SATD as the same state:
// there the line iterations crept towards the turn of the line and stopped
// short (error 160) or 1e-7 off the density (R454B dew 2.6e-6, R507A bubble
// 4.4e-7).
TEST(SaturationDensityTest, BlendDensitiesNextToTheTopOfTheEnvelopeComeBack) {
  struct Top {
    const setup_test::ProjectBlend& blend;
    double t_bubble, t_dew;  // K: a little below the highest bubble and dew point
  };
  const Top tops[] = {
      {setup_test::kR404A, 345.269915, 345.27139}, {setup_test::kR407C, 359.283447, 359.342852},
      {setup_test::kR410A, 344.494286, 344.492901}, {setup_test::kR454B, 351.422753, 351.431042},
      {setup_test::kR507A, 343.765749, 343.765827}, {setup_test::kR513A, 368.560689, 368.560603},
  };
  for (const Top& top : tops) {
    const CompVec z = setup_test::LoadProjectBlend(top.blend);
    for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
      for (const double below : {1e-4, 1e-5, 1e-6}) {
        const double t = (kph == kPhaseLiquid ? top.t_bubble : top.t_dew) * (1.0 - below);
        const std::string where = std::string(top.blend.name) + (kph == kPhaseLiquid ? " bubble " : " dew ") +
                                  std::to_string(below);
        double p = 0.0, d = 0.0, dl = 0.0, dv = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
        CompVec x{}, y{};
        int ierr = 0;
        std::string herr;
        TQFLSH(t, kph == kPhaseLiquid ? 0.0 : 1.0, z, kQualityMolar, p, d, dl, dv, x, y, e, h, s, cv, cp, w, ierr,
               herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        const double dsat = kph == kPhaseLiquid ? dl : dv;
        int kr = 0;
        double ts = 0.0, ps = 0.0, dls = 0.0, dvs = 0.0;
        SATD(dsat, z, kPhaseNotGiven, kr, ts, ps, dls, dvs, x, y, ierr, herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        EXPECT_EQ(kr, kph) << where;
        EXPECT_LT(Rel(kr == kPhaseLiquid ? dls : dvs, dsat), 1e-9) << where;
        EXPECT_LT(Rel(ts, t), 1e-9) << where;
        EXPECT_LT(Rel(ps, p), 1e-8) << where;
      }
    }
  }
  ExpectFlagsAtRest();
}

// Across the critical point of R454B, from the highest dew points to the
// highest bubble points, every density is a saturated state: both phases at
// the pressure returned and of equal fugacities. There the curvature test
// calls both phases vapour-like and the K-value iteration, converged, was
// refused (error 160).
TEST(SaturationDensityTest, BlendDensitiesAcrossTheCriticalPointAreSaturatedStates) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR454B);
  for (const double d : {6.93, 6.98, 7.02, 7.09, 7.13, 7.18}) {
    int kr = 0, ierr = 0;
    double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    std::string herr;
    SATD(d, z, kPhaseNotGiven, kr, t, p, dl, dv, x, y, ierr, herr);
    const std::string where = "D=" + std::to_string(d);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    EXPECT_LT(Rel(kr == kPhaseLiquid ? dl : dv, d), 1e-9) << where;
    EXPECT_GT(Rel(dl, dv), 1e-4) << where;  // two phases, not the feed twice
    double pl = 0.0, pv = 0.0;
    PRESTD(t, dl, x, pl);
    PRESTD(t, dv, y, pv);
    EXPECT_LT(Rel(pl, p), 1e-8) << where;
    EXPECT_LT(Rel(pv, p), 1e-8) << where;
    CompVec fl{}, fv{};
    FUGX(t, dl, x, fl, ierr, herr);
    FUGX(t, dv, y, fv, ierr, herr);
    for (int i = 1; i <= FLDCONST.nc; ++i) EXPECT_LT(Rel(fl[i], fv[i]), 1e-8) << where << " component " << i;
  }
  ExpectFlagsAtRest();
}

// Within some 5e-4 of a blend's critical density SATD refused the densities
// with error 160 (R454B 7.0513 to 7.0566, R407C 5.618, R404A 4.9873, the last
// only after earlier calls): the fugacities no longer tell the states apart
// there, and the walk along the envelope stalled. Each is now a saturated
// state (one call after the other, so that the kept stores carry over) on
// the same envelope as the states 0.5 % either side of it, which are solved
// well: the mean of the feed's and the incipient phase's densities varies
// slowly through the critical point, and matches theirs (a state on the
// wrong side of it missed by 3e-4 to 5e-4).
TEST(SaturationDensityTest, BlendDensitiesNextToTheCriticalDensityAreSaturatedStates) {
  struct Near {
    const setup_test::ProjectBlend& blend;
    std::vector<double> densities;  // mol/dm3
  };
  const Near table[] = {{setup_test::kR454B, {7.0513, 7.054, 7.0566}},
                        {setup_test::kR407C, {5.618}},
                        {setup_test::kR404A, {4.9873}}};
  struct Answer {
    int kr = 0, ierr = 0;
    double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    std::string herr;
  };
  const auto sat_at = [](double d, const CompVec& z) {
    Answer a;
    SATD(d, z, kPhaseNotGiven, a.kr, a.t, a.p, a.dl, a.dv, a.x, a.y, a.ierr, a.herr);
    return a;
  };
  for (const Near& near : table) {
    const CompVec z = setup_test::LoadProjectBlend(near.blend);
    for (const double d : near.densities) {
      const std::string where = std::string(near.blend.name) + " D=" + std::to_string(d);
      const Answer a = sat_at(d, z);
      ASSERT_EQ(a.ierr, 0) << where << ": " << a.herr;
      const bool bubble = a.kr == kPhaseLiquid;
      const double d_feed = bubble ? a.dl : a.dv, d_incipient = bubble ? a.dv : a.dl;
      EXPECT_LT(Rel(d_feed, d), 1e-9) << where;
      EXPECT_EQ(bubble, d_feed > d_incipient) << where << ": the denser phase is the liquid";
      for (int i = 1; i <= FLDCONST.nc; ++i) EXPECT_EQ(bubble ? a.x[i] : a.y[i], z[i]) << where;
      double pl = 0.0, pv = 0.0;
      PRESTD(a.t, a.dl, a.x, pl);
      PRESTD(a.t, a.dv, a.y, pv);
      EXPECT_LT(Rel(pl, a.p), 1e-9) << where;
      EXPECT_LT(Rel(pv, a.p), 1e-9) << where;
      CompVec fl{}, fv{};
      int ierr = 0;
      std::string herr;
      FUGX(a.t, a.dl, a.x, fl, ierr, herr);
      FUGX(a.t, a.dv, a.y, fv, ierr, herr);
      for (int i = 1; i <= FLDCONST.nc; ++i) EXPECT_LT(Rel(fl[i], fv[i]), 1e-9) << where << " component " << i;
      double mean_far = 0.0;
      for (const double f : {0.995, 1.005}) {
        const Answer far = sat_at(f * d, z);
        ASSERT_EQ(far.ierr, 0) << where << " x " << f << ": " << far.herr;
        mean_far += 0.25 * (far.dl + far.dv);
      }
      EXPECT_LT(Rel(0.5 * (a.dl + a.dv), mean_far), 1e-4) << where;
    }
  }
  ExpectFlagsAtRest();
}


// Close to the top of the line the equal Gibbs energies of the search's
// tolerance left D off the line by up to 1e-2 (the critical isochore's dP/dT
// meets the vapour pressure's there). Coexisting densities of the equations
// at 1e-2 to 1e-4 K below the files' critical temperatures, solved in 50-digit
// arithmetic from the files' coefficients (equal pressure and Gibbs energy):
// either density gives back the temperature and the other density. SO2's
// liquids lighter than the file's critical density (8.195 mol/dm3; the
// equation's is 8.078) were searched as vapours and refused.
TEST(SaturationDensityTest, DensitiesNearTheTopGiveTheCoexistingState) {
  const struct {
    const char* file;
    double t, dl, dv;  // K, mol/dm3
  } rows[] = {
      {"SO2.FLD", 430.63, 8.2548340901834814, 7.9021556653636776},
      {"SO2.FLD", 430.639, 8.1341195301251771, 8.022479158204893},
      {"SO2.FLD", 430.6399, 8.0959831158349866, 8.0605765134274118},
      {"R32.FLD", 351.254, 8.3099019742808403, 7.9951096849213967},
      {"R32.FLD", 351.2549, 8.2007057783734179, 8.0999801139413491},
      {"PROPANE.FLD", 369.889, 5.0601720125189179, 4.9399009491549694},
      {"PROPANE.FLD", 369.8899, 5.0198128977791804, 4.9801961824560956},
      {"R134A.FLD", 374.2099, 5.1053787160363752, 4.9288663934487452},
      {"AMMONIA.FLD", 405.5599, 13.854837140467908, 13.541134902831596},
      {"WATER.FLD", 647.095, 18.161010030259691, 17.584900845152075},
      {"WATER.FLD", 647.0959, 17.967580277712254, 17.779755551149473},
  };
  std::string loaded;
  for (const auto& row : rows) {
    if (loaded != row.file) {
      ASSERT_TRUE(LoadProjectFluid(row.file));
      loaded = row.file;
    }
    for (const int side : {kPhaseLiquid, kPhaseVapour}) {
      const double d = side == kPhaseLiquid ? row.dl : row.dv;
      const std::string where = std::string(row.file) + " T=" + std::to_string(row.t) + " D=" + std::to_string(d);
      const SatDState s = SatAtD(d);
      ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
      EXPECT_EQ(s.kr, side) << where;
      // 1e-4 K below the top the saturation at given temperature resolves the
      // densities to some 1e-5 (a plain Newton iteration in double precision
      // to some 1e-6): the temperature is fixed far better than they are.
      EXPECT_LT(std::abs(s.t - row.t), 1e-6) << where;
      EXPECT_LT(Rel(s.dl, row.dl), 5e-5) << where;
      EXPECT_LT(Rel(s.dv, row.dv), 5e-5) << where;
    }
  }
  ExpectFlagsAtRest();
}

// Equations whose critical temperature lies below the file's: the saturation
// fails between the two, and the line iteration crept towards a top it could
// not pass (densities within some 1.5 % of the top were refused). Coexisting
// densities at these temperatures (some 1e-3 to 1e-5 K below each equation's
// top), solved in 50-digit arithmetic from the files' coefficients: either
// density gives back the temperature and the other density. R236EA's top lies
// above its equation's upper temperature limit (a range warning).
TEST(SaturationDensityTest, DensitiesNearATopBelowTheFilesCriticalPointAreAnswered) {
  const struct {
    const char* file;
    double t, dl, dv;  // K, mol/dm3
  } rows[] = {
      {"CF3I.FLD", 396.43884582480933, 4.466040316699197, 4.3948355757096595},
      {"IPENTANE.FLD", 460.34945830456024, 3.2971514252020264, 3.2450402165906267},
      {"ISOBUTAN.FLD", 407.80967180223411, 3.9107948763044795, 3.8482769436874158},
      {"R1123.FLD", 331.72950697463034, 6.1962361231502548, 6.0979092726922891},
      {"R116.FLD", 293.02936327084052, 4.4795856257417408, 4.408903479635166},
      {"R123.FLD", 456.82938034230602, 3.6252494504039959, 3.5676526461329921},
      {"R1234ZEE.FLD", 382.51299120591528, 4.3240754669020777, 4.24634317657422},
      {"R14.FLD", 227.3956297042034, 7.1814506326925188, 7.067279197832635},
      {"R218.FLD", 345.01902571299638, 3.3666768968565634, 3.3133486784945682},
      {"R236EA.FLD", 412.40870766338736, 3.7778054382023544, 3.7174668367819124},
      {"R245CA.FLD", 447.56863030350718, 3.9513600111257427, 3.8886710202539716},
      {"R245FA.FLD", 427.00997873462597, 3.9327559178991393, 3.8307719143056988},
      {"R41.FLD", 317.27836141382596, 9.3736866730069189, 9.2248448289771088},
      {"RC318.FLD", 388.37013302089429, 3.1243218129209125, 3.0747583144080125},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    for (const int side : {kPhaseLiquid, kPhaseVapour}) {
      const double d = side == kPhaseLiquid ? row.dl : row.dv;
      const std::string where = std::string(row.file) + " D=" + std::to_string(d);
      const SatDState s = SatAtD(d);
      ASSERT_TRUE(s.ierr == 0 || s.ierr == -kTemperatureOutOfRange) << where << ": " << s.herr;
      EXPECT_EQ(s.kr, side) << where;
      // Within 1 % of the top the saturation at given temperature resolves
      // the densities to some 1e-4 only; the temperature is fixed far better.
      EXPECT_LT(std::abs(s.t - row.t), 1e-6) << where;
      EXPECT_LT(Rel(s.dl, row.dl), 1e-4) << where;
      EXPECT_LT(Rel(s.dv, row.dv), 1e-4) << where;
    }
    ExpectFlagsAtRest();
  }
}


// Densities saturated within some 3e-4 K of a top that SATT answers: there it
// gives the file's critical point (SO2 8.195 mol/dm3, R245FA 3.875) within
// 1e-8 K of Tmax, which the line iteration took for a saturated point and
// then refused. Saturation temperatures and the other phase's densities of
// these densities, solved in 50-digit arithmetic from the files' coefficients
// (equal pressure and Gibbs energy). SATT's pair near the top is the
// saturation store's, matched in T to 1e-9 K: the answers gave D back only
// to 2e-7, and R245FA's densities saturated within 2e-7 K of its top
// (3.870, 3.8765) were refused. The answer now carries D as given and the
// other density to what T's rounding allows there. Water's and CO2's terms
// not analytic at the critical density left T 1e-9 to 3e-8 K off 1e-4 to
// 5e-3 K below their tops (CO2's D itself 4e-8, the other density 3.5e-6),
// and T up to 1.1e-10 K (water) and 1.3e-10 K (CO2) off 3e-2 and 1e-2 K
// below them, the other density 1.8e-10 and 5.5e-10.
TEST(SaturationDensityTest, DensitiesSaturatedNextToTheTopAreAnswered) {
  const struct {
    const char* file;
    double d;      // mol/dm3, given
    int kr;        // its branch
    double t, d2;  // K, mol/dm3: the other phase
    double d2_tol = 5e-9;
  } rows[] = {
      {"SO2.FLD", 8.109, kPhaseLiquid, 430.63969768566372866, 8.047568408733010894},
      {"SO2.FLD", 8.112, kPhaseLiquid, 430.63963564387288414, 8.0445711011373826715},
      {"R245FA.FLD", 3.886, kPhaseLiquid, 427.00998942308593964, 3.8639807426895306634},
      {"R245FA.FLD", 3.863, kPhaseVapour, 427.00998935974374443, 3.8874611850367432229},
      {"R245FA.FLD", 3.87, kPhaseVapour, 427.00998965861177975, 3.8780623472179059596},
      {"R245FA.FLD", 3.8765, kPhaseLiquid, 427.00998968061774792, 3.8713743408405282192},
      {"WATER.FLD", 19.18, kPhaseLiquid, 647.0660373153466268, 16.560029798080263337, 1e-11},
      {"WATER.FLD", 16.56, kPhaseVapour, 647.06603548631901329, 19.180029858522691832, 1e-11},
      {"WATER.FLD", 18.6, kPhaseLiquid, 647.08868592951787409, 17.13915713306692648},
      {"WATER.FLD", 17.3, kPhaseVapour, 647.0917338966780074, 18.441334968712168039},
      {"CO2.FLD", 11.28, kPhaseLiquid, 304.11832958772887663, 10.028559389187027402, 1e-11},
      {"CO2.FLD", 10.03, kPhaseVapour, 304.11840273893654665, 11.278577598996051172, 1e-11},
      {"CO2.FLD", 11.0, kPhaseLiquid, 304.12669543326613045, 10.302845564120352594},
      {"CO2.FLD", 10.5, kPhaseVapour, 304.12810151044946646, 10.776483079647218775},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    const std::string where = std::string(row.file) + " D=" + std::to_string(row.d);
    const SatDState s = SatAtD(row.d);
    ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
    EXPECT_EQ(s.kr, row.kr) << where;
    EXPECT_LT(std::abs(s.t - row.t), 1e-11) << where;
    EXPECT_LT(Rel(row.kr == kPhaseLiquid ? s.dl : s.dv, row.d), 1e-15) << where;
    // 1e-7 K below the top the other density moves by some 2e4 of its own
    // per K of T: T rounded to the nearest double moves it by up to 7e-10, T
    // a few units of its last place off (1e-13 K) by up to 2e-9; 1e-2 K below
    // it to some 1e-12.
    EXPECT_LT(Rel(row.kr == kPhaseLiquid ? s.dv : s.dl, row.d2), row.d2_tol) << where;
    const CompVec z = PureComposition();
    double pl = 0.0, pv = 0.0, a = 0.0, gl = 0.0, gv = 0.0;
    PRESTD(s.t, s.dl, z, pl);
    PRESTD(s.t, s.dv, z, pv);
    AGTD(s.t, s.dl, z, a, gl);
    AGTD(s.t, s.dv, z, a, gv);
    EXPECT_LT(Rel(pl, pv), 1e-13) << where;
    EXPECT_LT(Rel(s.p, pv), 1e-13) << where;
    EXPECT_LT(std::abs(gl - gv) / (GASCONST.rxgas * s.t), 1e-13) << where;
    ExpectFlagsAtRest();
  }
}

// Densities around the top of the line, on both sides: each is answered on its
// branch (the saturation at the answer's temperature gives it back) or
// refused. SO2's line is cut at the file's Tc, 6e-7 K below the equation's,
// with the liquid and vapour 8.082 and 8.074 mol/dm3; isobutane's equation
// reaches its top 7 mK below the file's Tc. The densities beyond the cut end
// are all answered.
TEST(SaturationDensityTest, DensitiesAroundTheTopAreOnTheirBranchOrRefused) {
  const struct {
    const char* file;
    double dtop;      // mol/dm3, the equation's critical density
    double answered;  // share of dtop beyond which every density is answered
  } rows[] = {{"SO2.FLD", 8.0782776, 0.0006}, {"ISOBUTAN.FLD", 3.8797568, 0.02}};
  for (const auto& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    const CompVec z = PureComposition();
    for (int k = -16; k <= 16; ++k) {
      const double share = 0.00125 * k;
      const double d = row.dtop * (1.0 + share);
      const std::string where = std::string(row.file) + " D=" + std::to_string(d);
      const SatDState s = SatAtD(d);
      if (std::abs(share) > row.answered) {
        ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
      }
      if (s.ierr != 0) {
        EXPECT_EQ(s.ierr, kSaturationAtDNotConverged) << where << ": " << s.herr;
        continue;
      }
      if (std::abs(d - row.dtop) < 0.001) continue;  // the critical point
      EXPECT_EQ(s.kr, d > row.dtop ? kPhaseLiquid : kPhaseVapour) << where;
      double p = 0.0, dl = 0.0, dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(s.t, z, s.kr, p, dl, dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << where << ": " << herr;
      // Within 1e-4 K of the top the saturated densities carry some 1e-5.
      EXPECT_LT(Rel(s.kr == kPhaseLiquid ? dl : dv, d), 1e-4) << where;
    }
    ExpectFlagsAtRest();
  }
}

// R13's and R114's lines are cut at the files' critical temperature, below
// the equation's: no saturated state has a density between the liquid's and
// the vapour's at the cut end. Such densities are refused before any search
// (which took some hundred saturation solves), with the error they had; the densities
// just outside the gap are saturated states on SATT's line.
TEST(SaturationDensityTest, DensitiesInsideTheCutLinesGapAreRefusedAtOnce) {
  for (const char* file : {"R13.FLD", "R114.FLD"}) {
    ASSERT_TRUE(LoadProjectFluid(file));
    const CompVec z = PureComposition();
    double tm = 0.0, pm = 0.0, dm = 0.0;
    int ierr = 0;
    std::string herr;
    SATMAXTP(1, z, tm, pm, dm, ierr, herr);
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    const double tend = tm * (1.0 - 1e-8);
    SATT(tend, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << file << ": " << herr;
    ASSERT_GT(dl - dv, 0.3 * dm) << file;
    for (const double share : {0.01, 0.3, 0.49, 0.51, 0.7, 0.99}) {
      const double d = dv + share * (dl - dv);
      const std::string where = std::string(file) + " D=" + std::to_string(d);
      const SatDState s = SatAtD(d);
      EXPECT_EQ(s.ierr, kSaturationAtDNotConverged) << where << ": " << s.herr;
      EXPECT_EQ(s.t, tm) << where;
    }
    for (const double t : {tm - 0.01, tm - 1.0}) {
      SATT(t, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << file << ": " << herr;
      for (const double d : {dl, dv}) {
        const SatDState s = SatAtD(d);
        const std::string where = std::string(file) + " T=" + std::to_string(t) + " D=" + std::to_string(d);
        ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
        EXPECT_EQ(s.kr, d == dl ? kPhaseLiquid : kPhaseVapour) << where;
        EXPECT_LT(std::abs(s.t - t), 1e-7) << where;
        EXPECT_LT(Rel(s.p, p), 1e-8) << where;
      }
    }
    ExpectFlagsAtRest();
  }
}

}  // namespace
}  // namespace valmeko
