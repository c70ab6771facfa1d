// Blend bubble and dew points at given temperature next to the critical
// point, reached along the envelope and kept: a temperature met again after
// other points gives the same answer, bit for bit, as the first walk and as a
// fresh walk, and that answer is an equilibrium. Another composition, kind or
// set-up never sees a kept answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "blend_point_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/envelope_tops.h"
#include "library/saturation/envelope_walk_store.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/services/flash_flags.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectSameBits;
using testing::ExpectSaturationPoint;
using testing::SatpPoint;
using testing::SattPoint;

class EnvelopePoints : public setup_test::FreshLibrary {};

// Two points of the envelope at one pressure, each held to 1e-9 in its
// fugacities and phase pressures, from different starts: T [K], densities
// (relative) and compositions.
constexpr double kSameTemperature = 1e-7;
constexpr double kSameDensity = 1e-8;

// Within a kelvin or two of the critical point (published critical
// temperatures R410A 344.5 K, R407C 359.2 K (its envelope's own top), R513A
// 368.0 K, R507A 343.8 K) every point is a walk along the envelope. Two other
// temperatures of the kind below take the saturation cache's slot (below the
// point at T - 0.9, so that a walk at T would still start from that one).
TEST_F(EnvelopePoints, ATemperatureMetAgainGivesTheFirstWalksPointAndAFreshWalksPoint) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double T;
  };
  for (const Case& c : {Case{&setup_test::kR410A, 343.2566}, Case{&setup_test::kR407C, 358.1255},
                        Case{&setup_test::kR513A, 367.6258}, Case{&setup_test::kR507A, 341.3076}}) {
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string where = std::string(c.blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      const CompVec z = setup_test::LoadProjectBlend(*c.blend);
      SattPoint(c.T - 0.9, z, kph);  // sets the K-value solver's phase roots, part of the key
      const int before = ENVPOINTSCMN->next;
      const BlendPoint first = SattPoint(c.T, z, kph);
      EXPECT_NE(ENVPOINTSCMN->next, before) << where << ": no walk along the envelope";
      ExpectSaturationPoint(z, kph, first, where);
      SattPoint(c.T - 1.5, z, kph);
      SattPoint(c.T - 1.2, z, kph);
      const int kept = ENVPOINTSCMN->next;
      ExpectSameBits(SattPoint(c.T, z, kph), first, where + " met again");
      EXPECT_EQ(ENVPOINTSCMN->next, kept) << where << ": walked again";
      // The walk at T may start from the point kept at T - 0.9: the same
      // walks after a fresh set-up give the same point.
      setup_test::LoadProjectBlend(*c.blend);
      SattPoint(c.T - 0.9, z, kph);
      ExpectSameBits(SattPoint(c.T, z, kph), first, where + " fresh walk");
    }
  }
}

// Above the envelope's top the walk ends short of T: such an answer is not
// kept among the points (the walk leaves the saturation cache as its first
// point left it), and a second walk ends at the same top.
TEST_F(EnvelopePoints, AWalkThatEndsBelowTheTemperatureIsNotKept) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double T = 348.5;  // above the critical point (344.5 K)
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    EnvelopeTop first, again;
    const int before = ENVPOINTSCMN->next;
    const EnvelopeReach reach = SaturationByContinuationAtT(T, z, kph, p, dl, dv, x, y, first);
    ASSERT_EQ(reach, EnvelopeReach::kAbove) << kph;
    EXPECT_LT(first.t, 345.0) << kph;
    EXPECT_EQ(ENVPOINTSCMN->next, before) << kph;
    EXPECT_EQ(SaturationByContinuationAtT(T, z, kph, p, dl, dv, x, y, again), reach) << kph;
    EXPECT_EQ(again.t, first.t) << kph;
    EXPECT_EQ(again.p, first.p) << kph;
    EXPECT_EQ(again.d, first.d) << kph;
  }
}

