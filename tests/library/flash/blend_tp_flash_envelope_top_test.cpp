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
#include <string>

#include "flash_fixtures.h"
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

// R407C states around its critical pressure some hundredths of a kelvin
// below its critical temperature, between the dew and the bubble point at T.
// The fugacity equalities also hold, to rounding, for two phases of nearly
// one composition on the spinodal, and the split used to end on such a pair
// (phases 1e-6 apart, q 0.95 to 0.999) and answer it with error 0. The answer
// must be the split that the density flash at T and the answer's density
// gives back (and the quality flash at T and q, where it answers), or a
// refusal; never the near-trivial pair.
struct NearCriticalState {
  double T, P;
};
const NearCriticalState kNearTrivial[] = {
    {359.26777418370682, 4639.3221416734723}, {359.26999999999998, 4639.3800000000001},
    {359.27266666666668, 4639.3500000000004}, {359.27800000000002, 4639.2600000000002},
    {359.27800000000002, 4639.29},            {359.28333333333336, 4639.29},
};

TEST_F(BlendTpFlashEnvelopeTop, NearTrivialPairIsNotTheSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const NearCriticalState& c : kNearTrivial) {
    const std::string where = "R407C T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    const State bubble = flash_test::TqFlash(c.T, 0.0, z);
    const State dew = flash_test::TqFlash(c.T, 1.0, z);
    ASSERT_EQ(bubble.ierr, 0) << where << ": " << bubble.herr;
    ASSERT_EQ(dew.ierr, 0) << where << ": " << dew.herr;
    ASSERT_LT(dew.P, c.P) << where;
    ASSERT_GT(bubble.P, c.P) << where;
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

}  // namespace
}  // namespace valmeko
