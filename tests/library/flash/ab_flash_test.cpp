// The flash dispatcher: codes in either order reach the specialised flash
// with the same answer, the option flag restricts the phase, picks the root
// and switches to a mass basis, and bad codes are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/auxiliary/melting.h"
#include "library/eos/pressure.h"
#include "library/flash/ab_flash.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::ExpectSwitchesAtRest;
using flash_test::State;
using flash_test::TpFlash;
using flash_test::TqFlash;

State Ab(const std::string& code, double a, double b, const CompVec& z, int kflag) {
  State r;
  ABFLSH(code, a, b, z, kflag, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr,
         r.herr);
  ExpectSwitchesAtRest(code + " kflag " + std::to_string(kflag));
  return r;
}

class AbFlashR134a : public flash_test::R134aLoaded {};

// Published states reached through several input pairs, given in either
// order (a compressed-liquid enthalpy is the higher-density root at T).
TEST_F(AbFlashR134a, AnyPairInEitherOrderGivesThePublishedState) {
  for (const auto& c : flash_test::kR134aStates) {
    const State ref = TpFlash(c.T, c.P, z_);
    ASSERT_EQ(ref.ierr, 0) << ref.herr;
    struct Pair {
      const char* code;
      double a, b;
      int kflag;
    };
    const bool liquid = std::string(c.region) == "liquid";
    const Pair pairs[] = {{"TP", c.T, c.P, 0},        {"PT", c.P, c.T, 0},   {"DT", c.D, c.T, 0},
                          {"PD", c.P, c.D, 0},        {"TS", c.T, ref.s, 0}, {"HT", ref.h, c.T, liquid ? 400 : 0},
                          {"PH", c.P, ref.h, 0},      {"sp", ref.s, c.P, 0}, {"HS", ref.h, ref.s, 0}};
    for (const Pair& p : pairs) {
      const std::string where = std::string(c.region) + " " + p.code;
      const State r = Ab(p.code, p.a, p.b, z_, p.kflag);
      ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_NEAR(r.T, c.T, 2e-6 * c.T) << where;
      EXPECT_NEAR(r.D, c.D, 2e-6 * c.D) << where;
      EXPECT_NEAR(r.h, ref.h, 1e-6 * std::abs(ref.h)) << where;
      // Below the critical temperature some flashes return the lever-rule
      // quality outside 0..1 rather than a code: the side must agree.
      EXPECT_TRUE(ref.q < 0.0 ? r.q < 0.0 : r.q > 1.0) << where << " q " << r.q;
    }
  }
}

// kflag 10 (20) asks for the liquid (vapour) root; the quality code comes
// from the critical point. A state that is vapour at equilibrium has a
// liquid root as well.
TEST_F(AbFlashR134a, SinglePhaseRootOnRequest) {
  const State vapour = Ab("TP", 300.0, 500.0, z_, 0);
  const State liquid = Ab("TP", 300.0, 500.0, z_, 10);
  ASSERT_EQ(liquid.ierr, 0) << liquid.herr;
  EXPECT_EQ(vapour.q, kQualitySuperheated);
  EXPECT_EQ(liquid.q, kQualitySubcooled);
  EXPECT_GT(liquid.D, 10.0 * vapour.D);
  double p = 0.0;
  PRESTD(300.0, liquid.D, z_, p);
  EXPECT_NEAR(p, 500.0, 1e-6 * 500.0);
  // A temperature-first code searches beyond the saturated density of the
  // requested phase: the compressed liquid of an enthalpy (whose lower root
  // would be two-phase) and a vapour of given entropy.
  const State compressed = TpFlash(280.0, 1500.0, z_), superheated = TpFlash(330.0, 1000.0, z_);
  const State th = Ab("TH", 280.0, compressed.h, z_, 10);
  ASSERT_LE(th.ierr, 0) << th.herr;
  EXPECT_NEAR(th.D, compressed.D, 1e-8 * compressed.D);
  const State ts = Ab("TS", 330.0, superheated.s, z_, 20);
  ASSERT_LE(ts.ierr, 0) << ts.herr;
  EXPECT_NEAR(ts.D, superheated.D, 1e-7 * superheated.D);
  EXPECT_EQ(ts.q, kQualitySuperheated);
}

// kflag 400 with "TH" gives the higher-density root of a two-phase enthalpy.
TEST_F(AbFlashR134a, HigherDensityRoot) {
  using namespace flash_test;
  const State tq = TqFlash(kR134aSatT, 0.3, z_);
  const State low = Ab("TH", kR134aSatT, tq.h, z_, 0);
  const State high = Ab("TH", kR134aSatT, tq.h, z_, 400);
  EXPECT_EQ(low.ierr, kLowerDensityRootTaken);
  EXPECT_NEAR(low.q, 0.3, 1e-9);
  EXPECT_EQ(high.ierr, kHigherDensityRootTaken);
  EXPECT_GT(high.D, kR134aSatDl);
  EXPECT_NEAR(high.h, tq.h, 1e-9 * std::abs(tq.h));
}

