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
#include "library/flash/flash_flags.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/envelope_walk_store.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "blend_point_checks.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectSameBits;
using testing::ExpectSaturationPoint;
using testing::SatpPoint;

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
  for (const EnvelopeWalkCmn::Entry& e : ENVWALKCMN.entry) {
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
    for (int kph : {1, 2}) {
      const std::string where = std::string(c.blend->name) + (kph == 1 ? " bubble" : " dew");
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
    ASSERT_EQ(SaturationByContinuationAtP(P, *z, 1, t_guess, t, dl, dv, x, y, top), EnvelopeReach::kReached);
    const BlendPoint r{t, P, dl, dv, x, y, 0, ""};
    ExpectSaturationPoint(*z, 1, r, z == &z1 ? "first composition" : "second composition");
  }
}

}  // namespace
}  // namespace valmeko