// The answer kept for one composition and kind is not given for a composition
// that differs in the last digit, for the other kind, while the saturation
// cache holds a point at the walk's first start, with other phase roots of the
// K-value solver, or after a set-up of other fluids (and back again). A
// kept point sets the roots as its walk left them.
TEST_F(EnvelopePoints, AnotherCompositionKindOrSetUpDoesNotSeeAKeptAnswer) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double T = 343.2566;
  const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
  const BlendPoint first = SattPoint(T, z, kPhaseLiquid);
  ASSERT_EQ(first.ierr, 0);
  const int rootx_after = FLASHFLAGS.rootx, rooty_after = FLASHFLAGS.rooty;
  KeptEnvelopePoint point;
  const auto recall = [&point](double t, const CompVec& comp, int kph) {
    NestingGuard nested;  // as inside the saturation routines
    return RecallEnvelopePoint(t, comp, kph, KeptEnvelopePoint{}, point);
  };
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  ASSERT_TRUE(recall(T, z, kPhaseLiquid));
  EXPECT_EQ(point.p, first.P);
  EXPECT_EQ(FLASHFLAGS.rootx, rootx_after);
  EXPECT_EQ(FLASHFLAGS.rooty, rooty_after);
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  EXPECT_FALSE(recall(std::nextafter(T, 400.0), z, kPhaseLiquid));
  EXPECT_FALSE(recall(T, z, kPhaseVapour));
  CompVec other = z;
  other[1] = std::nextafter(z[1], 1.0);
  EXPECT_FALSE(recall(T, other, kPhaseLiquid));
  {
    const SatCacheState held = CurrentSatCacheState();
    double t = T - kNearestWalkStart, p = 3000.0, d = 7.0, dl = 7.0, dv = 3.0, q = 0.0;
    CompVec x = z, y = z;
    int found = 0;
    SATCACHE(kSatCacheStore, 0, kBubbleAtT, t, p, d, dl, dv, q, x, y, z, 0, found);
    EXPECT_FALSE(recall(T, z, kPhaseLiquid)) << "the saturation cache holds the walk's first start";
    SATCACHECMN = held.cache;
    FLASHFLAGS.satcachevalid = held.valid;
  }
  FLASHFLAGS.rootx = rootx == 1 ? 2 : 1;
  EXPECT_FALSE(recall(T, z, kPhaseLiquid));
  FLASHFLAGS.rootx = rootx;
  setup_test::LoadProjectBlend(setup_test::kR407C);
  setup_test::LoadProjectBlend(setup_test::kR410A);
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  EXPECT_FALSE(recall(T, z, kPhaseLiquid));
}

// A walk at T whose first point failed (next to the critical point the
// mixture solver's start a few kelvin below diverges) walks again, once the
// point it reached is forgotten, without that failing solve: same point, bit
// for bit, same phase roots and the same saturation cache afterwards as the
// first walk, which ran the solver.
TEST_F(EnvelopePoints, AWalkAgainAfterAFailedFirstPointGivesTheSamePointAndState) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double T;
  };
  int failures_recalled = 0;
  for (const Case& c : {Case{&setup_test::kR404A, 343.9130071}, Case{&setup_test::kR507A, 341.307589}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string where = std::string(c.blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
      const SatCacheState before = CurrentSatCacheState();
      const int kept = FIRSTFAILCMN.next;
      KeptEnvelopePoint first, again;
      EnvelopeTop top;
      ASSERT_EQ(SaturationByContinuationAtT(c.T, z, kph, first.p, first.dl, first.dv, first.x, first.y, top),
                EnvelopeReach::kReached)
          << where;
      const SatCacheState left = CurrentSatCacheState();
      const int roots_left[2] = {FLASHFLAGS.rootx, FLASHFLAGS.rooty};
      if (FIRSTFAILCMN.next == kept) continue;  // the first start converged here
      ++failures_recalled;
      ENVPOINTSCMN.reset();  // forget the point, keep the failure
      SATCACHECMN = before.cache;
      FLASHFLAGS.satcachevalid = before.valid;
      FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
      ASSERT_EQ(SaturationByContinuationAtT(c.T, z, kph, again.p, again.dl, again.dv, again.x, again.y, top),
                EnvelopeReach::kReached)
          << where;
      EXPECT_EQ(FIRSTFAILCMN.next, kept + 1) << where << ": the failing start was solved again";
      EXPECT_EQ(again.p, first.p) << where;
      EXPECT_EQ(again.dl, first.dl) << where;
      EXPECT_EQ(again.dv, first.dv) << where;
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(again.x[i], first.x[i]) << where << " x" << i;
        EXPECT_EQ(again.y[i], first.y[i]) << where << " y" << i;
      }
      EXPECT_EQ(FLASHFLAGS.rootx, roots_left[0]) << where;
      EXPECT_EQ(FLASHFLAGS.rooty, roots_left[1]) << where;
      const SatCacheState now = CurrentSatCacheState();
      for (std::size_t k = 1; k <= kSatCacheKinds; ++k) EXPECT_TRUE(SameSatCacheSlot(now, left, k)) << where << k;
    }
  }
  EXPECT_GT(failures_recalled, 0) << "no first point failed: the cases no longer test the store";
}

