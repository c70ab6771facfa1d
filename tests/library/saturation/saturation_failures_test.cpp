// The store of failed saturation replies: a blend state beyond its envelope is
// answered from it when the same request failed before. The flashes' states
// must be those of a library whose caches are switched off, and the states
// themselves must satisfy the equation of state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../flash/flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reset.h"

namespace valmeko {
namespace {

using flash_test::State;

int kept() {
  int n = 0;
  for (const SatFailure& f : SATFAILCMN->slot) n += f.routine != SatRoutine::kNone ? 1 : 0;
  return n;
}

struct SattReply {
  double p = -1.0, dl = -1.0, dv = -1.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

SattReply satt(double T, const CompVec& z, int kph) {
  SattReply r;
  SATT(T, z, kph, r.p, r.dl, r.dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

class SaturationFailures : public setup_test::FreshLibrary {
 protected:
  void TearDown() override { LIBFLAGS.lcache2 = true; }
};

// R410A's envelope ends near 344.5 K: a dew point at 351.9 K does not exist.
TEST_F(SaturationFailures, KeepsOnlyFailedRequestsAndAnswersTheSameOnesAlike) {
  const CompVec z = flash_test::LoadR410A();
  ASSERT_EQ(kept(), 0);
  const SattReply first = satt(351.9466, z, kPhaseVapour);
  ASSERT_TRUE(StopsTheCall(first.ierr)) << first.herr;
  EXPECT_EQ(kept(), 1);
  const SattReply again = satt(351.9466, z, kPhaseVapour);
  EXPECT_EQ(again.ierr, first.ierr);
  EXPECT_EQ(again.herr, first.herr);
  EXPECT_EQ(again.p, first.p);
  EXPECT_EQ(again.dl, first.dl);
  EXPECT_EQ(again.dv, first.dv);
  EXPECT_EQ(kept(), 1);
  // Another temperature, kind or composition is a request of its own.
  satt(351.9467, z, kPhaseVapour);
  satt(351.9466, z, kPhaseLiquid);
  CompVec other = z;
  other[1] += 1e-12, other[2] -= 1e-12;
  satt(351.9466, other, kPhaseVapour);
  EXPECT_EQ(kept(), 4);
  // A success is not kept; the melting line is not kept.
  EXPECT_EQ(satt(300.0, z, kPhaseLiquid).ierr, 0);
  satt(351.9466, z, kPhaseMelting);
  EXPECT_EQ(kept(), 4);
  RESETL(kResetCaches);
  EXPECT_EQ(kept(), 0);
  LIBFLAGS.lcache2 = false;
  satt(351.9466, z, kPhaseVapour);
  EXPECT_EQ(kept(), 0);
}

// The flashes that ask for the saturation points of states beyond the
// envelope, each at two states of one isotherm or isobar and each state twice:
// the second state and the repeated call are answered by the store. Every
// state equals the one computed with the caches switched off, and its
// pressure is that of the equation of state at (T, D).
TEST_F(SaturationFailures, FlashesBeyondTheEnvelopeGiveTheStatesOfALibraryWithoutCaches) {
  const CompVec z = flash_test::LoadR410A();
  struct Call {
    char kind;  // D: TDFLSH (T, D); H: THFLSH (T, h); P: PHFLSH (P, h); S: PSFLSH (P, s)
    double a, b;
  };
  // States from the TP flash: 351.9466 K at 2000 and 6000 kPa, 5039.29 kPa at 250 and 400 K.
  std::vector<Call> calls;
  for (double P : {2000.0, 6000.0}) {
    const State s = flash_test::TpFlash(351.9466, P, z);
    ASSERT_EQ(s.ierr, 0) << s.herr;
    calls.push_back({'D', 351.9466, s.D});
    calls.push_back({'H', 351.9466, s.h});
  }
  for (double T : {250.0, 400.0}) {
    const State s = flash_test::TpFlash(T, 5039.29, z);
    ASSERT_EQ(s.ierr, 0) << s.herr;
    calls.push_back({'P', 5039.29, s.h});
    calls.push_back({'S', 5039.29, s.s});
  }
  const auto run = [&z](const Call& c) {
    State r;
    if (c.kind == 'D') {
      r.T = c.a;
      TDFLSH(c.a, c.b, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      r.D = c.b;
    } else if (c.kind == 'H') {
      r.T = c.a;
      THFLSH(c.a, c.b, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    } else if (c.kind == 'P') {
      r.P = c.a;
      PHFLSH(c.a, c.b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    } else {
      r.P = c.a;
      PSFLSH(c.a, c.b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    }
    return r;
  };
  std::vector<State> stored;
  for (const Call& c : calls) {
    stored.push_back(run(c));
    stored.push_back(run(c));
  }
  EXPECT_GT(kept(), 0);
  LIBFLAGS.lcache2 = false;
  RESETL(kResetCaches);
  for (std::size_t k = 0; k < calls.size(); ++k) {
    const Call& c = calls[k];
    const std::string where = std::string(1, c.kind) + " " + std::to_string(c.a) + " " + std::to_string(c.b);
    const State plain = run(c);
    for (const State& r : {stored[2 * k], stored[2 * k + 1]}) {
      ASSERT_EQ(r.ierr, plain.ierr) << where << ": " << r.herr;
      ASSERT_FALSE(StopsTheCall(r.ierr)) << where << ": " << r.herr;
      EXPECT_EQ(r.q, plain.q) << where;
      EXPECT_GE(std::abs(r.q), kQualitySuperheated) << where;
      EXPECT_NEAR(r.T, plain.T, 1e-9 * plain.T) << where;
      EXPECT_NEAR(r.P, plain.P, 1e-9 * plain.P) << where;
      EXPECT_NEAR(r.D, plain.D, 1e-9 * plain.D) << where;
      double P = 0.0;
      PRESTD(r.T, r.D, z, P);
      EXPECT_NEAR(P / r.P, 1.0, 1e-8) << where;
    }
  }
  EXPECT_EQ(kept(), 0);
  flash_test::ExpectSwitchesAtRest("after the flashes");
}

// A failed call that walks the envelope leaves other points in the saturation
// store; its reply from this store must leave the slots it changed as it left
// them, and no other slot.
TEST_F(SaturationFailures, AReplyLeavesTheSlotsTheFailedCallChanged) {
  const CompVec z = flash_test::LoadR410A();
  const auto put = [&z](int kind, double t) {
    double tt = t, p = 1000.0 + t, d = 0.0, dl = 12.0, dv = 0.5, q = 0.0;
    CompVec x = z, y = z;
    int found = 0;
    SATCACHE(kSatCacheStore, 0, kind, tt, p, d, dl, dv, q, x, y, z, 0, found);
  };
  const auto stored_t = [&z](int kind) {
    SatCachePoint point;
    return SatCacheLastPoint(0, kind, z, point) ? point.t : -1.0;
  };
  put(kBubbleAtT, 250.0);
  const SatCacheState found = CurrentSatCacheState();
  put(kDewAtT, 344.0);  // the failed call's envelope point
  SatReply request;
  request.t = 360.0;
  SatReply reply = request;
  reply.ierr = kTemperatureAboveCritical;
  reply.herr = "beyond";
  StoreSatFailure(SatRoutine::kSatT, 2, z, request, reply, found);
  put(kBubbleAtT, 260.0);
  put(kDewAtT, 270.0);
  SatReply args = request;
  ASSERT_TRUE(RecallSatFailure(SatRoutine::kSatT, 2, z, args));
  EXPECT_EQ(args.ierr, kTemperatureAboveCritical);
  EXPECT_EQ(args.herr, "beyond");
  EXPECT_EQ(stored_t(kDewAtT), 344.0);
  EXPECT_EQ(stored_t(kBubbleAtT), 260.0);
  // Another request is not answered.
  args = request;
  args.t = 360.5;
  EXPECT_FALSE(RecallSatFailure(SatRoutine::kSatT, 2, z, args));
}

}  // namespace
}  // namespace valmeko
