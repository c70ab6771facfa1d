// Blend TP flashes at the top of the envelope, between the critical-point
// estimate and the highest temperature and pressure of the dome. R407C's dew
// line ends at its critical point (359.288 K, 4639.30 kPa) while its bubble
// line climbs on to 4640.06 kPa: at 4639.3454 kPa there is no dew point,
// yet the states between the two bubble temperatures are two-phase. Before,
// the missing dew point (or one on the far branch of the line) put such
// states out as a single phase with error 0, and the tangent-plane test that
// should have caught them stopped undecided next to the critical point.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/flash/phase_stability.h"
#include "library/flash/tp_flash.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

class BlendTpFlashEnvelopeTop : public setup_test::FreshLibrary {};

// Two phases of the equation of state at the state's own T and P: both
// densities give P, the fugacities agree and the phases close the balance of z.
void ExpectPhasesInEquilibrium(const State& r, const CompVec& z, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  ASSERT_GT(r.q, 0.0) << where;
  ASSERT_LT(r.q, 1.0) << where;
  ASSERT_GT(r.Dl, r.Dv * (1.0 + 1e-6)) << where;
  flash_test::ExpectPhasesAtOwnPressure(r, z, where);
}

// Such a split whose state the quality flash at T and the answer's q gives
// back.
void ExpectGenuineSplit(const State& r, const CompVec& z, const std::string& where) {
  ExpectPhasesInEquilibrium(r, z, where);
  const State back = flash_test::TqFlash(r.T, r.q, z);
  ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
  EXPECT_NEAR(back.P / r.P, 1.0, 1e-9) << where;
}

// R407C at 4639.3454 kPa, above its dew line's top and below its bubble
// line's; the vapour fractions are those of an independent split (successive
// substitution on the K-values with every density root of P(T, D) found by
// scanning the isotherm), which the flash must meet to 1e-6.
struct TopState {
  double T, q;
};
const TopState kAboveDewTop[] = {
    {359.262909, 0.265515}, {359.240909, 0.184461}, {359.229909, 0.150653},
    {359.196909, 0.063956}, {359.174909, 0.014135},
};
constexpr double kAboveDewTopP = 4639.3454;

TEST_F(BlendTpFlashEnvelopeTop, StatesAboveTheDewLinesTopAreSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const TopState& c : kAboveDewTop) {
    const std::string where = "R407C T " + std::to_string(c.T);
    const State r = flash_test::TpFlash(c.T, kAboveDewTopP, z);
    flash_test::ExpectSwitchesAtRest(where);
    ExpectGenuineSplit(r, z, where);
    EXPECT_NEAR(r.q, c.q, 1e-6) << where;
  }
}

// The tangent-plane test of such a state reaches its negative distance
// (-3.6e-9 RT by the independent substitution run to its end) only after
// the first 40 passes, whose dominant eigenvalue lies near one: it decides
// instead of giving up.
TEST_F(BlendTpFlashEnvelopeTop, StabilityTestDecidesNextToTheCriticalPoint) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  const double T = 359.273909;
  int ierr = 0;
  std::string herr;
  double D = 0.0;
  DensityInto(T, kAboveDewTopP, z, Root::kVapour, DensityStart::kNone, D, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  EXPECT_EQ(phase_stability(T, kAboveDewTopP, z, D, D < 5.8173, -1e-12), PhaseStability::kUnstable);
  // Nor may the flash answer it as one phase: a split, or an error.
  const State r = flash_test::TpFlash(T, kAboveDewTopP, z);
  if (r.ierr <= 0) ExpectGenuineSplit(r, z, "R407C T 359.273909");
}

// A state given by T and P.
struct NearCriticalState {
  double T, P;
};

// The state's P lies between the dew and the bubble pressure at its T.
void AssertBetweenBubbleAndDewPoint(const NearCriticalState& c, const CompVec& z, const std::string& where) {
  const State bubble = flash_test::TqFlash(c.T, 0.0, z);
  const State dew = flash_test::TqFlash(c.T, 1.0, z);
  ASSERT_EQ(bubble.ierr, 0) << where << ": " << bubble.herr;
  ASSERT_EQ(dew.ierr, 0) << where << ": " << dew.herr;
  ASSERT_LT(dew.P, c.P) << where;
  ASSERT_GT(bubble.P, c.P) << where;
}

// R407C states around its critical pressure some hundredths of a kelvin
// below its critical temperature, between the dew and the bubble point at T.
// The fugacity equalities also hold, to rounding, for two phases of nearly
// one composition on the spinodal, and the split used to end on such a pair
// (phases 1e-6 apart, q 0.95 to 0.999) and answer it with error 0. The answer
// must be the split that the density flash at T and the answer's density
// gives back (and the quality flash at T and q, where it answers), or a
// refusal; never the near-trivial pair.
const NearCriticalState kNearTrivial[] = {
    {359.26777418370682, 4639.3221416734723}, {359.26999999999998, 4639.3800000000001},
    {359.27266666666668, 4639.3500000000004}, {359.27800000000002, 4639.2600000000002},
    {359.27800000000002, 4639.29},            {359.28333333333336, 4639.29},
};