// A kept failure answers the same start temperature, kind, composition and
// set-up only, and not while the saturation cache holds a point of the kind
// at that temperature (the solver would give that point). Given, it marks
// the cache's slot of the kind as the failing solve did and leaves the
// fall-back switch off.
TEST_F(EnvelopePoints, AFailedFirstPointAnswersItsOwnStartOnly) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const double T = 343.9130071;
  ResetEnvelopePoints();
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    EnvelopeTop top;
    SaturationByContinuationAtT(T, z, kph, p, dl, dv, x, y, top);
  }
  ASSERT_GT(FIRSTFAILCMN.next, 0) << "no first point failed";
  const FailedFirstPointsCmn::Failure f = FIRSTFAILCMN.failures[0];
  FIRSTFAILCMN = FailedFirstPointsCmn{};  // this failure alone
  FIRSTFAILCMN.failures[0] = f;
  const auto ask = [&](double t, const CompVec& comp, int kph) {
    SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
    return KnownFirstPointFailure(t, comp, kph);
  };
  FLASHFLAGS.satfallback = 1;
  FLASHFLAGS.satcachevalid[static_cast<std::size_t>(f.kph - 1)] = -1;
  SATCACHECMN.t[static_cast<std::size_t>(f.kph)] = f.t - 1.0;
  ASSERT_TRUE(ask(f.t, z, f.kph));
  EXPECT_EQ(FLASHFLAGS.satcachevalid[static_cast<std::size_t>(f.kph - 1)], 0);
  EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  EXPECT_FALSE(ask(std::nextafter(f.t, 400.0), z, f.kph));
  EXPECT_FALSE(ask(f.t, z, 3 - f.kph));
  CompVec other = z;
  other[1] = std::nextafter(z[1], 1.0);
  EXPECT_FALSE(ask(f.t, other, f.kph));
  {
    SwitchGuard outside(FLASHFLAGS.envtrace, 0);
    EXPECT_FALSE(KnownFirstPointFailure(f.t, z, f.kph)) << "asked outside the tracing mode";
  }
  // The cache holds a point of the kind at the start temperature.
  double t = f.t, pc = 3000.0, d = 7.0, dl = 7.0, dv = 3.0, q = 0.0;
  CompVec x = z, y = z;
  int found = 0;
  SATCACHE(kSatCacheStore, 0, f.kph, t, pc, d, dl, dv, q, x, y, z, 0, found);
  EXPECT_FALSE(ask(f.t, z, f.kph)) << "the cached point would answer";
  setup_test::LoadProjectBlend(setup_test::kR407C);
  setup_test::LoadProjectBlend(setup_test::kR404A);
  EXPECT_FALSE(ask(f.t, z, f.kph)) << "after another set-up";
}

