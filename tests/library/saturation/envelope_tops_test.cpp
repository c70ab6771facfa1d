// Bubble and dew points of blends at pressures around the top of their
// envelope. Above it no point exists: the answer is error 141 with the last
// point of the envelope reached (next to the critical point) as the critical
// point, and a later pressure above the top is refused from the kept top
// without a new walk. Just below it the answer is a point whose phases have
// equal fugacities and pressures. The pressure flashes above the envelope
// return a state of one phase with a single-phase quality code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "blend_point_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/flash/td_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/envelope_tops.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::ExpectSaturationPoint;
using testing::NamedTopPressure;
using testing::SatpPoint;
using testing::SattPoint;

class EnvelopeTop : public setup_test::FreshLibrary {};

// R404A and R507A (near-azeotropes, critical points published near 345.3 K,
// 3.73 MPa and 343.8 K, 3.70 MPa), R410A (344.5 K, 4.90 MPa): the first
// pressure above the top walks the envelope, every later one is answered from
// the top kept, with the same code, the same message and the same state.
// Just below the top the points exist.
TEST_F(EnvelopeTop, PressuresAboveTheTopAreRefusedAlikeAndJustBelowItThePointsExist) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double Tc, Pc;  // published critical point, K and kPa
  };
  for (const Case& c : {Case{&setup_test::kR404A, 345.27, 3735.0}, Case{&setup_test::kR507A, 343.77, 3705.0},
                        Case{&setup_test::kR410A, 344.49, 4901.0}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string name = std::string(c.blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      const BlendPoint first = SatpPoint(1.05 * c.Pc, z, kph);
      ASSERT_EQ(first.ierr, kPressureAboveCritical) << name << ": " << first.herr;
      EXPECT_NE(first.herr.find("[SATP error 141] Pressure input to saturation routine is greater than critical"),
                std::string::npos)
          << first.herr;
      const double top = NamedTopPressure(first.herr);
      EXPECT_NEAR(top, c.Pc, 5.0) << name;
      EXPECT_NEAR(first.T, c.Tc, 0.1) << name;
      EXPECT_EQ(first.Dl, first.Dv) << name;
      for (double P : {1.002 * top, 1.01 * top, 1.2 * top, 1.05 * c.Pc + 0.01}) {
        const std::string where = name + " at " + std::to_string(P);
        const BlendPoint r = SatpPoint(P, z, kph);
        EXPECT_EQ(r.ierr, kPressureAboveCritical) << where << ": " << r.herr;
        EXPECT_EQ(NamedTopPressure(r.herr), top) << where;
        EXPECT_EQ(r.T, first.T) << where;
        EXPECT_EQ(r.Dl, first.Dl) << where;
        EXPECT_EQ(r.Dv, first.Dv) << where;
      }
      for (double P : {0.995 * top, 0.999 * top}) {
        const BlendPoint r = SatpPoint(P, z, kph);
        ExpectSaturationPoint(z, kph, r, name + " at " + std::to_string(P));
        EXPECT_LT(r.T, first.T + 0.01) << name;
      }
    }
  }
}

// The tops are kept per composition: a blend of other fractions, whose
// envelope reaches higher, still has its points between the two tops.
TEST_F(EnvelopeTop, AnotherCompositionIsNotRefusedByAKeptTop) {
  const CompVec r404a = setup_test::LoadProjectBlend(setup_test::kR404A);
  const BlendPoint above = SatpPoint(3900.0, r404a, kPhaseLiquid);
  ASSERT_EQ(above.ierr, kPressureAboveCritical) << above.herr;
  const double top = NamedTopPressure(above.herr);
  CompVec richer = r404a;  // more R134a (critical pressure 4059 kPa)
  richer[1] = 0.25, richer[2] = 0.45, richer[3] = 0.30;
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    const double P = 1.01 * top;
    ExpectSaturationPoint(richer, kph, SatpPoint(P, richer, kph), "richer blend at " + std::to_string(P));
  }
}

