// Blend TQ flashes next to the top of the envelope. The blends' critical-point
// estimate (linear mixing of the components' critical temperatures: HMX.BNC
// has no critical-line fits) lies up to 3.1 K above the end of the bubble line
// (R410A) or up to 0.7 K below it (R404A, R507A), so it bounds nothing here:
// below the line's end a two-phase state exists and is answered, above it the
// refusal names the top of the line as the saturation routines reach it.
// Before, two-phase qualities above the top came back as "bubble point did not
// converge" (223), and R407C's bubble line, followed from a fresh library,
// ended 0.05 K short of its critical point (359.285 K), refusing the states
// in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/tp_flash.h"
#include "library/properties/fugacities.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;
using setup_test::ProjectBlend;

// A TQ state: answered (a split of equal fugacities that TP at its T and P
// splits again at the same q), or refused as above the top of the envelope,
// the top named in the message lying between top_above and T.
struct TopCase {
  const ProjectBlend* blend;
  double T, q;
  bool answered;
  double top_above;  // refused rows: the highest T of a split the blend has (K)
};

const TopCase kTopCases[] = {
    // T below the bubble line's end and above the critical-point estimate.
    {&setup_test::kR404A, 345.20, 0.5, true, 0.0},
    {&setup_test::kR507A, 343.70, 0.5, true, 0.0},
    {&setup_test::kR407C, 359.25, 0.5, true, 0.0},
    // Within 6 mK of R407C's critical point: its walk used to stop short.
    {&setup_test::kR407C, 359.28, 0.9, true, 0.0},
    {&setup_test::kR407C, 359.28, 1.0 - 1e-6, true, 0.0},
    // Just below the end, well below the estimate.
    {&setup_test::kR410A, 344.45, 0.5, true, 0.0},
    {&setup_test::kR454B, 351.40, 1e-3, true, 0.0},
    {&setup_test::kR513A, 368.55, 0.5, true, 0.0},
    // Above the end: 0.995 of the estimate and just above the end.
    {&setup_test::kR410A, 345.86, 0.5, false, 344.45},
    {&setup_test::kR410A, 345.86, 1e-6, false, 344.45},
    {&setup_test::kR454B, 352.32, 0.5, false, 351.40},
    {&setup_test::kR513A, 368.97, 1.0 - 1e-6, false, 368.55},
    {&setup_test::kR407C, 359.31, 0.5, false, 359.28},
    // The saturated ends above their lines' tops keep the same refusal.
    {&setup_test::kR410A, 345.86, 0.0, false, 344.45},
    {&setup_test::kR513A, 368.97, 1.0, false, 368.55},
};

// The number after key ("Tc = ", "Pc = ") in a refusal's message.
double top_in_message(const std::string& herr, const std::string& key) {
  const std::size_t at = herr.find(key);
  return at == std::string::npos ? 0.0 : std::strtod(herr.c_str() + at + key.size(), nullptr);
}

void expect_equal_fugacities(const State& r, const CompVec& z, const std::string& where) {
  EXPECT_LE(flash_test::FugacityMiss(r, FLDCONST.nc), 1e-9) << where;
  EXPECT_LE(flash_test::BalanceMiss(r, z, FLDCONST.nc), 1e-9) << where;
}

class BlendQualityFlashTop : public setup_test::FreshLibrary {};

// An answered state: two phases in equilibrium that the TP flash at its T
// and P splits again at the same vapour fraction.
void expect_split_found_again(const State& r, double q, const CompVec& z, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  ASSERT_GT(r.Dl, r.Dv) << where;
  expect_equal_fugacities(r, z, where);
  const State back = flash_test::TpFlash(r.T, r.P, z);
  ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
  EXPECT_NEAR(back.q, q, 1e-6) << where;
}