// Next to the critical point a walk at a new temperature whose first start
// lies above a start that failed, or less than kFailingBand below it, skips
// it: the walk starts where the solver's run of that start would have let it
// (a few kelvin lower), so it gives the same point, bit for bit, and leaves
// the same saturation cache and phase roots as a walk with fresh stores,
// which runs the solver there and fails. R404A (published critical
// temperature 345.3 K): first starts fail from about 339.7 K up.
TEST_F(EnvelopePoints, AStartAboveOrJustBelowAFailedOneIsSkippedWithTheSameWalk) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  struct Case {
    double known, asked;
    const char* label;
  };
  const Case cases[] = {{343.9130071, 343.9303551, "start 0.02 K above the failed one"},
                        {344.2894770, 343.9130071, "start 0.38 K below the failed one"}};
  for (const Case& c : cases) {
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const double known = c.known, asked = c.asked;
      const std::string where = std::string(c.label) + (kph == kPhaseLiquid ? ", bubble" : ", dew");
      ResetEnvelopePoints();
      KeptEnvelopePoint pt;
      EnvelopeTop top;
      ASSERT_EQ(SaturationByContinuationAtT(known, z, kph, pt.p, pt.dl, pt.dv, pt.x, pt.y, top),
                EnvelopeReach::kReached)
          << where;
      ASSERT_GT(FIRSTFAILCMN.next, 0) << where << ": no first point failed: the case no longer tests the range";
      const SatCacheState before = CurrentSatCacheState();
      const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
      const auto walk = [&](BlendPoint& r) {
        ENVPOINTSCMN.reset();  // no kept point to start from: the walk's own first starts
        SATCACHECMN = before.cache;
        FLASHFLAGS.satcachevalid = before.valid;
        FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
        r.T = asked;
        return SaturationByContinuationAtT(asked, z, kph, r.P, r.Dl, r.Dv, r.x, r.y, top);
      };
      const int failures = FIRSTFAILCMN.next;
      BlendPoint skipped, solved;
      ASSERT_EQ(walk(skipped), EnvelopeReach::kReached) << where;
      EXPECT_EQ(FIRSTFAILCMN.next, failures) << where << ": the start next to the failed one was solved";
      const SatCacheState left = CurrentSatCacheState();
      const int roots_left[2] = {FLASHFLAGS.rootx, FLASHFLAGS.rooty};
      ExpectSaturationPoint(z, kph, skipped, where);
      ResetEnvelopePoints();
      ASSERT_EQ(walk(solved), EnvelopeReach::kReached) << where;
      EXPECT_EQ(FIRSTFAILCMN.next, 1) << where << ": the fresh walk's first start did not fail";
      ExpectSameBits(skipped, solved, where);
      EXPECT_EQ(FLASHFLAGS.rootx, roots_left[0]) << where;
      EXPECT_EQ(FLASHFLAGS.rooty, roots_left[1]) << where;
      const SatCacheState now = CurrentSatCacheState();
      for (std::size_t k = 1; k <= kSatCacheKinds; ++k) EXPECT_TRUE(SameSatCacheSlot(now, left, k)) << where << k;
    }
  }
}

// Where first starts fail, a walk at a new temperature starts from the point
// a walk kept nearest below it: it solves no first start, ends on a point of
// the envelope (equal fugacities), the same within the continuation's
// tolerance as the walk from its own first starts, and its answer is kept
// with that start and given again bit for bit. Without a failed start near,
// or with the first start in the saturation cache, the walk starts as before.
// R404A (published critical temperature 345.3 K): first starts fail from
// about 339.7 K up.
TEST_F(EnvelopePoints, AWalkWhereStartsFailStartsFromTheNearestKeptPoint) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const double known = 343.9130071, asked = 343.9303551;
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    const std::string where = kph == kPhaseLiquid ? "bubble" : "dew";
    ResetEnvelopePoints();
    KeptEnvelopePoint from;
    const auto start = [&]() {
      NestingGuard nested;  // as inside the saturation routines
      return KeptWalkStart(asked, z, kph, from);
    };
    EXPECT_FALSE(start()) << where << ": no start failed yet";
    SattPoint(known - 0.9, z, kph);  // sets the K-value solver's phase roots, part of the key
    ResetEnvelopePoints();
    ASSERT_EQ(SattPoint(known, z, kph).ierr, 0) << where;
    ASSERT_GT(FIRSTFAILCMN.next, 0) << where << ": no first start failed: the case no longer tests the kept start";
    ASSERT_TRUE(start()) << where;
    EXPECT_EQ(from.t, known) << where;
    const SatCacheState before = CurrentSatCacheState();
    const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
    const FirstPointRangeCmn ranges = FIRSTRANGECMN;
    const int failures = FIRSTFAILCMN.next;
    const auto walk = [&](BlendPoint& r) {
      SATCACHECMN = before.cache;
      FLASHFLAGS.satcachevalid = before.valid;
      FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
      r.T = asked;
      NestingGuard nested;
      EnvelopeTop top;
      return SaturationByContinuationAtT(asked, z, kph, r.P, r.Dl, r.Dv, r.x, r.y, top);
    };
    BlendPoint kept, again, own;
    ASSERT_EQ(walk(kept), EnvelopeReach::kReached) << where;
    EXPECT_EQ(FIRSTFAILCMN.next, failures) << where << ": a first start was solved";
    for (std::size_t i = 0; i < ranges.ranges.size(); ++i) {
      EXPECT_EQ(FIRSTRANGECMN.ranges[i].highest_success, ranges.ranges[i].highest_success) << where;
    }
    ExpectSaturationPoint(z, kph, kept, where);
    const int answers = ENVPOINTSCMN->next;
    ASSERT_EQ(walk(again), EnvelopeReach::kReached) << where;
    EXPECT_EQ(ENVPOINTSCMN->next, answers) << where << ": walked again";
    ExpectSameBits(again, kept, where + " met again");
    ENVPOINTSCMN.reset();  // the walk from its own first starts
    ASSERT_EQ(walk(own), EnvelopeReach::kReached) << where;
    EXPECT_NEAR(kept.P / own.P, 1.0, 1e-8) << where;
    EXPECT_NEAR(kept.Dl / own.Dl, 1.0, 1e-6) << where;
    EXPECT_NEAR(kept.Dv / own.Dv, 1.0, 1e-6) << where;
    // The first start in the saturation cache: the walk starts from it.
    SattPoint(known, z, kph);
    double t = asked - kNearestWalkStart, p = 3000.0, d = 7.0, dl = 7.0, dv = 3.0, q = 0.0;
    CompVec x = z, y = z;
    int found = 0;
    SATCACHE(kSatCacheStore, 0, kph, t, p, d, dl, dv, q, x, y, z, 0, found);
    EXPECT_FALSE(start()) << where << ": the cache holds the first start";
  }
}