// R407C (R32/R125/R134a, a glide of some 5 K): its dew points end at the
// envelope's highest temperature, below the highest pressure of its bubble
// points (the top, next to the critical point published near 359.2 K and
// 4.63 MPa). Before the fix a dew point above the top failed with error 144
// and returned T = 538.76 K, 1.5 times the critical-temperature estimate; a
// pressure above the top now gives error 141 with the dew line's own top (the
// critical point's pressure), below the bubble points' top that the bubble
// point names.
TEST_F(EnvelopeTop, R407cDewPointAboveTheTopIsRefusedWithTheTop) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (double P : {5040.76304, 4924.88343, 6000.0}) {
    const std::string where = "dew point at " + std::to_string(P);
    const BlendPoint dew = SatpPoint(P, z, kPhaseVapour);
    EXPECT_EQ(dew.ierr, kPressureAboveCritical) << where << ": " << dew.herr;
    EXPECT_NEAR(dew.T, 359.2, 0.2) << where;
    EXPECT_NEAR(NamedTopPressure(dew.herr), 4640.0, 10.0) << where;
    EXPECT_EQ(dew.Dl, dew.Dv) << where;
    const BlendPoint bubble = SatpPoint(P, z, kPhaseLiquid);
    EXPECT_EQ(bubble.ierr, kPressureAboveCritical) << where << ": " << bubble.herr;
    EXPECT_LT(NamedTopPressure(dew.herr), NamedTopPressure(bubble.herr)) << where;
  }
  for (double P : {4500.0, 4600.0}) {
    ExpectSaturationPoint(z, kPhaseVapour, SatpPoint(P, z, kPhaseVapour), "dew point at " + std::to_string(P));
  }
  // The saturated ends of the quality flash above the top: both error 141
  // (the dew end gave 144 with T = 538.76 K before).
  for (double q : {0.0, 1.0}) {
    double T = 0, D = 0, Dl = 0, Dv = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    PQFLSH(5100.0, q, z, kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
    EXPECT_EQ(ierr, kPressureAboveCritical) << "q = " << q << ": " << herr;
  }
}

// R407C's dew line runs past its highest temperature (359.34 K near
// 4631 kPa) on to the critical point (near 4639 kPa) at falling temperatures.
// A dew walk to a pressure there started from the dew point kept from an
// earlier call (4635.4 kPa), stepped up in T, met a lower pressure and ended
// at its start, which was kept as the dew points' top: after the dew points
// below, PQFLSH at 4637.5138 kPa was refused with 141 where a fresh library
// answers it. It now gives the fresh answer, two phases of different
// composition at equal pressures and fugacities.
TEST_F(EnvelopeTop, R407cDewPointPastTheTurnOfTheDewLineDoesNotDependOnEarlierDewPoints) {
  const auto dew_at = [](double P, const CompVec& z) {
    BlendPoint r;
    r.P = P;
    double D = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
    PQFLSH(P, 1.0, z, kQualityMolar, r.T, D, r.Dl, r.Dv, r.x, r.y, e, h, s, Cv, Cp, w, r.ierr, r.herr);
    return r;
  };
  constexpr double kAsked = 4637.5138;  // kPa
  const BlendPoint fresh = dew_at(kAsked, setup_test::LoadProjectBlend(setup_test::kR407C));
  ExpectSaturationPoint(setup_test::LoadProjectBlend(setup_test::kR407C), kPhaseVapour, fresh, "fresh");
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const double P : {4500.8593242299994, 4593.6605474099997, 4626.1409755229997, 4635.4210978410001}) {
    ExpectSaturationPoint(z, kPhaseVapour, dew_at(P, z), "earlier dew point at " + std::to_string(P));
  }
  const BlendPoint after = dew_at(kAsked, z);
  ExpectSaturationPoint(z, kPhaseVapour, after, "after the earlier dew points");
  double apart = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) apart = std::max(apart, std::abs(after.x[i] - after.y[i]));
  EXPECT_GT(apart, 1e-3) << "not the trivial solution";
  EXPECT_NEAR(after.T, fresh.T, 1e-9 * fresh.T);
  EXPECT_NEAR(after.Dl, fresh.Dl, 1e-8 * fresh.Dl);
  EXPECT_NEAR(after.Dv, fresh.Dv, 1e-8 * fresh.Dv);
}

