// Pure-fluid flashes return states that reproduce their inputs to the digits
// of the equation: each table holds states the consistency sweep found off
// (pressure 1e-7..1e2 relative, temperature up to 87 K away) before the
// single-phase Newton finish, the exact Helmholtz-term cache, the branch
// polish of the temperature flashes and the saturated-end phases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/td_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"

namespace valmeko::flash_test {
namespace {

class PureFlashConsistency : public setup_test::FreshLibrary {
 protected:
  void Load(const std::string& file) { ASSERT_TRUE(testing::LoadProjectFluid(file)) << file; }
  const CompVec z_ = testing::PureComposition();

  State Ph(double P, double h) {
    State r;
    r.P = P, r.h = h;
    PHFLSH(P, h, z_, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    return r;
  }
  State Ps(double P, double s) {
    State r;
    r.P = P, r.s = s;
    PSFLSH(P, s, z_, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    return r;
  }
  State Th(double T, double h, int kr) {
    State r;
    r.T = T, r.h = h;
    THFLSH(T, h, z_, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    return r;
  }
  State Td(double T, double D) {
    State r;
    r.T = T, r.D = D;
    TDFLSH(T, D, z_, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    return r;
  }

  // P(T, D) equals P to 1e-10, or, in a liquid so stiff that the last digits
  // of D move P by more, to 1e-13 of D.
  void ExpectPressure(double T, double D, double P, const std::string& what) {
    double p = 0, e = 0, h = 0, s = 0, g = 0, dPdD = 0;
    PEHSG(T, D, z_, p, e, h, s, g);
    PDERD(T, D, z_, dPdD);
    EXPECT_LE(std::abs(p - P), std::max(1e-10 * P, 1e-13 * D * dPdD)) << what << ": P(T, D) " << p << " for " << P;
  }
};

struct SingleCase {
  const char* file;
  double T, P;  // seed state given to TPFLSH
};

// Liquids (the old iteration left P 1e-7 off, T 1e-5 K off; AMMONIA at
// 10.4 MPa came back 87 K away, R124 at 243 kPa 57 K away) and vapours.
constexpr SingleCase kSingle[] = {
    {"R134A.FLD", 230.0, 20.2964},   {"R32.FLD", 136.84, 5492.9},     {"AMMONIA.FLD", 195.995, 10369.09444},
    {"R124.FLD", 120.5, 243.13},     {"R114.FLD", 286.562125, 508.614623}, {"R134A.FLD", 330.0, 500.0},
    {"PROPANE.FLD", 400.0, 8000.0},  {"WATER.FLD", 273.66, 110.32},
};

TEST_F(PureFlashConsistency, PressureFlashesReturnTheSeedOfASinglePhaseState) {
  for (const SingleCase& c : kSingle) {
    Load(c.file);
    const State seed = TpFlash(c.T, c.P, z_);
    ASSERT_EQ(seed.ierr, 0) << c.file << " " << seed.herr;
    const std::string what = std::string(c.file) + " " + std::to_string(c.T) + " K";
    for (const State& r : {Ph(c.P, seed.h), Ps(c.P, seed.s)}) {
      ASSERT_EQ(r.ierr, 0) << what << " " << r.herr;
      EXPECT_NEAR(r.T, c.T, 1e-9 * c.T) << what;
      ExpectPressure(r.T, r.D, c.P, what);
      double p = 0, e = 0, h = 0, s = 0, g = 0;
      PEHSG(r.T, r.D, z_, p, e, h, s, g);
      EXPECT_NEAR(h, seed.h, 1e-9 * std::max(std::abs(seed.h), 8.314 * c.T)) << what;
      EXPECT_NEAR(s, seed.s, 1e-9 * std::max(std::abs(seed.s), 8.314)) << what;
    }
  }
}

// A dilute gas on a supercritical isotherm: h hardly changes with D, so the
// old stop left P 1.2e-5 off and a caller asking again with kr = 2 got the
// root at 1.1 GPa.
TEST_F(PureFlashConsistency, TemperatureFlashFindsTheDiluteRootToItsDigits) {
  Load("AMMONIA.FLD");
  const double T = 410.6295, P = 56.8169558141;
  const State seed = TpFlash(T, P, z_);
  ASSERT_EQ(seed.ierr, 0);
  const State r = Th(T, seed.h, kLowerRoot);
  ASSERT_LE(r.ierr, 0) << r.herr;
  EXPECT_NEAR(r.P, P, 1e-9 * P);
  EXPECT_NEAR(r.D, seed.D, 1e-9 * seed.D);
}

struct SaturatedCase {
  const char* file;
  double T;
};

// Saturated liquids near the triple point, 2e-7..5 kPa, where one digit of D
// moves P by 1e-7: the PH flash of a saturated end, the TD flash given the
// saturated liquid density and the TH two-phase split each came back with a
// phase whose pressure missed by 1e-8..1e-6.
constexpr SaturatedCase kSaturated[] = {
    {"R1224YDZ.FLD", 186.740125}, {"CF3I.FLD", 120.5}, {"PROPANE.FLD", 178.6035}, {"AMMONIA.FLD", 195.995},
    {"ETHANE.FLD", 136.84845}, {"PROPANE.FLD", 86.025},
};

TEST_F(PureFlashConsistency, SaturatedStatesCarryPhasesAtTheirPressure) {
  for (const SaturatedCase& c : kSaturated) {
    Load(c.file);
    const std::string what = std::string(c.file) + " " + std::to_string(c.T) + " K";
    const State liquid = TqFlash(c.T, 0.0, z_), wet = TqFlash(c.T, 0.3, z_);
    ASSERT_EQ(liquid.ierr, 0) << what << " " << liquid.herr;
    ExpectPressure(c.T, liquid.Dl, liquid.P, what + " TQ liquid");
    const State ph = Ph(liquid.P, liquid.h);
    ASSERT_EQ(ph.ierr, 0) << what << " " << ph.herr;
    EXPECT_NEAR(ph.T, c.T, 1e-7) << what;
    ExpectPressure(ph.T, ph.Dl, liquid.P, what + " PH liquid");
    ExpectPressure(ph.T, ph.Dv, liquid.P, what + " PH vapour");
    const State td = Td(c.T, liquid.Dl);
    ASSERT_EQ(td.ierr, 0) << what << " " << td.herr;
    EXPECT_NEAR(td.P, liquid.P, 1e-8 * liquid.P) << what;
    ExpectPressure(c.T, td.Dv, td.P, what + " TD vapour");
    // The saturated liquid's own h lies on the isotherm's liquid minimum; one
    // unit in its last place below it was refused with error 238.
    const State on_minimum = Th(c.T, liquid.h, kLowerRoot);
    ASSERT_LE(on_minimum.ierr, 0) << what << " " << on_minimum.herr;
    EXPECT_NEAR(on_minimum.P, liquid.P, 1e-8 * liquid.P) << what;
    const State th = Th(c.T, wet.h, kLowerRoot);
    ASSERT_LE(th.ierr, 0) << what << " " << th.herr;
    ExpectPressure(c.T, th.Dl, th.P, what + " TH liquid");
    ExpectPressure(c.T, th.Dv, th.P, what + " TH vapour");
  }
}

}  // namespace
}  // namespace valmeko::flash_test