// The range answers starts at or above its lowest failure and above its
// highest convergence only, for its own kind, composition and set-up, and
// not while the saturation cache holds a point of the kind at the start
// temperature. Given, it marks the cache's slot of the kind as a failing
// solve does and leaves the fall-back switch off.
TEST_F(EnvelopePoints, TheRangeOfFailingStartsAnswersItsOwnKeyAboveItsConvergencesOnly) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const double f = 340.5, converged = 341.0;
  const auto ask = [&](double t, const CompVec& comp, int kph) {
    SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
    return FirstPointBeyondReach(t, comp, kph);
  };
  {
    SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
    const FirstPointStart start = StartFirstPoint(f, z, kPhaseLiquid);
    FLASHFLAGS.satcachevalid[0] = 0;  // as a failing solve leaves the slot
    KeepFirstPointFailure(f, z, kPhaseLiquid, start);
  }
  ASSERT_EQ(FIRSTRANGECMN.ranges[0].lowest_failure, f);
  FLASHFLAGS.satfallback = 1;
  FLASHFLAGS.satcachevalid[0] = -1;
  EXPECT_TRUE(ask(f + 0.5, z, kPhaseLiquid));
  EXPECT_EQ(FLASHFLAGS.satcachevalid[0], 0);
  EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  EXPECT_TRUE(ask(f, z, kPhaseLiquid));
  EXPECT_TRUE(ask(f - kFailingBand, z, kPhaseLiquid)) << "within the band below the lowest failure";
  EXPECT_FALSE(ask(std::nextafter(f - kFailingBand, 0.0), z, kPhaseLiquid)) << "below the band";
  EXPECT_FALSE(ask(f + 0.5, z, kPhaseVapour)) << "the other kind";
  CompVec other = z;
  other[1] = std::nextafter(z[1], 1.0);
  EXPECT_FALSE(ask(f + 0.5, other, kPhaseLiquid)) << "another composition";
  {
    SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
    KeepFirstPointSuccess(converged, z, kPhaseLiquid, StartFirstPoint(converged, z, kPhaseLiquid));
  }
  EXPECT_FALSE(ask(f + 0.3, z, kPhaseLiquid)) << "a start converged above it";
  EXPECT_FALSE(ask(f - 0.5, z, kPhaseLiquid)) << "a start converged above it, within the band";
  EXPECT_FALSE(ask(converged, z, kPhaseLiquid));
  EXPECT_TRUE(ask(std::nextafter(converged, 400.0), z, kPhaseLiquid));
  double t = converged + 1.0, p = 3000.0, d = 7.0, dl = 7.0, dv = 3.0, q = 0.0;
  CompVec x = z, y = z;
  int found = 0;
  SATCACHE(kSatCacheStore, 0, kBubbleAtT, t, p, d, dl, dv, q, x, y, z, 0, found);
  EXPECT_FALSE(ask(converged + 1.0, z, kPhaseLiquid)) << "the cached point would answer";
  setup_test::LoadProjectBlend(setup_test::kR407C);
  setup_test::LoadProjectBlend(setup_test::kR404A);
  EXPECT_FALSE(ask(converged + 2.0, z, kPhaseLiquid)) << "after another set-up";
}