TEST_F(BlendQualityFlashTop, AnsweredBelowTheEnvelopesTopAndRefusedAboveIt) {
  for (const TopCase& c : kTopCases) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State r = flash_test::TqFlash(c.T, c.q, z);
    flash_test::ExpectSwitchesAtRest(where);
    if (!c.answered) {
      EXPECT_EQ(r.ierr, kTemperatureAboveCritical) << where << ": " << r.herr;
      const double top = top_in_message(r.herr, "Tc = ");
      EXPECT_GT(top, c.top_above) << where << ": " << r.herr;
      EXPECT_LT(top, c.T) << where << ": " << r.herr;
      continue;
    }
    expect_split_found_again(r, c.q, z, where);
  }
}

// PQ states next to the top of the envelope in pressure: below it answered,
// above the top of the dew line (the bubble line's reaching higher) answered
// where the isobar's two-phase states reach the quality and otherwise refused
// with 141, as above the top of both lines, the top named in the message
// (MPa) lying below P and above top_above, the highest P of a split answered.
// Before, a quality inside the dome above the dew line's top came back as
// "dew point did not converge" (224).
struct PressureTopCase {
  const ProjectBlend* blend;
  double P, q;  // kPa
  bool answered;
  double top_above;  // refused rows: the highest P of a split the blend has (kPa)
};

const PressureTopCase kPressureTopCases[] = {
    {&setup_test::kR410A, 4898.84, 0.5, true, 0.0},
    {&setup_test::kR410A, 4876.78, 1.0 - 1e-6, true, 0.0},
    {&setup_test::kR407C, 4637.74, 0.5, true, 0.0},
    // Above the dew line's top, below the bubble line's: the isobar's
    // fraction between its two bubble points stays below 0.5 but reaches 1e-6.
    {&setup_test::kR410A, 4901.24, 0.5, false, 4900.98},
    {&setup_test::kR410A, 4901.24, 1e-6, true, 0.0},
    {&setup_test::kR454B, 5304.29, 0.5, false, 5302.0},
    // Above both tops.
    {&setup_test::kR513A, 3655.13, 0.5, false, 3655.05},
};

TEST_F(BlendQualityFlashTop, PressureAnsweredBelowTheEnvelopesTopAndRefusedAboveIt) {
  for (const PressureTopCase& c : kPressureTopCases) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " P " + std::to_string(c.P) + " q " + std::to_string(c.q);
    const State r = flash_test::PqFlash(c.P, c.q, z);
    flash_test::ExpectSwitchesAtRest(where);
    if (!c.answered) {
      EXPECT_EQ(r.ierr, kPressureAboveCritical) << where << ": " << r.herr;
      const double top = 1000.0 * top_in_message(r.herr, "Pc = ");
      EXPECT_GT(top, c.top_above) << where << ": " << r.herr;
      EXPECT_LT(top, c.P) << where << ": " << r.herr;
      continue;
    }
    expect_split_found_again(r, c.q, z, where);
  }
}

// States within some 20 mK (or 1 kPa) of a blend's critical point where the
// two-phase iteration used to fail (226, or 224 where the dew point at P was
// not found) or to answer a split off the balance of z: the split of the TP
// flash that gives q back to 1e-9 is answered, and where that flash's vapour
// fraction steps across q (from one phase to a finite fraction, or between
// splits that bracket q more widely) the split found by Newton's steps on it
// from a saturated end. Such a split holds its own equations (phases at P,
// equal fugacities, the balance of z) and lies between the saturated ends; the
// TP flash at its T and P may call it one phase (the split lies below the
// single phase in Gibbs energy by less than the rounding) or split it at
// another fraction (R507A: 0.49972 for 0.5, 2.7e-15 RT lower, within the
// rounding of the Gibbs energy): no check there. Where no split is found the
// refusal 226 names the two fractions of the TP flash's step, which bracket q.
struct NearCriticalCase {
  const ProjectBlend* blend;
  bool given_t;
  double value, q;  // K or kPa
};

