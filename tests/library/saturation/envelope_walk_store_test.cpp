// Walks along a blend's envelope at given pressure, kept per request: the
// same request made again, after other calls have changed the saturation
// store, gives the reply of a fresh walk bit for bit, leaves the store's slot
// and the phase roots as the walk left them, and is a saturation point at the
// pressure asked for. Another composition never meets a walk kept for the
// first.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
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
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectSameBits;
using testing::ExpectSaturationPoint;
using testing::SatpPoint;
using testing::SattPoint;

// Slot k of the saturation store, with its valid word.
struct Slot {
  int valid = 0;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{}, z{};
};

Slot slot(int k) {
  const auto s = static_cast<std::size_t>(k);
  return {FLASHFLAGS.satcachevalid[s - 1], SATCACHECMN.t[s], SATCACHECMN.p[s], SATCACHECMN.dl[s],
          SATCACHECMN.dv[s], SATCACHECMN.x[s], SATCACHECMN.y[s], SATCACHECMN.z[s]};
}

void expect_same_slot(const Slot& a, const Slot& b, const std::string& where) {
  EXPECT_EQ(a.valid, b.valid) << where;
  EXPECT_EQ(a.t, b.t) << where;
  EXPECT_EQ(a.p, b.p) << where;
  EXPECT_EQ(a.dl, b.dl) << where;
  EXPECT_EQ(a.dv, b.dv) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_EQ(a.x[i], b.x[i]) << where;
    EXPECT_EQ(a.y[i], b.y[i]) << where;
    EXPECT_EQ(a.z[i], b.z[i]) << where;
  }
}

bool walk_kept(double P, int kph) {
  for (const EnvelopeWalkCmn::Entry& e : ENVWALKCMN->entry) {
    if (e.used && e.walk.p == P && e.walk.kph == kph) return true;
  }
  return false;
}

class EnvelopeWalkStore : public setup_test::FreshLibrary {};

