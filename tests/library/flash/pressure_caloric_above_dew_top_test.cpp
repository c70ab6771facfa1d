// A blend's PH and PS flashes at the pressure and enthalpy or entropy of a TQ
// answer above the top of its dew line. Where the bubble line reaches higher
// than the dew line (R454B: dew line to some 5304.05 kPa, bubble line to
// 5304.82 kPa), an isobar between the two tops has no dew point and crosses
// the bubble line twice: its two-phase states lie between the two bubble
// points. Before, PH and PS answered such a state with a metastable liquid
// (warning -235, 2.6e-9 K off the state of q 0.001 for R454B at 5304.06 kPa).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"

namespace valmeko {
namespace {

using flash_test::State;
using flash_test::TqCase;

const TqCase kCases[] = {
    // Above R454B's dew line's top: next to the lower bubble point and on up
    // to some 0.03 K below the critical point.
    {&setup_test::kR454B, 351.39463073758219, 0.001},
    {&setup_test::kR454B, 351.40963073758218, 0.001},
    {&setup_test::kR454B, 351.42463073758216, 0.3},
    // R410A: 4901.21 against 4901.29 kPa.
    {&setup_test::kR410A, 344.49358079785679, 0.001},
};

class PressureCaloricAboveDewTop : public setup_test::FreshLibrary {};

void expect_state_of(const State& got, const State& tq, const CompVec& z, const std::string& where) {
  flash_test::ExpectSwitchesAtRest(where);
  ASSERT_EQ(got.ierr, 0) << where << ": " << got.herr;
  EXPECT_NEAR(got.T, tq.T, 1e-6) << where;
  EXPECT_NEAR(got.q, tq.q, 1e-5) << where;
  EXPECT_GT(got.Dl, got.Dv) << where;
  flash_test::ExpectPhasesAtOwnPressure(got, z, where);
}

// PH and PS at the P and h (s) of a TQ state answer that state: its T and q,
// two phases of equal fugacities, each at P, closing the balance of z.
TEST_F(PressureCaloricAboveDewTop, AnswersTheTwoPhaseStateOfATqState) {
  for (const TqCase& c : kCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    expect_state_of(flash_test::PhFlash(tq.P, tq.h, z), tq, z, where + " PH");
    expect_state_of(flash_test::PsFlash(tq.P, tq.s, z), tq, z, where + " PS");
  }
}

}  // namespace
}  // namespace valmeko
