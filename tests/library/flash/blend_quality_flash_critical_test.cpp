// A blend's TQ and PQ flashes next to its critical point and, at given T,
// between the critical temperature and the envelope's highest one. Within
// some 0.02 K of R407C's critical point (some 359.287 K) TQ refused states
// with 226: the two-phase iteration did not converge and the TP flash's
// fraction, taken from phases that close, stepped across q. Above the
// critical point, up to the highest temperature of the dew line (some
// 359.342 K), an isotherm crosses the dew line twice and the bubble line not
// at all; TQ refused every state there with 121 (no bubble point), also the
// states near q = 1 that TPFLSH splits. Of the two states of one T and q
// there, TQ answers the one next to the lower dew point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

class BlendQualityFlashCritical : public setup_test::FreshLibrary {};

std::string where_of(const setup_test::ProjectBlend& blend, const char* given, double value, double q) {
  return std::string(blend.name) + " " + given + " " + std::to_string(value) + " q " + std::to_string(q);
}

// Two distinct phases of the equation of state at the state's own T and P
// that close the balance of z at q.
void expect_split(const State& r, const CompVec& z, const std::string& where) {
  flash_test::ExpectPhasesAtOwnPressure(r, z, where);
  double gap = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) gap = std::max(gap, std::abs(r.x[i] - r.y[i]));
  EXPECT_GT(gap, 1e-6) << where;
  EXPECT_GT(r.Dl, r.Dv) << where;
}

// Next to the critical point, below it at given T or P: each state lies
// between the saturated ends at the given value, and the flash at the other
// variable and q answers a state of the given value (this one, or one of the
// same P and q whose T gives P back). The TP and TD flashes there call a
// single phase or miss the state's own equations by 1e-8: they are no check.
// Within some 2e-3 in ln(Dl/Dv) of the critical point the walk along the dew
// line at given P ends short of its top: PQ refused the P of R410A's TQ state
// at 344.494 K (4901.2188 kPa) with 141, as above the dew line.
struct CriticalCase {
  const setup_test::ProjectBlend* blend;
  bool given_t;
  double value, q;  // K or kPa, molar quality
};

const CriticalCase kCriticalCases[] = {
    {&setup_test::kR407C, true, 359.274, 0.001},       {&setup_test::kR407C, true, 359.276, 0.01},
    {&setup_test::kR407C, true, 359.278, 0.1},         {&setup_test::kR407C, true, 359.28, 0.001},
    {&setup_test::kR407C, true, 359.286, 0.01},        {&setup_test::kR410A, true, 344.494, 0.5},
    {&setup_test::kR410A, false, 4901.1787, 0.9},      {&setup_test::kR407C, false, 4639.158, 0.5},
};

State quality_flash(bool given_t, double value, double q, const CompVec& z) {
  return given_t ? flash_test::TqFlash(value, q, z) : flash_test::PqFlash(value, q, z);
}

TEST_F(BlendQualityFlashCritical, AnswersSplitsNextToTheCriticalPoint) {
  for (const CriticalCase& c : kCriticalCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = where_of(*c.blend, c.given_t ? "T" : "P", c.value, c.q);
    const State r = quality_flash(c.given_t, c.value, c.q, z);
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    expect_split(r, z, where);
    const State bubble = quality_flash(c.given_t, c.value, 0.0, z), dew = quality_flash(c.given_t, c.value, 1.0, z);
    ASSERT_EQ(bubble.ierr, 0) << where;
    ASSERT_EQ(dew.ierr, 0) << where;
    if (c.given_t) {
      EXPECT_LT(r.P, bubble.P) << where;
      EXPECT_GT(r.P, dew.P) << where;
    } else {
      EXPECT_GT(r.T, bubble.T) << where;
      EXPECT_LT(r.T, dew.T) << where;
    }
    const double other = c.given_t ? r.P : r.T;
    const State back = quality_flash(!c.given_t, other, c.q, z);
    ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
    const double back_value = c.given_t ? back.T : back.P;
    if (std::abs(back_value - c.value) <= 1e-9 * c.value) continue;
    // Another state of the same P and q, between the isobar's two bubble
    // points: the flash at its T gives P back.
    const State again = quality_flash(c.given_t, back_value, c.q, z);
    ASSERT_EQ(again.ierr, 0) << where << " other " << back_value << ": " << again.herr;
    EXPECT_NEAR(c.given_t ? again.P : again.T, other, 1e-9 * other) << where << " other " << back_value;
  }
}

