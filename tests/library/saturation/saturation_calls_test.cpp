// The typed saturation calls at given temperature and pressure: true
// saturation states (equal pressure and Gibbs energy or fugacities of both
// phases, the round trip through the other call), the start values of the
// call at given pressure, refused kinds, and the same bits as SATT and SATP.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../setup/project_blends.h"
#include "blend_point_checks.h"
#include "library/eos/pressure.h"
#include "library/properties/free_energy.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_failures.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectPhasesAtPressure;
using testing::ExpectSameBits;
using testing::LoadProjectFluid;
using testing::PureComposition;

// Every call below starts from empty saturation stores, so that each answer
// is computed, not recalled.
void ForgetSaturations() {
  FLASHFLAGS.satcachevalid.fill(0);
  ResetSatFailures();
}

BlendPoint FromState(const SatState& s, const std::string& herr) {
  return BlendPoint{s.t, s.p, s.dl, s.dv, s.x, s.y, s.ierr, herr};
}

BlendPoint TypedAtT(double t, const CompVec& z, SatKind kind) {
  ForgetSaturations();
  std::string herr;
  const SatState s = SaturationAtT(t, z, kind, herr);
  return FromState(s, herr);
}

BlendPoint TypedAtP(double p, const CompVec& z, SatKind kind, const std::optional<SatStart>& start = std::nullopt) {
  ForgetSaturations();
  std::string herr;
  const SatState s = SaturationAtP(p, z, kind, herr, start);
  return FromState(s, herr);
}

BlendPoint Satt(double t, const CompVec& z, int kph) {
  ForgetSaturations();
  return testing::SattPoint(t, z, kph);
}

BlendPoint Satp(double p, const CompVec& z, int kph, double t_in = 0.0, const BlendPoint& start = {}) {
  ForgetSaturations();
  BlendPoint r = start;
  r.T = t_in, r.P = p;
  SATP(p, z, kph, r.T, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

double GibbsOverRT(double t, double d, const CompVec& z) {
  double a = 0.0, g = 0.0;
  AGTD(t, d, z, a, g);
  return g / (GASCONST.rxgas * t);
}

// A pure fluid's phases at t: both at pressure p, with equal Gibbs energies.
void ExpectPureEquilibrium(const BlendPoint& s, const std::string& where) {
  ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
  const CompVec z = PureComposition();
  double pl = 0.0, pv = 0.0;
  PRESTD(s.T, s.Dl, z, pl);
  PRESTD(s.T, s.Dv, z, pv);
  EXPECT_GT(s.Dl, s.Dv) << where;
  EXPECT_NEAR(pl / s.P, 1.0, 1e-8) << where;
  EXPECT_NEAR(pv / s.P, 1.0, 1e-10) << where;
  EXPECT_NEAR(GibbsOverRT(s.T, s.Dl, z), GibbsOverRT(s.T, s.Dv, z), 1e-10) << where;
}

TEST(SaturationCallsTest, PureFluidStatesAreSaturatedAndRoundTrip) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  for (const double t : {180.0, 250.0, 330.0, 370.0}) {
    for (const SatKind kind : {SatKind::kBubblePoint, SatKind::kDewPoint}) {
      const std::string where = "T " + std::to_string(t) + " kind " + std::to_string(static_cast<int>(kind));
      const BlendPoint at_t = TypedAtT(t, z, kind);
      EXPECT_EQ(at_t.T, t) << where;
      ExpectPureEquilibrium(at_t, where);
      // Saturation at the pressure just found gives the temperature back.
      const BlendPoint at_p = TypedAtP(at_t.P, z, kind);
      EXPECT_EQ(at_p.P, at_t.P) << where;
      EXPECT_NEAR(at_p.T, t, 1e-8 * t) << where;
      ExpectPureEquilibrium(at_p, where + " at P");
    }
  }
  testing::ExpectFlagsAtRest();
}

TEST(SaturationCallsTest, BlendPointsAreSaturatedAndRoundTrip) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  for (const double t : {250.0, 300.0}) {
    for (const SatKind kind : {SatKind::kBubblePoint, SatKind::kDewPoint}) {
      const bool bubble = kind == SatKind::kBubblePoint;
      const std::string where = "T " + std::to_string(t) + (bubble ? " bubble" : " dew");
      const BlendPoint at_t = TypedAtT(t, z, kind);
      ASSERT_EQ(at_t.ierr, 0) << where << ": " << at_t.herr;
      ExpectPhasesAtPressure(t, at_t.P, at_t.Dl, at_t.Dv, at_t.x, at_t.y, where, 1e-8, 1e-8);
      // The feed is the bulk phase: the liquid at the bubble point, the vapour at the dew point.
      const CompVec& bulk = bubble ? at_t.x : at_t.y;
      for (int i = 1; i <= FLDCONST.nc; ++i) EXPECT_NEAR(bulk[i], z[i], 1e-12) << where << " component " << i;
      const BlendPoint at_p = TypedAtP(at_t.P, z, kind);
      ASSERT_EQ(at_p.ierr, 0) << where << ": " << at_p.herr;
      EXPECT_NEAR(at_p.T, t, 1e-7) << where;
      ExpectPhasesAtPressure(at_p.T, at_p.P, at_p.Dl, at_p.Dv, at_p.x, at_p.y, where + " at P", 1e-8, 1e-8);
    }
  }
  testing::ExpectFlagsAtRest();
}