// PHFLSH above the envelope: neither saturation point exists, the state is
// one phase (warning -235). Before the fix its quality was a number formed
// from the two failed saturation states (R407C: q = -0.18 for a liquid at
// 5041 kPa); it is now a single-phase code. The state returns through TPFLSH
// to the enthalpy given.
TEST_F(EnvelopeTop, PressureFlashAboveTheEnvelopeGivesASinglePhaseCode) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double P, h;
  };
  for (const Case& c : {Case{&setup_test::kR407C, 5040.76304, 29040.75193}, Case{&setup_test::kR407C, 6141.619337, 3855.87013},
                        Case{&setup_test::kR404A, 3906.402928, 5774.3305}, Case{&setup_test::kR404A, 3998.318291, 55219.77355}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " at " + std::to_string(c.P) + ", " + std::to_string(c.h);
    double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, s = 0, Cv = 0, Cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    PHFLSH(c.P, c.h, z, T, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
    EXPECT_EQ(ierr, kPhaseUnknown) << where << ": " << herr;
    EXPECT_TRUE(q == kQualitySubcooled || q == kQualitySuperheated || q == kQualitySupercritical)
        << where << " q = " << q;
    double Dt = 0, Dlt = 0, Dvt = 0, qt = 0, et = 0, ht = 0, st = 0;
    CompVec xt{}, yt{};
    TPFLSH(T, c.P, z, Dt, Dlt, Dvt, xt, yt, qt, et, ht, st, Cv, Cp, w, ierr, herr);
    ASSERT_LE(ierr, 0) << where << ": " << herr;
    EXPECT_NEAR(ht, c.h, 1e-6 * std::max(std::abs(c.h), 1000.0)) << where;
    EXPECT_NEAR(Dt / D, 1.0, 1e-8) << where;
  }
}

// The "Tc = ... K" the message of error 121 names.
double named_top_temperature(const std::string& herr) {
  const std::size_t at = herr.find("Tc = ");
  return at == std::string::npos ? 0.0 : std::stod(herr.substr(at + 5));
}

// The store itself: a top at given T refuses the same kind, composition and
// set-up only, above the top by more than 1e-3 of T; a failed dew point is
// kept only above a kept bubble top.
TEST_F(EnvelopeTop, TopsAtGivenTemperatureAnswerTheirOwnKindCompositionAndSetUpOnly) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const valmeko::EnvelopeTop kept{344.5, 4901.0, 6.3};
  valmeko::EnvelopeTop top;
  EXPECT_FALSE(KnownAboveEnvelopeAtT(400.0, z, kPhaseLiquid, top));
  KeepEnvelopeTopAtT(z, kPhaseLiquid, kept);
  ASSERT_TRUE(KnownAboveEnvelopeAtT(344.5 * 1.0011, z, kPhaseLiquid, top));
  EXPECT_EQ(top.t, kept.t);
  EXPECT_EQ(top.p, kept.p);
  EXPECT_EQ(top.d, kept.d);
  EXPECT_FALSE(KnownAboveEnvelopeAtT(344.5 * 1.0009, z, kPhaseLiquid, top));
  EXPECT_FALSE(KnownAboveEnvelopeAtT(400.0, z, kPhaseVapour, top)) << "a bubble top refuses no dew point";
  EXPECT_FALSE(KnownAboveEnvelope(6000.0, z, kPhaseLiquid, top)) << "a top at given T refuses no pressure";
  CompVec other = z;
  other[1] += 1e-12, other[2] -= 1e-12;
  EXPECT_FALSE(KnownAboveEnvelopeAtT(400.0, other, kPhaseLiquid, top));
  KeepEnvelopeTopAtT(z, kPhaseLiquid, valmeko::EnvelopeTop{344.0, 4800.0, 6.0});
  ASSERT_TRUE(KnownAboveEnvelopeAtT(400.0, z, kPhaseLiquid, top));
  EXPECT_EQ(top.t, kept.t) << "the hotter top stays";
  // A walk from 48 K below t: started below the top by 5 K or more it ends
  // at the top, started above it it cannot start, in between it is walked.
  EXPECT_EQ(KnownReachAtT(344.5 + 40.0, z, kPhaseLiquid, top), KnownReach::kAbove);
  EXPECT_EQ(KnownReachAtT(344.5 + 45.0, z, kPhaseLiquid, top), KnownReach::kUnknown);
  EXPECT_EQ(KnownReachAtT(344.5 * 1.0011 + 48.0, z, kPhaseLiquid, top), KnownReach::kNoStart);
  EXPECT_EQ(KnownReachAtT(344.6, z, kPhaseLiquid, top), KnownReach::kUnknown);

  KeepDewPointFailureAtT(other, 360.0);  // no bubble top kept for it
  EXPECT_FALSE(KnownWithoutDewPointAtT(400.0, other));
  KeepDewPointFailureAtT(z, 344.6);  // not above the bubble top by the margin
  EXPECT_FALSE(KnownWithoutDewPointAtT(400.0, z));
  KeepDewPointFailureAtT(z, 360.0);
  EXPECT_TRUE(KnownWithoutDewPointAtT(360.0 * 1.0011, z));
  EXPECT_FALSE(KnownWithoutDewPointAtT(360.0 * 1.0009, z));
  KeepDewPointFailureAtT(z, 350.0);
  EXPECT_TRUE(KnownWithoutDewPointAtT(350.0 * 1.0011, z)) << "the lowest failure stays";

  ++CONSTEPOCH.count;  // new constants (a new reference state, new mixing parameters)
  EXPECT_FALSE(KnownAboveEnvelopeAtT(400.0, z, kPhaseLiquid, top));
  EXPECT_FALSE(KnownWithoutDewPointAtT(400.0, z));
}