// A mass quality next to the critical point: the molar fraction of the
// phases found closes the balance of z, and the molar flash at that fraction
// gives the same state.
TEST_F(BlendQualityFlashCritical, AnswersAMassQualityNextToTheCriticalPoint) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const auto& [T, q] : {std::pair{359.278, 0.1}, std::pair{359.30, 0.99}}) {
    const std::string where = where_of(setup_test::kR407C, "T", T, q);
    State r;
    r.T = T;
    TQFLSH(T, q, z, kQualityMass, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    const double wl = WMOLMX(r.x), wv = WMOLMX(r.y);
    r.q = (q / wv) / (q / wv + (1.0 - q) / wl);
    expect_split(r, z, where);
    const State molar = flash_test::TqFlash(T, r.q, z);
    ASSERT_EQ(molar.ierr, 0) << where << ": " << molar.herr;
    EXPECT_NEAR(molar.P, r.P, 1e-9 * r.P) << where;
  }
}

// R407C above its critical point at given T, q near 1: TPFLSH splits these
// states with the same q, TDFLSH at the state's T and D gives P back, and
// the fraction rises as P falls (the state next to the lower dew point, above
// its pressure). Where the isotherm's fraction stays above q between its two
// dew points (at 359.30 K its lowest is some 0.73), or above the dew line's
// highest temperature, no state exists: the refusal stays.
const double kBandCases[][2] = {{359.29, 0.7}, {359.30, 0.99}, {359.32, 0.95}, {359.34, 0.999}};
const double kBandRefusals[][2] = {{359.30, 0.5}, {359.32, 0.8}, {359.35, 0.999}};

TEST_F(BlendQualityFlashCritical, AnswersTheLowerSplitAboveTheCriticalTemperature) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const auto& [T, q] : kBandCases) {
    const std::string where = where_of(setup_test::kR407C, "T", T, q);
    const State r = flash_test::TqFlash(T, q, z);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    expect_split(r, z, where);
    const State tp = flash_test::TpFlash(T, r.P, z);
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    EXPECT_NEAR(tp.q, q, 1e-8) << where;
    EXPECT_NEAR(tp.Dl, r.Dl, 1e-7 * r.Dl) << where;
    EXPECT_NEAR(tp.Dv, r.Dv, 1e-7 * r.Dv) << where;
    const State td = flash_test::TdFlash(T, r.D, z);
    ASSERT_EQ(td.ierr, 0) << where << ": " << td.herr;
    EXPECT_NEAR(td.P, r.P, 1e-9 * r.P) << where;
    const State below = flash_test::TpFlash(T, r.P * (1.0 - 1e-6), z);
    ASSERT_EQ(below.ierr, 0) << where;
    EXPECT_GT(below.q, q) << where;
    const State dew = flash_test::TqFlash(T, 1.0, z);
    ASSERT_EQ(dew.ierr, 0) << where;
    EXPECT_LT(dew.P, r.P) << where;
  }
  for (const auto& [T, q] : kBandRefusals) {
    const State r = flash_test::TqFlash(T, q, z);
    EXPECT_EQ(r.ierr, kTemperatureAboveCritical) << where_of(setup_test::kR407C, "T", T, q);
    EXPECT_EQ(r.P, 0.0) << where_of(setup_test::kR407C, "T", T, q);
  }
}

}  // namespace
}  // namespace valmeko
