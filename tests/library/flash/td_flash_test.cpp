// Flashes at given temperature and density (or pressure and density): the
// two-phase worker and the complete flash against published R134a states and
// a published saturation state, round trips of R410A states from TQFLSH and
// TPFLSH, the reuse of the last result, and the input errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/quality_code_values.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/fugacities.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::ExpectSwitchesAtRest;
using flash_test::State;
using flash_test::PdFlash;
using flash_test::TdFlash;
using flash_test::TpFlash;
using flash_test::TqFlash;

State Tdfl2(double T, double D, const CompVec& z) {
  State r;
  r.T = T;
  TDFL2(r.T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
  return r;
}

// Bulk density of quality q between the saturated densities.
double BulkDensity(double q, double Dl, double Dv) { return 1.0 / ((1.0 - q) / Dl + q / Dv); }

class TdFlashR134a : public flash_test::R134aLoaded {};

// A pure fluid gives the saturation state at T, with the quality from the
// lever rule on specific volumes.
TEST_F(TdFlashR134a, TwoPhaseStateIsThePublishedSaturationState) {
  using namespace flash_test;
  for (double q : {0.0, 0.3, 0.9}) {
    const double D = BulkDensity(q, kR134aSatDl, kR134aSatDv);
    const State r = Tdfl2(kR134aSatT, D, testing::PureComposition());
    ExpectSwitchesAtRest("TDFL2");
    ASSERT_EQ(r.ierr, 0) << r.herr;
    EXPECT_NEAR(r.P, kR134aSatP, 2e-6 * kR134aSatP) << q;
    EXPECT_NEAR(r.Dl, kR134aSatDl, 2e-6 * kR134aSatDl) << q;
    EXPECT_NEAR(r.Dv, kR134aSatDv, 2e-6 * kR134aSatDv) << q;
    EXPECT_NEAR(r.q, q, 1e-5) << q;
  }
}

TEST_F(TdFlashR134a, InputErrorsAndReuseOfTheLastResult) {
  const CompVec z = testing::PureComposition();
  const State good = Tdfl2(280.0, 2.0, z);
  ASSERT_EQ(good.ierr, 0) << good.herr;
  for (const auto& [T, D] : {std::pair{280.0, 0.0}, std::pair{280.0, -1.0}, std::pair{0.0, 2.0}}) {
    const State bad = Tdfl2(T, D, z);
    EXPECT_EQ(bad.ierr, kInputNotPositive) << T << " " << D;
    EXPECT_EQ(setup_test::trimmed(bad.herr), "[TDFL2 error 143] Input value equal to or less than zero.");
    ExpectSwitchesAtRest("TDFL2 error");
  }
  // A negative temperature loads the stored state of the last good call (the
  // failed ones above left it alone) and is not an error.
  State reuse = Tdfl2(-280.0, 2.0, z);
  EXPECT_EQ(reuse.T, 280.0);
  EXPECT_EQ(reuse.ierr, 0) << reuse.herr;
  EXPECT_DOUBLE_EQ(reuse.P, good.P);
  EXPECT_DOUBLE_EQ(reuse.q, good.q);
}

// Published single-phase states: the pressure at (T, D) and the temperature
// at (P, D); below the critical temperature the quality is the lever rule on
// the saturated densities (below 0 for a liquid, above 1 for a vapour).
TEST_F(TdFlashR134a, PublishedSinglePhaseStates) {
  const CompVec z = testing::PureComposition();
  for (const auto& c : flash_test::kR134aStates) {
    const std::string region = c.region;
    const State td = TdFlash(c.T, c.D, z);
    ExpectSwitchesAtRest(region + " TD");
    ASSERT_EQ(td.ierr, 0) << region << ": " << td.herr;
    EXPECT_NEAR(td.P, c.P, 2e-6 * c.P) << region;
    const State pd = PdFlash(c.P, c.D, z);
    ExpectSwitchesAtRest(region + " PD");
    ASSERT_EQ(pd.ierr, 0) << region << ": " << pd.herr;
    EXPECT_NEAR(pd.T, c.T, 2e-6 * c.T) << region;
    for (const State& r : {td, pd}) {
      if (region == "liquid") {
        EXPECT_LT(r.q, 0.0);
      } else if (region == "vapour") {
        EXPECT_GT(r.q, 1.0);
      } else {
        EXPECT_EQ(r.q, kQualitySupercritical);
      }
      EXPECT_EQ(r.Dl, c.D) << region;
      EXPECT_EQ(r.x[1], 1.0);
    }
  }
}

// Inside the dome: the saturation pressure (T given) or temperature (P
// given) and the lever-rule quality, with the bulk properties of the mixture
// of the two saturated phases.
TEST_F(TdFlashR134a, TwoPhaseStates) {
  using namespace flash_test;
  const CompVec z = testing::PureComposition();
  const double D = BulkDensity(0.3, kR134aSatDl, kR134aSatDv);
  const State td = TdFlash(kR134aSatT, D, z);
  ExpectSwitchesAtRest("TD");
  ASSERT_EQ(td.ierr, 0) << td.herr;
  EXPECT_NEAR(td.P, kR134aSatP, 2e-6 * kR134aSatP);
  EXPECT_NEAR(td.q, 0.3, 1e-5);
  const State pd = PdFlash(kR134aSatP, D, z);
  ExpectSwitchesAtRest("PD");
  ASSERT_EQ(pd.ierr, 0) << pd.herr;
  EXPECT_NEAR(pd.T, kR134aSatT, 2e-6 * kR134aSatT);
  EXPECT_NEAR(pd.q, 0.3, 1e-5);
  const State tq = TqFlash(kR134aSatT, td.q, z);
  EXPECT_NEAR(td.h, tq.h, 1e-9 * std::abs(tq.h));
  EXPECT_NEAR(td.s, tq.s, 1e-9 * std::abs(tq.s));
  EXPECT_EQ(td.Cv, -9999990.0);
  EXPECT_EQ(td.Cp, -9999980.0);
}

TEST_F(TdFlashR134a, ModeTwoIsTheTemperaturePressureFlash) {
  const CompVec z = testing::PureComposition();
  for (const auto& c : flash_test::kR134aStates) {
    State r;
    r.T = c.T, r.P = c.P;
    TPDFLSH(r.T, r.P, r.D, z, kGivenTP, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    const State tp = TpFlash(c.T, c.P, z);
    EXPECT_EQ(r.ierr, tp.ierr);
    EXPECT_EQ(r.D, tp.D);
    EXPECT_EQ(r.h, tp.h);
    EXPECT_EQ(r.q, tp.q);
  }
}

TEST_F(TdFlashR134a, InputErrorsAndTheIdealGasLimit) {
  const CompVec z = testing::PureComposition();
  const State cold = TdFlash(0.0, 1.0, z);
  EXPECT_EQ(cold.ierr, kInputNotPositive);
  EXPECT_EQ(cold.P, 0.0);
  EXPECT_EQ(setup_test::trimmed(cold.herr), "[TPDFLSH error 143] Input value equal to or less than zero.");
  EXPECT_EQ(TdFlash(300.0, -1.0, z).ierr, kInputNotPositive);
  // Below 1e-10 mol/dm3 the state is a vapour without a saturation search,
  // at the equation's pressure: the ideal gas's within B D (B = -0.49
  // dm3/mol at 300 K).
  const State thin = TdFlash(300.0, 1e-11, z);
  EXPECT_EQ(thin.ierr, 0) << thin.herr;
  double P = 0.0;
  PRESTD(300.0, 1e-11, z, P);
  EXPECT_EQ(thin.P, P);
  EXPECT_NEAR(thin.P / (8.3144598 * 300.0 * 1e-11), 1.0, 1e-11);
  const State no_pressure = PdFlash(0.0, 1.0, z);
  EXPECT_EQ(no_pressure.ierr, kNonPositiveDensityOrPressure);
  EXPECT_EQ(no_pressure.T, 300.0);
  EXPECT_EQ(setup_test::trimmed(no_pressure.herr),
            "[TPDFLSH error 207] Density or pressure equal to or less than zero, no solution available.");
  EXPECT_EQ(PdFlash(500.0, 0.0, z).ierr, kNonPositiveDensityOrPressure);
  ExpectSwitchesAtRest("errors");
}

class TdFlashR410A : public setup_test::FreshLibrary {};
class BlendTdFlash : public setup_test::FreshLibrary {};

// Quality states of TQFLSH come back from their bulk density with the same
// pressure, quality and phase compositions. The pressure iteration stops once
// ln(bulk density / D) is below a tolerance that has grown to 1e-6 by its
// fifteenth pass (a near-azeotrope needs about that many).
TEST_F(TdFlashR410A, QualityStatesRoundTripThroughDensity) {
  const CompVec z = flash_test::LoadR410A();
  for (double T : {260.0, 300.0}) {
    for (double q : {0.05, 0.3, 0.7}) {
      const std::string where = "T " + std::to_string(T) + " q " + std::to_string(q);
      const State tq = TqFlash(T, q, z);
      ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
      const State r = Tdfl2(T, tq.D, z);
      ExpectSwitchesAtRest(where);
      ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_NEAR(r.P, tq.P, 1e-6 * tq.P) << where;
      EXPECT_NEAR(r.q, q, 1e-6) << where;
      EXPECT_NEAR(BulkDensity(r.q, r.Dl, r.Dv), tq.D, 1e-6 * tq.D) << where;
      EXPECT_NEAR(r.x[1], tq.x[1], 1e-6) << where;
      EXPECT_NEAR(r.y[1], tq.y[1], 1e-6) << where;
    }
  }
}

// Quality states and single-phase states of the blend come back through the
// complete flash from (T, D) and from (P, D).
TEST_F(TdFlashR410A, StatesRoundTripThroughTheCompleteFlash) {
  const CompVec z = flash_test::LoadR410A();
  struct Case {
    double T, P, q;  // q < 0: a T-P state
  };
  for (const Case& c : {Case{280.0, 0.0, 0.3}, Case{300.0, 0.0, 0.7}, Case{250.0, 1000.0, -1.0},
                        Case{330.0, 1000.0, -1.0}}) {
    const std::string where = "T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State ref = c.q >= 0.0 ? TqFlash(c.T, c.q, z) : TpFlash(c.T, c.P, z);
    ASSERT_EQ(ref.ierr, 0) << where << ": " << ref.herr;
    const State td = TdFlash(c.T, ref.D, z);
    ExpectSwitchesAtRest(where + " TD");
    ASSERT_EQ(td.ierr, 0) << where << ": " << td.herr;
    EXPECT_NEAR(td.P, ref.P, 1e-6 * ref.P) << where;
    const State pd = PdFlash(ref.P, ref.D, z);
    ExpectSwitchesAtRest(where + " PD");
    ASSERT_EQ(pd.ierr, 0) << where << ": " << pd.herr;
    // The two-phase split at given pressure accepts a relative pressure
    // residual of up to 5e-6, some 1e-4 K along the dome of this blend.
    EXPECT_NEAR(pd.T, c.T, c.q >= 0.0 ? 2e-4 : 1e-6) << where;
    if (c.q >= 0.0) {
      EXPECT_NEAR(td.q, c.q, 1e-6) << where;
      EXPECT_NEAR(pd.q, c.q, 1e-5) << where;
      EXPECT_NEAR(td.h, ref.h, 1e-6 * std::abs(ref.h)) << where;
    } else {
      EXPECT_TRUE(td.q < 0.0 || td.q > 1.0) << where << " q " << td.q;
      EXPECT_TRUE(pd.q < 0.0 || pd.q > 1.0) << where << " q " << pd.q;
      EXPECT_NEAR(td.h, ref.h, 1e-9 * std::abs(ref.h)) << where;
    }
  }
}

// Two-phase blend states across the dome, from a few kelvin above the lowest
// temperature of the sweep to within 1-5 K of the critical point, at vapour
// fractions 0.1, 0.5 and 0.9: the density of a TQFLSH state given back to
// TDFLSH returns its pressure and quality, as a split of the equation whose
// phases lie at the returned pressure, have equal fugacities, close the
// balance of z and give the density back. A state accepted before its
// pressure has converged fails the pressure or the quality; a split taken
// from the wrong tie line fails the fugacities or the balance.
TEST_F(BlendTdFlash, TwoPhaseStatesAcrossTheDomeAreEquilibriaAtTheirPressure) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    std::vector<double> temperatures;
  };
  const Case cases[] = {{&setup_test::kR410A, {200.0, 280.0, 343.25}},
                        {&setup_test::kR407C, {210.0, 300.0, 358.5}},
                        {&setup_test::kR404A, {220.0, 343.9}},
                        {&setup_test::kR454B, {350.9}},
                        {&setup_test::kR513A, {367.6}}};
  for (const Case& c : cases) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const int nc = static_cast<int>(c.blend->files.size());
    for (double T : c.temperatures) {
      for (double q : {0.1, 0.5, 0.9}) {
        const std::string where = std::string(c.blend->name) + " T " + std::to_string(T) + " q " + std::to_string(q);
        const State tq = TqFlash(T, q, z);
        ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
        const State r = TdFlash(T, tq.D, z);
        ExpectSwitchesAtRest(where);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        EXPECT_NEAR(r.P / tq.P, 1.0, 1e-8) << where;
        EXPECT_NEAR(r.q, q, 1e-7) << where;
        EXPECT_NEAR(BulkDensity(r.q, r.Dl, r.Dv) / tq.D, 1.0, 1e-8) << where;
        double Pl = 0.0, Pv = 0.0;
        PRESTD(T, r.Dl, r.x, Pl);
        PRESTD(T, r.Dv, r.y, Pv);
        EXPECT_NEAR(Pl / r.P, 1.0, 1e-8) << where << " liquid";
        EXPECT_NEAR(Pv / r.P, 1.0, 1e-8) << where << " vapour";
        CompVec fl{}, fv{};
        int ierr = 0;
        std::string herr;
        FUGX(T, r.Dl, r.x, fl, ierr, herr);
        FUGX(T, r.Dv, r.y, fv, ierr, herr);
        for (int i = 1; i <= nc; ++i) {
          EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-7) << where << " component " << i;
          EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-8) << where << " component " << i;
        }
      }
    }
  }
}

