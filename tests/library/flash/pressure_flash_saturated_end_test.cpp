// The pressure flashes next to a saturation line. A pure fluid's value
// strictly between the saturated ones at P is the two-phase state at the
// saturation temperature, however near an end (the single-phase flash found a
// supersaturated vapour there, 2e-5 K below it at 5e-8 inside, labelled q 1
// with error 0). A state labelled as a saturated end (q 0 or 1) carries an
// incipient phase whose fugacities equal the bulk's at the state's T and P;
// any other single phase is z alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_codes.h"

namespace valmeko::flash_test {
namespace {

constexpr double kPressure = 500.0;  // kPa

State pressure_flash(char letter, double P, double b, const CompVec& z) {
  return letter == 'S' ? PsFlash(P, b, z) : PhFlash(P, b, z);
}

// A single phase is z alone, unless it is labelled a saturated end whose
// incipient phase is in equilibrium with it at its T and P.
void expect_single_phase_or_true_end(const State& r, const CompVec& z, int n, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  if (r.q == 0.0 || r.q == 1.0) {
    EXPECT_LE(FugacityMiss(r, n), 1e-9) << where << " q " << r.q;
    return;
  }
  EXPECT_TRUE(r.q < 0.0 || r.q > 1.0) << where << " q " << r.q;
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(r.x[i], z[i]) << where << " component " << i;
    EXPECT_EQ(r.y[i], z[i]) << where << " component " << i;
  }
}

TEST_F(R134aLoaded, ValuesJustInsideTheSaturatedOnesAreTwoPhaseAtTheSaturationTemperature) {
  const State dew = PqFlash(kPressure, 1.0, z_), bubble = PqFlash(kPressure, 0.0, z_);
  ASSERT_EQ(dew.ierr, 0) << dew.herr;
  ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
  // Relative shifts from the saturated liquid's (+) and vapour's (-) value.
  const double kInside[] = {1e-10, 1e-8, 1e-7};
  for (const char letter : {'H', 'S'}) {
    const double yl = letter == 'S' ? bubble.s : bubble.h, yv = letter == 'S' ? dew.s : dew.h;
    for (const double shift : kInside) {
      for (const bool vapour_end : {true, false}) {
        const double b = vapour_end ? yv - shift * std::abs(yv) : yl + shift * std::abs(yl);
        const std::string where = std::string("P") + letter + (vapour_end ? " below the vapour's " : " above the liquid's ") +
                                  std::to_string(shift);
        const State r = pressure_flash(letter, kPressure, b, z_);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        EXPECT_NEAR(r.T, dew.T, 1e-9) << where;
        EXPECT_GT(r.q, 0.0) << where;
        EXPECT_LT(r.q, 1.0) << where;
        EXPECT_NEAR(r.q, (b - yl) / (yv - yl), 1e-12) << where;
        EXPECT_EQ(r.Cp, kTwoPhaseInfinite) << where;
        EXPECT_NEAR(1.0 / r.D, (1.0 - r.q) / bubble.D + r.q / dew.D, 1e-12 / dew.D) << where;
      }
    }
  }
}

TEST_F(R134aLoaded, ValuesOnOrJustBeyondTheSaturatedOnesAreOnePhase) {
  const State dew = PqFlash(kPressure, 1.0, z_), bubble = PqFlash(kPressure, 0.0, z_);
  const double kBeyond[] = {0.0, 1e-10, 1e-8};
  for (const char letter : {'H', 'S'}) {
    for (const double shift : kBeyond) {
      const double yv = letter == 'S' ? dew.s : dew.h, yl = letter == 'S' ? bubble.s : bubble.h;
      const std::string where = std::string("P") + letter + " shift " + std::to_string(shift);
      const State vapour = pressure_flash(letter, kPressure, yv + shift * std::abs(yv), z_);
      const State liquid = pressure_flash(letter, kPressure, yl - shift * std::abs(yl), z_);
      expect_single_phase_or_true_end(vapour, z_, 1, where + " vapour");
      expect_single_phase_or_true_end(liquid, z_, 1, where + " liquid");
      EXPECT_GE(vapour.T, dew.T - 1e-9) << where;
      EXPECT_LE(liquid.T, bubble.T + 1e-9) << where;
    }
  }
}

class PureSaturatedEndsNearTheTriplePoint : public setup_test::FreshLibrary,
                                            public ::testing::WithParamInterface<const char*> {};

// Near the triple point the saturated vapour is 1e4 (R134a, water) to 1e11
// (propane) times less dense than the liquid. The saturated liquid's h or s
// that SATT or SATP give may lie an ulp to some 1e-12 (in quality) inside the
// line at P: taken as two phases, with q 1e-16..1e-12, the bulk density moved
// up to 1e-4 from the liquid's (propane). Such a value is the saturated
// phase (q 0 or 1, its density); a value 1e-9 inside in quality is two-phase.
TEST_P(PureSaturatedEndsNearTheTriplePoint, SaturatedValuesGiveTheSaturatedPhase) {
  ASSERT_TRUE(testing::LoadProjectFluid(GetParam()));
  const CompVec z = testing::PureComposition();
  const double ttp = FLDCONST.ttpn[1];
  for (int k = 1; k <= 12; ++k) {
    const double T = ttp + 0.5 * k;
    const State at_t = TqFlash(T, 0.0, z);
    ASSERT_EQ(at_t.ierr, 0) << at_t.herr;
    // The saturated phases from SATT at T, and from SATP at its pressure.
    for (const bool given_p : {false, true}) {
      const State liquid = given_p ? PqFlash(at_t.P, 0.0, z) : at_t;
      const State vapour = given_p ? PqFlash(at_t.P, 1.0, z) : TqFlash(T, 1.0, z);
      ASSERT_EQ(liquid.ierr, 0) << liquid.herr;
      ASSERT_EQ(vapour.ierr, 0) << vapour.herr;
      for (const char letter : {'H', 'S'}) {
        const double yl = letter == 'S' ? liquid.s : liquid.h, yv = letter == 'S' ? vapour.s : vapour.h;
        const std::string where = std::string(GetParam()) + " T " + std::to_string(T) + (given_p ? " SATP P" : " SATT P") +
                                  letter;
        for (const double end : {0.0, 1.0}) {
          const State r = pressure_flash(letter, at_t.P, end == 0.0 ? yl : yv, z);
          ASSERT_EQ(r.ierr, 0) << where << " end " << end << ": " << r.herr;
          EXPECT_FALSE(r.q > 0.0 && r.q < 1.0) << where << " end " << end << " q " << r.q;
          EXPECT_LE(std::abs(r.q - end), 1e-12) << where << " end " << end;
          const double d_sat = end == 0.0 ? liquid.D : vapour.D;
          EXPECT_LE(std::abs(r.D - d_sat), 1e-12 * d_sat) << where << " end " << end;
        }
        const double q = 1e-9;
        const State inside = pressure_flash(letter, at_t.P, yl + q * (yv - yl), z);
        ASSERT_EQ(inside.ierr, 0) << where << " inside: " << inside.herr;
        EXPECT_NEAR(inside.q, q, 1e-12) << where << " inside";
        // The lever rule between the saturated phases, at the answer's own q.
        EXPECT_NEAR(inside.D * ((1.0 - inside.q) / liquid.D + inside.q / vapour.D), 1.0, 1e-9) << where << " inside";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PureFluids, PureSaturatedEndsNearTheTriplePoint,
                         ::testing::Values("R134A.FLD", "PROPANE.FLD", "WATER.FLD", "R32.FLD"));

class BlendBeyondDewLine : public setup_test::FreshLibrary {};

// A blend's vapour a little beyond its dew point (found by the hunt: R404A at
// 7.65 kPa, 1.6e-4 K above it, was labelled q 1 with the dew point's liquid,
// fugacities 1.5e-5 apart), and one on it.
TEST_F(BlendBeyondDewLine, AVapourBeyondTheDewPointClaimsNoIncipientLiquid) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const int n = FLDCONST.nc;
  const State hunt = PhFlash(7.6531642310803258, 30573.76398448283, z);
  expect_single_phase_or_true_end(hunt, z, n, "R404A PH 7.65 kPa");
  EXPECT_EQ(hunt.q, kQualitySuperheated);
  const double kShifts[] = {0.0, 1e-9, 1e-8, 1e-7};
  for (const double P : {7.6531642310803258, 100.0, 1500.0}) {
    const State dew = PqFlash(P, 1.0, z);
    ASSERT_EQ(dew.ierr, 0) << dew.herr;
    for (const double shift : kShifts) {
      const std::string where = "R404A P " + std::to_string(P) + " shift " + std::to_string(shift);
      expect_single_phase_or_true_end(PhFlash(P, dew.h + shift * std::abs(dew.h), z), z, n, where + " PH");
      expect_single_phase_or_true_end(PsFlash(P, dew.s + shift * std::abs(dew.s), z), z, n, where + " PS");
    }
  }
}

}  // namespace
}  // namespace valmeko::flash_test
