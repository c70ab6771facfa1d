// The enthalpy-entropy flash of a blend given the h and s of a state next to
// its bubble point a little above the lowest temperature of its equation's
// range (0.3 to 0.5 kPa). There h and s fix a stiff liquid's pressure only
// weakly: a liquid some 1e-7 of P below its bubble pressure holds them as
// well as the bubble point does. The flash answered such a superheated liquid
// (q -998, error 0), which the tangent-plane test splits; the answer must be
// the stable state of that h and s: a liquid at or above the bubble pressure
// at its T, the bubble point, or a split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/phase_stability.h"
#include "library/properties/caloric.h"
#include "library/properties/evaluation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

struct ColdBubbleCase {
  const char* blend;  // a mixture file of the project
  double h, s;        // J/mol, J/(mol K)
};

// Bubble points 0.1 to 0.6 K above the blends' lowest temperatures (R407A at
// 154.06 K, R417A at 160.37 K, R438A at 156.80 K), their h and s as the
// random hunt drew them.
const ColdBubbleCase kCases[] = {{"R407A", 4163.4179870801827, 32.593858906441284},
                                 {"R417A", 6092.1070194016766, 40.78661598033176},
                                 {"R438A", 5008.2562782874638, 37.476330537050494}};

// Relative depth below a bubble pressure that the tangent-plane test's
// distance (ln P of the incipient vapour) proves nothing about.
constexpr double kBubbleMargin = 1e-8;

bool two_phase(const State& r) { return r.q >= 0.0 && r.q <= 1.0; }

class BlendColdBubbleHsFlash : public setup_test::FreshLibrary {};

TEST_F(BlendColdBubbleHsFlash, AnswersTheStableStateNextToTheBubblePointAtTheLowestTemperature) {
  for (const ColdBubbleCase& c : kCases) {
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const std::string where = std::string(c.blend) + " HSFLSH";
    const State r = flash_test::HsFlash(c.h, c.s, z);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    const int n = FLDCONST.nc;
    double h = 0.0, s = 0.0;
    if (two_phase(r)) {
      EXPECT_LE(flash_test::BalanceMiss(r, z, n), 1e-9) << where << " q " << r.q;
      EXPECT_LE(flash_test::FugacityMiss(r, n), 1e-8) << where;
      flash_test::ExpectPhasesAtOwnPressure(r, z, where);
      double p = 0.0, e = 0.0, g = 0.0, hl = 0.0, sl = 0.0, hv = 0.0, sv = 0.0;
      PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
      PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
      h = r.q * hv + (1.0 - r.q) * hl, s = r.q * sv + (1.0 - r.q) * sl;
    } else {
      double P = 0.0;
      PRESTD(r.T, r.D, z, P);
      EXPECT_EQ(P, r.P) << where;
      const State bubble = flash_test::TqFlash(r.T, 0.0, z);
      ASSERT_EQ(bubble.ierr, 0) << where << ": " << bubble.herr;
      EXPECT_GE(r.P, bubble.P * (1.0 - kBubbleMargin)) << where << " T " << r.T << " bubble P " << bubble.P;
      EXPECT_NE(phase_stability(r.T, r.P, z, r.D), PhaseStability::kUnstable) << where << " P " << r.P;
      HOFTD(r.T, r.D, z, h);
      SOFTD(r.T, r.D, z, s);
    }
    EXPECT_LE(std::abs(h - c.h), 1e-9 * std::max(std::abs(c.h), GasConstant() * r.T)) << where;
    EXPECT_LE(std::abs(s - c.s), 1e-9 * std::max(std::abs(c.s), GasConstant())) << where;
  }
}

// An h below that of every state of the blend's range (its liquid at the
// lowest temperature, R438A's at 156.80 K some 5008.2 J/mol, R422D's at
// 158.02 K some 6469.5) is refused as outside the limits, by the
// enthalpy-entropy flash itself and with the outputs cleared: the search
// walked the pressure-entropy flash through states below the range and
// answered with that flash's refusal of s and a state below the range. An h
// just above the limit still has its state (the bubble points above).
TEST_F(BlendColdBubbleHsFlash, EnthalpyBelowTheRangeIsRefusedAsOutsideTheLimits) {
  const ColdBubbleCase below[] = {{"R438A", 1918.6445695731636, 16.189380012084762},
                                  {"R438A", 3226.5761607168938, 25.596035127501302},
                                  {"R422D", 5347.473300556625, 34.858120353482654}};
  for (const ColdBubbleCase& c : below) {
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const State r = flash_test::HsFlash(c.h, c.s, z);
    const std::string where = std::string(c.blend) + " HSFLSH h " + std::to_string(c.h);
    EXPECT_EQ(r.ierr, kInputOutsideLimits) << where << ": " << r.herr;
    EXPECT_EQ(r.herr.rfind("[HSFLSH error 17] Input value of", 0), 0u) << where << ": " << r.herr;
    EXPECT_NE(r.herr.find("J/mol for H"), std::string::npos) << where << ": " << r.herr;
    EXPECT_EQ(r.T, 0.0) << where;
    EXPECT_EQ(r.D, 0.0) << where;
  }
}

}  // namespace
}  // namespace valmeko
