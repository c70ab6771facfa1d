// A blend's PQ flash at the pressure and quality of a TQ answer next to the
// top of the envelope. Where the bubble line reaches higher than the dew line
// (R454B: dew line to some 5304.05 kPa, bubble line to 5304.82 kPa), an
// isobar between the two tops crosses the bubble line twice and no dew line:
// its two-phase states lie between the two bubble points, the vapour fraction
// rising from 0 to a top below 1 and falling back. Before, PQ refused every
// such state with 141 ("pressure above critical or maxcondentherm pressure",
// the dew point's refusal), and next to the critical point, where the phases
// lie so close that the TP flash's fraction is uncertain by some 1e-6, it
// refused states below the dew line's top with 226 (the fraction stepped
// across q between two flashes 1e-13 of T apart).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"

namespace valmeko {
namespace {

using flash_test::State;
using flash_test::TqCase;

const TqCase kCases[] = {
    // Above R454B's dew line's top: on the rising side of the fraction, next
    // to the lower bubble point, and on its falling side, next to the upper
    // one (PQ may answer the state of the other side at the same P and q).
    {&setup_test::kR454B, 351.40166666666664, 0.001},
    {&setup_test::kR454B, 351.42583333333334, 0.001},
    {&setup_test::kR454B, 351.42583333333334, 0.1},
    {&setup_test::kR454B, 351.42583333333334, 0.3},
    // R407C's dew line ends at some 4639.43 kPa, its bubble line at 4640.06.
    {&setup_test::kR407C, 359.17333333333335, 0.001},
    {&setup_test::kR407C, 359.23666666666668, 0.001},
    {&setup_test::kR407C, 359.23666666666668, 0.1},
    {&setup_test::kR407C, 359.27233177601471, 0.3},
    // 1 mK below R407C's critical point, below the dew line's top (226).
    {&setup_test::kR407C, 359.28601571344132, 0.5},
    // R410A 0.3 mK below its critical point, above its dew line's top.
    {&setup_test::kR410A, 344.494006205939, 0.001},
};

class PressureQualityAboveDewTop : public setup_test::FreshLibrary {};

// PQ at the P and q of a TQ answer answers a state of that P and q: two
// phases of equal fugacities, each at P, that close the balance of z at q.
// Its T is the TQ state's, or that of another state of the same P and q
// (TQ at that T gives P back).
TEST_F(PressureQualityAboveDewTop, AnswersThePressureAndQualityOfATqState) {
  for (const TqCase& c : kCases) {
    CompVec z{};
    std::string where;
    const State tq = flash_test::TqStateInFreshLibrary(c, z, where);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    const State pq = flash_test::PqFlash(tq.P, c.q, z);
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_EQ(pq.ierr, 0) << where << " P " << tq.P << ": " << pq.herr;
    EXPECT_EQ(pq.P, tq.P) << where;
    EXPECT_GT(pq.Dl, pq.Dv) << where;
    flash_test::ExpectPhasesAtOwnPressure(pq, z, where);
    if (std::abs(pq.T - tq.T) <= 1e-6) continue;
    const State back = flash_test::TqFlash(pq.T, c.q, z);
    ASSERT_EQ(back.ierr, 0) << where << " other T " << pq.T << ": " << back.herr;
    EXPECT_NEAR(back.P, tq.P, 1e-9 * tq.P) << where << " other T " << pq.T;
  }
}

}  // namespace
}  // namespace valmeko