// R410A and R404A (critical points published near 344.5 K and 345.3 K): the
// first temperature above the top walks the envelope, every later one is
// answered from the top kept, with the same code, message and state. More
// than 48 K above the top a walk cannot start: the reply is a fresh library's
// (error 124), bit for bit. Below the top the points exist.
TEST_F(EnvelopeTop, TemperaturesAboveTheTopAreRefusedAlikeAndBelowItThePointsExist) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double Tc;  // published critical temperature, K
  };
  for (const Case& c : {Case{&setup_test::kR410A, 344.49}, Case{&setup_test::kR404A, 345.27}}) {
    std::vector<BlendPoint> far;  // 60 K above the top, from a fresh library
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      far.push_back(SattPoint(c.Tc + 60.0, setup_test::LoadProjectBlend(*c.blend), kph));
    }
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string name = std::string(c.blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      const BlendPoint first = SattPoint(c.Tc + 2.0, z, kph);
      ASSERT_EQ(first.ierr, kTemperatureAboveCritical) << name << ": " << first.herr;
      EXPECT_NE(first.herr.find("[SATT error 121] Temperature input is greater than the critical"), std::string::npos)
          << first.herr;
      const double top = named_top_temperature(first.herr);
      EXPECT_NEAR(top, c.Tc, 0.3) << name;
      EXPECT_EQ(first.Dl, first.Dv) << name;
      const BlendPoint& fresh = far[static_cast<std::size_t>(kph - 1)];
      const BlendPoint beyond = SattPoint(c.Tc + 60.0, z, kph);
      EXPECT_EQ(fresh.ierr, kSaturationAtTNotConverged) << name << ": " << fresh.herr;
      EXPECT_EQ(beyond.ierr, fresh.ierr) << name << ": " << beyond.herr;
      EXPECT_EQ(beyond.herr, fresh.herr) << name;
      EXPECT_EQ(beyond.P, fresh.P) << name;
      EXPECT_EQ(beyond.Dl, fresh.Dl) << name;
      EXPECT_EQ(beyond.Dv, fresh.Dv) << name;
      for (double T : {1.002 * top, c.Tc + 10.0, c.Tc + 40.0}) {
        const std::string where = name + " at " + std::to_string(T);
        const BlendPoint r = SattPoint(T, z, kph);
        EXPECT_EQ(r.ierr, kTemperatureAboveCritical) << where << ": " << r.herr;
        EXPECT_EQ(named_top_temperature(r.herr), top) << where;
        EXPECT_EQ(r.P, first.P) << where;
        EXPECT_EQ(r.Dl, first.Dl) << where;
        EXPECT_EQ(r.Dv, first.Dv) << where;
      }
      for (double T : {top - 1.0, top - 3.0}) {
        ExpectSaturationPoint(z, kph, SattPoint(T, z, kph), name + " at " + std::to_string(T), 1e-7);
      }
    }
  }
}

