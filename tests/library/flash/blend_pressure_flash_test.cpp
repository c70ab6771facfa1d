// Pressure flashes of blends whose two-phase envelope reaches beyond the
// estimated critical pressure: a state between the bubble and dew values at P
// is two-phase, and PHFLSH and PSFLSH return the split TPFLSH gave.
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

}  // namespace
}  // namespace valmeko
