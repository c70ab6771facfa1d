// The density and temperature flashes at the dilute edge of a fluid's range:
// pressures below the triple-point pressure (where no saturation state exists
// at P), blends far below their components' triple points (where no dew point
// is found), a dilute isotherm whose enthalpy first rises with density, and a
// blend's vapour on its dew line, blends' vapours below the dew pressure at
// the lowest temperature of their range. Every state comes from another flash
// (TDFLSH or TQFLSH) and must come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flash_fixtures.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_code_values.h"
#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using flash_test::PdFlash;
using flash_test::PhFlash;
using flash_test::PsFlash;
using flash_test::State;
using flash_test::TdFlash;
using flash_test::TqFlash;

double Relative(double a, double b) { return std::abs(a - b) / std::abs(b); }

double CompositionGap(const CompVec& a, const CompVec& b) {
  double gap = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) gap = std::max(gap, std::abs(a[i] - b[i]));
  return gap;
}

double Enthalpy(double T, double D, const CompVec& z) {
  double p = 0, e = 0, h = 0, s = 0, g = 0;
  PEHSG(T, D, z, p, e, h, s, g);
  return h;
}

State TbFlash(char letter, double T, double b, const CompVec& z) {
  State r;
  r.T = T;
  if (letter == 'H') {
    THFLSH(T, b, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    r.h = b;
  } else {
    TSFLSH(T, b, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    r.s = b;
  }
  return r;
}

class DiluteEdgeFlash : public setup_test::FreshLibrary, public ::testing::WithParamInterface<const char*> {};

// PDFLSH refused dilute vapours below the triple-point pressure with 224
// (R125, R21, R32, R152A, R365MFC, water): the dew point at P does not exist
// there, and the ancillaries could not place the state. Below that pressure
// the vapour is the only stable fluid phase.
TEST_P(DiluteEdgeFlash, PressureDensityFlashBelowTheTriplePointPressure) {
  ASSERT_TRUE(testing::LoadProjectFluid(GetParam()));
  const CompVec z = testing::PureComposition();
  const double ttp = FLDCONST.ttpn[1], ptp = FLDCONST.ptpn[1], tc = FLDCONST.tcrit[1];
  for (const double T : {ttp + 0.5, 0.5 * (ttp + tc), 1.2 * tc}) {
    for (const double D : {1e-8, 1e-11}) {
      SCOPED_TRACE(std::string(GetParam()) + " T " + std::to_string(T) + " D " + ::testing::PrintToString(D));
      const State td = TdFlash(T, D, z);
      ASSERT_LE(td.ierr, 0) << td.herr;
      ASSERT_LT(td.P, ptp);
      const State pd = PdFlash(td.P, D, z);
      ASSERT_LE(pd.ierr, 0) << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-9);
      EXPECT_GT(pd.q, 1.0);
      EXPECT_LE(Relative(pd.h, td.h), 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PureFluids, DiluteEdgeFlash,
                         ::testing::Values("R125.FLD", "R21.FLD", "R32.FLD", "R152A.FLD", "R365MFC.FLD", "WATER.FLD",
                                           "OXYGEN.FLD"));

class DiluteBlendFlash : public setup_test::FreshLibrary, public ::testing::WithParamInterface<const char*> {};

// PDFLSH refused R407C vapours at 1e-8 and 1e-11 mol/dm3 with 226: no dew
// point is found at such pressures, and the split tried instead cannot
// converge. The single phase is kept where the tangent-plane test finds it
// stable.
TEST_P(DiluteBlendFlash, PressureDensityFlashWithoutADewPoint) {
  const CompVec z = setup_test::LoadProjectBlend(GetParam());
  for (const double T : {152.89153615693397, 200.0, 280.0, 420.0}) {
    for (const double D : {1e-8, 1e-11}) {
      SCOPED_TRACE(std::string(GetParam()) + " T " + std::to_string(T) + " D " + ::testing::PrintToString(D));
      const State td = TdFlash(T, D, z);
      ASSERT_LE(td.ierr, 0) << td.herr;
      const State pd = PdFlash(td.P, D, z);
      ASSERT_LE(pd.ierr, 0) << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-9);
      EXPECT_LE(CompositionGap(pd.x, z), 1e-15);
      EXPECT_LE(CompositionGap(pd.y, z), 1e-15);
    }
  }
}

// TSFLSH answered R407C's saturated vapour at 152.89 K (0.09 kPa) with a
// quality a rounding below 1, and blends' saturated vapours with q = 1, both
// with x = y = z; a state on the dew line is the saturated vapour with the
// dew point's incipient liquid.
TEST_P(DiluteBlendFlash, EntropyFlashOnTheDewLine) {
  const CompVec z = setup_test::LoadProjectBlend(GetParam());
  for (const double T : {152.89153615693397, 200.0, 250.0}) {
    SCOPED_TRACE(std::string(GetParam()) + " T " + std::to_string(T));
    const State dew = TqFlash(T, 1.0, z);
    ASSERT_EQ(dew.ierr, 0) << dew.herr;
    ASSERT_GT(CompositionGap(dew.x, z), 1e-3);
    const State ts = TbFlash('S', T, dew.s, z);
    ASSERT_LE(ts.ierr, 0) << ts.herr;
    EXPECT_LE(Relative(ts.P, dew.P), 1e-9);
    EXPECT_LE(Relative(ts.D, dew.Dv), 1e-9);
    if (ts.q > 0.0 && ts.q <= 1.0) {
      EXPECT_EQ(ts.q, 1.0);
      EXPECT_LE(CompositionGap(ts.x, dew.x), 1e-8);
      EXPECT_LE(CompositionGap(ts.y, z), 1e-15);
    } else {
      EXPECT_LE(CompositionGap(ts.x, z), 1e-15);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blends, DiluteBlendFlash, ::testing::Values("R407C", "R410A"));

// A blend's vapours below the pressure and the vapour density of its dew
// point at the lowest temperature of its range (R404A: 0.73 kPa and 5.5e-4
// mol/dm3 at 161.06 K; R454B: 6.0e-3 kPa and 5.7e-6 mol/dm3 at 126.92 K).
// PDFLSH took 0.1 to 0.4 s for them: the dew and bubble points at P walked
// along the lines below the range until they failed, then the split did,
// and the single phase was taken after it with a quality from what the split
// left (1 for R407C at 259.5 K, 4.5e-5 kPa; 1.4 to 4.4 for R410A at 1e-8
// mol/dm3). PHFLSH and PSFLSH walked the dew point the same way first.
class DiluteBlendVapour : public setup_test::FreshLibrary,
                          public ::testing::WithParamInterface<const setup_test::ProjectBlend*> {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    z_ = setup_test::LoadProjectBlend(*GetParam());
    double dmax = 0.0, pmax = 0.0;
    MODLIMIT("EOS", z_, tmin_, tmax_, dmax, pmax);
  }
  CompVec z_{};
  double tmin_ = 0.0, tmax_ = 0.0;
};

// Each vapour comes back from PDFLSH, PHFLSH and PSFLSH at the temperature
// TDFLSH gave it, reproduces P, is stable and carries the superheated
// vapour's code (no saturated phases at P in the range to measure a quality
// between).
TEST_P(DiluteBlendVapour, PressureFlashesAnswerTheVapour) {
  for (const double T : {tmin_ + 1.0, 300.0, 0.95 * tmax_}) {
    for (const double D : {1e-6, 1e-8, 1e-11}) {
      SCOPED_TRACE(std::string(GetParam()->name) + " T " + std::to_string(T) + " D " + ::testing::PrintToString(D));
      const State td = TdFlash(T, D, z_);
      ASSERT_LE(td.ierr, 0) << td.herr;
      const State pd = PdFlash(td.P, D, z_);
      ASSERT_LE(pd.ierr, 0) << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-9);
      double p = 0.0;
      PRESTD(pd.T, D, z_, p);
      EXPECT_LE(Relative(p, td.P), 1e-9);
      EXPECT_EQ(pd.q, kQualitySuperheated);
      EXPECT_EQ(CompositionGap(pd.x, z_), 0.0);
      EXPECT_EQ(CompositionGap(pd.y, z_), 0.0);
      EXPECT_EQ(phase_stability(pd.T, td.P, z_, D), PhaseStability::kStable);
      for (const State& pb : std::vector<State>{PhFlash(td.P, td.h, z_), PsFlash(td.P, td.s, z_)}) {
        ASSERT_LE(pb.ierr, 0) << pb.herr;
        EXPECT_LE(Relative(pb.T, T), 1e-9);
        EXPECT_LE(Relative(pb.D, D), 1e-9);
        EXPECT_EQ(pb.q, kQualitySuperheated);
      }
    }
  }
}

// HSFLSH, whose search asks PSFLSH along the isentrope and the saturated
// end at the pressure it settles on, gives the same vapours back from their h
// and s: T, D and P to 1e-9, stable and with the superheated vapour's code.
TEST_P(DiluteBlendVapour, EnthalpyEntropyFlashAnswersTheVapour) {
  for (const double T : {tmin_ + 1.0, 300.0, 0.95 * tmax_}) {
    for (const double D : {1e-6, 1e-8, 1e-11}) {
      SCOPED_TRACE(std::string(GetParam()->name) + " T " + std::to_string(T) + " D " + ::testing::PrintToString(D));
      const State td = TdFlash(T, D, z_);
      ASSERT_LE(td.ierr, 0) << td.herr;
      State hs;
      HSFLSH(td.h, td.s, z_, hs.T, hs.P, hs.D, hs.Dl, hs.Dv, hs.x, hs.y, hs.q, hs.e, hs.Cv, hs.Cp, hs.w, hs.ierr,
             hs.herr);
      ASSERT_LE(hs.ierr, 0) << hs.herr;
      EXPECT_LE(Relative(hs.T, T), 1e-9);
      EXPECT_LE(Relative(hs.D, D), 1e-9);
      EXPECT_LE(Relative(hs.P, td.P), 1e-9);
      EXPECT_EQ(hs.q, kQualitySuperheated);
      EXPECT_EQ(phase_stability(hs.T, hs.P, z_, hs.D), PhaseStability::kStable);
    }
  }
}

// The saturation store's points as SatCacheLastPoint reads them.
std::vector<SatCachePoint> StoredPoints(const CompVec& z) {
  std::vector<SatCachePoint> points;
  for (const int kind : {kBubbleAtT, kDewAtT, kBubbleAtP, kDewAtP}) {
    SatCachePoint point;
    if (!SatCacheLastPoint(0, kind, z, point)) point.t = point.p = -1.0;
    points.push_back(point);
  }
  return points;
}

// Those flashes ask for no saturation point at P (which below the range only
// fails, and invalidates the store's point at P): the store keeps the
// bubble and dew points at 200 kPa asked before, and the dew point at 300 K
// of the TDFLSH call that gave the state.
TEST_P(DiluteBlendVapour, NoSaturationAtThePressure) {
  double T = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  int ierr = kErrorNotSet;
  std::string herr;
  for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
    SATP(200.0, z_, kph, T, Dl, Dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
  }
  const State td = TdFlash(300.0, 1e-8, z_);
  ASSERT_LE(td.ierr, 0) << td.herr;
  const std::vector<SatCachePoint> before = StoredPoints(z_);
  for (const State& r : std::vector<State>{PdFlash(td.P, td.D, z_), PhFlash(td.P, td.h, z_), PsFlash(td.P, td.s, z_)}) {
    ASSERT_LE(r.ierr, 0) << r.herr;
    const std::vector<SatCachePoint> after = StoredPoints(z_);
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(after[k].t, before[k].t) << "kind " << k + 1;
      EXPECT_EQ(after[k].p, before[k].p) << "kind " << k + 1;
    }
  }
}

// At the same pressures, just above the lowest dew pressure, the two-phase
// states of the range are answered as before: PDFLSH returns TQFLSH's
// temperature and quality.
TEST_P(DiluteBlendVapour, TwoPhaseStatesAtTheLowestPressures) {
  const double T = tmin_ + 1.0;
  for (const double q : {0.2, 0.8, 0.999}) {
    SCOPED_TRACE(std::string(GetParam()->name) + " q " + std::to_string(q));
    const State tq = TqFlash(T, q, z_);
    ASSERT_EQ(tq.ierr, 0) << tq.herr;
    const State pd = PdFlash(tq.P, tq.D, z_);
    ASSERT_LE(pd.ierr, 0) << pd.herr;
    EXPECT_LE(Relative(pd.T, T), 1e-9);
    EXPECT_NEAR(pd.q, q, 1e-8);
    EXPECT_LE(CompositionGap(pd.x, tq.x), 1e-8);
    EXPECT_LE(CompositionGap(pd.y, tq.y), 1e-8);
  }
}

INSTANTIATE_TEST_SUITE_P(Blends, DiluteBlendVapour,
                         ::testing::Values(&setup_test::kR404A, &setup_test::kR407C, &setup_test::kR410A,
                                           &setup_test::kR454B),
                         [](const auto& info) { return std::string(info.param->name); });

class DiluteIsothermFlash : public setup_test::FreshLibrary {};

// THFLSH refused dilute oxygen at 54.861 K with 17: along this isotherm the
// equation's enthalpy rises with density up to a maximum and then falls to
// the saturated vapour's, so both ends of the vapour's bracket lie below h.
// The lower-density root lies below that maximum, and a second one above it.
TEST_F(DiluteIsothermFlash, EnthalpyBelowADiluteMaximum) {
  ASSERT_TRUE(testing::LoadProjectFluid("OXYGEN.FLD"));
  const CompVec z = testing::PureComposition();
  const double T = 54.861;
  const double h0 = Enthalpy(T, 0.0, z);
  for (const double D : {1e-8, 1e-11}) {
    SCOPED_TRACE("D " + ::testing::PrintToString(D));
    const State td = TdFlash(T, D, z);
    ASSERT_EQ(td.ierr, 0) << td.herr;
    ASSERT_GT(td.h, h0);  // the fixture: h rises from zero density
    const State th = TbFlash('H', T, td.h, z);
    ASSERT_EQ(th.ierr, kLowerDensityRootTaken) << th.herr;
    EXPECT_LE(std::abs(Enthalpy(T, th.D, z) - td.h), 1e-12 * std::abs(td.h));
    // T and h fix so dilute a gas's density only loosely.
    EXPECT_LE(Relative(th.D, D), 1e-4);
    EXPECT_LE(Relative(th.P, td.P), 1e-4);
  }
}

// Below 1e-10 mol/dm3 TDFLSH answered the ideal-gas pressure: the
// equation's differs by B D, 3.5e-9 of it for R1224yd(Z) at 157.9 K and 2e-9
// for isopentane at 112.7 K (B some -35 and -19 dm3/mol). Isopentane's
// saturated vapour lies below that density next to 112.65 K, and the states
// between it and 1e-10 mol/dm3 are two-phase, which came back as a single
// phase at their ideal-gas pressure (3.5 % above the saturation pressure).
TEST_F(DiluteIsothermFlash, TemperatureDensityFlashBelow1e10) {
  struct Dilute {
    const char* fluid;
    double T, D;
  };
  for (const Dilute& c : {Dilute{"R1224YDZ.FLD", 157.9, 9e-11}, Dilute{"R1243ZF.FLD", 122.4, 9.9e-11},
                          Dilute{"IPENTANE.FLD", 112.7, 9e-11}, Dilute{"IPENTANE.FLD", 112.6531868119574, 4e-11}}) {
    SCOPED_TRACE(std::string(c.fluid) + " " + std::to_string(c.T) + " K");
    ASSERT_TRUE(testing::LoadProjectFluid(c.fluid));
    const CompVec z = testing::PureComposition();
    const State td = TdFlash(c.T, c.D, z);
    ASSERT_EQ(td.ierr, 0) << td.herr;
    double P = 0.0;
    PRESTD(c.T, c.D, z, P);
    EXPECT_LE(Relative(td.P, P), 1e-13);
    EXPECT_EQ(td.q, kQualitySuperheated);
  }
  ASSERT_TRUE(testing::LoadProjectFluid("IPENTANE.FLD"));
  const CompVec z = testing::PureComposition();
  const double T = 112.6531868119574;
  const State sat = TqFlash(T, 1.0, z);
  ASSERT_EQ(sat.ierr, 0) << sat.herr;
  ASSERT_LT(sat.Dv, 1e-10);
  const State on_line = TdFlash(T, sat.Dv, z);
  ASSERT_EQ(on_line.ierr, 0) << on_line.herr;
  EXPECT_LE(Relative(on_line.P, sat.P), 1e-9);
  const double D = 1.03 * sat.Dv;
  const State inside = TdFlash(T, D, z);
  ASSERT_EQ(inside.ierr, 0) << inside.herr;
  EXPECT_EQ(inside.P, sat.P);
  EXPECT_LE(Relative(inside.Dl, sat.Dl), 1e-12);
  EXPECT_LE(Relative(inside.Dv, sat.Dv), 1e-12);
  EXPECT_NEAR(inside.q, (1.0 / D - 1.0 / sat.Dl) / (1.0 / sat.Dv - 1.0 / sat.Dl), 1e-12);
}

}  // namespace
}  // namespace valmeko