// Next to the top the walk's steps that go far past where the closing phases
// put the envelope's end fail without the solver. R410A (critical point
// published near 344.49 K): once a dew walk at 4777.5 kPa has met failing
// first starts, a dew walk 7.5 K above the top starts 24 K below and steps
// up to the critical point (11 of its 12 failing steps fail without the
// solver); it still ends next to it (error 121, the top within 0.05 K of the
// published temperature), and the walks to a few millikelvin to a tenth of a
// kelvin below that top reach points that hold.
TEST_F(EnvelopeTop, AWalkSteppingUpToTheTopEndsNextToTheCriticalPoint) {
  constexpr double kTc = 344.49;  // K
  for (double below : {0.0, 0.002, 0.005, 0.02, 0.1}) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
    ASSERT_EQ(SatpPoint(4777.51, z, kPhaseVapour).ierr, 0);
    const BlendPoint above = SattPoint(351.9466006, z, kPhaseVapour);
    ASSERT_EQ(above.ierr, kTemperatureAboveCritical) << above.herr;
    const double top = named_top_temperature(above.herr);
    EXPECT_NEAR(top, kTc, 0.05);
    if (below > 0.0) {
      const std::string where = std::to_string(below) + " K below the top";
      ExpectSaturationPoint(z, kPhaseVapour, SattPoint(top - below, z, kPhaseVapour), where, 1e-7);
    }
  }
}

// R513A and R404A (critical points published near 369.9 K and 345.3 K): 43 to
// 48 K above the top a walk's farthest start lies below the top, but when every
// start lies where the solver's starts failed before, the walk finds none. The
// reply is that of a walk that cannot start (a fresh library's 60 K above the
// top: error 124, same state), and no walk is kept for that temperature.
TEST_F(EnvelopeTop, AWalkWhoseStartsAllFailIsAnsweredAsOneThatCannotStart) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double Tc;  // published critical temperature, K
  };
  for (const Case& c : {Case{&setup_test::kR513A, 369.9}, Case{&setup_test::kR404A, 345.27}}) {
    std::vector<BlendPoint> far;
    for (int kph : {kPhaseLiquid, kPhaseVapour})
      far.push_back(SattPoint(c.Tc + 60.0, setup_test::LoadProjectBlend(*c.blend), kph));
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string name = std::string(c.blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      const BlendPoint first = SattPoint(c.Tc + 2.0, z, kph);
      ASSERT_EQ(first.ierr, kTemperatureAboveCritical) << name << ": " << first.herr;
      const double top = named_top_temperature(first.herr);
      const auto range = std::find_if(FIRSTRANGECMN.ranges.begin(), FIRSTRANGECMN.ranges.end(),
                                      [&](const auto& r) { return r.used && r.kph == kph && r.z == z; });
      ASSERT_NE(range, FIRSTRANGECMN.ranges.end()) << name << ": no start failed";
      const double farthest =
          std::max({range->lowest_failure - kFailingBand, range->highest_success + 0.01, top - kSureWalkStart + 0.01});
      ASSERT_LT(farthest, top) << name << ": no temperature where the walk would start below the top";
      const double T = farthest + kFarthestWalkStart;
      valmeko::EnvelopeTop kept;
      ASSERT_EQ(KnownReachAtT(T, z, kph, kept), KnownReach::kUnknown) << name;
      const BlendPoint r = SattPoint(T, z, kph);
      const BlendPoint& fresh = far[static_cast<std::size_t>(kph - 1)];
      EXPECT_EQ(fresh.ierr, kSaturationAtTNotConverged) << name << ": " << fresh.herr;
      EXPECT_EQ(r.ierr, fresh.ierr) << name << " at " << T << ": " << r.herr;
      EXPECT_EQ(r.P, fresh.P) << name;
      EXPECT_EQ(r.Dl, fresh.Dl) << name;
      EXPECT_EQ(r.Dv, fresh.Dv) << name;
      for (const ShortWalksCmn::Walk& w : SHORTWALKCMN.walks) EXPECT_FALSE(w.used && w.t == T) << name;
    }
  }
}

