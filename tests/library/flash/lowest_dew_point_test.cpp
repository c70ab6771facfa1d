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

}  // namespace
}  // namespace valmeko
