// Water below its triple point (the project's file): the lower limit of its equation is the triple
// point ice Ih - ice III - liquid (251.165 K, 208.566 MPa), and below 273.16 K
// the liquid is in range only between the ice Ih melting line and the line of
// the high-pressure ices. At 260 K these lie at 138.27 MPa (ice Ih) and
// 402.6 MPa (ice V, from its triple point with ice III and liquid at
// 256.164 K, 350.1 MPa).
#include <gtest/gtest.h>

#include <string>

#include "../properties/properties_fixture.h"
#include "../setup/setup_test_state.h"
#include "library/auxiliary/melting.h"
#include "library/eos/limits_check.h"
#include "library/flash/density_solver.h"
#include "library/flash/tp_flash.h"
#include "library/interface/property_list.h"
#include "library/interface/unit_systems.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class WaterLimits : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    ASSERT_TRUE(testing::LoadProjectFluid("WATER.FLD"));
  }
  // The density root of the given kind at T [K] and P [kPa].
  double density(double t, double p, Root root) {
    double d = 0.0;
    int ierr = 0;
    std::string herr;
    DensityInto(t, p, z_, root, DensityStart::kNone, d, ierr, herr);
    EXPECT_LT(ierr, kFirstStoppingError) << herr;
    return d;
  }
  // TPFLSH's error code at T [K] and P [kPa], with its message.
  int tp(double t, double p, std::string& herr) {
    double d = 0, dl = 0, dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    TPFLSH(t, p, z_, d, dl, dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
    return ierr;
  }
  const CompVec z_ = testing::PureComposition();
};

// MODLIMIT gave -999 K: the melting routine's answer for its special input
// went into a copy of the query value (limits_check.cpp); it now comes back.
TEST_F(WaterLimits, LowerLimitIsTheLowestLiquidTriplePoint) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", z_, tmin, tmax, dmax, pmax);
  EXPECT_EQ(tmin, 251.165);
  EXPECT_GT(tmax, 1000.0);
  double text_tmin = 0.0;
  int ierr = 0;
  std::string herr;
  ALLPROPS1("TMIN", kUnitsDefault, 300.0, 55.0, z_, text_tmin, ierr, herr);
  EXPECT_EQ(text_tmin, 251.165) << herr;
}

// Three faults made the solid test of LIMCHK pass ice as liquid or refuse the
// liquid: the -999 K limit, the ice Ih and high-pressure branches taken the
// wrong way round (every dense state below 273.16 K refused), and a liquid
// told by the triple-point liquid density, which a supercooled liquid near
// 0.1 MPa does not reach (water is densest near 277 K).
TEST_F(WaterLimits, BelowTheTriplePointOnlyTheLiquidWindowIsInRange) {
  struct Case {
    double t, p;  // K, kPa
    Root root;
    int expected;
    const char* what;
  };
  const Case cases[] = {
      {260.0, 101.325, Root::kLiquid, kInSolidPhase, "supercooled liquid at 1 atm: ice Ih"},
      {272.0, 101.325, Root::kLiquid, kInSolidPhase, "1 K below the normal melting point"},
      {260.0, 130000.0, Root::kLiquid, kInSolidPhase, "below the ice Ih line (138.27 MPa)"},
      {260.0, 200000.0, Root::kLiquid, 0, "inside the liquid window"},
      {260.0, 390000.0, Root::kLiquid, 0, "just below the ice V line (402.6 MPa)"},
      {260.0, 420000.0, Root::kLiquid, kInSolidPhase, "above the ice V line"},
      {255.0, 250000.0, Root::kLiquid, 0, "inside the window next to ice III"},
      {250.0, 210000.0, Root::kLiquid, kInSolidPhase, "below the lowest liquid triple point"},
      // The file has no sublimation line: a vapour below 273.16 K is out of range.
      {260.0, 0.15, Root::kVapour, kTemperatureOutOfRange, "vapour below the triple-point pressure"},
      {275.0, 101.325, Root::kLiquid, 0, "liquid above the triple point"},
  };
  for (const Case& c : cases) {
    const double d = density(c.t, c.p, c.root);
    double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
    int ierr = 0;
    std::string herr;
    LIMCHK("EOS", c.t, d, c.p, z_, tmin, tmax, dmax, pmax, ierr, herr);
    EXPECT_EQ(ierr, c.expected) << c.what << ": " << herr;
  }
}

// The flash of a supercooled liquid answered with error 0 and no warning.
TEST_F(WaterLimits, TemperaturePressureFlashRefusesIceAndAnswersTheLiquidWindow) {
  std::string herr;
  EXPECT_EQ(tp(265.0, 101.325, herr), kInSolidPhase);
  EXPECT_EQ(tp(265.0, 200000.0, herr), 0) << herr;
}

// Above 273.16 K the range check asked no melting line of water (its file has
// none), so that TPFLSH answered ice VI as a liquid with error 0. The line of
// the high-pressure ices bounds the liquid there as another fluid's melting
// line does: a pressure above it is the range error "Pressure above melting
// pressure". Published melting pressures (IAPWS, revised release on the
// melting and sublimation curves of ordinary water, 2011): the triple points
// ice V - ice VI - liquid (273.31 K, 632.4 MPa) and ice VI - ice VII - liquid
// (355 K, 2216 MPa), and the check values of ice VI at 320 K (1356.76 MPa)
// and ice VII at 550 K (6308.71 MPa). Beyond 1 GPa the state is outside the
// equation's range as well (pressure and density parts).
TEST_F(WaterLimits, AboveTheTriplePointTheHighPressureIcesBoundTheLiquid) {
  struct Published {
    double t, p;  // K, kPa
  };
  const Published lines[] = {{273.31, 632400.0}, {320.0, 1356760.0}, {355.0, 2216000.0}, {550.0, 6308710.0}};
  for (const Published& line : lines) {
    double t = line.t, p_high = 0.0, p_ice_ih = 0.0;
    MELTH2O(t, p_high, p_ice_ih);
    EXPECT_NEAR(p_high, line.p, 1e-5 * line.p) << line.t;
    std::string herr;
    tp(line.t, 0.99 * line.p, herr);
    EXPECT_EQ(herr.find("melting"), std::string::npos) << line.t << " K: " << herr;
    EXPECT_GT(tp(line.t, 1.01 * line.p, herr), 0) << line.t << " K";
    EXPECT_NE(herr.find("Pressure above melting pressure"), std::string::npos) << line.t << " K: " << herr;
  }
  // Within the equation's range the melting line is the only violation.
  std::string herr;
  EXPECT_EQ(tp(273.31, 640000.0, herr), kPressureOutOfRange) << herr;
  EXPECT_EQ(tp(273.31, 620000.0, herr), 0) << herr;
}

}  // namespace
}  // namespace valmeko