// A kept top at given T refuses no other composition: R404A with more R134a
// (critical temperature 374 K) has both points 1 K above R404A's top.
TEST_F(EnvelopeTop, AnotherCompositionIsNotRefusedByATopAtGivenTemperature) {
  const CompVec r404a = setup_test::LoadProjectBlend(setup_test::kR404A);
  const BlendPoint above = SattPoint(348.0, r404a, kPhaseLiquid);
  ASSERT_EQ(above.ierr, kTemperatureAboveCritical) << above.herr;
  const double top = named_top_temperature(above.herr);
  CompVec richer = r404a;
  richer[1] = 0.25, richer[2] = 0.45, richer[3] = 0.30;
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    const BlendPoint r = SattPoint(top + 1.0, richer, kph);
    EXPECT_EQ(r.ierr, 0) << "kph " << kph << ": " << r.herr;
    EXPECT_GT(r.Dl, r.Dv) << "kph " << kph;
  }
}

// R407C's dew points end at the dew line's highest temperature (359.343 K), a
// little above its critical point, where a dew walk in T or in P stops with
// its phases closing. A dew point above it is refused with that top (error
// 121), and the same refusal and state come back whatever walks were made
// before (at 4693 kPa, or at 361 K, both kinds). Below the top the dew points
// exist and hold. Before, such a dew point failed with error 124 (did not
// converge), and after a walk had broken off there was answered from the
// kept end of the line.
TEST_F(EnvelopeTop, DewPointsAboveTheTurnOfTheDewLineAreRefusedWithItsTop) {
  constexpr double kAbove = 363.6600588;  // K
  const BlendPoint fresh = SattPoint(kAbove, setup_test::LoadProjectBlend(setup_test::kR407C), kPhaseVapour);
  ASSERT_EQ(fresh.ierr, kTemperatureAboveCritical) << fresh.herr;
  const double top = named_top_temperature(fresh.herr);
  EXPECT_NEAR(top, 359.343, 5e-4) << fresh.herr;
  struct Teach {
    const char* name;
    bool at_pressure;
    double value;  // kPa or K: above both lines' tops
  };
  for (const Teach& teach : {Teach{"walks at 4693 kPa", true, 4693.12421}, Teach{"walks at 361 K", false, 361.0}}) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
    for (int kph : {kPhaseVapour, kPhaseLiquid}) {
      const BlendPoint r = teach.at_pressure ? SatpPoint(teach.value, z, kph) : SattPoint(teach.value, z, kph);
      EXPECT_GT(r.ierr, 0) << teach.name << " kph " << kph;
    }
    const BlendPoint r = SattPoint(kAbove, z, kPhaseVapour);
    EXPECT_EQ(r.ierr, fresh.ierr) << teach.name << ": " << r.herr;
    EXPECT_EQ(r.herr, fresh.herr) << teach.name;
    // The top's state: at the line's highest T, its P and density move as the
    // square root of the top's T (located to 1e-9), some 1e-5 of them.
    EXPECT_NEAR(r.P, fresh.P, 1e-5 * fresh.P) << teach.name;
    EXPECT_NEAR(r.Dl, fresh.Dl, 1e-4 * fresh.Dl) << teach.name;
    EXPECT_NEAR(r.Dv, fresh.Dv, 1e-4 * fresh.Dv) << teach.name;

    valmeko::EnvelopeTop bubble;
    ASSERT_TRUE(KnownAboveEnvelopeAtT(kAbove, z, kPhaseLiquid, bubble)) << teach.name;
    const BlendPoint below = SattPoint(top - 0.02, z, kPhaseVapour);
    ExpectSaturationPoint(z, kPhaseVapour, below, std::string(teach.name) + ": just below the top");
    EXPECT_GT(below.T, bubble.t) << teach.name;
  }
}

