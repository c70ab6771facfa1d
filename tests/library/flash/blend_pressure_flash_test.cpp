// Pressure flashes of blends near their critical point: a state between the
// bubble and dew values at P is two-phase even beyond the estimated critical
// pressure, and PHFLSH and PSFLSH return the two-phase states the flashes at
// given temperature gave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/ph_flash.h"
#include "library/properties/fugacities.h"
#include "library/setup/mixture_file.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

using flash_test::State;

class BlendPressureFlash : public setup_test::FreshLibrary {};

// R436A (propane/isobutane 56/44 % by mass) at 4264.7 kPa, 9 % above the
// critical pressure estimated from the components, where its bubble and dew
// points lie at 388.73 and 389.08 K. Before the fix PHFLSH and PSFLSH took
// every state above 1.05 times the estimate for one phase and returned a
// liquid at 388.8572 K, 1.8 mK from the split of TPFLSH, with error 0.
TEST_F(BlendPressureFlash, StatesBetweenBubbleAndDewAboveTheCriticalEstimateAreSplit) {
  SETHPATH(PROJECT_DATA_DIR);
  CompVec z{};
  int ierr = 0;
  SETMIXTURE("R436A", z, ierr);
  ASSERT_LE(ierr, 0);
  const double T = 388.855366204, P = 4264.717807;
  const State tp = flash_test::TpFlash(T, P, z);
  ASSERT_EQ(tp.ierr, 0) << tp.herr;
  ASSERT_GT(tp.q, 0.0);
  ASSERT_LT(tp.q, 1.0);
  State results[2];
  State& ph = results[0];
  State& ps = results[1];
  PHFLSH(P, tp.h, z, ph.T, ph.D, ph.Dl, ph.Dv, ph.x, ph.y, ph.q, ph.e, ph.s, ph.Cv, ph.Cp, ph.w, ph.ierr, ph.herr);
  PSFLSH(P, tp.s, z, ps.T, ps.D, ps.Dl, ps.Dv, ps.x, ps.y, ps.q, ps.e, ps.h, ps.Cv, ps.Cp, ps.w, ps.ierr, ps.herr);
  for (int k = 0; k < 2; ++k) {
    const State& r = results[k];
    const std::string where = k == 0 ? "PHFLSH" : "PSFLSH";
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    EXPECT_NEAR(r.T, T, 1e-6) << where;
    EXPECT_NEAR(r.q, tp.q, 1e-6) << where;
    CompVec fl{}, fv{};
    std::string herr;
    FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
    FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-8) << where << " component " << i;
  }
}

// Near-critical two-phase states at given T and quality, given back to PSFLSH
// and PHFLSH at their P. The pressure flash accepted a residual of 3e-8 of s
// itself, which over the narrow span of s between the saturated ends near
// the critical point (R455A at 4493 kPa: 6.8 J/(mol K) over a glide of
// 1.7 K) left T 1.1e-6 K off with error 0; T now comes back to 1e-7 K.
TEST_F(BlendPressureFlash, NearCriticalTwoPhaseStatesComeBackFromThePressureFlashes) {
  SETHPATH(PROJECT_DATA_DIR);
  CompVec z{};
  int ierr = 0;
  SETMIXTURE("R455A", z, ierr);
  ASSERT_LE(ierr, 0);
  for (const double q : {0.8, 0.6}) {
    const double T = 358.228812634;
    const std::string where = "R455A q " + std::to_string(q);
    const State tq = flash_test::TqFlash(T, q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    State ph, ps;
    PHFLSH(tq.P, tq.h, z, ph.T, ph.D, ph.Dl, ph.Dv, ph.x, ph.y, ph.q, ph.e, ph.s, ph.Cv, ph.Cp, ph.w, ph.ierr,
           ph.herr);
    PSFLSH(tq.P, tq.s, z, ps.T, ps.D, ps.Dl, ps.Dv, ps.x, ps.y, ps.q, ps.e, ps.h, ps.Cv, ps.Cp, ps.w, ps.ierr,
           ps.herr);
    ASSERT_EQ(ph.ierr, 0) << where << ": " << ph.herr;
    ASSERT_EQ(ps.ierr, 0) << where << ": " << ps.herr;
    EXPECT_NEAR(ph.T, T, 1e-7) << where << " PHFLSH";
    EXPECT_NEAR(ps.T, T, 1e-7) << where << " PSFLSH";
    EXPECT_NEAR(ps.q, q, 1e-7) << where << " PSFLSH";
  }
}

}  // namespace
}  // namespace valmeko