// R410A and R404A bubble and dew points 2.5 % below the top of their
// envelopes, where SATP walks the envelope. Between the two requests other
// saturation calls overwrite the slots the walk and SATP filled.
TEST_F(EnvelopeWalkStore, TheSameRequestGivesTheReplyOfAFreshWalkAndLeavesTheStoreAsItDid) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double P;  // kPa
  };
  for (const Case& c : {Case{&setup_test::kR410A, 4776.1084026825883}, Case{&setup_test::kR404A, 3630.656839129495}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string where = std::string(c.blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      ResetEnvelopeWalks();
      const std::array<int, 2> roots_found{FLASHFLAGS.rootx, FLASHFLAGS.rooty};
      const BlendPoint first = SatpPoint(c.P, z, kph);
      ExpectSaturationPoint(z, kph, first, where);
      ASSERT_TRUE(walk_kept(c.P, kph)) << where << ": no walk was made";
      const Slot left = slot(kph);  // the walk's first point, at given T
      const std::array<int, 2> roots_left{FLASHFLAGS.rootx, FLASHFLAGS.rooty};
      // The same request made again finds the phase roots the first one found.
      const auto same_roots_as_first = [&] { FLASHFLAGS.rootx = roots_found[0], FLASHFLAGS.rooty = roots_found[1]; };
      // Other points of the same kinds at given T and at given P.
      BlendPoint other = SatpPoint(1500.0, z, kph);
      ASSERT_EQ(other.ierr, 0) << where;
      double p = 0.0, dl = 0.0, dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(280.0, z, kph, p, dl, dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << where;
      same_roots_as_first();
      const BlendPoint kept = SatpPoint(c.P, z, kph);
      ExpectSameBits(kept, first, where + ", kept walk");
      expect_same_slot(slot(kph), left, where + ", store after the kept walk");
      EXPECT_EQ((std::array<int, 2>{FLASHFLAGS.rootx, FLASHFLAGS.rooty}), roots_left) << where;
      // The same request after the same calls, with no walk kept: a fresh walk.
      SatpPoint(1500.0, z, kph);
      SATT(280.0, z, kph, p, dl, dv, x, y, ierr, herr);
      same_roots_as_first();
      ResetEnvelopeWalks();
      const BlendPoint fresh = SatpPoint(c.P, z, kph);
      ExpectSameBits(fresh, kept, where + ", fresh walk");
      expect_same_slot(slot(kph), left, where + ", store after the fresh walk");
      EXPECT_EQ((std::array<int, 2>{FLASHFLAGS.rootx, FLASHFLAGS.rooty}), roots_left) << where;
    }
  }
}

int walks_kept() {
  int n = 0;
  for (const EnvelopeWalkCmn::Entry& e : ENVWALKCMN->entry) n += e.used ? 1 : 0;
  return n;
}

struct Walked {
  EnvelopeReach reach = EnvelopeReach::kFailed;
  BlendPoint point;
  EnvelopeTop top;
};

Walked walk(double P, const CompVec& z, int kph, double t_guess) {
  Walked w;
  w.point.P = P;
  w.reach = SaturationByContinuationAtP(P, z, kph, t_guess, w.point.T, w.point.Dl, w.point.Dv, w.point.x,
                                        w.point.y, w.top);
  return w;
}

void set_roots(int rootx, int rooty) { FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty; }

// The first walk of a thread finds the phase roots unset (0), later requests
// find roots the K-value solver set (in a sweep the pressure flash walks
// first, the quality flash at the same pressure asks again). A walk that
// reached its point is taken again under other roots, and gives what a fresh
// walk under those roots gives: its reply, the store's slot and the roots.
// R410A dew and R454B bubble points 2.5 % below the top of the envelope.
TEST_F(EnvelopeWalkStore, AWalkThatReachedItsPointIsTakenAgainUnderOtherPhaseRoots) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double P, t_guess;  // kPa, K
    int kph;
  };
  for (const Case& c : {Case{&setup_test::kR410A, 4777.5115003400597, 345.37084079124054, kPhaseVapour},
                        Case{&setup_test::kR454B, 5105.573279, 354.9, kPhaseLiquid}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + (c.kph == kPhaseLiquid ? " bubble" : " dew");
    // Another point of the kind at given T in the walk's slot, and the roots.
    const auto other_calls = [&](int rootx, int rooty) {
      ASSERT_EQ(SattPoint(280.0, z, c.kph).ierr, 0) << where;
      set_roots(rootx, rooty);
    };
    ResetEnvelopeWalks();
    set_roots(0, 0);
    const Walked first = walk(c.P, z, c.kph, c.t_guess);
    ASSERT_EQ(first.reach, EnvelopeReach::kReached) << where;
    ExpectSaturationPoint(z, c.kph, first.point, where);
    const Slot left = slot(c.kph);
    const std::array<int, 2> roots_left{FLASHFLAGS.rootx, FLASHFLAGS.rooty};
    const int kept = walks_kept();

    other_calls(1, 2);
    const Walked again = walk(c.P, z, c.kph, c.t_guess);
    EXPECT_EQ(walks_kept(), kept) << where << ": walked again";
    ExpectSameBits(again.point, first.point, where + ", kept walk");
    expect_same_slot(slot(c.kph), left, where + ", store after the kept walk");
    EXPECT_EQ((std::array<int, 2>{FLASHFLAGS.rootx, FLASHFLAGS.rooty}), roots_left) << where;

    other_calls(1, 2);
    ResetEnvelopeWalks();
    const Walked fresh = walk(c.P, z, c.kph, c.t_guess);
    ASSERT_EQ(fresh.reach, EnvelopeReach::kReached) << where;
    ExpectSameBits(fresh.point, again.point, where + ", fresh walk under other roots");
    expect_same_slot(slot(c.kph), left, where + ", store after the fresh walk");
    EXPECT_EQ((std::array<int, 2>{FLASHFLAGS.rootx, FLASHFLAGS.rooty}), roots_left) << where;
  }
}

// A walk that ended short of its pressure (above the envelope) may have left
// the roots it found: under other roots it is walked anew, under the same
// ones taken again.
TEST_F(EnvelopeWalkStore, AWalkThatEndedShortIsTakenAgainOnlyUnderTheSameRoots) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double P = 4950.0, t_guess = 346.0;
  ResetEnvelopeWalks();
  set_roots(0, 0);
  const Walked first = walk(P, z, kPhaseLiquid, t_guess);
  ASSERT_EQ(first.reach, EnvelopeReach::kAbove);
  const int kept = walks_kept();
  ResetEnvelopeTops();  // else the kept top answers before the walks are asked
  set_roots(0, 0);
  const Walked again = walk(P, z, kPhaseLiquid, t_guess);
  EXPECT_EQ(again.reach, EnvelopeReach::kAbove);
  EXPECT_EQ(again.top.p, first.top.p);
  EXPECT_EQ(walks_kept(), kept) << "same roots: the walk is taken again";
  ResetEnvelopeTops();
  set_roots(1, 2);
  const Walked other = walk(P, z, kPhaseLiquid, t_guess);
  EXPECT_EQ(other.reach, EnvelopeReach::kAbove);
  EXPECT_EQ(walks_kept(), kept + 1) << "other roots: the walk is made anew";
}