const NearCriticalCase kNearCriticalCases[] = {
    {&setup_test::kR407C, true, 359.273808, 1e-6},     {&setup_test::kR407C, true, 359.273808, 0.5},
    {&setup_test::kR407C, true, 359.286308, 1e-6},     {&setup_test::kR404A, true, 345.269882, 0.5},
    {&setup_test::kR507A, true, 343.765743, 0.5},      {&setup_test::kR513A, true, 368.560603, 1 - 1e-6},
    // The two-phase iteration's split missed the balance of z by 1.9e-9.
    {&setup_test::kR407C, true, 359.267851, 0.5},
};

TEST_F(BlendQualityFlashTop, NearTheCriticalPointAnEquilibriumSplitOrARefusalNamingItsStep) {
  for (const NearCriticalCase& c : kNearCriticalCases) {
    setup_test::fresh_library();  // the TP flash's answers here depend on the calls before
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where =
        std::string(c.blend->name) + (c.given_t ? " T " : " P ") + std::to_string(c.value) + " q " + std::to_string(c.q);
    const State r = c.given_t ? flash_test::TqFlash(c.value, c.q, z) : flash_test::PqFlash(c.value, c.q, z);
    flash_test::ExpectSwitchesAtRest(where);
    if (r.ierr == 0) {
      flash_test::ExpectPhasesAtOwnPressure(r, z, where);
      const State bubble = c.given_t ? flash_test::TqFlash(c.value, 0.0, z) : flash_test::PqFlash(c.value, 0.0, z);
      const State dew = c.given_t ? flash_test::TqFlash(c.value, 1.0, z) : flash_test::PqFlash(c.value, 1.0, z);
      ASSERT_EQ(bubble.ierr, 0) << where;
      ASSERT_EQ(dew.ierr, 0) << where;
      const double sought = c.given_t ? r.P : r.T, at_bubble = c.given_t ? bubble.P : bubble.T;
      const double at_dew = c.given_t ? dew.P : dew.T, rounding = 1e-12 * sought;
      EXPECT_GE(sought, std::min(at_bubble, at_dew) - rounding) << where;
      EXPECT_LE(sought, std::max(at_bubble, at_dew) + rounding) << where;
      continue;
    }
    ASSERT_EQ(r.ierr, kTwoPhaseNotConverged) << where << ": " << r.herr;
    const std::size_t at = r.herr.find("steps from ");
    // R407C 14 mK below its critical point, above its dew line's top: the TP
    // flash finds those states unstable but cannot split them, and refuses
    // them (it answered them as one phase before), so that no step of its
    // vapour fraction is seen and the iteration's own refusal stands.
    if (at == std::string::npos && r.herr.find("2-phase iteration did not converge") != std::string::npos) continue;
    ASSERT_NE(at, std::string::npos) << where << ": " << r.herr;
    char* end = nullptr;
    const double from = std::strtod(r.herr.c_str() + at + 11, &end);
    const double to = std::strtod(end + 4, nullptr);  // past " to "
    EXPECT_LT(from, c.q) << where << ": " << r.herr;
    EXPECT_GT(to, c.q) << where << ": " << r.herr;
  }
}

