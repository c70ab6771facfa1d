// States the random hunt found answered loosely or refused, checked by round
// trips against the library's own saturation: blend two-phase states at given
// pressure with h or s (the phases must reproduce the value to 1e-9, not to
// the iteration's acceptance of some 3e-8), a saturated liquid's h handed to
// THFLSH (the liquid on the minimum of its isotherm, to the resolution of its
// density).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "own_equilibrium.h"
#include "platform/temp_folder.h"

namespace valmeko {
namespace {

using flash_test::BalanceMiss;
using flash_test::FugacityMiss;
using flash_test::State;

// THFLSH ('H') or TSFLSH ('S') at T with the value given, root kr.
State t_caloric_flash(char letter, double T, double value, const CompVec& z, int kr) {
  State r;
  if (letter == 'H') {
    THFLSH(T, value, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    TSFLSH(T, value, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  r.T = T;
  return r;
}

constexpr double kReproduce = 1e-9;  // relative miss of an answer's own inputs

flash_test::TwoPhaseAnswer Phases(const State& r) { return {r.T, r.P, r.Dl, r.Dv, r.q, r.x, r.y}; }

// A blend's two-phase state by PQFLSH, then PHFLSH and PSFLSH of its h and s:
// each answer a state of the equations with that P and value (phase
// pressures, fugacities, balance of z and the value itself to 1e-9), at the
// temperature of the PQFLSH state.
struct PressureCase {
  const char* blend;
  double P, q;  // kPa, vapour fraction
};

constexpr PressureCase kPressureCases[] = {
    {"R410A", 1000.0, 0.1}, {"R410A", 2000.0, 0.5}, {"R410A", 3000.0, 0.9}, {"R407C", 1500.0, 0.3},
    {"R407C", 2500.0, 0.7}, {"R407C", 1200.0, 0.95}, {"R404A", 377.76269203523299, 0.9993674453},
    // below 1 kPa the iteration accepted a miss of 1e-7
    {"R454B", 0.64610299171828212, 5.3e-5}, {"R454B", 0.28055272896552857, 0.99962}, {"R513A", 0.0397468, 0.99469},
};

TEST(BlendPressureCaloricFlash, TwoPhaseAnswersReproduceTheirValue) {
  for (const PressureCase& c : kPressureCases) {
    SCOPED_TRACE(std::string(c.blend) + " P " + std::to_string(c.P) + " q " + std::to_string(c.q));
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const State seed = flash_test::PqFlash(c.P, c.q, z);
    ASSERT_EQ(seed.ierr, kNoError) << seed.herr;
    const State ph = flash_test::PhFlash(c.P, seed.h, z);
    const State ps = flash_test::PsFlash(c.P, seed.s, z);
    for (const State* r : {&ph, &ps}) {
      ASSERT_LE(r->ierr, kNoError) << r->herr;
      ASSERT_TRUE(r->q > 0.0 && r->q < 1.0) << r->q;
      const bool given_h = r == &ph;
      EXPECT_LE(flash_test::OwnEquilibriumMiss(Phases(*r), z, r->D, given_h ? kLetterEnthalpy : kLetterEntropy,
                                               given_h ? seed.h : seed.s),
                kReproduce)
          << (given_h ? "PH" : "PS");
      EXPECT_NEAR(r->T, seed.T, 1e-6) << (given_h ? "PH" : "PS");
    }
  }
}

// Condenser states of R410A and R407C by PQFLSH, then PHFLSH and PSFLSH of
// their h and s: the answer's phases hold the value to 2e-10 of its scale,
// have equal fugacities to 1e-11 and close z to 1e-12 (a pass accepted with
// a miss above 2e-10 is finished between its split and the one before, the
// phases taken linearly in the residual, or by one more split).
struct CondenserCase {
  const char* blend;
  double P, q;  // kPa, vapour fraction
};

constexpr CondenserCase kCondenserCases[] = {
    {"R410A", 1268.7284882248025, 0.78}, {"R410A", 2527.5492379532279, 0.23}, {"R410A", 1990.8701741838818, 0.41},
    {"R410A", 2303.1859454455262, 0.86}, {"R407C", 1100.0, 0.15},                {"R407C", 1800.0, 0.55},
    {"R407C", 2900.0, 0.35},
    // near-azeotropes: one more split left h and s off by up to 1e-8 (q by 1.4e-8)
    {"R507A", 127.9844985, 0.6}, {"R507A", 62.8025445, 0.6}, {"R513A", 939.9741451, 0.4},
};

// The miss of the value of letter icode given as b, from the answer's phases.
double ValueMiss(const State& r, int icode, double b) {
  constexpr double R = 8.314462618;
  double vl = 0.0, vv = 0.0;
  HSEPRP(icode, r.T, r.Dl, r.x, vl);
  HSEPRP(icode, r.T, r.Dv, r.y, vv);
  const double scale = std::max(std::abs(b), icode == kLetterEntropy ? R : R * r.T);
  return std::abs((1.0 - r.q) * vl + r.q * vv - b) / scale;
}

TEST(BlendPressureCaloricFlash, CondenserAnswersHoldTheirPhasesInEquilibrium) {
  for (const CondenserCase& c : kCondenserCases) {
    SCOPED_TRACE(std::string(c.blend) + " P " + std::to_string(c.P) + " q " + std::to_string(c.q));
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const int n = FLDCONST.nc;
    const State seed = flash_test::PqFlash(c.P, c.q, z);
    ASSERT_EQ(seed.ierr, kNoError) << seed.herr;
    const State ph = flash_test::PhFlash(c.P, seed.h, z);
    const State ps = flash_test::PsFlash(c.P, seed.s, z);
    for (const State* r : {&ph, &ps}) {
      const bool given_h = r == &ph;
      SCOPED_TRACE(given_h ? "PH" : "PS");
      ASSERT_EQ(r->ierr, kNoError) << r->herr;
      EXPECT_LE(ValueMiss(*r, given_h ? kLetterEnthalpy : kLetterEntropy, given_h ? seed.h : seed.s), 2e-10);
      EXPECT_LE(FugacityMiss(*r, n), 1e-11);
      EXPECT_LE(BalanceMiss(*r, z, n), 1e-12);
    }
  }
}

// R22 (default gas constant) at 141.36 K: a saturated liquid's h as another
// flash returned it, 9.6e-9 J/mol below SATT's (the liquid's density is
// resolved to some 1e-13, and h moves by 7e4 J/mol per unit of ln D), was
// refused with 238 by both roots. Both answer the saturated liquid; a value
// clearly below it is still refused. At 126.71 K, 11 K above the triple
// point, the higher root answered the saturated liquid with P(T, Dl), 6e-5
// above the saturation pressure (the liquid's pressure there carries the
// rounding of the Helmholtz sum, some 2e-7 kPa): both roots give the
// saturation pressure, which the saturated vapour reproduces.
TEST(TemperatureEnthalpyFlash, SaturatedLiquidValueWithinItsResolution) {
  setup_test::fresh_library();
  ASSERT_TRUE(testing::LoadProjectFluid("R22.FLD"));
  const CompVec z = testing::PureComposition();
  const struct {
    double T, h;  // K, J/mol: a saturated liquid's h from another flash
  } cases[] = {{141.35955183044987, 4924.4873687765576}, {126.71454079956534, 3576.9657626608805}};
  for (const auto& c : cases) {
    const State sat = flash_test::TqFlash(c.T, 0.0, z);
    ASSERT_EQ(sat.ierr, kNoError) << sat.herr;
    double pv = 0.0;
    PRESTD(c.T, sat.Dv, z, pv);
    ASSERT_NEAR(pv / sat.P, 1.0, 1e-12);
    for (const double h : {c.h, sat.h, sat.h * (1.0 - 2e-12)}) {
      for (const int kr : {kLowerRoot, kHigherRoot}) {
        SCOPED_TRACE("T " + std::to_string(c.T) + " h " + std::to_string(h) + " kr " + std::to_string(kr));
        State r;
        THFLSH(c.T, h, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
        ASSERT_LE(r.ierr, kNoError) << r.herr;
        EXPECT_NEAR(r.D / sat.Dl, 1.0, 1e-12);
        EXPECT_NEAR(r.P / sat.P, 1.0, kReproduce);
        EXPECT_NEAR(r.q, 0.0, kReproduce);
      }
    }
  }
  const double T = cases[0].T;
  const State sat = flash_test::TqFlash(T, 0.0, z);
  State r;
  THFLSH(T, sat.h * (1.0 - 1e-8), z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr,
         r.herr);
  EXPECT_EQ(r.ierr, kNoLiquidRoot) << r.herr;
}

// A blend's bubble-point liquid given by its h or s at T: both roots of
// THFLSH and TSFLSH answer the bubble point as TQFLSH at q 0 does (the bubble
// pressure, q 0, the incipient vapour's density and composition), not the
// liquid at P(T, D) beside the dew line's vapour with y = z. At the blends'
// lowest temperatures P(T, D) of that liquid misses the bubble pressure by
// some 2e-8 of it, what the equation resolves there. The answer's phases have
// equal fugacities, and TPFLSH at its T and P gives back its liquid.
TEST(TemperatureCaloricFlash, BlendBubbleLiquidIsTheBubblePoint) {
  const struct {
    const char* blend;
    double T;  // K
    double h;  // J/mol, the hunt's value of the bubble liquid; 0: TQFLSH's
  } cases[] = {{"R454B", 126.93206867750521, -661.65027856019208},
               {"R454B", 126.93206867750521, 0.0},
               {"R513A", 134.51, 0.0},
               {"R410A", 200.0, 0.0},
               {"R407C", 250.0, 0.0}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const int n = FLDCONST.nc;
    const State sat = flash_test::TqFlash(c.T, 0.0, z);
    ASSERT_EQ(sat.ierr, kNoError) << sat.herr;
    for (const char letter : {'H', 'S'}) {
      for (const int kr : {kLowerRoot, kHigherRoot}) {
        SCOPED_TRACE(std::string(c.blend) + " T " + std::to_string(c.T) + " T" + letter + " kr " + std::to_string(kr));
        const double value = letter == 'S' ? sat.s : c.h != 0.0 ? c.h : sat.h;
        const State r = t_caloric_flash(letter, c.T, value, z, kr);
        ASSERT_LE(r.ierr, kNoError) << r.herr;
        EXPECT_NEAR(r.D / sat.Dl, 1.0, 1e-12);
        EXPECT_EQ(r.q, 0.0);
        EXPECT_NEAR(r.P / sat.P, 1.0, 1e-14);
        EXPECT_NEAR(r.Dl / sat.Dl, 1.0, 1e-12);
        EXPECT_NEAR(r.Dv / sat.Dv, 1.0, 1e-12);
        for (int i = 1; i <= n; ++i) {
          EXPECT_NEAR(r.x[i], z[i], 1e-15);
          EXPECT_NEAR(r.y[i], sat.y[i], 1e-12);
        }
        EXPECT_LE(flash_test::FugacityMiss(r, n), 1e-9);
        const State tp = flash_test::TpFlash(c.T, r.P, z);
        ASSERT_EQ(tp.ierr, kNoError) << tp.herr;
        EXPECT_NEAR(tp.D / r.D, 1.0, 1e-12);
        EXPECT_TRUE(tp.q <= 1e-8) << tp.q;
      }
    }
  }
}

// A blend's dew-point vapour given by its h or s at T: the root search holds
// the value to 1e-12 of its scale, which in a dilute vapour leaves D up to
// 1e-11 beside the dew line (R454B 141.55 K), or a unit in the last place
// outside it, and the vapour came labelled a superheated state (q above 1,
// x = z, Dl = D) at P(T, D). Both roots of THFLSH and TSFLSH answer the dew
// point as TQFLSH at q 1 does: the dew pressure, q 1, the vapour's density,
// the incipient liquid's density and composition; the phases have equal
// fugacities, and TPFLSH at the answer's T and P gives back its vapour.
TEST(TemperatureCaloricFlash, BlendDewVapourIsTheDewPoint) {
  const struct {
    const char* blend;
    double T;  // K
  } cases[] = {{"R410A", 143.07195061580001}, {"R407C", 152.45387653740022}, {"R454B", 141.54619752920001},
               {"R513A", 154.11374073430025}, {"R410A", 300.0},               {"R407C", 330.0}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const int n = FLDCONST.nc;
    const State sat = flash_test::TqFlash(c.T, 1.0, z);
    ASSERT_EQ(sat.ierr, kNoError) << sat.herr;
    for (const char letter : {'H', 'S'}) {
      for (const int kr : {kLowerRoot, kHigherRoot}) {
        SCOPED_TRACE(std::string(c.blend) + " T " + std::to_string(c.T) + " T" + letter + " kr " + std::to_string(kr));
        const State r = t_caloric_flash(letter, c.T, letter == 'H' ? sat.h : sat.s, z, kr);
        ASSERT_LE(r.ierr, kNoError) << r.herr;
        EXPECT_EQ(r.q, 1.0);
        EXPECT_NEAR(r.D / sat.Dv, 1.0, 1e-12);
        EXPECT_NEAR(r.Dv / sat.Dv, 1.0, 1e-12);
        EXPECT_NEAR(r.Dl / sat.Dl, 1.0, 1e-12);
        EXPECT_NEAR(r.P / sat.P, 1.0, 1e-12);
        for (int i = 1; i <= n; ++i) {
          EXPECT_NEAR(r.y[i], z[i], 1e-15);
          EXPECT_NEAR(r.x[i], sat.x[i], 1e-12);
        }
        EXPECT_LE(flash_test::FugacityMiss(r, n), 1e-9);
        double own = 0.0;
        PRESTD(c.T, r.D, z, own);
        EXPECT_NEAR(own / r.P, 1.0, 1e-12);
        const State tp = flash_test::TpFlash(c.T, r.P, z);
        ASSERT_EQ(tp.ierr, kNoError) << tp.herr;
        EXPECT_NEAR(tp.D / r.D, 1.0, 1e-9);
        EXPECT_TRUE(tp.q >= 1.0 - 1e-8) << tp.q;
      }
    }
  }
}

// A pseudo-pure fluid (one equation of state, its own bubble- and dew-line
// ancillaries; here R134a's file with a bubble line 1 % above its vapour
// pressure): its saturated vapour given by h or s at T came back at P(T, D),
// which misses the ancillary dew pressure by up to 8e-14 of it (the saturated
// density is refined at that pressure to some 1e-13 only), labelled
// superheated (q 998); its bubble liquid with the higher root at P(T, D) too.
// Both are the saturated states TQFLSH gives: its pressure, q, and densities.
class PseudoPureSaturatedEnds : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    setup_test::fresh_library();
    std::ifstream in(std::string(PROJECT_DATA_DIR) + "/fluids/R134A.FLD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string fluid = text.str();
    const std::size_t ps = fluid.find("#PS"), dl = fluid.find("#DL");
    std::string pl = fluid.substr(ps, dl - ps);
    pl.replace(pl.find("#PS"), 3, "#PL");
    pl.replace(pl.find("PS5 "), 4, "PL5 ");
    pl.replace(pl.find("374.21  4059.28"), 15, "374.21  4099.87");
    make_file("R134APP.PPF", fluid.insert(dl, pl));
    ASSERT_TRUE(testing::LoadProjectFluid((root_ / "R134APP.PPF").string()));
    ASSERT_EQ(LIBFLAGS.ppfflag[1], 1);
  }
  void TearDown() override {
    setup_test::fresh_library();
    TempFolderTest::TearDown();
  }
};

TEST_F(PseudoPureSaturatedEnds, RootsAtTheEndsAreTheSaturatedStates) {
  const CompVec z = testing::PureComposition();
  for (const double T : {200.0, 300.0}) {
    for (const double q : {0.0, 1.0}) {
      const State sat = flash_test::TqFlash(T, q, z);
      ASSERT_EQ(sat.ierr, kNoError) << sat.herr;
      for (const char letter : {'H', 'S'}) {
        for (const int kr : {kLowerRoot, kHigherRoot}) {
          // The bubble liquid's lower root is the two-phase state at q 0, a
          // path of its own; at the dew point both roots are the vapour.
          if (q == 0.0 && kr == kLowerRoot) continue;
          SCOPED_TRACE("T " + std::to_string(T) + " q " + std::to_string(q) + " T" + letter + " kr " +
                       std::to_string(kr));
          State r;
          if (letter == 'H') {
            THFLSH(T, sat.h, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
          } else {
            TSFLSH(T, sat.s, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
          }
          ASSERT_LE(r.ierr, kNoError) << r.herr;
          EXPECT_EQ(r.q, q);
          EXPECT_EQ(r.P, sat.P);
          EXPECT_NEAR(r.D / sat.D, 1.0, 1e-12);
          // The pseudo-pure fluid's own bubble and dew pressures differ by the 1 % given.
          const State other = flash_test::TqFlash(T, 1.0 - q, z);
          EXPECT_NEAR(q == 0.0 ? r.P / other.P : other.P / r.P, 4099.87 / 4059.28, 1e-9);
        }
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