// SATT and SATP hand every kind to the typed calls unchanged: the same state,
// error and message, bit for bit, also where the answer is an error (the
// melting and sublimation lines of a fluid file without them, a temperature
// above the critical one).
TEST(SaturationCallsTest, SattAndSatpAnswerAsTheTypedCalls) {
  struct Case {
    const char* fluid;
    double t, p;
  };
  constexpr Case kCases[] = {{"R134A.FLD", 250.0, 500.0}, {"R134A.FLD", 160.0, 0.1}, {"R134A.FLD", 380.0, 4100.0}};
  constexpr int kSattCodes[] = {kPhaseLiquid,          kPhaseVapour,          kPhaseMelting,         kPhaseSublimation,
                                kPhaseLiquidUnchecked, kPhaseVapourUnchecked, kPhaseMeltingUnchecked};
  for (const Case& c : kCases) {
    ASSERT_TRUE(LoadProjectFluid(c.fluid));
    const CompVec z = PureComposition();
    for (const int code : kSattCodes) {
      const std::string where = std::string(c.fluid) + " T " + std::to_string(c.t) + " kph " + std::to_string(code);
      ExpectSameBits(Satt(c.t, z, code), TypedAtT(c.t, z, static_cast<SatKind>(code)), where);
      if (code < kPhaseLiquid) continue;
      ExpectSameBits(Satp(c.p, z, code), TypedAtP(c.p, z, static_cast<SatKind>(code)), where + " at P");
    }
  }
  const CompVec blend = setup_test::LoadProjectBlend(setup_test::kR410A);
  for (const int code : {kPhaseLiquid, kPhaseVapour}) {
    const std::string where = "R410A kph " + std::to_string(code);
    ExpectSameBits(Satt(280.0, blend, code), TypedAtT(280.0, blend, static_cast<SatKind>(code)), where);
    ExpectSameBits(Satp(1000.0, blend, code), TypedAtP(1000.0, blend, static_cast<SatKind>(code)), where);
  }
}

// The start state of the call at given pressure is SATP's negative T with the
// densities and phases handed in: the same answer, bit for bit; a start
// without densities is no start at all.
TEST(SaturationCallsTest, StartValuesAtGivenPressure) {
  struct Case {
    const char* name;
    bool blend;
    double p;
  };
  constexpr Case kCases[] = {{"R134A.FLD", false, 300.0}, {"R410A", true, 1200.0}};
  for (const Case& c : kCases) {
    const CompVec z = [&c] {
      if (c.blend) return setup_test::LoadProjectBlend(setup_test::kR410A);
      EXPECT_TRUE(LoadProjectFluid(c.name));
      return PureComposition();
    }();
    for (const SatKind kind : {SatKind::kBubblePoint, SatKind::kDewPoint}) {
      const int code = static_cast<int>(kind);
      const std::string where = std::string(c.name) + " kph " + std::to_string(code);
      const BlendPoint plain = TypedAtP(c.p, z, kind);
      ASSERT_EQ(plain.ierr, 0) << where << ": " << plain.herr;
      // A start a little off the answer: 0.5 K warmer, densities 1 % off.
      const SatStart start{plain.T + 0.5, 0.99 * plain.Dl, 1.01 * plain.Dv, plain.x, plain.y};
      const BlendPoint started = TypedAtP(c.p, z, kind, start);
      ASSERT_EQ(started.ierr, 0) << where << ": " << started.herr;
      EXPECT_NEAR(started.T, plain.T, 1e-7) << where;
      EXPECT_NEAR(started.Dl / plain.Dl, 1.0, 1e-8) << where;
      EXPECT_NEAR(started.Dv / plain.Dv, 1.0, 1e-8) << where;
      const BlendPoint marked =
          Satp(c.p, z, code, -start.t, BlendPoint{0.0, 0.0, start.dl, start.dv, start.x, start.y, 0, ""});
      ExpectSameBits(marked, started, where + " marked start");
      ExpectSameBits(TypedAtP(c.p, z, kind, SatStart{plain.T, 0.0, 0.0, {}, {}}), plain, where + " empty start");
    }
  }
}