TEST_F(BlendTpFlashEnvelopeTop, NearTrivialPairIsNotTheSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const NearCriticalState& c : kNearTrivial) {
    const std::string where = "R407C T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    ASSERT_NO_FATAL_FAILURE(AssertBetweenBubbleAndDewPoint(c, z, where));
    const State r = flash_test::TpFlash(c.T, c.P, z);
    flash_test::ExpectSwitchesAtRest(where);
    if (r.ierr == kTwoPhaseNotConverged) continue;
    ExpectPhasesInEquilibrium(r, z, where);
    const State by_density = flash_test::TdFlash(c.T, r.D, z);
    ASSERT_EQ(by_density.ierr, 0) << where << ": " << by_density.herr;
    EXPECT_NEAR(by_density.P / c.P, 1.0, 1e-9) << where;
    EXPECT_NEAR(by_density.q, r.q, 1e-6) << where;
    const State by_quality = flash_test::TqFlash(c.T, r.q, z);
    if (by_quality.ierr == 0) {
      EXPECT_NEAR(by_quality.P / c.P, 1.0, 1e-9) << where;
    }
  }
}

// A compressed liquid just above its bubble pressure (R507A: 3691.6495 kPa
// at this T) stays a liquid: there the density solver gives the vapour-like
// root for either kind, and that metastable root is unstable, but the
// liquid root of lower Gibbs energy is the state.
TEST_F(BlendTpFlashEnvelopeTop, LiquidAboveItsBubblePressureStaysSinglePhase) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR507A);
  const double T = 343.5981, P = 3691.7734;
  const State bubble = flash_test::TqFlash(T, 0.0, z);
  ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
  ASSERT_LT(bubble.P, P);
  const State r = flash_test::TpFlash(T, P, z);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_NEAR(r.D, 5.624833, 1e-6);
  EXPECT_EQ(r.Dl, r.Dv);
}

// R455A's CO2 keeps its own gas constant (8.31451 beside the standard
// 8.3144598 of R32 and R1234yf), so that the blend's gas constant is the
// mole-fraction mean of its components'. Its fugacities and pressure then
// break the Gibbs-Duhem relation by (1 - Z) d ln R, which next to the
// critical point (358.78 K, 4601.9 kPa) put trial phases 1e-5 off z some
// 6e-12 RT below the feed: the TP flash took compressed liquids above the
// envelope for unstable states and refused them, and the pressure and
// enthalpy-entropy flashes that meet them on their way refused with them
// (HSFLSH after 8.8 s).
const double kAboveBubbleTopT = 358.77116046231129, kAboveBubbleTopP = 4613.747483011387;