// Next to the critical point a split whose phases differ from z by some 1e-5
// in composition lies little below the single phase in Gibbs energy (R513A at
// its PQ answer of 3655.085611 kPa, q 0.5: 1.2e-12 RT, some 300 roundings);
// TP at the T and P of such an answer splits it too, into the same phases:
// equal Gibbs energy (sum z_i ln f_i over RT up to terms that cancel) to
// rounding, compositions to 1e-9 (their fugacities agree to some 1e-13, and
// a composition moves 1e-9 with that there, so that q, with y - x 2.7e-5,
// only to some 1e-4). Before, its stability test took a trial phase of
// nearly z's composition but another density for z itself, and TP returned
// one phase. R404A at q 1e-6: the split at the bubble point, or the bubble
// liquid itself, the same state to rounding.
TEST_F(BlendQualityFlashTop, NearTheCriticalPointTpAtAQualityAnswerGivesItsPhases) {
  const NearCriticalCase cases[] = {
      {&setup_test::kR513A, false, 3655.085611, 0.5},
      {&setup_test::kR404A, true, 345.269882, 1e-6},
  };
  for (const NearCriticalCase& c : cases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where =
        std::string(c.blend->name) + (c.given_t ? " T " : " P ") + std::to_string(c.value) + " q " + std::to_string(c.q);
    const State r = c.given_t ? flash_test::TqFlash(c.value, c.q, z) : flash_test::PqFlash(c.value, c.q, z);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    expect_equal_fugacities(r, z, where);
    const State tp = flash_test::TpFlash(r.T, r.P, z);
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    const bool split = tp.q > 0.0 && tp.q < 1.0;
    if (c.q == 0.5) {
      ASSERT_TRUE(split) << where << ": TP q " << tp.q;
      EXPECT_NEAR(tp.q, c.q, 1e-4) << where;
    }
    CompVec f_answer{}, f_tp{};
    int ierr = 0;
    std::string herr;
    FUGX(r.T, r.Dl, r.x, f_answer, ierr, herr);
    FUGX(r.T, split ? tp.Dl : tp.D, split ? tp.x : z, f_tp, ierr, herr);
    double dg = 0.0;
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      dg += z[i] * std::log(f_answer[i] / f_tp[i]);
      if (split) {
        EXPECT_NEAR(tp.x[i], r.x[i], 1e-9) << where << " component " << i;
        EXPECT_NEAR(tp.y[i], r.y[i], 1e-9) << where << " component " << i;
      }
    }
    EXPECT_NEAR(dg, 0.0, 1e-13) << where;
  }
}

// PQ within a hair below the top of a blend's line, where the line is flat in
// P and the dew (or bubble) point at P is not found from either side: an
// answer is a split of equal fugacities that closes the balance of z (the TP
// flash there may call it one phase, see below); an error comes with its own
// message and hands back no state (T and the densities 0). Before, q 0.5
// below R410A's dew top (224) and R410A's bubble top (223) came back with an
// empty message (the searches after the iteration's failure recorded errors
// of their own), and q 1 (144) with T 521.4 K, the blend's critical-point
// estimate, in place of a temperature.
TEST_F(BlendQualityFlashTop, BelowALinesTopAnAnswerOrAnErrorWithItsMessageAndNoState) {
  struct HairCase {
    const ProjectBlend* blend;
    double top, below;  // kPa, relative
  };
  const HairCase cases[] = {
      {&setup_test::kR410A, 4901.0657463, 1e-12}, {&setup_test::kR410A, 4901.0657463, 1e-9},
      {&setup_test::kR410A, 4901.28854116, 1e-12}, {&setup_test::kR407C, 4640.06114218, 1e-10},
  };
  for (const HairCase& c : cases) {
    for (const double q : {1e-6, 0.5, 1.0}) {
      setup_test::fresh_library();
      const CompVec z = setup_test::LoadProjectBlend(*c.blend);
      const double P = c.top * (1.0 - c.below);
      const std::string where = std::string(c.blend->name) + " P " + std::to_string(P) + " q " + std::to_string(q);
      const State r = flash_test::PqFlash(P, q, z);
      flash_test::ExpectSwitchesAtRest(where);
      if (r.ierr == 0) {
        expect_equal_fugacities(r, z, where);
        continue;
      }
      ASSERT_GT(r.ierr, 0) << where;
      EXPECT_NE(r.herr.find("error " + std::to_string(r.ierr)), std::string::npos) << where << ": '" << r.herr << "'";
      EXPECT_EQ(r.T, 0.0) << where << ": " << r.herr;
      EXPECT_EQ(r.Dl, 0.0) << where;
      EXPECT_EQ(r.Dv, 0.0) << where;
    }
  }
}

