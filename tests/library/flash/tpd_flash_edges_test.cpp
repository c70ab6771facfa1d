// The temperature-density and pressure-density flashes where the saturation
// ancillaries cannot place a state: 1e-4 inside and outside the saturated
// densities of pure fluids (near the triple point, in the middle of the dome
// and near the critical point), at very low density and pressure, and a blend
// above its envelope's top. The saturated phases come from TQFLSH and are
// checked first to have equal pressure and Gibbs energy; single-phase answers
// come back through TPFLSH.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/td_flash.h"
#include "library/properties/caloric.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using flash_test::State;
using flash_test::PdFlash;
using flash_test::TdFlash;
using flash_test::TpFlash;
using flash_test::TqFlash;

double Relative(double a, double b) { return std::abs(a - b) / std::abs(b); }

// Lever rule on specific volumes between the saturated densities.
double Lever(double D, double Dl, double Dv) { return (1.0 / D - 1.0 / Dl) / (1.0 / Dv - 1.0 / Dl); }

class TpdFlashDomeEdges : public setup_test::FreshLibrary, public ::testing::WithParamInterface<const char*> {};

// The ancillaries of these fluids miss the saturated densities by 0.1 % to
// 7 %: a density 1e-4 inside a saturated one was answered as a metastable
// single phase (with error 0) by TDFLSH and PDFLSH, and the extended quality
// of a single phase was taken from the ancillaries; near the triple point a
// vapour density within 1e-12 mol/dm3 above Dv counted as outside the dome.
TEST_P(TpdFlashDomeEdges, DensitiesJustInsideAndOutsideTheSaturatedOnes) {
  ASSERT_TRUE(testing::LoadProjectFluid(GetParam()));
  const CompVec z = testing::PureComposition();
  const double ttp = FLDCONST.ttpn[1], tc = FLDCONST.tcrit[1];
  for (const double T : {ttp + 2.0, 0.75 * tc, 0.995 * tc}) {
    SCOPED_TRACE(std::string(GetParam()) + " T " + std::to_string(T));
    const State sat = TqFlash(T, 0.0, z);
    ASSERT_EQ(sat.ierr, 0) << sat.herr;
    double pl = 0, el = 0, hl = 0, sl = 0, gl = 0, pv = 0, ev = 0, hv = 0, sv = 0, gv = 0;
    PEHSG(T, sat.Dl, z, pl, el, hl, sl, gl);
    PEHSG(T, sat.Dv, z, pv, ev, hv, sv, gv);
    ASSERT_LE(std::abs(pv - sat.P), 1e-10 * sat.P);
    ASSERT_LE(std::abs(gl - gv), 1e-9 * std::abs(hv - hl));
    for (const double f : {1.0 - 1e-4, 1.0 + 1e-4}) {
      for (const double D : {f * sat.Dl, f * sat.Dv}) {
        const double q = Lever(D, sat.Dl, sat.Dv);
        const bool inside = q > 0.0 && q < 1.0;
        const State td = TdFlash(T, D, z);
        ASSERT_EQ(td.ierr, 0) << D << " " << td.herr;
        EXPECT_LE(std::abs(td.q - q), 1e-9 * std::max(1.0, std::abs(q))) << D;
        const State pd = PdFlash(inside ? sat.P : td.P, D, z);
        ASSERT_EQ(pd.ierr, 0) << D << " " << pd.herr;
        EXPECT_LE(Relative(pd.T, T), 1e-9) << D;
        if (inside) {
          EXPECT_LE(Relative(td.P, sat.P), 1e-9) << D;
          EXPECT_LE(std::abs(td.h - ((1.0 - q) * hl + q * hv)), 1e-9 * std::abs(hv - hl)) << D;
          EXPECT_LE(std::abs(pd.q - q), 1e-9) << D;
        } else {
          const State tp = TpFlash(T, td.P, z);
          EXPECT_LE(Relative(tp.D, D), 1e-9) << D << " " << tp.herr;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PureFluids, TpdFlashDomeEdges,
                         ::testing::Values("R134A.FLD", "R152A.FLD", "PROPANE.FLD", "R32.FLD", "CO2.FLD",
                                           "AMMONIA.FLD", "R1233ZDE.FLD"));

class TpdFlashThin : public flash_test::R134aLoaded {};

// PDFLSH below 1e-10 mol/dm3 or 1e-10 kPa set T = 300 K with error 0; the
// temperature is now the one whose pressure at D is P (the ideal-gas law
// there).
TEST_F(TpdFlashThin, PressureDensityFlashAtVeryLowDensity) {
  for (const double T : {175.0, 260.0, 420.0, 600.0}) {
    for (const double D : {1e-13, 1e-11, 3e-9}) {
      double P = 0.0;
      PRESTD(T, D, z_, P);
      const State pd = PdFlash(P, D, z_);
      ASSERT_LE(pd.ierr, 0) << T << " " << D << " " << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-9) << T << " " << D;
      EXPECT_LE(Relative(pd.T, P / (8.3144598 * D)), 1e-6) << T << " " << D;
    }
  }
}

class TpdFlashWater : public setup_test::FreshLibrary {};

// Below its density maximum (277 K) water's pressure at fixed density falls
// as it warms, so P and D fix two liquid temperatures. PDFLSH answered the
// saturated liquid at 273.66 K with the warmer root (280.8 K, superheated: P
// below its vapour pressure) and error 0; it now answers the boiling point,
// and refuses a liquid denser than the saturated one at that P, whose only
// temperatures are superheated. Where both roots lie below the boiling point
// (P above the vapour pressure at 277 K) either is stable, and a density
// below the saturated liquid's is also the two-phase state at that point.
TEST_F(TpdFlashWater, PressureDensityFlashBelowTheDensityMaximum) {
  ASSERT_TRUE(testing::LoadProjectFluid("WATER.FLD"));
  const CompVec z = testing::PureComposition();
  for (const double T : {273.66, 275.0, 276.5}) {
    const State sat = TqFlash(T, 0.0, z);
    ASSERT_EQ(sat.ierr, 0) << sat.herr;
    const State pd = PdFlash(sat.P, sat.Dl, z);
    ASSERT_EQ(pd.ierr, 0) << T << " " << pd.herr;
    EXPECT_LE(Relative(pd.T, T), 1e-9) << T;
    EXPECT_LE(std::abs(pd.q), 1e-9) << T;
    // Refused with a number of its own: the iteration converged, its root is superheated.
    const State denser = PdFlash(sat.P, sat.Dl * (1.0 + 1e-7), z);
    EXPECT_EQ(denser.ierr, kOnlySuperheatedLiquidRoot) << T;
    EXPECT_NE(denser.herr.find("[PDFLSH error 209] The density is a liquid's at two temperatures"), std::string::npos)
        << denser.herr;
  }
  const double P = 0.95;  // kPa, boiling at 279.9 K
  const State boiling = flash_test::PqFlash(P, 0.0, z);
  ASSERT_EQ(boiling.ierr, 0) << boiling.herr;
  for (const double T : {274.0, 276.0, 278.0}) {
    const State tp = TpFlash(T, P, z);
    ASSERT_EQ(tp.ierr, 0) << tp.herr;
    const State pd = PdFlash(P, tp.D, z);
    ASSERT_EQ(pd.ierr, 0) << T << " " << pd.herr;
    if (pd.q > 0.0 && pd.q < 1.0) {
      // Lighter than the saturated liquid at P: the two-phase state at the boiling point.
      EXPECT_LE(Relative(pd.T, boiling.T), 1e-9) << T;
      continue;
    }
    EXPECT_LE(pd.T, boiling.T) << T;
    EXPECT_LE(Relative(TpFlash(pd.T, P, z).D, tp.D), 1e-12) << T;
  }
}

class TpdFlashBelowTriplePoint : public setup_test::FreshLibrary,
                                 public ::testing::WithParamInterface<const char*> {};

// Below the triple-point pressure no fluid state at or above the triple point
// is denser than the vapour at the triple-point temperature. Where the
// saturation at P (the line's extension below the triple point) was not found,
// PDFLSH placed a liquid density with the ancillaries, extrapolated far below
// their range, and answered a superheated liquid above the triple point, or
// one just below it, with error 0 (R21 at 1e-6 of its triple-point pressure:
// 274 K for 0.9 of the triple-point liquid density); others refused it with
// 224. Such a state is below the triple point, refused with the range error
// as where the extension is found. A vapour at P is still answered.
TEST_P(TpdFlashBelowTriplePoint, LiquidDensitiesAreOutOfRangeVapoursAnswered) {
  ASSERT_TRUE(testing::LoadProjectFluid(GetParam()));
  const CompVec z = testing::PureComposition();
  const double ttp = FLDCONST.ttpn[1], ptp = FLDCONST.ptpn[1], dtp = FLDCONST.dtpn[1];
  for (const double P : {0.5 * ptp, 1e-3 * ptp, 1e-6 * ptp}) {
    for (const double f : {0.9, 0.99, 1.0, 1.01}) {
      const State pd = PdFlash(P, f * dtp, z);
      EXPECT_EQ(pd.ierr, kTemperatureOutOfRange) << P << " " << f << " " << pd.herr;
      EXPECT_LT(pd.T, ttp) << P << " " << f;
    }
    const State triple_vapour = TpFlash(ttp, P, z);
    ASSERT_LE(triple_vapour.ierr, 0) << triple_vapour.herr;
    for (const double T : {1.02 * ttp, 2.0 * ttp}) {
      const State tp = TpFlash(T, P, z);
      ASSERT_LE(tp.ierr, 0) << tp.herr;
      ASSERT_LT(tp.D, triple_vapour.D);
      const State pd = PdFlash(P, tp.D, z);
      ASSERT_EQ(pd.ierr, 0) << P << " " << T << " " << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-9) << P << " " << T;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PureFluids, TpdFlashBelowTriplePoint,
                         ::testing::Values("R21.FLD", "R365MFC.FLD", "OXYGEN.FLD", "R11.FLD", "R134A.FLD"));

class TpdFlashSaturatedLiquidEnd : public setup_test::FreshLibrary {};

// Near the triple point a saturated liquid's P(T, D) misses the saturation
// pressure by its rounding (R22's by up to 1e-12 of D dP/dD), and TDFLSH
// answers the saturation pressure there. Butane's liquid resolves P to 4e-16
// of D dP/dD: a density 1e-13 above the saturated one (found by the hunt) was
// answered the saturation pressure too, 1.1e-8 of 1e-3 D R T below its own.
TEST_F(TpdFlashSaturatedLiquidEnd, TheSaturatedLiquidGivesPsatADenserOneItsOwnPressure) {
  ASSERT_TRUE(testing::LoadProjectFluid("BUTANE.FLD"));
  CompVec z = testing::PureComposition();
  const double T = 146.6735860581785, D = 12.45610120126377;
  const State td = TdFlash(T, D, z), saturated = TqFlash(T, 0.0, z);
  ASSERT_EQ(td.ierr, 0) << td.herr;
  ASSERT_EQ(saturated.ierr, 0) << saturated.herr;
  ASSERT_GT(D, saturated.Dl);
  double P = 0.0;
  PRESTD(T, D, z, P);
  EXPECT_EQ(td.P, P);
  EXPECT_GT(Relative(P, saturated.P), 1e-5);
  for (const char* fluid : {"BUTANE.FLD", "PROPANE.FLD", "R22.FLD"}) {
    ASSERT_TRUE(testing::LoadProjectFluid(fluid));
    z = testing::PureComposition();
    for (const double above : {0.5, 5.0}) {
      const double t = FLDCONST.ttpn[1] + above;
      const State liquid = TqFlash(t, 0.0, z);
      ASSERT_EQ(liquid.ierr, 0) << fluid << " " << t << " " << liquid.herr;
      const State r = TdFlash(t, liquid.Dl, z);
      ASSERT_EQ(r.ierr, 0) << fluid << " " << t << " " << r.herr;
      EXPECT_EQ(r.P, liquid.P) << fluid << " " << t;
    }
  }
}

class TpdFlashEquationCritical : public setup_test::FreshLibrary {};

// True when P(T, D) rises from 0.5 to 1.5 times the critical density (on a
// grid of 1e-3 of it): the isotherm has no loop there.
::testing::AssertionResult IsothermRises(double T, const CompVec& z, double Dc) {
  double p_prev = 0.0;
  for (double D = 0.5 * Dc; D <= 1.5 * Dc; D += 1e-3 * Dc) {
    double p = 0.0;
    PRESTD(T, D, z, p);
    if (!(p > p_prev)) return ::testing::AssertionFailure() << "the isotherm at " << T << " K has a loop at " << D;
    p_prev = p;
  }
  return ::testing::AssertionSuccess();
}

// R123's equation has its critical point some 1e-3 K and 10 kPa below the
// file's Tc and Pc: between them no saturation exists at T or P, and TDFLSH
// and PDFLSH refused every state there with 224. Above the equation's
// critical temperature the isotherm rises everywhere (checked on a grid), so
// each state is single phase: P(T, D) for TD, its T back through PD, a
// quality code. PD at a pressure in the band and a liquid-like density gives
// a compressed liquid below that temperature, beyond SATT's saturated liquid.
TEST_F(TpdFlashEquationCritical, StatesBetweenTheEquationsAndTheFilesCriticalPoint) {
  ASSERT_TRUE(testing::LoadProjectFluid("R123.FLD"));
  const CompVec z = testing::PureComposition();
  const double Tc = FLDCONST.tcrit[1], Dc = FLDCONST.dcrit[1];
  for (const double T : {Tc - 1e-5, Tc - 5e-4}) {
    ASSERT_TRUE(IsothermRises(T, z, Dc));
    for (const double f : {0.8, 1.0, 1.2, 1.5}) {
      const State td = TdFlash(T, f * Dc, z);
      ASSERT_EQ(td.ierr, 0) << T << " " << f << " " << td.herr;
      double p = 0.0;
      PRESTD(T, f * Dc, z, p);
      EXPECT_EQ(td.P, p) << T << " " << f;
      EXPECT_GE(std::abs(td.q), 100.0) << T << " " << f;
      const State pd = PdFlash(td.P, f * Dc, z);
      ASSERT_EQ(pd.ierr, 0) << T << " " << f << " " << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-12) << T << " " << f;
    }
  }
  const double P = 3667.8658187376818, D = 5.345992036506801;
  const State pd = PdFlash(P, D, z);
  ASSERT_EQ(pd.ierr, 0) << pd.herr;
  EXPECT_LE(Relative(TdFlash(pd.T, D, z).P, P), 1e-12);
  const State sat = TqFlash(pd.T, 0.0, z);
  ASSERT_EQ(sat.ierr, 0) << sat.herr;
  EXPECT_GT(D, sat.Dl);
  EXPECT_GT(P, sat.P);
}

// The same band for TPFLSH: several files put their critical point above
// their equation's own (R123 1e-3 K and 10 kPa, R236EA 0.03 K and 2 kPa,
// R116 2e-4 K, R152A 2e-6 K), and between the two pressures, where neither
// SATT nor SATP finds a saturation state, TPFLSH refused with 224. Above the
// equation's critical temperature the isotherm rises everywhere, so the root
// at P is the only state: single phase, and back through TDFLSH and PDFLSH.
// (R236EA's upper temperature limit lies below its Tc: a range warning.)
TEST_F(TpdFlashEquationCritical, TemperaturePressureFlashBetweenTheCriticalPoints) {
  struct Row {
    const char* fluid;
    double T;
    std::vector<double> pressures;
  };
  const Row rows[] = {{"R123.FLD", 456.8305, {3661.81, 3665.0, 3671.5}},
                      {"R236EA.FLD", 412.42, {3414.0, 3415.5}},
                      {"R116.FLD", 293.0299, {3047.7, 3047.95}},
                      {"R152A.FLD", 386.410999, {4517.0, 4519.5}}};
  for (const Row& row : rows) {
    ASSERT_TRUE(testing::LoadProjectFluid(row.fluid));
    const CompVec z = testing::PureComposition();
    ASSERT_TRUE(IsothermRises(row.T, z, FLDCONST.dcrit[1])) << row.fluid;
    for (const double P : row.pressures) {
      SCOPED_TRACE(std::string(row.fluid) + " P " + std::to_string(P));
      const State tp = TpFlash(row.T, P, z);
      ASSERT_LE(tp.ierr, 0) << tp.herr;
      EXPECT_GE(std::abs(tp.q), 100.0);
      EXPECT_EQ(tp.Dl, tp.D);
      EXPECT_EQ(tp.Dv, tp.D);
      const State td = TdFlash(row.T, tp.D, z);
      ASSERT_LE(td.ierr, 0) << td.herr;
      EXPECT_LE(Relative(td.P, P), 1e-12);
      const State pd = PdFlash(P, tp.D, z);
      ASSERT_LE(pd.ierr, 0) << pd.herr;
      EXPECT_LE(Relative(pd.T, row.T), 1e-12);
    }
  }
}

class TpdFlashBlend : public setup_test::FreshLibrary {};

// PDFLSH refused R410A above its envelope's top (no bubble or dew point at P)
// with 226 where TDFLSH answered; such a state is single phase.
TEST_F(TpdFlashBlend, PressureDensityFlashAboveTheEnvelopeTop) {
  const CompVec z = flash_test::LoadR410A();
  for (const double P : {5200.0, 6500.0, 9000.0}) {
    for (const double T : {300.0, 340.0, 380.0, 450.0}) {
      const State tp = TpFlash(T, P, z);
      ASSERT_EQ(tp.ierr, 0) << tp.herr;
      const State pd = PdFlash(P, tp.D, z);
      ASSERT_EQ(pd.ierr, 0) << P << " " << T << " " << pd.herr;
      EXPECT_LE(Relative(pd.T, T), 1e-9) << P << " " << T;
    }
  }
}

}  // namespace
}  // namespace valmeko