// Next to the critical point bubble and dew starts fail from about the same
// temperature. Once a dew start failed, a bubble start at or above it (less
// kOtherKindBand) fails without the solver and is kept as a failure of its
// own kind, and the walk to p then reaches the point it reaches when the
// solver fails that start itself, bit for bit, with the same stores. R404A at
// 3722.572 kPa (published critical point 345.3 K, 3735 kPa): the bubble
// start at 341.29 K fails in the solver, its dew starts fail from 340.71 K.
TEST_F(EnvelopePoints, ABubbleStartAboveAFailedDewStartFailsWithoutTheSolver) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const double p = 3722.572, t_guess = 344.29;
  const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
  const SatCacheState before = CurrentSatCacheState();
  const auto walk = [&](double pressure, double guess, int kph, BlendPoint& r) {
    SATCACHECMN = before.cache;
    FLASHFLAGS.satcachevalid = before.valid;
    FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
    NestingGuard nested;  // as inside the saturation routines
    EnvelopeTop top;
    r.P = pressure;
    return SaturationByContinuationAtP(pressure, z, kph, guess, r.T, r.Dl, r.Dv, r.x, r.y, top);
  };
  BlendPoint solved, dew, skipped;
  ASSERT_EQ(walk(p, t_guess, kPhaseLiquid, solved), EnvelopeReach::kReached);
  ASSERT_EQ(FIRSTFAILCMN.next, 1) << "the bubble start no longer fails: the case no longer tests the skip";
  const FailedFirstPointsCmn::Failure failed = FIRSTFAILCMN.failures[0];
  const double lowest = FIRSTRANGECMN.ranges[0].lowest_failure;
  ResetEnvelopePoints();
  ResetEnvelopeWalks();
  ASSERT_EQ(walk(3630.657, 343.71, kPhaseVapour, dew), EnvelopeReach::kReached);
  ASSERT_EQ(FIRSTFAILCMN.next, 1) << "the dew start no longer fails";
  ASSERT_GE(failed.t, FIRSTFAILCMN.failures[0].t - kOtherKindBand);
  {
    SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
    EXPECT_FALSE(FirstPointBeyondOtherKind(FIRSTFAILCMN.failures[0].t - 2.0 * kOtherKindBand, z, kPhaseLiquid)) << "below";
    EXPECT_TRUE(FirstPointBeyondOtherKind(failed.t, z, kPhaseLiquid));
    EXPECT_EQ(FIRSTFAILCMN.next, 1) << "kept by the caller only";
  }
  ASSERT_EQ(walk(p, t_guess, kPhaseLiquid, skipped), EnvelopeReach::kReached);
  ExpectSameBits(skipped, solved, "bubble point at p");
  ASSERT_EQ(FIRSTFAILCMN.next, 2);
  EXPECT_EQ(FIRSTFAILCMN.failures[1].t, failed.t);
  EXPECT_EQ(FIRSTFAILCMN.failures[1].kph, 1);
  const FirstPointRangeCmn::Range& bubble =
      FIRSTRANGECMN.ranges[FIRSTRANGECMN.ranges[0].kph == kPhaseLiquid ? 0 : 1];
  EXPECT_EQ(bubble.kph, kPhaseLiquid);
  EXPECT_EQ(bubble.lowest_failure, lowest);
  ExpectSaturationPoint(z, kPhaseLiquid, skipped, "bubble point at p");
  // Both walks now also take that start as failing for lying next to the
  // critical estimate: the solver itself still fails it.
  SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
  BlendPoint start;
  double d = 0.0, q = 0.0;
  start.T = failed.t;
  SATTP(start.T, start.P, z, kBubbleAtT, kSattpNoStart, d, start.Dl, start.Dv, start.x, start.y, q, start.ierr,
        start.herr);
  EXPECT_GT(start.ierr, 0) << "the bubble start at " << failed.t << " converges in the solver";
}

