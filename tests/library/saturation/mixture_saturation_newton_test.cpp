// The blend saturation Newton where its attempts cannot converge: a liquid
// that turns into an ideal gas while an envelope walk starts, and a split at
// given T and P that no longer moves. Such attempts end early with the answer
// they would reach later; attempts that do converge are not cut.
#include <gtest/gtest.h>

#include <string>

#include "../flash/flash_fixtures.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "blend_point_checks.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectSaturationPoint;

class SaturationNewton : public setup_test::FreshLibrary {};

// A bubble or dew point at T as an envelope walk's first start asks it.
BlendPoint TracedPoint(const CompVec& z, int iflash, double T) {
  BlendPoint r;
  r.T = T;
  double d = 0.0, q = 0.0;
  SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
  SATTP(r.T, r.P, z, iflash, kSattpNoStart, d, r.Dl, r.Dv, r.x, r.y, q, r.ierr, r.herr);
  return r;
}

BlendPoint TracedDewPoint(const CompVec& z, double T) { return TracedPoint(z, kDewAtT, T); }

// First starts of dew walks whose first attempt carries the liquid to a
// compressibility factor above 0.99 below the critical pressure (R404A,
// published critical temperature 345.3 K; R427A, 358.6 K): the attempt asks
// for the restart at once, and the call fails with SATTP's code as the
// restart fails, T as given.
TEST_F(SaturationNewton, DewStartsWhoseLiquidTurnsIntoAGasFailAsTheirRestartFails) {
  struct Case {
    const char* blend;
    double T;
  };
  const Case cases[] = {{"R404A", 339.7019639}, {"R427A", 354.764294}};
  for (const Case& c : cases) {
    const CompVec z = std::string(c.blend) == "R404A" ? setup_test::LoadProjectBlend(setup_test::kR404A)
                                                       : flash_test::LoadMixtureFile(c.blend);
    const BlendPoint r = TracedDewPoint(z, c.T);
    const std::string where = std::string(c.blend) + " dew point at " + std::to_string(c.T) + " K";
    EXPECT_EQ(r.T, c.T) << where;
    EXPECT_EQ(r.ierr, kIterationNotConverged) << where;
  }
}

// A walk's first start whose first attempt strays to high pressures, not
// to a gas-like liquid, still converges through its restart (R422D,
// published critical temperature about 356 K).
TEST_F(SaturationNewton, DewStartThatRestartsFromHighPressuresReachesTheEnvelope) {
  const CompVec z = flash_test::LoadMixtureFile("R422D");
  const BlendPoint r = TracedDewPoint(z, 347.4408314);
  ExpectSaturationPoint(z, kPhaseVapour, r, "R422D dew point at 347.4408314 K");
}

// First starts of walks to pressures next to the envelope's top, 4-7 K below
// the critical estimate, whose iterates carry the pressure out of the range
// where both phases exist, so that the liquid, solved at the vapour's T and
// P, finds the vapour's root (R454B, R507A, R513A, R410A): the first attempt
// asks for the restart there, the restart fails, and the call fails with
// SATTP's code, T as given. The starts the walks converge from instead still
// converge, and so does a start whose phases come within 1.08 of each other
// on the way (R454A's bubble point 6.9 K below its critical estimate).
// R507A's restart asks the vapour the first attempt failed to find at the
// same T, P and composition again: it is taken as failed and retried afresh,
// and the call still fails as before.
TEST_F(SaturationNewton, FirstStartsWhoseLiquidFindsTheVapourRootFail) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    int iflash;
    double T_failing, T_converging;  // K
  };
  const Case cases[] = {{&setup_test::kR454B, kDewAtT, 349.5775961562, 343.5775961562},
                        {&setup_test::kR454B, kBubbleAtT, 347.1988956390, 344.1988956390},
                        {&setup_test::kR507A, kDewAtT, 338.8032632615, 335.8032632615},
                        {&setup_test::kR513A, kDewAtT, 365.0589418383, 362.0589418383},
                        {&setup_test::kR410A, kDewAtT, 342.3708407912, 333.3708407912}};
  for (const Case& c : cases) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string side = c.iflash == kBubbleAtT ? " bubble" : " dew";
    const std::string where = std::string(c.blend->name) + side + " point at ";
    const BlendPoint failed = TracedPoint(z, c.iflash, c.T_failing);
    EXPECT_EQ(failed.T, c.T_failing) << where << c.T_failing;
    EXPECT_EQ(failed.ierr, kIterationNotConverged) << where << c.T_failing;
    const BlendPoint converged = TracedPoint(z, c.iflash, c.T_converging);
    ExpectSaturationPoint(z, c.iflash, converged, where + std::to_string(c.T_converging));
  }
  const CompVec z = flash_test::LoadMixtureFile("R454A");
  const BlendPoint bubble = TracedPoint(z, kBubbleAtT, 351.9838122325);
  ExpectSaturationPoint(z, kPhaseLiquid, bubble, "R454A bubble point at 351.9838 K");
}

// Converging splits near the critical point whose residual stands still for
// a few passes after cut steps before it falls (R452A, published critical
// temperature 348.6 K; R407C): a split is given up only after longer stands,
// so these still end at equal fugacities, the flash giving back its density.
TEST_F(SaturationNewton, SplitsThatStandStillForAFewPassesStillConverge) {
  {
    const CompVec z = flash_test::LoadMixtureFile("R452A");
    const double T = 348.0647467, Dgiven = 4.299017046;
    double P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    TDFLSH(T, Dgiven, z, P, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    ASSERT_GT(q, 0.0);
    ASSERT_LT(q, 1.0);
    EXPECT_NEAR(1.0 / ((1.0 - q) / Dl + q / Dv) / Dgiven, 1.0, 1e-8);
    testing::ExpectPhasesAtPressure(T, P, Dl, Dv, x, y, "R452A at 348.065 K", 1e-8, 1e-8);
  }
  {
    // R407C near its critical point (359.2 K), the split from the K-value estimates.
    const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
    double T = 357.2622074, P = 4461.36499, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SAT0EST(T, P, z, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    SATTP(T, P, z, kSplitAtTP, kSattpStartGiven, D, Dl, Dv, x, y, q, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    ASSERT_GT(q, 0.0);
    ASSERT_LT(q, 1.0);
    testing::ExpectPhasesAtPressure(T, P, Dl, Dv, x, y, "R407C split at 357.262 K", 1e-8, 1e-8);
  }
}

}  // namespace
}  // namespace valmeko
