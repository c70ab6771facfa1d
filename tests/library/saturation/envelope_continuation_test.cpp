// The walk along a blend's envelope to a given pressure, past the dew points'
// highest temperature. R407C's dew points (R32/R125/R134a, a glide of some
// 5 K) reach their highest temperature, about 359.343 K, near 4631 kPa; beyond
// it they run on to higher pressures at lower temperatures up to the critical
// point, just below the envelope's top (the bubble points' highest pressure,
// some 4640 kPa). Steps in T cannot pass that maximum; the points beyond it
// are reached, and pressures above the top are refused with the line's top.
#include <gtest/gtest.h>

#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "blend_point_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectSaturationPoint;
using testing::NamedTopPressure;
using testing::SatpPoint;

class EnvelopeWalkPastTheDewTurn : public setup_test::FreshLibrary {
 protected:
  // Each pressure from a library just set up, so that its own walk answers.
  CompVec fresh_r407c() {
    setup_test::fresh_library();
    return setup_test::LoadProjectBlend(setup_test::kR407C);
  }
};

// Dew points between the highest temperature's pressure and the critical
// point: true points (equal fugacities, both phase pressures, vapour of the
// feed's composition), each hotter than the bubble point at its pressure, and
// falling in T as P rises (the retrograde end of the dew line), below the
// point at the highest temperature.
TEST_F(EnvelopeWalkPastTheDewTurn, DewPointsBeyondTheHighestTemperatureAreReached) {
  CompVec z = fresh_r407c();
  const BlendPoint at_turn = SatpPoint(4631.0, z, kPhaseVapour);
  ExpectSaturationPoint(z, kPhaseVapour, at_turn, "dew point at 4631 kPa");
  double t_before = at_turn.T;
  for (double P : {4637.0, 4638.0, 4639.0}) {
    const std::string where = "dew point at " + std::to_string(P);
    z = fresh_r407c();
    const BlendPoint dew = SatpPoint(P, z, kPhaseVapour);
    ExpectSaturationPoint(z, kPhaseVapour, dew, where);
    EXPECT_LT(dew.T, t_before) << where;
    const BlendPoint bubble = SatpPoint(P, z, kPhaseLiquid);
    ExpectSaturationPoint(z, kPhaseLiquid, bubble, "bubble point at " + std::to_string(P));
    EXPECT_GT(dew.T, bubble.T) << where;
    t_before = dew.T;
  }
}

// Above the top (the sweep's first isobar there, and one farther up) the dew
// point is refused with the dew line's own top, the critical point's
// pressure (some 4639.25 kPa), which lies below the bubble points' top (the
// envelope's, some 4640.06 kPa) that the bubble point names; a dew and a
// bubble point just below their tops exist. Before, the dew point named the
// bubble points' top.
TEST_F(EnvelopeWalkPastTheDewTurn, DewPointsAboveTheTopAreRefusedWithTheTop) {
  for (double P : {4693.12421, 5040.76304}) {
    const std::string where = "dew point at " + std::to_string(P);
    const CompVec z = fresh_r407c();
    const BlendPoint dew = SatpPoint(P, z, kPhaseVapour);
    ASSERT_EQ(dew.ierr, kPressureAboveCritical) << where << ": " << dew.herr;
    EXPECT_EQ(dew.Dl, dew.Dv) << where;
    const double top = NamedTopPressure(dew.herr);
    EXPECT_NEAR(top, 4639.25, 0.05) << where;
    const BlendPoint bubble = SatpPoint(P, z, kPhaseLiquid);
    EXPECT_EQ(bubble.ierr, kPressureAboveCritical) << where << ": " << bubble.herr;
    const double bubble_top = NamedTopPressure(bubble.herr);
    EXPECT_NEAR(bubble_top, 4640.06, 0.05) << where;
    ExpectSaturationPoint(z, kPhaseVapour, SatpPoint(top - 1.0, z, kPhaseVapour), where + ", dew point just below the top");
    ExpectSaturationPoint(z, kPhaseLiquid, SatpPoint(0.999 * bubble_top, z, kPhaseLiquid),
                          where + ", bubble point just below the top");
  }
}

// The first walk of a blend to a pressure above its envelope's top, as a
// sweep meets it: an isobar just below the top, then the next one above it.
// The walk from the point kept below, whose phases already close, steps
// towards the end their closing foretells and stops at its first point next
// to the critical point. The reply must still be a top: both kinds refused at
// the pressure above, a bubble and a dew point (true points) just below the
// named top, and none just above it, in a library that walks there afresh.
struct TopWalkCase {
  const setup_test::ProjectBlend* blend;
  double p_below, p_above;  // kPa
};

class EnvelopeWalkToTheTop : public setup_test::FreshLibrary,
                             public ::testing::WithParamInterface<TopWalkCase> {
 protected:
  CompVec fresh_blend() {
    setup_test::fresh_library();
    return setup_test::LoadProjectBlend(*GetParam().blend);
  }
};

TEST_P(EnvelopeWalkToTheTop, PressureAboveTheTopIsRefusedWithATrueTop) {
  const TopWalkCase& c = GetParam();
  CompVec z = fresh_blend();
  for (int kph : {kPhaseVapour, kPhaseLiquid})
    ExpectSaturationPoint(z, kph, SatpPoint(c.p_below, z, kph), "point below the top");
  const BlendPoint dew = SatpPoint(c.p_above, z, kPhaseVapour);
  ASSERT_EQ(dew.ierr, kPressureAboveCritical) << dew.herr;
  const BlendPoint bubble = SatpPoint(c.p_above, z, kPhaseLiquid);
  ASSERT_EQ(bubble.ierr, kPressureAboveCritical) << bubble.herr;
  const double top = NamedTopPressure(bubble.herr);
  EXPECT_GT(top, c.p_below);
  EXPECT_LT(top, c.p_above);
  for (int kph : {kPhaseVapour, kPhaseLiquid}) {
    const std::string kind = kph == kPhaseLiquid ? "bubble point" : "dew point";
    z = fresh_blend();
    ExpectSaturationPoint(z, kph, SatpPoint(0.999 * top, z, kph), kind + " just below the top");
    z = fresh_blend();
    const BlendPoint above = SatpPoint(1.002 * top, z, kph);
    EXPECT_EQ(above.ierr, kPressureAboveCritical) << kind << " just above the top: " << above.herr;
  }
}

INSTANTIATE_TEST_SUITE_P(SweepIsobars, EnvelopeWalkToTheTop,
                         ::testing::Values(TopWalkCase{&setup_test::kR410A, 4777.5115, 4908.4022},
                                           TopWalkCase{&setup_test::kR404A, 3722.5722, 3814.4876},
                                           TopWalkCase{&setup_test::kR507A, 3697.0490, 3788.3342},
                                           TopWalkCase{&setup_test::kR454B, 5245.4520, 5385.3307},
                                           TopWalkCase{&setup_test::kR407C, 4577.2446, 4693.1242}),
                         [](const ::testing::TestParamInfo<TopWalkCase>& info) { return info.param.blend->name; });

}  // namespace
}  // namespace valmeko
