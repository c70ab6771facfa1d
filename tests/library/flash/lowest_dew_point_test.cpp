// The lowest dew point of a blend, kept per composition: the kept answer is
// the one a fresh library computes, also after other calls and after the
// fluids change under the same mole fractions.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../saturation/blend_point_checks.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/flash/lowest_dew_point.h"
#include "library/properties/caloric.h"

namespace valmeko {
namespace {

using testing::BlendPoint;

BlendPoint AsPoint(const std::optional<SatState>& s) {
  EXPECT_TRUE(s.has_value());
  if (!s) return {};
  return BlendPoint{s->t, s->p, s->dl, s->dv, s->x, s->y, s->ierr, ""};
}

BlendPoint FreshLowestDewPoint(const setup_test::ProjectBlend& blend) {
  setup_test::fresh_library();
  return AsPoint(LowestDewPoint(setup_test::LoadProjectBlend(blend)));
}

TEST(LowestDewPoint, KeptAnswerIsTheFreshOneAfterOtherCallsAndAFluidChange) {
  const BlendPoint r410a = FreshLowestDewPoint(setup_test::kR410A);
  // R32 with R1234yf in R410A's mole fractions: the same composition vector.
  const setup_test::ProjectBlend other{"R32/R1234yf", {"R32.FLD", "R1234YF.FLD"}, setup_test::kR410A.mole_fractions};
  const BlendPoint fresh_other = FreshLowestDewPoint(other);

  setup_test::fresh_library();
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  flash_test::TpFlash(260.0, 500.0, z);
  flash_test::TqFlash(r410a.T + 1e-3, 1.0, z);  // leaves a dew point near the lowest one kept
  testing::ExpectSameBits(AsPoint(LowestDewPoint(z)), r410a, "R410A after other calls");
  testing::ExpectSameBits(AsPoint(LowestDewPoint(z)), r410a, "R410A kept");
  setup_test::LoadProjectBlend(other);
  testing::ExpectSameBits(AsPoint(LowestDewPoint(z)), fresh_other, "R32/R1234yf after R410A");
  EXPECT_NE(fresh_other.P, r410a.P);
}

// The search runs with the saturation cache switched off, and with it the
// ideal-gas caches' last temperature: a property at the temperature of the
// call before it is that of a fresh library, bit for bit.
TEST(LowestDewPoint, LeavesNoOtherTemperaturesIdealGasPart) {
  const double T = 300.0, D = 0.5;
  struct Caloric {
    double P = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  };
  auto caloric = [&](const CompVec& z) {
    Caloric c;
    PEHSG(T, D, z, c.P, c.e, c.h, c.s, c.g);
    return c;
  };
  for (const setup_test::ProjectBlend& blend : {setup_test::kR410A, setup_test::kR407C, setup_test::kR404A,
                                                 setup_test::kR454B, setup_test::kR507A, setup_test::kR513A}) {
    SCOPED_TRACE(blend.name);
    setup_test::fresh_library();
    const Caloric fresh = caloric(setup_test::LoadProjectBlend(blend));
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(blend);
    caloric(z);  // T is the ideal-gas caches' last temperature
    ASSERT_TRUE(LowestDewPoint(z).has_value());
    const Caloric after = caloric(z);
    EXPECT_EQ(after.P, fresh.P);
    EXPECT_EQ(after.e, fresh.e);
    EXPECT_EQ(after.h, fresh.h);
    EXPECT_EQ(after.s, fresh.s);
    EXPECT_EQ(after.g, fresh.g);
  }
}

}  // namespace
}  // namespace valmeko