// On a mass basis densities are kg/m3, caloric values per kg, qualities by mass.
TEST_F(AbFlashR134a, MassBasis) {
  const double M = 102.032;  // published molar mass of R134a, g/mol
  const auto& c = flash_test::kR134aStates[1];
  const State molar = Ab("TD", c.T, c.D, z_, 0);
  const State mass = Ab("TD", c.T, c.D * M, z_, 1);
  ASSERT_EQ(mass.ierr, 0) << mass.herr;
  EXPECT_NEAR(mass.P, molar.P, 1e-9 * molar.P);
  EXPECT_NEAR(mass.D, c.D * M, 1e-9 * c.D * M);
  EXPECT_NEAR(mass.h, molar.h * 1000.0 / M, 1e-9 * std::abs(mass.h));
  EXPECT_NEAR(mass.s, molar.s * 1000.0 / M, 1e-9 * std::abs(mass.s));
  EXPECT_NEAR(mass.Cp, molar.Cp * 1000.0 / M, 1e-9 * mass.Cp);
  const State back = Ab("TH", c.T, mass.h, z_, 1);
  ASSERT_LE(back.ierr, 0) << back.herr;
  EXPECT_NEAR(back.D, mass.D, 1e-8 * mass.D);
}

// "DQ" at q = 0 or 1 is the saturation state with that phase density; "HQ"
// the saturation root at that enthalpy.
TEST_F(AbFlashR134a, SaturationStateFromDensity) {
  using namespace flash_test;
  const State dq = Ab("DQ", kR134aSatDv, 1.0, z_, 0);
  ASSERT_LT(dq.ierr, kFirstStoppingError) << dq.herr;
  EXPECT_NEAR(dq.T, kR134aSatT, 2e-6 * kR134aSatT);
  EXPECT_NEAR(dq.P, kR134aSatP, 2e-6 * kR134aSatP);
}

TEST_F(AbFlashR134a, SaturationStateFromEnthalpy) {
  using namespace flash_test;
  const State liquid = TqFlash(kR134aSatT, 0.0, z_);
  const State hq = Ab("HQ", liquid.h, 0.0, z_, 0);
  ASSERT_LT(hq.ierr, kFirstStoppingError) << hq.herr;
  EXPECT_NEAR(hq.T, kR134aSatT, 1e-6 * kR134aSatT);
  EXPECT_NEAR(hq.D, liquid.D, 1e-6 * liquid.D);
}

TEST_F(AbFlashR134a, RefusedCodes) {
  for (const std::string code : {"XY", "EH", "he"}) {
    const State r = Ab(code, 1.0, 2.0, z_, 0);
    EXPECT_EQ(r.ierr, kInvalidInput) << code;
    EXPECT_EQ(r.T, 300.0) << code;
  }
  EXPECT_EQ(setup_test::trimmed(Ab("XY", 1.0, 2.0, z_, 0).herr), "[GETINPUTS error 601] Invalid input: XY");
  const State r = Ab("TT", 300.0, 300.0, z_, 0);
  EXPECT_EQ(r.ierr, kInvalidInput);
  EXPECT_EQ(setup_test::trimmed(r.herr), "[ABFLSH error 601] Invalid input: TT");
}

class AbFlashR410A : public setup_test::FreshLibrary {};

// kflag 30 solves only the split: the same phases as TPFLSH inside the dome;
// a mass quality on the mass basis gives the state of TQFLSH with kq 2.
TEST_F(AbFlashR410A, TwoPhaseOnlyAndMassQuality) {
  const CompVec z = flash_test::LoadR410A();
  const State tq = TqFlash(280.0, 0.4, z);
  ASSERT_EQ(tq.ierr, 0) << tq.herr;
  const State split = Ab("TP", 280.0, tq.P, z, 30);
  ASSERT_EQ(split.ierr, 0) << split.herr;
  EXPECT_NEAR(split.q, 0.4, 1e-5);
  EXPECT_NEAR(split.x[1], tq.x[1], 1e-6);
  EXPECT_NEAR(split.D, tq.D, 1e-5 * tq.D);

  State tq_mass;
  TQFLSH(280.0, 0.4, z, kQualityMass, tq_mass.P, tq_mass.D, tq_mass.Dl, tq_mass.Dv, tq_mass.x, tq_mass.y, tq_mass.e,
         tq_mass.h, tq_mass.s, tq_mass.Cv, tq_mass.Cp, tq_mass.w, tq_mass.ierr, tq_mass.herr);
  ASSERT_EQ(tq_mass.ierr, 0) << tq_mass.herr;
  const State mass = Ab("QT", 0.4, 280.0, z, 1);
  ASSERT_EQ(mass.ierr, 0) << mass.herr;
  EXPECT_NEAR(mass.P, tq_mass.P, 1e-7 * tq_mass.P);
  EXPECT_NEAR(mass.q, 0.4, 1e-7);  // returned as a mass quality
  double wm = 0.0;
  CompVec w{};
  XMASSFR(z, w, wm);
  EXPECT_NEAR(mass.D, tq_mass.D * wm, 1e-7 * mass.D);
}

class AbFlashPropane : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    ASSERT_TRUE(testing::LoadProjectFluid("PROPANE.FLD"));
  }
};

// "TQ" with q = -99 is the liquid on the melting line at T.
TEST_F(AbFlashPropane, MeltingLineLiquid) {
  const CompVec z = testing::PureComposition();
  const State r = Ab("TQ", 100.0, -99.0, z, 0);
  ASSERT_LE(r.ierr, 0) << r.herr;
  double pmelt = 0.0;
  int ierr = 0;
  std::string herr;
  MELTT(100.0, z, pmelt, ierr, herr);
  EXPECT_EQ(r.P, pmelt);
  double p = 0.0;
  PRESTD(100.0, r.D, z, p);
  EXPECT_NEAR(p, pmelt, 1e-6 * pmelt);
  EXPECT_EQ(r.Dl, r.D);  // the single-phase property set
}

}  // namespace
}  // namespace valmeko