// The first walks of a blend to pressures next to its envelope's top: the
// estimated temperature less 3 K lies within a few kelvin of the critical
// point, where the solver's start fails. That start is taken as failing
// without the solver; the walk reaches a point of the envelope (equal
// fugacities, both phases at p), the same bit for bit as after the solver's
// own failure there, and the same within the continuation's tolerance as a
// walk from a start 3 K lower. Published critical temperatures: R407C
// 359.2 K, R404A 345.3 K.
TEST_F(EnvelopePoints, AWalkToAPressureNextToTheTopSkipsTheStartNextToTheCriticalPoint) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double p, t_guess;  // as the flashes ask them
  };
  for (const Case& c : {Case{&setup_test::kR407C, 4229.6058, 359.107052}, Case{&setup_test::kR404A, 3630.6568,
                                                                                343.708941}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " dew point at " + std::to_string(c.p) + " kPa";
    const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
    const SatCacheState before = CurrentSatCacheState();
    const auto fresh = [&] {
      ResetEnvelopePoints();
      ResetEnvelopeWalks();
      SATCACHECMN = before.cache;
      FLASHFLAGS.satcachevalid = before.valid;
      FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
    };
    const auto walk = [&](double guess, BlendPoint& r) {
      NestingGuard nested;  // as inside the saturation routines
      EnvelopeTop top;
      r.P = c.p;
      return SaturationByContinuationAtP(c.p, z, kPhaseVapour, guess, r.T, r.Dl, r.Dv, r.x, r.y, top);
    };
    const double start = c.t_guess - kWalkStartOffsets[0];
    BlendPoint skipped, solved, lower;
    fresh();
    {
      SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
      EXPECT_TRUE(FirstPointNextToCritical(start, z, kPhaseVapour)) << where;
      EXPECT_FALSE(FirstPointNextToCritical(start - kWalkStartOffsets[0], z, kPhaseVapour)) << where << ", the next start";
    }
    fresh();
    ASSERT_EQ(walk(c.t_guess, skipped), EnvelopeReach::kReached) << where;
    ASSERT_EQ(FIRSTFAILCMN.next, 1) << where;
    EXPECT_EQ(FIRSTFAILCMN.failures[0].t, start) << where << ": the start next to the critical point was not kept";
    ExpectSaturationPoint(z, kPhaseVapour, skipped, where);
    // The solver's own run of that start fails, and the walk from the next
    // start down is the same.
    fresh();
    {
      NestingGuard nested;
      SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
      BlendPoint first;
      first.T = start;
      double d = 0.0, q = 0.0;
      SATTP(first.T, first.P, z, kDewAtT, kSattpNoStart, d, first.Dl, first.Dv, first.x, first.y, q, first.ierr,
            first.herr);
      ASSERT_GT(first.ierr, 0) << where << ": the start converges: the case no longer tests the skip";
    }
    ASSERT_EQ(walk(start, solved), EnvelopeReach::kReached) << where;
    ExpectSameBits(skipped, solved, where);
    fresh();
    ASSERT_EQ(walk(start - kWalkStartOffsets[0], lower), EnvelopeReach::kReached) << where;
    ExpectSaturationPoint(z, kPhaseVapour, lower, where + ", lower start");
    EXPECT_NEAR(skipped.T, lower.T, kSameTemperature) << where;
    EXPECT_NEAR(skipped.Dl / lower.Dl, 1.0, kSameDensity) << where;
    EXPECT_NEAR(skipped.Dv / lower.Dv, 1.0, kSameDensity) << where;
    for (int i = 1; i <= FLDCONST.nc; ++i) EXPECT_NEAR(skipped.x[i], lower.x[i], kSameDensity) << where << i;
  }
}

