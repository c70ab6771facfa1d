// Quality flashes and the two-phase flash of a pure fluid: input errors, the
// guard words, and a given enthalpy outside the saturated range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../properties/properties_fixture.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using testing::LoadProjectFluid;
using testing::PureComposition;

class QualityFlashR134a : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  void TearDown() override {
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
    EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0);
    EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  }
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0, qmol = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// The two-phase iteration of a pseudo-pure fluid recorded its failure, but
// PQFLSH returned the state it stopped at (187 K at 2 MPa for R134a) with
// error 0. R134a flagged as pseudo-pure has no bubble-line ancillary, so the
// iteration cannot converge there; where it does, the state stands.
TEST_F(QualityFlashR134a, PseudoPureTwoPhaseFailureIsPassedOn) {
  LIBFLAGS.ppfflag[1] = 1;
  const double p = 0.5 * FLDCONST.pcrit[1];
  PQFLSH(p, 0.1, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_NE(herr.find("[QITER2 error 151] Iteration failed to converge."), std::string::npos) << herr;
  PQFLSH(p, 0.9, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  LIBFLAGS.ppfflag[1] = 0;
}

TEST_F(QualityFlashR134a, InputErrors) {
  // Zero pressure is refused as an input, not as one above the critical pressure.
  PQFLSH(0.0, 0.5, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_EQ(ierr, kInputNotPositive);
  EXPECT_NE(herr.find("[PQFLSH error 143]"), std::string::npos) << herr;
  PQFLSH(6000.0, 0.5, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_EQ(ierr, kPressureAboveCritical);
  EXPECT_NE(herr.find("[PQFLSH error 141]"), std::string::npos) << herr;
  TQFLSH(500.0, 0.5, PureComposition(), kQualityMolar, P, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureAboveCritical);
  EXPECT_EQ(P, 0.0);
  PQFLSH(1000.0, 1.2, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_EQ(ierr, kQualityOutOfRange);
  EXPECT_NE(herr.find("[PQFLSH error 19]"), std::string::npos) << herr;
  T = 300.0;
  AQFLSH(T, P, 0.5, PureComposition(), kQualityGivenP + 1, kQualityMolar, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, qmol,
         ierr, herr);
  EXPECT_EQ(ierr, kWrongInputValue);
  EXPECT_EQ(qmol, 999.0);
  EXPECT_GT(Cp, 0.0);  // a property set at the given T and zero density
}

TEST_F(QualityFlashR134a, TemperatureAndPressureQualityFlashesAgree) {
  PQFLSH(1000.0, 0.3, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  const double t_sat = T, h_mid = h;
  TQFLSH(t_sat, 0.3, PureComposition(), kQualityMolar, P, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_NEAR(P, 1000.0, 1e-6);
  EXPECT_NEAR(h, h_mid, 1e-6);
  // A mass quality of a pure fluid is its molar quality.
  PQFLSH(1000.0, 0.3, PureComposition(), kQualityMass, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  EXPECT_NEAR(h, h_mid, 1e-6);
}

// A pure fluid's enthalpy above the saturated vapour is not turned into a
// quality inside the dome: the saturated vapour comes back with a warning.
TEST_F(QualityFlashR134a, TwoPhaseFlashClampsAnEnthalpyOutsideTheDome) {
  PQFLSH(1000.0, 1.0, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  ASSERT_EQ(ierr, 0);
  const double hv = h, t_sat = T;
  PQFLSH(1000.0, 0.0, PureComposition(), kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  const double hl = h;
  double tbub = 0, tdew = 0, dlbub = 0, dvdew = 0, q = 0;
  CompVec ybub{}, xdew{};
  P = 1000.0;
  PHFL2(1000.0, hv + 0.3 * (hv - hl), PureComposition(), kSatBoundsComputed, tbub, tdew, dlbub, dvdew, ybub, xdew, T,
        Dl, Dv, x, y, q, ierr, herr);
  EXPECT_EQ(ierr, -kInputOutsideLimits);
  EXPECT_EQ(q, 1.0);
  EXPECT_NEAR(T, t_sat, 1e-9);
  EXPECT_NE(herr.find("[PHFL2 warning -17]"), std::string::npos) << herr;
  PHFL2(1000.0, hl + 0.4 * (hv - hl), PureComposition(), kSatBoundsComputed, tbub, tdew, dlbub, dvdew, ybub, xdew, T,
        Dl, Dv, x, y, q, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(q, 0.4, 1e-9);
}

// A state found outside the equation's range (R134a below its triple point,
// 169.85 K) comes back with the limit check's error, as TPFLSH's do: the
// quality flashes zeroed it (T 0 for PQFLSH, whose message names the T
// found) while keeping the molar quality 0.5, over phases of zero density
// and zero composition. Its phases are the saturation of the equation at its
// T. A failed search still hands back no state and qmol 999.
TEST_F(QualityFlashR134a, StateOutsideTheRangeComesBackWithTheLimitError) {
  for (const int given : {kQualityGivenT, kQualityGivenP}) {
    T = given == kQualityGivenT ? 169.0 : 0.0;
    P = given == kQualityGivenP ? 0.38 : 0.0;
    AQFLSH(T, P, 0.5, PureComposition(), given, kQualityMolar, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, qmol, ierr,
           herr);
    SCOPED_TRACE(given == kQualityGivenT ? "TQ" : "PQ");
    EXPECT_EQ(ierr, kTemperatureOutOfRange) << herr;
    EXPECT_NE(herr.find("Temperature below triple-point"), std::string::npos) << herr;
    EXPECT_EQ(qmol, 0.5);
    ASSERT_GT(T, 160.0);
    ASSERT_LT(T, FLDCONST.ttpn[1]);
    ASSERT_GT(Dv, 0.0);
    EXPECT_EQ(x[1], 1.0);
    double Pl = 0, Pv = 0, el = 0, ev = 0, hl = 0, hv = 0, sl = 0, sv = 0, gl = 0, gv = 0;
    PEHSG(T, Dl, PureComposition(), Pl, el, hl, sl, gl);
    PEHSG(T, Dv, PureComposition(), Pv, ev, hv, sv, gv);
    EXPECT_NEAR(Pv / P, 1.0, 1e-9);
    EXPECT_NEAR(Pl / P, 1.0, 1e-6);  // a liquid at 0.4 kPa: P(T, Dl) resolves P to some 1e-7
    EXPECT_NEAR(gl, gv, 1e-9 * 8.314462618 * T);
    EXPECT_NEAR(D, 1.0 / (0.5 / Dl + 0.5 / Dv), 1e-12 * D);
    EXPECT_NEAR(h, 0.5 * (hl + hv), 1e-9 * std::abs(h));
  }
  ASSERT_TRUE(LoadProjectFluid("WATER.FLD"));
  T = 272.0;
  AQFLSH(T, P, 0.5, PureComposition(), kQualityGivenT, kQualityMolar, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, qmol, ierr,
         herr);
  EXPECT_GE(ierr, kFirstStoppingError) << herr;
  EXPECT_EQ(qmol, 999.0);
  EXPECT_EQ(P, 0.0);
  EXPECT_EQ(Dl, 0.0);
}

TEST_F(QualityFlashR134a, DensityFlashRejectsZeroDensityWithPressure) {
  DPFL1(1000.0, 0.0, PureComposition(), T, ierr, herr);
  EXPECT_EQ(ierr, kNonPositiveDensityOrPressure);
  EXPECT_EQ(T, 300.0);
  EXPECT_NE(herr.find("[DPFL1 error 207]"), std::string::npos) << herr;
}

}  // namespace
}  // namespace valmeko