// The top a refusal names is the line's own, to the digits the message
// prints (T in mK, P in 10 Pa), and the same from a fresh library as after
// calls that walked up the line (walks that stop at other points short of
// the top). top: the highest T or P at which TQ or PQ of a fresh library
// answers the saturated state (halving to 1e-9, a fresh library for each
// trial, every state answered a point of equal fugacities). Before, a fresh
// library named tops up to 1.8 kPa (R410A's dew line) or 0.9 mK low, a dew
// point above the bubble line's kept top was refused with that line's top,
// and R407C's dew points above the dew line's highest temperature failed
// with 124 (did not converge).
struct NamedTopCase {
  const ProjectBlend* blend;
  bool given_t;
  double q;    // 0 the bubble line, 1 the dew line
  double top;  // K or kPa
};

const NamedTopCase kNamedTopCases[] = {
    {&setup_test::kR410A, true, 0.0, 344.494286},  {&setup_test::kR410A, true, 1.0, 344.494101},
    {&setup_test::kR410A, false, 0.0, 4901.28854}, {&setup_test::kR410A, false, 1.0, 4901.21},
    {&setup_test::kR454B, true, 0.0, 351.430210},  {&setup_test::kR454B, false, 1.0, 5304.05},
    {&setup_test::kR513A, false, 1.0, 3655.08561}, {&setup_test::kR407C, true, 1.0, 359.342851},
    {&setup_test::kR404A, false, 0.0, 3734.88235},
};

// The flash at v (T or P) on the row's line; the top its refusal names (K or
// kPa), 0 when it answered or refused otherwise.
double named_top(const NamedTopCase& c, double v, const CompVec& z, std::string& herr) {
  const State r = c.given_t ? flash_test::TqFlash(v, c.q, z) : flash_test::PqFlash(v, c.q, z);
  herr = r.herr;
  if (r.ierr != (c.given_t ? kTemperatureAboveCritical : kPressureAboveCritical)) return 0.0;
  return c.given_t ? top_in_message(r.herr, "Tc = ") : 1000.0 * top_in_message(r.herr, "Pc = ");
}

TEST_F(BlendQualityFlashTop, RefusalNamesTheLinesTopWhateverCameBefore) {
  // Steps below the top along the line (K, or 10 kPa), and how far above it
  // the refused values lie.
  const double below[] = {3.0, 1.0, 0.3, 0.1, 0.03, 0.01};
  for (const NamedTopCase& c : kNamedTopCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + (c.given_t ? " T" : " P") + " q " + std::to_string(c.q);
    const double unit = c.given_t ? 1.0 : 10.0, half_digit = c.given_t ? 5e-4 : 5e-3;
    std::string herr;
    const double fresh = named_top(c, c.top + 0.1 * unit, z, herr);
    EXPECT_NEAR(fresh, c.top, half_digit + 1e-7 * c.top) << where << " fresh: " << herr;
    for (const double d : below) {
      const double v = c.top - d * unit;
      const State r = c.given_t ? flash_test::TqFlash(v, c.q, z) : flash_test::PqFlash(v, c.q, z);
      EXPECT_EQ(r.ierr, 0) << where << " at " << v << ": " << r.herr;
    }
    // A line that ends next to its critical point ends where its walk no
    // longer tells the states apart (2e-3 of ln(Dl/Dv)): the top found there
    // by halving may move by a few Pa with the walk's path, across a digit.
    const double path = (c.given_t ? 0.0 : 2.0 * half_digit) + 1e-7 * c.top;
    EXPECT_NEAR(named_top(c, c.top + 3.0 * unit, z, herr), fresh, path) << where << ": " << herr;
    EXPECT_NEAR(named_top(c, c.top + 0.1 * unit, z, herr), fresh, path) << where << ": " << herr;
  }
}

}  // namespace
}  // namespace valmeko