struct TempFlash {
  double P = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, h = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

TempFlash th_flash(double T, double h, const CompVec& z) {
  TempFlash r;
  double e = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  THFLSH(T, h, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, e, s, Cv, Cp, w, r.ierr, r.herr);
  r.h = h;
  return r;
}

TempFlash td_flash(double T, double D, const CompVec& z) {
  TempFlash r;
  double e = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  r.D = D;
  TDFLSH(T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, e, r.h, s, Cv, Cp, w, r.ierr, r.herr);
  return r;
}

// TH and TD flashes above the envelope (R407C, whose dew points end at the
// envelope's highest temperature away from the critical point, and R410A):
// answered with kept tops (R407C's dew line's own top too) they return the
// same code, quality code and state as the first calls, which walk the
// envelope, and the state is the one TPFLSH finds at its T and P.
TEST_F(EnvelopeTop, TemperatureFlashesAboveAKeptTopGiveTheStateOfTheWalk) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double T_near;  // just above the top: fills the store
    double T;
    std::vector<double> h;  // J/mol, vapour-like and liquid-like
    std::vector<double> D;  // mol/dm3
  };
  for (const Case& c : {Case{&setup_test::kR407C, 361.0, 410.8867432, {46925.01715, 38702.63902, 35500.0}, {0.0077, 5.4, 9.0}},
                        Case{&setup_test::kR410A, 346.0, 401.8458179, {40233.09915, 32583.50435, 29500.0}, {0.0078, 6.0, 9.5}}}) {
    std::vector<TempFlash> walked, kept;
    for (bool with_store : {false, true}) {
      const CompVec z = setup_test::LoadProjectBlend(*c.blend);
      if (with_store) {
        for (int kph : {kPhaseLiquid, kPhaseVapour}) SattPoint(c.T_near, z, kph);
        valmeko::EnvelopeTop top;
        EXPECT_TRUE(KnownAboveEnvelopeAtT(c.T, z, kPhaseLiquid, top)) << c.blend->name;
        EXPECT_TRUE(KnownAboveEnvelopeAtT(c.T, z, kPhaseVapour, top)) << c.blend->name;
      }
      std::vector<TempFlash>& out = with_store ? kept : walked;
      for (double h : c.h) out.push_back(th_flash(c.T, h, z));
      for (double D : c.D) out.push_back(td_flash(c.T, D, z));
    }
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (std::size_t k = 0; k < walked.size(); ++k) {
      const std::string where = std::string(c.blend->name) + (k < c.h.size() ? " TH " : " TD ") + std::to_string(k);
      const TempFlash &a = walked[k], &b = kept[k];
      ASSERT_LE(a.ierr, 0) << where << ": " << a.herr;
      EXPECT_EQ(b.ierr, a.ierr) << where << ": " << b.herr;
      EXPECT_EQ(b.herr, a.herr) << where;
      EXPECT_EQ(b.q, a.q) << where;
      EXPECT_TRUE(b.q == kQualitySupercritical || b.q == kQualitySuperheated || b.q == kQualitySubcooled)
          << where << " q = " << b.q;
      EXPECT_NEAR(b.P / a.P, 1.0, 1e-9) << where;
      EXPECT_NEAR(b.D / a.D, 1.0, 1e-9) << where;
      EXPECT_EQ(b.Dl, b.D) << where;
      EXPECT_EQ(b.Dv, b.D) << where;
      double Dt = 0, Dlt = 0, Dvt = 0, qt = 0, et = 0, ht = 0, st = 0, Cv = 0, Cp = 0, w = 0;
      CompVec xt{}, yt{};
      int ierr = 0;
      std::string herr;
      TPFLSH(c.T, b.P, z, Dt, Dlt, Dvt, xt, yt, qt, et, ht, st, Cv, Cp, w, ierr, herr);
      ASSERT_LE(ierr, 0) << where << ": " << herr;
      EXPECT_NEAR(Dt / b.D, 1.0, 1e-8) << where;
      EXPECT_NEAR(ht, b.h, 1e-6 * std::max(std::abs(b.h), 1000.0)) << where;
    }
  }
}

}  // namespace
}  // namespace valmeko