// Two compositions of R32 and R125 walked from the same start at the same
// pressure: the second gets its own point, not the first one's.
TEST_F(EnvelopeWalkStore, AnotherCompositionIsWalkedAnew) {
  const CompVec z1 = setup_test::LoadProjectBlend(setup_test::kR410A);
  CompVec z2 = z1;
  z2[1] = 0.65, z2[2] = 0.35;
  const double P = 4700.0, t_guess = 345.0;
  for (const CompVec* z : {&z1, static_cast<const CompVec*>(&z2)}) {
    double t = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    EnvelopeTop top;
    ASSERT_EQ(SaturationByContinuationAtP(P, *z, kPhaseLiquid, t_guess, t, dl, dv, x, y, top), EnvelopeReach::kReached);
    const BlendPoint r{t, P, dl, dv, x, y, 0, ""};
    ExpectSaturationPoint(*z, kPhaseLiquid, r, z == &z1 ? "first composition" : "second composition");
  }
}

// The walk to P of kind kph kept under the set-up in force, nullptr when none.
const EnvelopeWalkCmn::Entry* kept_entry(double P, int kph) {
  for (const EnvelopeWalkCmn::Entry& e : ENVWALKCMN->entry) {
    if (e.used && e.epoch == CONSTEPOCH.count && e.walk.p == P && e.walk.kph == kph) return &e;
  }
  return nullptr;
}

// Next to the critical point the solver's first starts fail, a few
// milliseconds each (R404A's dew start 3 K below its estimate at 3631 kPa).
// Once a start has failed there, a walk to a pressure starts from the point of
// its kind kept nearest below that pressure: it solves no first start (the
// saturation store and the kept failures are left alone), reaches a
// saturation point at the pressure that a fresh library's walk from its own
// first starts reaches too, to the continuation's tolerance, and is given
// again without a walk. Before any start failed, the walk starts as the
// solver does. R404A
// (critical point about 345.3 K and 3735 kPa), pressures and estimates of a
// sweep's pressure flashes.
TEST_F(EnvelopeWalkStore, AWalkToAPressureWhereStartsFailStartsFromTheNearestKeptWalkBelow) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const double below = 3630.656839129495, nearby = 3640.0, asked = 3722.572202;
  const auto walk_in = [](double P, const CompVec& blend, int kph, double t_guess) {
    NestingGuard nested;  // as inside the saturation routines
    return walk(P, blend, kph, t_guess);
  };
  ResetEnvelopeWalks();
  ASSERT_EQ(walk_in(below, z, kPhaseLiquid, 343.040796).reach, EnvelopeReach::kReached);
  const Walked low = walk_in(nearby, z, kPhaseLiquid, 343.2);
  ASSERT_EQ(low.reach, EnvelopeReach::kReached);
  EXPECT_EQ(kept_entry(nearby, kPhaseLiquid)->walk.from.t, 0.0) << "no start failed yet: the solver's own start";
  ASSERT_EQ(walk_in(below, z, kPhaseVapour, 343.708941).reach, EnvelopeReach::kReached);
  ASSERT_GT(FIRSTFAILCMN.next, 0) << "no first start failed: the case no longer tests the kept start";

  const int failures = FIRSTFAILCMN.next;
  const Slot slot_before = slot(1);
  const Walked kept = walk_in(asked, z, kPhaseLiquid, 344.289477);
  ASSERT_EQ(kept.reach, EnvelopeReach::kReached);
  ExpectSaturationPoint(z, kPhaseLiquid, kept.point, "bubble point from the kept walk");
  const EnvelopeWalkCmn::Entry* e = kept_entry(asked, kPhaseLiquid);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->walk.from.t, low.point.T) << "the nearest kept walk below, of the same kind";
  EXPECT_EQ(e->walk.from.p, nearby);
  EXPECT_GT(kept.point.T, low.point.T);
  EXPECT_EQ(FIRSTFAILCMN.next, failures) << "a first start was solved";
  expect_same_slot(slot(1), slot_before, "store after the walk from a kept point");

  const int walks = walks_kept();
  const Walked again = walk_in(asked, z, kPhaseLiquid, 344.289477);
  EXPECT_EQ(walks_kept(), walks) << "walked again";
  ExpectSameBits(again.point, kept.point, "met again");

  setup_test::fresh_library();  // nothing kept: the walk from its own first starts
  const CompVec fresh = setup_test::LoadProjectBlend(setup_test::kR404A);
  const Walked own = walk_in(asked, fresh, kPhaseLiquid, 344.289477);
  ASSERT_EQ(own.reach, EnvelopeReach::kReached);
  EXPECT_EQ(kept_entry(asked, kPhaseLiquid)->walk.from.t, 0.0);
  EXPECT_NEAR(kept.point.T, own.point.T, 1e-6);
  EXPECT_NEAR(kept.point.Dl / own.point.Dl, 1.0, 1e-6);
  EXPECT_NEAR(kept.point.Dv / own.point.Dv, 1.0, 1e-6);
}

}  // namespace
}  // namespace valmeko