// A start far below the triple point (as a caller may hand in from a colder
// state) near the triple-point pressure: the liquid iterate carried from it
// stayed on a root of the equation's inner loop, whose Gibbs energy meets the
// vapour's at 247 K for R113 (answered with error 0; the saturation
// temperature is 236.93 K). The answer is the saturation state SATT gives
// back at its temperature.
TEST(SaturationCallsTest, StartFarBelowTheTriplePointNearItsPressure) {
  ASSERT_TRUE(LoadProjectFluid("R113.FLD"));
  const CompVec z = PureComposition();
  const double ptp = FLDCONST.ptpn[1];
  const SatStart start{200.0, 8.0, 1e-4, {}, {}};
  for (const double f : {1.0 - 1e-5, 1.0 - 1e-7, 1.0 + 1e-3}) {
    const std::string where = "P/Ptp " + std::to_string(f);
    const BlendPoint at_p = TypedAtP(f * ptp, z, SatKind::kBubblePoint, start);
    ExpectPureEquilibrium(at_p, where);
    const BlendPoint at_t = TypedAtT(at_p.T, z, SatKind::kBubblePoint);
    EXPECT_NEAR(at_t.P / at_p.P, 1.0, 1e-9) << where;
    EXPECT_NEAR(at_t.Dl / at_p.Dl, 1.0, 1e-9) << where;
  }
}

// A kind outside a call's set is refused with the named error, and the state
// the caller held comes back untouched; a call nested inside a blend's SATTP
// is not made at all, its error number too left as held.
TEST(SaturationCallsTest, RefusedKindsKeepTheHeldState) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  SatState held;
  held.t = 1.0, held.p = 2.0, held.dl = 3.0, held.dv = 4.0, held.x[1] = 0.25, held.y[1] = 0.75;
  struct Case {
    bool at_t;
    int code;
  };
  constexpr Case kRefused[] = {
      {true, kPhaseNotGiven},  {true, kPhaseSublimation + 1},  {true, kPhaseMeltingUnchecked - 1},
      {false, kPhaseNotGiven}, {false, kPhaseLiquidUnchecked}, {false, kPhaseSublimation + 1}};
  for (const Case& c : kRefused) {
    const std::string where = std::string(c.at_t ? "at T" : "at P") + " kind " + std::to_string(c.code);
    std::string herr;
    const auto kind = static_cast<SatKind>(c.code);
    const SatState s = c.at_t ? SaturationAtT(250.0, z, kind, herr, held)
                              : SaturationAtP(500.0, z, kind, herr, std::nullopt, held);
    EXPECT_EQ(s.ierr, kWrongInputValue) << where;
    EXPECT_NE(herr.find(c.at_t ? "[SATT error" : "[SATP error"), std::string::npos) << where << ": " << herr;
    EXPECT_NE(herr.find("kph"), std::string::npos) << where << ": " << herr;
    EXPECT_EQ(c.at_t ? s.p : s.t, c.at_t ? held.p : held.t) << where;
    EXPECT_EQ(s.dl, held.dl) << where;
    EXPECT_EQ(s.dv, held.dv) << where;
    EXPECT_EQ(s.x[1], held.x[1]) << where;
    EXPECT_EQ(s.y[1], held.y[1]) << where;
  }
  held.ierr = kFailedWithoutMessage;
  CountGuard nested(FLASHFLAGS.sattguard);
  std::string herr;
  for (const SatState& s : {SaturationAtT(250.0, z, SatKind::kBubblePoint, herr, held),
                            SaturationAtP(500.0, z, SatKind::kBubblePoint, herr, std::nullopt, held)}) {
    EXPECT_EQ(s.ierr, held.ierr);
    EXPECT_EQ(s.dl, held.dl);
    EXPECT_EQ(s.dv, held.dv);
    EXPECT_EQ(s.x[1], held.x[1]);
  }
  EXPECT_TRUE(herr.empty()) << herr;
}

}  // namespace
}  // namespace valmeko
