// Where the random-state hunt puts a blend's state against its lines: next to
// R417A's and R438A's lowest temperatures SATT refuses the bubble point at T
// (its liquid is denser than the equation's limit), and the hunt took every
// state there for lying deep inside the envelope (depth 1), so that PQFLSH's
// dew points at q = 1 were listed as splits that TPFLSH calls one phase. The
// dew points are sound: TPFLSH splits the state just colder and answers one
// phase just warmer, and the depth at the dew point, from the dew line alone,
// is that of a state on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hunt/envelope_depth.h"
#include "library/saturation/phase_codes.h"
#include "sweep/sweep_checks.h"
#include "sweep/sweep_fluids.h"

namespace hunt {
namespace {

using valmeko::CompVec;

const std::string kFluidFolder = std::string(PROJECT_DATA_DIR) + "/fluids";
constexpr double kOnTheLine = 1e-10;  // relative depth of P of a state on a line
constexpr double kStep = 1e-4;        // K either side of the dew point

bool two_phase(const sweep::FlashState& s) { return s.q > 0 && s.q < 1; }

TEST(HuntEnvelopeDepth, DewPointsWhereTheBubblePointIsRefusedLieOnTheDewLine) {
  struct DewCase {
    const char* blend;
    double P;  // kPa
  };
  for (const DewCase& c : {DewCase{"R417A", 0.0097615037211934309}, DewCase{"R438A", 0.0089647629217910162}}) {
    SCOPED_TRACE(c.blend);
    sweep::SweepFluid fluid;
    CompVec z{};
    std::string message;
    ASSERT_TRUE(sweep::find_fluid(kFluidFolder, c.blend, fluid));
    ASSERT_TRUE(sweep::load_fluid(kFluidFolder, fluid, z, message)) << message;
    const sweep::FlashState dew = sweep::run_flash(sweep::Routine::PQ, c.P, 1.0, z).out;
    ASSERT_EQ(dew.ierr, 0) << dew.herr;
    double P = 0, Dl = 0, Dv = 0;
    ASSERT_FALSE(saturation_at(dew.T, z, valmeko::kPhaseLiquid, P, Dl, Dv));  // the fixture: no bubble point at T
    ASSERT_TRUE(saturation_at(dew.T, z, valmeko::kPhaseVapour, P, Dl, Dv));
    EXPECT_NEAR(P, c.P, kOnTheLine * c.P);
    EXPECT_TRUE(two_phase(sweep::run_flash(sweep::Routine::TP, dew.T - kStep, c.P, z).out));
    EXPECT_FALSE(two_phase(sweep::run_flash(sweep::Routine::TP, dew.T + kStep, c.P, z).out));
    EXPECT_LE(std::abs(depth_inside(dew.T, c.P, z)), kOnTheLine);
  }
}

}  // namespace
}  // namespace hunt
