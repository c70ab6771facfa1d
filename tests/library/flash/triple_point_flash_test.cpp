// Pure fluids at the low end of their range. The saturation line of a
// fluid's equation ends at its triple-point temperature at a pressure that
// the fluid file's triple-point pressure misses (by 2e-6 for R134a, 1e-3 for
// propane, a factor 2 for R1234YF): the saturated liquid there is a state of
// the range, and the first flash after loading the fluid must answer it
// (PHFLSH took the file's pressure for the end, found itself on the
// sublimation line and refused with SATS 66; an identical second call
// answered). Some files' melting lines start below that pressure
// (isobutane's at 2.19e-5 kPa against 2.29e-5): the liquid at the triple
// point is not above its melting pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../properties/properties_fixture.h"
#include "../setup/setup_test_state.h"
#include "../saturation/blend_point_checks.h"
#include "flash_fixtures.h"
#include "library/auxiliary/melting.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using flash_test::State;

class AtTheTriplePoint : public setup_test::FreshLibrary {
 protected:
  const CompVec z_ = testing::PureComposition();

  // The saturated liquid of SATT at the triple-point temperature, checked as a
  // coexistence: equal pressures and Gibbs energies of its two phases.
  State SaturatedLiquid() const {
    const double Ttp = FLDCONST.ttpn[1];
    const testing::BlendPoint sat = testing::SattPoint(Ttp, z_, kPhaseLiquid);
    EXPECT_EQ(sat.ierr, 0) << sat.herr;
    State l;
    l.T = Ttp, l.P = sat.P, l.D = sat.Dl, l.Dv = sat.Dv;
    double Pl = 0, Pv = 0, e = 0, hv = 0, sv = 0, gl = 0, gv = 0;
    PEHSG(Ttp, sat.Dl, z_, Pl, e, l.h, l.s, gl);
    PEHSG(Ttp, sat.Dv, z_, Pv, e, hv, sv, gv);
    EXPECT_NEAR(Pv / sat.P, 1.0, 1e-10);
    EXPECT_NEAR(gl - gv, 0.0, 1e-8 * std::abs(hv - l.h));
    return l;
  }
  // D dP/dD of the liquid l.
  double Stiffness(const State& l) const {
    double dPdD = 0.0;
    PDERD(l.T, l.D, z_, dPdD);
    return l.D * dPdD;
  }
};

// The saturated liquid at Ttp given by P and h, P and s, D and h, D and s, P
// and D, each the first flash after loading: that liquid, without an error.
// Before: SATS 66 from PH (all but propane, whose file's pressure lies below
// the line's end), error 4 "above melting pressure" from PS, DH, DS
// (isobutane, butane) and PD (butane).
TEST_F(AtTheTriplePoint, TheSaturatedLiquidIsAnsweredByTheFirstFlash) {
  const char* fluids[] = {"R134A.FLD", "R22.FLD",      "R32.FLD",     "R23.FLD",    "R152A.FLD",  "R1233ZDE.FLD",
                          "WATER.FLD", "ISOBUTAN.FLD", "BUTANE.FLD",  "PENTANE.FLD", "ETHANE.FLD", "PROPANE.FLD",
                          "R1234YF.FLD"};
  for (const char* fluid : fluids) {
    for (const char* flash : {"PH", "PS", "DH", "DS", "PD"}) {
      SCOPED_TRACE(std::string(fluid) + " " + flash);
      setup_test::fresh_library();
      ASSERT_TRUE(testing::LoadProjectFluid(fluid));
      const State l = SaturatedLiquid();
      const std::string f = flash;
      State r;
      if (f == "PH") r = flash_test::PhFlash(l.P, l.h, z_);
      if (f == "PS") r = flash_test::PsFlash(l.P, l.s, z_);
      if (f == "PD") r = flash_test::PdFlash(l.P, l.D, z_);
      if (f == "DH")
        DHFLSH(l.D, l.h, z_, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      if (f == "DS")
        DSFLSH(l.D, l.s, z_, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      ASSERT_EQ(r.ierr, 0) << r.herr;
      EXPECT_NEAR(r.T / l.T, 1.0, 1e-12);
      // The other of the state's pressure and density: a stiff liquid's
      // pressure from T and D resolves to some 1e-13 of D dP/dD only (water:
      // 3e-7 of its 0.61 kPa), and a liquid within those digits of the line
      // may be labelled subcooled.
      if (f == "PH" || f == "PS") {
        EXPECT_NEAR(r.D / l.D, 1.0, 1e-9);
      } else if (f != "PD") {
        EXPECT_NEAR(r.P, l.P, std::max(1e-9 * l.P, 1e-13 * Stiffness(l)));
      }
      if (r.q != kQualitySubcooled) {
        EXPECT_NEAR(r.q, 0.0, 1e-9);
      }
    }
  }
}

// Just below the end of the line the liquid lies below the triple point, out
// of the range: the saturated liquid's h is below every value on the
// sublimation line there (SATS 66), from the first call on. Propane and
// R1234YF: the file's triple-point pressure lies above and below the end.
TEST_F(AtTheTriplePoint, BelowTheEndOfTheLineTheLiquidIsRefused) {
  for (const char* fluid : {"R134A.FLD", "PROPANE.FLD", "R1234YF.FLD"}) {
    SCOPED_TRACE(fluid);
    setup_test::fresh_library();
    ASSERT_TRUE(testing::LoadProjectFluid(fluid));
    const State l = SaturatedLiquid();
    const State r = flash_test::PhFlash(l.P * (1.0 - 1e-6), l.h, z_);
    EXPECT_EQ(r.ierr, kEntropyBelowMinimum) << r.herr;
  }
}

// Isobutane's melting line rises from 2.19e-5 kPa at the triple point by a
// factor of about 1.2e10 per kelvin: within some 5e-9 K of the triple point
// it lies below the saturated liquid's pressure there (2.28906e-5 kPa). A
// liquid just above the triple point at that pressure is in the range (error
// 4 "above melting pressure" before); one above the melting line further up
// is not.
TEST_F(AtTheTriplePoint, AMeltingLineStartingLowIsHeldAtTheTriplePointPressure) {
  ASSERT_TRUE(testing::LoadProjectFluid("ISOBUTAN.FLD"));
  const State l = SaturatedLiquid();
  const State liquid = flash_test::TpFlash(l.T + 1e-10, l.P * (1.0 + 1e-6), z_);
  EXPECT_EQ(liquid.ierr, 0) << liquid.herr;
  EXPECT_EQ(liquid.q, kQualitySubcooled);
  double pmelt = 0.0;
  int ierr = 0;
  std::string herr;
  MELTT(l.T + 1e-3, z_, pmelt, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  const State solid = flash_test::TpFlash(l.T + 1e-3, 1.01 * pmelt, z_);
  EXPECT_EQ(solid.ierr, kPressureOutOfRange) << solid.herr;
}

}  // namespace
}  // namespace valmeko
