// A blend's PH and PS flashes at the pressure and enthalpy or entropy of a TQ
// answer above the top of its dew line. Where the bubble line reaches higher
// than the dew line (R454B: dew line to some 5304.05 kPa, bubble line to
// 5304.82 kPa), an isobar between the two tops has no dew point and crosses
// the bubble line twice: its two-phase states lie between the two bubble
// points. Before, PH and PS answered such a state with a metastable liquid
// (warning -235, 2.6e-9 K off the state of q 0.001 for R454B at 5304.06 kPa).
// Next to R407C's critical point (bubble line to some 4640.06 kPa, dew line
// to 4639.43 kPa) the TP flash fails on most of such an isobar, and the
// metastable liquid stood there (1e-6..3.5e-4 K off).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/phase_stability.h"
#include "library/flash/single_phase_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/services/message_numbers.h"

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
    // R407C, where the TP flash fails along the isobar: next to the lower
    // bubble point (4639.84 kPa), past the top of the fraction on the isobar
    // (4640.01 kPa: the state of q 0.001 next to the upper bubble point),
    // and at q 0.1 some 0.02 K below the critical point.
    {&setup_test::kR407C, 359.2, 0.001},
    {&setup_test::kR407C, 359.23, 0.01},
    {&setup_test::kR407C, 359.25, 0.001},
    {&setup_test::kR407C, 359.264, 0.1},
};

class PressureCaloricAboveDewTop : public setup_test::FreshLibrary {};

void expect_state_of(const State& got, const State& tq, const CompVec& z, const std::string& where) {
  flash_test::ExpectSwitchesAtRest(where);
  ASSERT_EQ(got.ierr, 0) << where << ": " << got.herr;
  EXPECT_NEAR(got.T, tq.T, 1e-8) << where;
  EXPECT_NEAR(got.D / tq.D, 1.0, 1e-8) << where;
  EXPECT_NEAR(got.q, tq.q, 1e-5) << where;
  EXPECT_GT(got.Dl, got.Dv) << where;
  flash_test::ExpectPhasesAtOwnPressure(got, z, where);
}

// PH and PS at the P and h (s) of a TQ state answer that state: its T and q,
// two phases of equal fugacities, each at P, closing the balance of z.
TEST_F(PressureCaloricAboveDewTop, AnswersTheTwoPhaseStateOfATqState) {
  for (const TqCase& c : kCases) {
    CompVec z{};
    std::string where;
    const State tq = flash_test::TqStateInFreshLibrary(c, z, where);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    expect_state_of(flash_test::PhFlash(tq.P, tq.h, z), tq, z, where + " PH");
    expect_state_of(flash_test::PsFlash(tq.P, tq.s, z), tq, z, where + " PS");
  }
}

// R410A 0.01 kPa above its dew line's top: the fraction on the isobar climbs
// past 0.2 within 1e-4 K, where neither the TP flash nor the two-phase flash
// from the last split follows it. The liquid at P and such a value is split
// by the tangent-plane test: the value is answered with two phases that give
// it back, or refused with an error; before, that liquid was answered with
// the warning -235.
TEST_F(PressureCaloricAboveDewTop, SplitsOrRefusesWhereTheSearchLosesTheSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  constexpr double kP = 4901.22;
  // Next to the critical point a state 1e-10 inside the envelope has a
  // tangent-plane distance of about -1e-11.
  constexpr double kInsideEnvelope = -1e-12;
  struct Value {
    char letter;
    double b;
  };
  const Value kValues[] = {{'H', 26822.631488599491}, {'H', 26830.131488599491}, {'S', 115.27002424899965}};
  for (const Value v : kValues) {
    const std::string where = std::string(1, v.letter) + " " + std::to_string(v.b);
    // The single phase at P and the value: a liquid of lower Gibbs energy
    // when split, so no answer.
    double T = 0.0, P = 0.0, D = 0.0;
    int ierr = 0;
    std::string herr;
    ABFL1(std::string("P") + v.letter, kP, v.b, z, kPhaseLiquid, kNoStartValues, 1.0, 1.0, T, P, D, ierr, herr);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    ASSERT_EQ(phase_stability(T, kP, z, D, false, kInsideEnvelope), PhaseStability::kUnstable) << where;
    const State got = v.letter == 'H' ? flash_test::PhFlash(kP, v.b, z) : flash_test::PsFlash(kP, v.b, z);
    flash_test::ExpectSwitchesAtRest(where);
    if (got.ierr > 0) {
      EXPECT_EQ(got.ierr, kTwoPhaseNotConverged) << where << ": " << got.herr;
      continue;
    }
    ASSERT_GT(got.q, 0.0) << where << ": ierr " << got.ierr;
    ASSERT_LT(got.q, 1.0) << where;
    EXPECT_NEAR(v.letter == 'H' ? got.h : got.s, v.b, 1e-9 * std::abs(v.b)) << where;
    flash_test::ExpectPhasesAtOwnPressure(got, z, where);
  }
}

}  // namespace
}  // namespace valmeko
