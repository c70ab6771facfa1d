// The TD flash of a blend within some 0.02 K of its critical point (R407C:
// some 359.287 K). There the phases hardly differ and the split's vapour
// fraction moves by much with a small change of the pressure: the pressure
// iteration met the density with splits whose fugacities missed by 1e-9 to
// 1e-7 and whose fraction lay far from the split's own (359.274 K: 0.0176
// for the quality flash's 0.001), so the TD flash did not give back the
// pressure of a TQ state to 1e-9. Each answer is checked by its own
// equations and by the round trip with the TQ flash, whose splits there hold
// their fugacities to some 1e-14.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"

namespace valmeko {
namespace {

using flash_test::State;

class BlendTdFlashCritical : public setup_test::FreshLibrary {};

std::string where_of(double T, double value) { return "R407C T " + std::to_string(T) + " " + std::to_string(value); }

// A split of the equation of state at its own T and P whose bulk density is D.
void expect_split_at_density(const State& r, const CompVec& z, double D, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  ASSERT_GT(r.q, 0.0) << where;
  ASSERT_LT(r.q, 1.0) << where;
  flash_test::ExpectPhasesAtOwnPressure(r, z, where);
  EXPECT_NEAR(1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv) / D, 1.0, 1e-8) << where;  // the flash's tolerance
}

// TQ states next to the critical point (T, molar quality): the TD flash at
// their T and density gives back their pressure and fraction.
const flash_test::TqCase kTqStates[] = {
    {&setup_test::kR407C, 359.273965, 0.001}, {&setup_test::kR407C, 359.275955, 0.1},
    {&setup_test::kR407C, 359.277945, 0.3},   {&setup_test::kR407C, 359.279935, 0.01},
    {&setup_test::kR407C, 359.28491, 0.3},    {&setup_test::kR407C, 359.285905, 0.3}};

TEST_F(BlendTdFlashCritical, GivesBackTheQualityFlashsStates) {
  for (const flash_test::TqCase& c : kTqStates) {
    CompVec z{};
    std::string where;
    const State tq = flash_test::TqStateInFreshLibrary(c, z, where);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    const State td = flash_test::TdFlash(c.T, tq.D, z);
    flash_test::ExpectSwitchesAtRest(where);
    expect_split_at_density(td, z, tq.D, where);
    EXPECT_NEAR(td.P / tq.P, 1.0, 1e-9) << where;
    // The fraction follows the bulk density, which the split's phases at a
    // given fraction hold only to some 1e-8 here: a scatter of some 1e-4 of
    // the fraction (the old answers missed by 0.017 at 0.001, 0.32 at 0.3).
    EXPECT_NEAR(td.q, c.q, 1e-3 * std::max(c.q, 0.01)) << where;
  }
}

// States given by T and D: the TQ flash at the answer's fraction gives back
// its pressure and density.
struct TdState {
  double T, D;
};

const TdState kTdStates[] = {{359.273, 5.645}, {359.274, 5.64}, {359.275, 5.65}, {359.282, 5.635}, {359.285, 5.625}};

TEST_F(BlendTdFlashCritical, AnswersSplitsOfItsOwnEquations) {
  for (const TdState& c : kTdStates) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
    const std::string where = where_of(c.T, c.D);
    const State td = flash_test::TdFlash(c.T, c.D, z);
    flash_test::ExpectSwitchesAtRest(where);
    expect_split_at_density(td, z, c.D, where);
    const State tq = flash_test::TqFlash(c.T, td.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    EXPECT_NEAR(tq.P / td.P, 1.0, 1e-9) << where;
    EXPECT_NEAR(tq.D / c.D, 1.0, 3e-8) << where;  // the bulk density's scatter, as above
  }
}

// States given by T and D next to the blend's critical point whose two-phase
// iteration fails, so that the flash searches the pressure at which the TP
// flash's state has bulk density D: the TP flash's splits found there met D
// with fugacities off by 1e-7 (R407C 2.3e-7; R454B 1.1e-7 and its phases'
// pressures 3.9e-8 apart).
struct BlendTdState {
  const setup_test::ProjectBlend& blend;
  double T, D;
};

const BlendTdState kSplitSearchStates[] = {{setup_test::kR407C, 359.287, 5.615},
                                           {setup_test::kR454B, 351.43, 7.0545049407016611}};

TEST_F(BlendTdFlashCritical, SplitsSearchedAtDensityMeetTheirOwnEquations) {
  for (const BlendTdState& c : kSplitSearchStates) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(c.blend);
    const std::string where = std::string(c.blend.name) + " T " + std::to_string(c.T) + " D " + std::to_string(c.D);
    const State td = flash_test::TdFlash(c.T, c.D, z);
    flash_test::ExpectSwitchesAtRest(where);
    expect_split_at_density(td, z, c.D, where);
  }
}

}  // namespace
}  // namespace valmeko