TEST_F(BlendTpFlashEnvelopeTop, LiquidAboveTheBubbleLinesTopIsOnePhaseDespiteTheMeanGasConstant) {
  const CompVec z = flash_test::LoadMixtureFile("R455A");
  const double T = kAboveBubbleTopT, P = kAboveBubbleTopP;
  // The state lies above the bubble pressure of every temperature around it
  // (the highest, 4610.24 kPa, near 358.5 K), and so outside the envelope.
  for (const double t : {358.3, 358.4, 358.5, 358.6, 358.7, T}) {
    const State bubble = flash_test::TqFlash(t, 0.0, z);
    ASSERT_EQ(bubble.ierr, 0) << "T " << t << ": " << bubble.herr;
    ASSERT_LT(bubble.P, P - 3.0) << "T " << t;
  }
  int ierr = 0;
  std::string herr;
  double D = 0.0;
  DensityInto(T, P, z, Root::kLiquid, DensityStart::kNone, D, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  EXPECT_NE(phase_stability(T, P, z, D, false, -1e-12), PhaseStability::kUnstable);
  const State r = flash_test::TpFlash(T, P, z);
  flash_test::ExpectSwitchesAtRest("R455A TP");
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(r.Dl, r.Dv);
  EXPECT_NEAR(r.D / D, 1.0, 1e-12);
  const State by_density = flash_test::TdFlash(T, r.D, z);
  ASSERT_EQ(by_density.ierr, 0) << by_density.herr;
  EXPECT_NEAR(by_density.P / P, 1.0, 1e-9);
  // The other flashes give it back.
  const State ph = flash_test::PhFlash(P, r.h, z);
  const State ps = flash_test::PsFlash(P, r.s, z);
  State hs;
  HSFLSH(r.h, r.s, z, hs.T, hs.P, hs.D, hs.Dl, hs.Dv, hs.x, hs.y, hs.q, hs.e, hs.Cv, hs.Cp, hs.w, hs.ierr, hs.herr);
  for (const State* back : std::initializer_list<const State*>{&ph, &ps, &hs}) {
    ASSERT_LE(back->ierr, 0) << back->herr;
    EXPECT_NEAR(back->T, T, 1e-7);
    EXPECT_NEAR(back->D / r.D, 1.0, 1e-7);
  }
  EXPECT_NEAR(hs.P / P, 1.0, 1e-9);
}

// Liquids that the pressure and enthalpy-entropy flashes met at 4608.6 kPa,
// above the dew line's top and the upper bubble point of that isobar (near
// 358.66 K): a single phase each (with the warning that its phase is
// unknown where no dew point lies at P), never a refusal.
TEST_F(BlendTpFlashEnvelopeTop, PressureFlashesAnswerLiquidsAboveTheDewLinesTop) {
  const CompVec z = flash_test::LoadMixtureFile("R455A");
  const double P = 4608.6059625157659, h = 33329.526400466748, s = 141.89972845302992;
  const State ph = flash_test::PhFlash(P, h, z);
  const State ps = flash_test::PsFlash(P, s, z);
  State hs;
  HSFLSH(h, s, z, hs.T, hs.P, hs.D, hs.Dl, hs.Dv, hs.x, hs.y, hs.q, hs.e, hs.Cv, hs.Cp, hs.w, hs.ierr, hs.herr);
  for (const State* r : std::initializer_list<const State*>{&ph, &ps, &hs}) {
    ASSERT_LE(r->ierr, 0) << r->herr;
    EXPECT_EQ(r->Dl, r->Dv);
    const State bubble = flash_test::TqFlash(r->T, 0.0, z);
    ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
    EXPECT_LT(bubble.P, P - 1.0);
    const State by_density = flash_test::TdFlash(r->T, r->D, z);
    ASSERT_EQ(by_density.ierr, 0) << by_density.herr;
    EXPECT_NEAR(by_density.P / P, 1.0, 1e-9);
    EXPECT_NEAR(by_density.h, h, 1e-7 * std::abs(h));
    EXPECT_NEAR(by_density.s, s, 1e-9 * std::abs(s));
  }
  EXPECT_NEAR(ps.T, ph.T, 1e-8);
  EXPECT_NEAR(hs.T, ph.T, 1e-8);
}

// R455A's two-phase states next to its critical point, 0.02 to 10 kPa inside
// its bubble line. The TP flash refused them: the substitution from the
// estimates closes the phases' fugacities only some 2.5 times every 10 passes
// there (3e-6 apart after its 80), or ends on phases of another tie line (q
// 0.16 for a split of 0.02); above the critical-point estimate (358.05 K) the
// dew point at P it looks for lies beyond the dew line's top, and the tangent
// plane test, within the gas constants' spread, does not tell a state 0.02
// kPa inside the bubble line from one outside. The answer must be the split
// the quality flash gives back, and the pressure and enthalpy-entropy flashes
// must give it back.
const NearCriticalState kNearCriticalSplits[] = {
    {358.3, 4600.0},  {358.4, 4608.0},        {358.5, 4600.0},        {358.65, 4608.642446},
    {358.75, 4604.0}, {358.75, 4604.536545},
};

TEST_F(BlendTpFlashEnvelopeTop, SplitsNextToTheCriticalPointAreFound) {
  const CompVec z = flash_test::LoadMixtureFile("R455A");
  for (const NearCriticalState& c : kNearCriticalSplits) {
    const std::string where = "R455A T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    ASSERT_NO_FATAL_FAILURE(AssertBetweenBubbleAndDewPoint(c, z, where));
    const State r = flash_test::TpFlash(c.T, c.P, z);
    flash_test::ExpectSwitchesAtRest(where);
    ExpectPhasesInEquilibrium(r, z, where);
    // Next to the critical point P moves by only some 4e-4 of itself over
    // the whole span of q (358.75 K): the quality flash at the answer's q
    // gives P back to what both flashes hold their equations to.
    const State back = flash_test::TqFlash(c.T, r.q, z);
    ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
    EXPECT_NEAR(back.P / c.P, 1.0, 2e-9) << where;
    const State ph = flash_test::PhFlash(c.P, r.h, z);
    State hs;
    HSFLSH(r.h, r.s, z, hs.T, hs.P, hs.D, hs.Dl, hs.Dv, hs.x, hs.y, hs.q, hs.e, hs.Cv, hs.Cp, hs.w, hs.ierr, hs.herr);
    ASSERT_LE(ph.ierr, 0) << where << ": " << ph.herr;
    ASSERT_LE(hs.ierr, 0) << where << ": " << hs.herr;
    EXPECT_NEAR(ph.T, c.T, 1e-7) << where;
    EXPECT_NEAR(hs.T, c.T, 1e-6) << where;
    EXPECT_NEAR(hs.P / c.P, 1.0, 1e-8) << where;
  }
}

}  // namespace
}  // namespace valmeko