// A negative temperature starts the blend's pressure iteration from the
// last result and reaches the same state.
TEST_F(TdFlashR410A, ReuseOfTheLastResult) {
  const CompVec z = flash_test::LoadR410A();
  const State tq = TqFlash(280.0, 0.3, z);
  ASSERT_EQ(tq.ierr, 0) << tq.herr;
  const State first = Tdfl2(280.0, tq.D, z);
  ASSERT_EQ(first.ierr, 0) << first.herr;
  const State again = Tdfl2(-280.0, tq.D, z);
  ExpectSwitchesAtRest("reuse");
  ASSERT_EQ(again.ierr, 0) << again.herr;
  EXPECT_EQ(again.T, 280.0);
  EXPECT_NEAR(again.P, tq.P, 1e-6 * tq.P);
  EXPECT_NEAR(again.q, 0.3, 1e-6);
}

// At the bubble-point liquid density the state is the bubble point (q
// exactly 0), at the dew-point vapour density the dew point (q exactly 1,
// vapour of the feed composition).
TEST_F(TdFlashR410A, SaturatedDensitiesGiveTheSaturationPoints) {
  const CompVec z = flash_test::LoadR410A();
  const State bubble = TqFlash(280.0, 0.0, z), dew = TqFlash(280.0, 1.0, z);
  ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
  ASSERT_EQ(dew.ierr, 0) << dew.herr;
  const State rb = Tdfl2(280.0, bubble.D, z);
  ASSERT_EQ(rb.ierr, 0) << rb.herr;
  EXPECT_EQ(rb.q, 0.0);
  EXPECT_NEAR(rb.P, bubble.P, 1e-9 * bubble.P);
  const State rd = Tdfl2(280.0, dew.D, z);
  ASSERT_EQ(rd.ierr, 0) << rd.herr;
  EXPECT_EQ(rd.q, 1.0);
  EXPECT_NEAR(rd.P, dew.P, 1e-9 * dew.P);
  EXPECT_EQ(rd.y[1], z[1]);
  ExpectSwitchesAtRest("saturation points");
}

// A density above the bubble-point liquid density is not two-phase.
TEST_F(TdFlashR410A, CompressedLiquidIsRejected) {
  const CompVec z = flash_test::LoadR410A();
  const State bubble = TqFlash(280.0, 0.0, z);
  ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
  const State r = Tdfl2(280.0, 1.05 * bubble.Dl, z);
  EXPECT_EQ(r.ierr, kTwoPhaseNotConverged);
  EXPECT_EQ(setup_test::trimmed(r.herr), "[TDFL2 error 226] 2-phase iteration did not converge.");
  ExpectSwitchesAtRest("compressed liquid");
}

}  // namespace
}  // namespace valmeko