// A walk that ends short of T (R410A above its top) or fails (R407C's dew
// line breaks off below 363.66 K) is given again for the same request without
// walking: the same reply, and the saturation cache and phase roots as the
// walk left them. Other phase roots, or a point of the kind in the cache at
// the walk's first start, walk again.
TEST_F(EnvelopePoints, AShortWalkAskedAgainGivesTheWalksReplyAndState) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double T;
    int kph;
  };
  for (const Case& c : {Case{&setup_test::kR410A, 348.5, kPhaseLiquid}, Case{&setup_test::kR410A, 348.5, kPhaseVapour},
                        Case{&setup_test::kR407C, 363.66, kPhaseVapour}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + (c.kph == kPhaseLiquid ? " bubble" : " dew");
    ResetEnvelopePoints();
    ResetEnvelopeTops();
    const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
    const SatCacheState before = CurrentSatCacheState();
    const auto walk = [&](EnvelopeTop& top) {
      SATCACHECMN = before.cache;
      FLASHFLAGS.satcachevalid = before.valid;
      FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
      double p = 0.0, dl = 0.0, dv = 0.0;
      CompVec x{}, y{};
      return SaturationByContinuationAtT(c.T, z, c.kph, p, dl, dv, x, y, top);
    };
    EnvelopeTop first, again;
    const EnvelopeReach reach = walk(first);
    ASSERT_NE(reach, EnvelopeReach::kReached) << where;
    const SatCacheState left = CurrentSatCacheState();
    const int roots_left[2] = {FLASHFLAGS.rootx, FLASHFLAGS.rooty};
    ASSERT_EQ(SHORTWALKCMN.next, 1) << where << ": the walk was not kept";
    ResetEnvelopeTops();  // the kept top would answer above it
    const int failures = FIRSTFAILCMN.next;
    EXPECT_EQ(walk(again), reach) << where;
    EXPECT_EQ(SHORTWALKCMN.next, 1) << where << ": walked again";
    EXPECT_EQ(FIRSTFAILCMN.next, failures) << where << ": a first point was solved again";
    EXPECT_EQ(again.t, first.t) << where;
    EXPECT_EQ(again.p, first.p) << where;
    EXPECT_EQ(again.d, first.d) << where;
    EXPECT_EQ(FLASHFLAGS.rootx, roots_left[0]) << where;
    EXPECT_EQ(FLASHFLAGS.rooty, roots_left[1]) << where;
    const SatCacheState now = CurrentSatCacheState();
    for (std::size_t k = 1; k <= kSatCacheKinds; ++k) EXPECT_TRUE(SameSatCacheSlot(now, left, k)) << where << k;
    // Other phase roots of the K-value solver walk again.
    ResetEnvelopeTops();
    SATCACHECMN = before.cache;
    FLASHFLAGS.satcachevalid = before.valid;
    FLASHFLAGS.rootx = rootx == 1 ? 2 : 1, FLASHFLAGS.rooty = rooty;
    EnvelopeReach other_reach = EnvelopeReach::kReached;
    EXPECT_FALSE(RecallShortWalk(c.T, z, c.kph, KeptEnvelopePoint{}, other_reach, again)) << where;
    // So does a request whose first start the saturation cache would answer.
    FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
    double t = c.T - kNearestWalkStart, pc = 3000.0, d = 7.0, dl = 7.0, dv = 3.0, q = 0.0;
    CompVec x = z, y = z;
    int found = 0;
    SATCACHE(kSatCacheStore, 0, c.kph, t, pc, d, dl, dv, q, x, y, z, 0, found);
    EXPECT_FALSE(RecallShortWalk(c.T, z, c.kph, KeptEnvelopePoint{}, other_reach, again)) << where;
  }
}

// Two first starts of R407C's dew walks (published critical temperature
// 359.2 K) whose iterations stray far before they converge: at 355.53 K a
// liquid with the compressibility factor 0.56 and, after a restart, a
// pressure 1.8 times the critical estimate; at 355.33 K a pressure 1.27
// times it. The Newton ends an attempt carried further (a pressure above four
// times the estimate, a liquid as compressible as an ideal gas) as out of
// reach; these starts must still reach the envelope, at equal fugacities.
TEST_F(EnvelopePoints, DewStartsThatStrayFarBeforeTheyConvergeStillReachTheEnvelope) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const double T : {355.5316534, 355.3337973}) {
    BlendPoint r;
    r.T = T;
    double d = 0.0, q = 0.0;
    {
      SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
      SATTP(r.T, r.P, z, kDewAtT, kSattpNoStart, d, r.Dl, r.Dv, r.x, r.y, q, r.ierr, r.herr);
    }
    const std::string where = "R407C dew point at " + std::to_string(T) + " K";
    ExpectSaturationPoint(z, kPhaseVapour, r, where);
    EXPECT_EQ(r.T, T) << where;
  }
}

}  // namespace
}  // namespace valmeko

