// Near-azeotropic blends' two-phase states next to the bubble line, given
// back to THFLSH and TSFLSH by their temperature and the enthalpy or entropy
// of a TQFLSH state. The bubble and dew pressures at T lie some 1e-5 apart,
// and the iteration on P resolved the vapour fraction only loosely: before
// the fix the states missed h or s by up to 8e-8 and the bulk density by up
// to 2.4e-6 (R513A at 304.1 K, q 0.01), with error 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/properties/caloric.h"

namespace valmeko {
namespace {

using flash_test::State;

// h and s of a split from its phases.
void split_values(const State& r, double& h, double& s) {
  double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
  PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
  PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
  h = (1.0 - r.q) * hl + r.q * hv;
  s = (1.0 - r.q) * sl + r.q * sv;
}

double bulk_density(const State& r) { return 1.0 / (r.q / r.Dv + (1.0 - r.q) / r.Dl); }

struct NearBubble {
  const setup_test::ProjectBlend* blend;
  double T, q;
};
const NearBubble kNearBubble[] = {
    {&setup_test::kR513A, 304.1, 1e-4},
    {&setup_test::kR513A, 304.1, 1e-2},
    {&setup_test::kR507A, 216.5, 1e-6},
    {&setup_test::kR507A, 216.5, 1e-2},
};

class BlendCaloricSplitDensity : public setup_test::FreshLibrary {};

TEST_F(BlendCaloricSplitDensity, TemperatureCaloricFlashesNextToTheBubbleLineReturnTheQualityFlashState) {
  for (const NearBubble& c : kNearBubble) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    State results[2];
    State& th = results[0];
    State& ts = results[1];
    th.T = ts.T = c.T;
    THFLSH(c.T, tq.h, z, kLowerRoot, th.P, th.D, th.Dl, th.Dv, th.x, th.y, th.q, th.e, th.s, th.Cv, th.Cp, th.w,
           th.ierr, th.herr);
    TSFLSH(c.T, tq.s, z, kLowerRoot, ts.P, ts.D, ts.Dl, ts.Dv, ts.x, ts.y, ts.q, ts.e, ts.h, ts.Cv, ts.Cp, ts.w,
           ts.ierr, ts.herr);
    for (int k = 0; k < 2; ++k) {
      const State& r = results[k];
      const std::string flash = where + (k == 0 ? " TH" : " TS");
      ASSERT_LE(r.ierr, 0) << flash << ": " << r.herr;
      double h = 0.0, s = 0.0;
      split_values(r, h, s);
      // The given value from the returned phases, and the density they make.
      if (k == 0) EXPECT_NEAR(h / tq.h, 1.0, 1e-9) << flash;
      else EXPECT_NEAR(s / tq.s, 1.0, 1e-9) << flash;
      EXPECT_NEAR(bulk_density(r) / r.D, 1.0, 1e-14) << flash;
      // TQFLSH's own phases close the balance of z to some 1e-10 only, which
      // leaves its density that much less sharp than the flashes'.
      EXPECT_NEAR(r.D / tq.D, 1.0, 2e-8) << flash;
      EXPECT_NEAR(r.q, c.q, 3e-10) << flash;
      EXPECT_NEAR(r.P / tq.P, 1.0, 1e-10) << flash;
    }
  }
}

}  // namespace
}  // namespace valmeko
