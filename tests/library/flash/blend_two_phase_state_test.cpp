// Two-phase blend states returned without an error must be states of the
// equation: both phases at the pressure of the state, equal fugacities, the
// balance of z closed, and the given quality, enthalpy or density reproduced
// to the digits the consistency sweep asks for. Each table holds states that
// came back with error 0 and one of these broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/eos/pressure_rounding.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/fluid_strings.h"
#include "library/setup/mixture_file.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

using flash_test::PhFlash;
using flash_test::PsFlash;
using flash_test::State;
using setup_test::ProjectBlend;

int components(const CompVec& z) {
  int n = 0;
  for (std::size_t i = 1; i < z.size(); ++i) n += z[i] > 0.0 ? 1 : 0;
  return n;
}

double pressure_at(double T, double D, const CompVec& x) {
  double P = 0.0;
  PRESTD(T, D, x, P);
  return P;
}

double composition_gap(const CompVec& a, const CompVec& b, int n) {
  double gap = 0.0;
  for (int i = 1; i <= n; ++i) gap = std::max(gap, std::abs(a[i] - b[i]));
  return gap;
}

// A vapour at P with the liquid's fugacities, whose lever rule at the
// returned q gives z back. The liquid's own pressure is the caller's check.
void expect_vapour_and_balance(const State& r, const CompVec& z, const std::string& where) {
  EXPECT_NEAR(pressure_at(r.T, r.Dv, r.y) / r.P, 1.0, 1e-8) << where << " vapour";
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
  FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
  for (int i = 1; i <= components(z); ++i) {
    EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-7) << where << " component " << i;
    EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-8) << where << " component " << i;
  }
}

// Two phases of different composition at P with equal fugacities whose
// lever rule at the returned q gives z back.
void expect_equilibrium(const State& r, const CompVec& z, const std::string& where) {
  ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
  ASSERT_GE(r.q, 0.0) << where;
  ASSERT_LE(r.q, 1.0) << where;
  EXPECT_GT(composition_gap(r.x, r.y, components(z)), 1e-6) << where << ": a split with x = y";
  EXPECT_NEAR(pressure_at(r.T, r.Dl, r.x) / r.P, 1.0, 1e-8) << where << " liquid";
  expect_vapour_and_balance(r, z, where);
}

// A state on a saturated end: either that saturation point with its
// incipient phase in equilibrium, or the saturated bulk phase alone (x = y =
// z) at P.
void expect_saturated_end(const State& r, const CompVec& z, double q, const std::string& where) {
  ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
  EXPECT_NEAR(r.q, q, 1e-7) << where;
  if (composition_gap(r.x, r.y, components(z)) == 0.0) {
    EXPECT_NEAR(pressure_at(r.T, r.D, z) / r.P, 1.0, 1e-8) << where;
  } else {
    expect_equilibrium(r, z, where);
  }
}

// Enthalpy of a split from its phases.
double split_enthalpy(const State& r) {
  double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, s = 0.0, g = 0.0;
  PEHSG(r.T, r.Dl, r.x, p, e, hl, s, g);
  PEHSG(r.T, r.Dv, r.y, p, e, hv, s, g);
  return (1.0 - r.q) * hl + r.q * hv;
}

State th_flash(double T, double h, const CompVec& z, int kr = kLowerRoot) {
  State r;
  r.T = T, r.h = h;
  THFLSH(T, h, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

State td_flash(double T, double D, const CompVec& z) {
  State r;
  r.T = T, r.D = D;
  TDFLSH(T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}


// A blend either from its files and mole fractions or from its mixture file.
struct NamedBlend {
  const ProjectBlend* blend;
  const char* mixture_file;
  std::string name() const { return blend != nullptr ? blend->name : mixture_file; }
  CompVec load() const {
    return blend != nullptr ? setup_test::LoadProjectBlend(*blend) : flash_test::LoadMixtureFile(mixture_file);
  }
};

class BlendTwoPhaseStates : public setup_test::FreshLibrary {};

// The enthalpy of a saturated end (from TQFLSH at q 0 or 1) given to THFLSH.
// Before the fix the incipient phase came back with the density of the other
// end's bulk phase: a bubble-point vapour at the dew vapour's density
// (fugacities up to 18 % apart, R404A at 161.56 K) and a dew-point liquid at
// the bubble liquid's density (R410A 208.9 K: fugacities a factor 2 apart,
// R513A: a liquid at -12446 kPa).
struct SaturatedEnd {
  const ProjectBlend* blend;
  double T, q;
};
const SaturatedEnd kSaturatedEnds[] = {
    {&setup_test::kR404A, 161.56, 0.0}, {&setup_test::kR404A, 247.43, 0.0}, {&setup_test::kR404A, 310.81, 0.0},
    {&setup_test::kR410A, 208.875, 1.0}, {&setup_test::kR410A, 249.30, 0.0}, {&setup_test::kR513A, 213.45, 1.0},
    {&setup_test::kR507A, 235.33, 1.0}, {&setup_test::kR507A, 264.38, 0.0},
};

TEST_F(BlendTwoPhaseStates, TemperatureEnthalpyFlashOnASaturatedEndIsInEquilibrium) {
  for (const SaturatedEnd& c : kSaturatedEnds) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " +
                              std::to_string(c.q);
    const State sat = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(sat.ierr, 0) << where << ": " << sat.herr;
    const State r = th_flash(c.T, sat.h, z);
    flash_test::ExpectSwitchesAtRest(where);
    expect_saturated_end(r, z, c.q, where);
    EXPECT_NEAR(r.P / sat.P, 1.0, 1e-7) << where;
  }
}

// Dew points at a few kPa (from TQFLSH at q = 1) given back to PHFLSH and
// PSFLSH. The flash solves the bulk vapour at its own T, some 1e-10 K from
// the dew point's; before the fix the incipient liquid kept the density of
// the dew point's T, and its pressure missed P by up to 2e-3 (R410A at
// 0.12 kPa), far beyond what the stiff liquid's last digit allows.
struct LowPressureDew {
  const ProjectBlend* blend;
  double T;
};
const LowPressureDew kLowPressureDews[] = {
    {&setup_test::kR410A, 143.38608455631532}, {&setup_test::kR410A, 164.568}, {&setup_test::kR404A, 161.5603334},
    {&setup_test::kR507A, 161.8614112},        {&setup_test::kR513A, 159.854},
};

TEST_F(BlendTwoPhaseStates, PressureFlashesOnALowPressureDewPointHoldTheIncipientLiquidAtThePressure) {
  for (const LowPressureDew& c : kLowPressureDews) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const State dew = flash_test::TqFlash(c.T, 1.0, z);
    ASSERT_EQ(dew.ierr, 0) << c.blend->name << ": " << dew.herr;
    const State results[2] = {PhFlash(dew.P, dew.h, z), PsFlash(dew.P, dew.s, z)};
    for (int k = 0; k < 2; ++k) {
      const State& r = results[k];
      const std::string where = std::string(c.blend->name) + (k == 0 ? " PH" : " PS") + " T " + std::to_string(c.T);
      ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
      ASSERT_EQ(r.q, 1.0) << where;
      EXPECT_NEAR(r.T, dew.T, 1e-6) << where;
      EXPECT_NEAR(pressure_at(r.T, r.Dv, r.y) / dew.P, 1.0, 1e-8) << where << " vapour";
      // The liquid's pressure to the last digit of its density.
      double dPdD = 0.0;
      PDERD(r.T, r.Dl, r.x, dPdD);
      EXPECT_LE(std::abs(pressure_at(r.T, r.Dl, r.x) - dew.P), 1e-13 * r.Dl * dPdD) << where << " liquid";
    }
  }
}

// Dew points below 0.01 kPa by TQFLSH, and then by SATT, which the
// saturation store answers with the same point. Before the fix the liquid
// came out of the saturation solver a few 1e-12 off in density, which put
// its pressure 1e-3 off (R513A at 135.01 K), and the store handed that liquid
// on to SATT.
TEST_F(BlendTwoPhaseStates, DewPointsAtTheLowestPressuresHoldTheLiquidAtThePressure) {
  const LowPressureDew rows[] = {{&setup_test::kR513A, 135.0130153}, {&setup_test::kR454B, 127.4244314}};
  for (const LowPressureDew& c : rows) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const State tq = flash_test::TqFlash(c.T, 1.0, z);
    State satt;
    SATT(c.T, z, kPhaseVapour, satt.P, satt.Dl, satt.Dv, satt.x, satt.y, satt.ierr, satt.herr);
    const State results[2] = {tq, satt};
    for (int k = 0; k < 2; ++k) {
      const State& r = results[k];
      const std::string where = std::string(c.blend->name) + (k == 0 ? " TQFLSH" : " SATT");
      ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
      double dPdD = 0.0;
      PDERD(c.T, r.Dl, r.x, dPdD);
      EXPECT_LE(std::abs(pressure_at(c.T, r.Dl, r.x) - r.P), 1e-13 * r.Dl * dPdD) << where << " liquid";
    }
  }
}

// Bubble and dew points below 0.1 kPa by TQFLSH and back by PQFLSH. Before
// the fix the saturation solver compared ln(x phi) of the two phases, whose
// liquid term carries the stiff liquid's pressure noise (1e-7 of P at 0.005
// kPa), and took the density solver's vapour, settled only to 1e-10 kPa: the
// points stopped with fugacities up to 6e-8 apart, the vapour up to 1.4e-7 off
// in pressure, and PQFLSH returned TQFLSH's temperature only to 5e-7 K.
TEST_F(BlendTwoPhaseStates, SaturationPointsBelowATenthOfAKilopascalAreExactEquilibria) {
  const LowPressureDew rows[] = {{&setup_test::kR513A, 135.0130153},
                                 {&setup_test::kR454B, 127.4244314},
                                 {&setup_test::kR407C, 152.8915362}};
  for (const LowPressureDew& c : rows) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (const double q : {0.0, 1.0}) {
      const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(q);
      const State tq = flash_test::TqFlash(c.T, q, z);
      ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
      const State pq = flash_test::PqFlash(tq.P, q, z);
      ASSERT_EQ(pq.ierr, 0) << where << " PQFLSH: " << pq.herr;
      EXPECT_NEAR(pq.T, c.T, 1e-8) << where;
      State results[2] = {tq, pq};
      results[1].P = tq.P;
      for (const State& r : results) {
        EXPECT_NEAR(pressure_at(r.T, r.Dv, r.y) / r.P, 1.0, 1e-10) << where << " vapour";
        CompVec fl{}, fv{};
        int ierr = 0;
        std::string herr;
        FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
        FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
        for (int i = 1; i <= components(z); ++i) EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-10) << where << " component " << i;
      }
    }
  }
}

// Two-phase states inside the dome below 1 kPa: TQFLSH, and PQFLSH and PHFLSH
// back at its pressure. The passes are placed by the K-values between the
// bounds' tie lines. R508B at 123.6 K, q 0.8: those K-values place the root
// beyond the dew pressure (the splits' q stays near 0.74 down to it), and the
// iteration must converge from the tie lines' phases alone. R503 at 120.34 K
// converges from neither (its splits near the bubble pressure keep q at 0.73)
// and must still converge from the trial compositions' saturation points (its
// flashes at given P fail there, as they did before).
struct InsideLowPressureDome {
  NamedBlend blend;
  double T, q;
  bool round_trips;
};
const InsideLowPressureDome kInsideLowPressureDome[] = {
    {{&setup_test::kR454B, nullptr}, 127.4244314, 0.2, true},
    {{&setup_test::kR454B, nullptr}, 127.4244314, 0.8, true},
    {{&setup_test::kR404A, nullptr}, 161.5603334, 0.4, true},
    {{&setup_test::kR407C, nullptr}, 152.8915362, 0.6, true},
    {{nullptr, "R508B"}, 123.5972063, 0.8, true},
    {{nullptr, "R503"}, 120.34306807193411, 0.2, false},
};

TEST_F(BlendTwoPhaseStates, StatesInsideTheDomeBelowOneKilopascalAreEquilibriaThatTheFlashesReturnTo) {
  for (const InsideLowPressureDome& c : kInsideLowPressureDome) {
    const CompVec z = c.blend.load();
    const std::string where = c.blend.name() + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    ASSERT_LT(tq.P, 1.0) << where;
    // The stiff liquid's pressure to the last digits of its density.
    double dPdD = 0.0;
    PDERD(tq.T, tq.Dl, tq.x, dPdD);
    EXPECT_LE(std::abs(pressure_at(tq.T, tq.Dl, tq.x) - tq.P), 1e-13 * tq.Dl * dPdD) << where << " liquid";
    expect_vapour_and_balance(tq, z, where);
    flash_test::ExpectSwitchesAtRest(where);
    if (!c.round_trips) continue;
    const State pq = flash_test::PqFlash(tq.P, c.q, z);
    ASSERT_EQ(pq.ierr, 0) << where << " PQFLSH: " << pq.herr;
    EXPECT_NEAR(pq.T, c.T, 1e-6) << where << " PQFLSH";
    const State ph = PhFlash(tq.P, tq.h, z);
    ASSERT_EQ(ph.ierr, 0) << where << " PHFLSH: " << ph.herr;
    EXPECT_NEAR(ph.T, c.T, 1e-6) << where << " PHFLSH";
    EXPECT_NEAR(ph.q, c.q, 1e-6) << where << " PHFLSH";
  }
}

// A phase's pressure P(T, D) against the state's P, less what the equation
// resolves there (the rounding of P(T, D) and the last digit of D), over
// max(P, 1e-3 D R T): 1e-9 is what an answer must hold.
double resolved_pressure_miss(const State& r, double D, const CompVec& x) {
  constexpr double kGasConstant = 8.314462618;
  double dPdD = 0.0;
  PDERD(r.T, D, x, dPdD);
  const double resolved = PressureRounding(r.T, D, x) + std::numeric_limits<double>::epsilon() * D * std::abs(dPdD);
  const double scale = std::max(r.P, 1e-3 * D * kGasConstant * r.T);
  return std::max(0.0, std::abs(pressure_at(r.T, D, x) - r.P) - resolved) / scale;
}

// R454B next to its dew line at 137-183 K (0.04-8 kPa), where the liquid's
// D dP/dD is some 1e6 kPa: TQFLSH, and PQFLSH, PHFLSH and PSFLSH back at its
// pressure. Each answer is the state between its last two splits. Before the
// fix the liquid's density was taken on the chord between them, 3e-14 to
// 7e-14 off the curve, and its pressure missed P by 1.6e-9 to 3e-9 of the
// scale above (the random-state hunt's findings at these temperatures and
// fractions).
TEST_F(BlendTwoPhaseStates, StatesBetweenTwoSplitsHoldAStiffLiquidAtThePressure) {
  const struct {
    double T, q;
  } rows[] = {{178.29034114003991, 0.99565153453697619},
              {160.63717992614141, 0.99992469129488193},
              {183.32917100000000, 0.99991452650000000},
              {137.07362181860125, 0.99995404869895665}};
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR454B);
  for (const auto& c : rows) {
    const std::string where = "R454B T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    State pq = flash_test::PqFlash(tq.P, c.q, z);
    pq.P = tq.P;
    const State results[4] = {tq, pq, PhFlash(tq.P, tq.h, z), PsFlash(tq.P, tq.s, z)};
    const char* names[4] = {" TQFLSH", " PQFLSH", " PHFLSH", " PSFLSH"};
    for (int k = 0; k < 4; ++k) {
      const State& r = results[k];
      ASSERT_EQ(r.ierr, 0) << where << names[k] << ": " << r.herr;
      EXPECT_NEAR(r.T, tq.T, 1e-6) << where << names[k];
      EXPECT_LE(resolved_pressure_miss(r, r.Dl, r.x), 1e-9) << where << names[k] << " liquid";
      EXPECT_LE(resolved_pressure_miss(r, r.Dv, r.y), 1e-9) << where << names[k] << " vapour";
    }
  }
}

// Bubble and dew points of mixture-file blends at 1e-5 to 20 kPa, most far
// below the components' triple points (the sweep's states). Each must be an
// exact equilibrium that the other quality flash returns to, or an error.
// Before the fix: R422A's dew point, converged only after the step tolerance
// had been loosened, kept the liquid of the composition before the last step
// (P(T, Dl) 4.6 % off, fugacities 1.2e-6 apart); R508A and R417A came from
// the substitution fall-back with fugacities 1e-6 apart (PQFLSH 3.8e-6 K off
// R417A's temperature); R408A's Newton point failed the state checks of its
// liquid and the looser fall-back point was kept (2.2e-6 K); R516A's and
// R500's fall-back points had fugacities 31 times and 9e-6 apart, with ierr 0.
struct FarBelowTriple {
  const char* blend;
  bool temperature_given;
  double value, q;  // T [K] or P [kPa]
  bool must_converge;
};
const FarBelowTriple kFarBelowTriple[] = {
    {"R422A", true, 158.6367691, 1.0, true},     {"R508A", true, 161.6404568, 1.0, true},
    {"R417A", true, 160.865263258, 1.0, true},   {"R408A", true, 131.02989015, 0.0, true},
    {"R516A", true, 125.6179096, 1.0, false},    {"R500", false, 0.0003703880598, 1.0, false},
};

TEST_F(BlendTwoPhaseStates, SaturationPointsFarBelowTheTriplePointsAreEquilibriaOrErrors) {
  for (const FarBelowTriple& c : kFarBelowTriple) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const std::string where = std::string(c.blend) + (c.temperature_given ? " T " : " P ") +
                              std::to_string(c.value) + " q " + std::to_string(c.q);
    const State r = c.temperature_given ? flash_test::TqFlash(c.value, c.q, z) : flash_test::PqFlash(c.value, c.q, z);
    if (!c.must_converge && r.ierr > 0) continue;
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    const double P = c.temperature_given ? r.P : c.value;
    double dPdD = 0.0;
    PDERD(r.T, r.Dl, r.x, dPdD);
    EXPECT_LE(std::abs(pressure_at(r.T, r.Dl, r.x) - P), std::max(1e-10 * P, 1e-13 * r.Dl * dPdD))
        << where << " liquid";
    EXPECT_NEAR(pressure_at(r.T, r.Dv, r.y) / P, 1.0, 1e-10) << where << " vapour";
    CompVec fl{}, fv{};
    int ierr = 0;
    std::string herr;
    FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
    FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
    for (int i = 1; i <= components(z); ++i) EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-10) << where << " component " << i;
    // The other quality flash returns to the point.
    const State back = c.temperature_given ? flash_test::PqFlash(P, c.q, z) : flash_test::TqFlash(r.T, c.q, z);
    ASSERT_EQ(back.ierr, 0) << where << " back: " << back.herr;
    if (c.temperature_given) EXPECT_NEAR(back.T, c.value, 1e-8) << where;
    else EXPECT_NEAR(back.P / c.value, 1.0, 1e-9) << where;
  }
}

// R409A bubble points at 0.00025 and 0.047 kPa, their liquid density given
// back to TDFLSH. The liquid resolves its pressure only to its density's last
// digits (P(T, D) 5e-4 off the bubble pressure at 0.00025 kPa); before the fix
// TDFLSH returned that pressure instead of the bubble point's.
TEST_F(BlendTwoPhaseStates, DensityFlashAtALowPressureBubbleLiquidReturnsTheBubblePressure) {
  const CompVec z = flash_test::LoadMixtureFile("R409A");
  for (const double T : {115.5641921, 143.8592462}) {
    const std::string where = "R409A T " + std::to_string(T);
    const State bubble = flash_test::TqFlash(T, 0.0, z);
    ASSERT_EQ(bubble.ierr, 0) << where << ": " << bubble.herr;
    const State r = td_flash(T, bubble.D, z);
    ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
    EXPECT_NEAR(r.P / bubble.P, 1.0, 1e-9) << where;
    EXPECT_NEAR(r.q, 0.0, 1e-12) << where;
  }
}

// A compressed R404A liquid next to the enthalpy minimum of its isotherm
// (291.53 K, 5698.75 kPa): the two roots of T and h lie 1.5 kPa apart and h
// changes by 4e-6 J/mol per kPa. THFLSH asked for the denser root stopped
// its density iteration on a residual of 1e-12 of h, which left P 7e-7 off.
TEST_F(BlendTwoPhaseStates, TemperatureEnthalpyFlashNextToTheIsothermsMinimumReturnsThePressure) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  const double T = 291.5283649, P = 5698.75250699;
  State tp;
  TPFLSH(T, P, z, tp.D, tp.Dl, tp.Dv, tp.x, tp.y, tp.q, tp.e, tp.h, tp.s, tp.Cv, tp.Cp, tp.w, tp.ierr, tp.herr);
  ASSERT_EQ(tp.ierr, 0) << tp.herr;
  const State r = th_flash(T, tp.h, z, kHigherRoot);
  ASSERT_LE(r.ierr, 0) << r.herr;
  EXPECT_NEAR(r.P / P, 1.0, 1e-8);
  EXPECT_NEAR(r.D / tp.D, 1.0, 1e-9);
}

// Bulk densities on a saturated end (the sweep's states, the saturated
// densities to ten digits) given to TDFLSH. Before the fix the state came back
// with the start estimate's incipient vapour (R404A at 341.46 K: fugacities
// 48 % apart, P(T, D) 0.4 % off) or with x = y = z at q = 1 (R410A at
// 313.88 K).
struct SaturatedDensity {
  const ProjectBlend* blend;
  double T, D, q;
};
const SaturatedDensity kSaturatedDensities[] = {
    {&setup_test::kR404A, 341.459962, 7.141666344, 0.0},
    {&setup_test::kR410A, 313.8840534, 1.454870879, 1.0},
};

TEST_F(BlendTwoPhaseStates, DensityFlashOnASaturatedEndIsThatSaturationPoint) {
  for (const SaturatedDensity& c : kSaturatedDensities) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " D " +
                              std::to_string(c.D);
    const State sat = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(sat.ierr, 0) << where << ": " << sat.herr;
    const State r = td_flash(c.T, c.D, z);
    expect_saturated_end(r, z, c.q, where);
    EXPECT_NEAR(r.P / sat.P, 1.0, 1e-7) << where;
  }
}

// Near-azeotropes at given pressure: bubble and dew points less than 1 mK
// apart. Before the fix PQFLSH, PHFLSH and PSFLSH returned there the given
// quality with x = y = z and the saturated bulk densities, a state whose
// entropy missed by up to 60 % (R507A at 62.8 kPa, R513A at 954 kPa).
struct NarrowSpan {
  const ProjectBlend* blend;
  double P, q;
};
const NarrowSpan kNarrowSpans[] = {
    {&setup_test::kR507A, 62.80273208, 0.2}, {&setup_test::kR507A, 62.8026359, 0.4},
    {&setup_test::kR507A, 66.87261527, 0.8}, {&setup_test::kR513A, 954.4449921, 0.2},
    {&setup_test::kR513A, 939.9741451, 0.6},
};

TEST_F(BlendTwoPhaseStates, NearAzeotropesAtGivenPressureSplitIntoTwoCompositions) {
  for (const NarrowSpan& c : kNarrowSpans) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " P " + std::to_string(c.P) + " q " +
                              std::to_string(c.q);
    State r = flash_test::PqFlash(c.P, c.q, z);
    r.P = c.P, r.q = c.q;
    expect_equilibrium(r, z, where);
    EXPECT_NEAR(r.h / split_enthalpy(r), 1.0, 1e-7) << where;
    // Round trip: the pressure-enthalpy flash returns the temperature.
    const State back = PhFlash(c.P, r.h, z);
    expect_equilibrium(back, z, where + " (PHFLSH)");
    EXPECT_NEAR(back.T, r.T, 1e-6) << where;
    EXPECT_NEAR(back.q, c.q, 1e-6) << where;
  }
}

// Splits at given quality and given density held to the digits of the
// checks: before the fix the quality iteration stopped at residuals up to
// 5e-6 (the balance of z off by 1e-7 to 1.2e-6) and the density iteration
// relaxed its tolerance to 1e-5 (bulk densities off by up to 3.5e-6).
struct Converged {
  const ProjectBlend* blend;
  double P, q;
};
const Converged kConverged[] = {
    {&setup_test::kR407C, 1000.0, 0.3}, {&setup_test::kR407C, 3168.4, 0.5}, {&setup_test::kR404A, 152.38, 0.5},
    {&setup_test::kR507A, 3468.8, 0.2}, {&setup_test::kR410A, 138.65, 0.7}, {&setup_test::kR454B, 2000.0, 0.9},
};

TEST_F(BlendTwoPhaseStates, QualityAndDensityFlashesConvergeToTheDigitsOfTheState) {
  for (const Converged& c : kConverged) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " P " + std::to_string(c.P) + " q " +
                              std::to_string(c.q);
    State r = flash_test::PqFlash(c.P, c.q, z);
    r.P = c.P, r.q = c.q;
    expect_equilibrium(r, z, where);
    // The same state from its temperature and bulk density.
    const State td = td_flash(r.T, r.D, z);
    expect_equilibrium(td, z, where + " (TDFLSH)");
    EXPECT_NEAR(1.0 / ((1.0 - td.q) / td.Dl + td.q / td.Dv) / r.D, 1.0, 1e-8) << where;
    EXPECT_NEAR(td.P / c.P, 1.0, 1e-7) << where;
    EXPECT_NEAR(td.q, c.q, 1e-7) << where;
  }
}

// R407C within some 3 K of its critical point, where bubble and dew points
// both exist (the sweep's states). Before the fix every TP split between them
// failed (the phase estimate sent the substitution to a saturated end, and the
// substitution stopped with fugacities 1e-6 apart, which no split accepts),
// and PQFLSH and TQFLSH returned 226 after 150-300 ms.
struct NearCritical {
  bool pressure_given;
  double value, q;  // P in kPa or T in K
};
const NearCritical kNearCritical[] = {
    {true, 4577.2446, 0.2}, {true, 4577.2446, 0.8}, {true, 4461.36499, 0.6},
    {false, 355.0494901, 0.6}, {false, 354.6807981, 0.6}, {false, 356.319728, 0.6},
};

TEST_F(BlendTwoPhaseStates, NearCriticalSplitsOfR407CConvergeBothWays) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const NearCritical& c : kNearCritical) {
    const std::string where = std::string(c.pressure_given ? "P " : "T ") + std::to_string(c.value) + " q " +
                              std::to_string(c.q);
    State r = c.pressure_given ? flash_test::PqFlash(c.value, c.q, z) : flash_test::TqFlash(c.value, c.q, z);
    if (c.pressure_given) r.P = c.value;
    r.q = c.q;
    expect_equilibrium(r, z, where);
    // Round trips through the other quality flash and the TP flash.
    const State back = c.pressure_given ? flash_test::TqFlash(r.T, c.q, z) : flash_test::PqFlash(r.P, c.q, z);
    ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
    EXPECT_NEAR(back.T, r.T, 1e-6) << where;
    EXPECT_NEAR(back.P / r.P, 1.0, 1e-8) << where;
    const State tp = flash_test::TpFlash(r.T, r.P, z);
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    EXPECT_NEAR(tp.q, c.q, 1e-6) << where;
  }
}

// A blend of wide glide at given P: the enthalpy and entropy of a split given
// back to PHFLSH and PSFLSH return its temperature to 1e-6 K. R448A (five
// components, some 5 K of glide): with the enthalpy or entropy residual
// accepted at 1e-7 of its value the temperature came back up to 1.7e-6 K off.
struct WideGlide {
  double P, q;
};
const WideGlide kWideGlide[] = {{2389.860631, 0.6}, {2223.854842, 0.6}, {4433.475023, 0.4}, {4255.536093, 0.8},
                                {1161.976575, 0.87}};

TEST_F(BlendTwoPhaseStates, PressureCaloricFlashesOfAWideGlideBlendReturnTheTemperature) {
  SETHPATH(PROJECT_DATA_DIR);
  CompVec z{};
  int ierr = 0;
  SETMIXTURE("R448A", z, ierr);
  ASSERT_LE(ierr, 0);
  for (const WideGlide& c : kWideGlide) {
    const std::string where = "R448A P " + std::to_string(c.P) + " q " + std::to_string(c.q);
    State r = flash_test::PqFlash(c.P, c.q, z);
    r.P = c.P, r.q = c.q;
    expect_equilibrium(r, z, where);
    const State ph = PhFlash(c.P, r.h, z);
    expect_equilibrium(ph, z, where + " (PHFLSH)");
    EXPECT_NEAR(ph.T, r.T, 1e-6) << where << " (PHFLSH)";
    const State ps = PsFlash(c.P, r.s, z);
    expect_equilibrium(ps, z, where + " (PSFLSH)");
    EXPECT_NEAR(ps.T, r.T, 1e-6) << where << " (PSFLSH)";
  }
}

// Bulk densities of splits at near-azeotropes and near the critical point
// (from TQFLSH at the sweep's temperatures) given back to TDFLSH. Before the
// fix the pressure iteration never met its density tolerance (the vapour
// fraction of a split at given T and P is fixed only to some 1e-8 when the
// phases hardly differ; a glide below 1e-7 got no pressure bracket at all), or
// the bubble-point estimate put the density outside the envelope, and the
// flash fell back to the single phase at the given density with ierr 0: a
// pressure up to 38 % off (R515A at 320.9 K).
struct AzeotropeSplit {
  NamedBlend blend;
  double T, q;
};
const AzeotropeSplit kAzeotropeSplits[] = {
    {{nullptr, "R515A"}, 320.9483474, 0.2},        {{nullptr, "R515B"}, 358.1731865, 0.2},
    {{nullptr, "R503"}, 289.3152524, 0.2},         {{&setup_test::kR513A, nullptr}, 366.1884751, 0.2},
    {{&setup_test::kR410A, nullptr}, 343.256561, 0.6}, {{&setup_test::kR454B, nullptr}, 349.6625229, 0.2},
};

TEST_F(BlendTwoPhaseStates, DensityFlashAtNearAzeotropesReturnsTheSplit) {
  for (const AzeotropeSplit& c : kAzeotropeSplits) {
    const CompVec z = c.blend.load();
    const std::string where = c.blend.name() + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State split = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(split.ierr, 0) << where << ": " << split.herr;
    const State r = td_flash(c.T, split.D, z);
    flash_test::ExpectSwitchesAtRest(where);
    expect_equilibrium(r, z, where);
    EXPECT_NEAR(1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv) / split.D, 1.0, 1e-8) << where;
    EXPECT_NEAR(r.P / split.P, 1.0, 1e-7) << where;
    EXPECT_NEAR(r.q, c.q, 1e-6) << where;
  }
}

// Liquid densities next to the bubble point at some 1e-3 kPa, where the
// incipient vapour is 1e7 times less dense than the liquid: the lever rule's
// vapour fraction is below 1e-9 for a liquid 0.5 % lighter or denser than the
// saturated one. Before the fix both came back as the bubble point itself:
// the lighter one with its bulk density off by 1e-3, the denser one (a
// compressed liquid at 3473 kPa) at 0.0008 kPa, and a denser R500 liquid
// that splits into two liquids as the bubble point too.
TEST_F(BlendTwoPhaseStates, DensityFlashNextToALowPressureBubblePointTellsTheSides) {
  {
    const CompVec z = flash_test::LoadMixtureFile("R500");
    const double T = 120.5540862, D = 16.30;
    const State bubble = flash_test::TqFlash(T, 0.0, z);
    ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
    ASSERT_LT(D, bubble.D);
    // The split next to the bubble point (a liquid at 1e-3 kPa whose pressure
    // its density's last digits move by 1e-6): its liquid is z to within what
    // the vapour fraction takes from it, q |y - z|.
    const State r = td_flash(T, D, z);
    ASSERT_LE(r.ierr, 0) << r.herr;
    EXPECT_GT(r.q, 0.0);
    EXPECT_NEAR(1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv) / D, 1.0, 1e-8);
    EXPECT_NEAR(r.P / bubble.P, 1.0, 1e-7);
    EXPECT_NEAR(r.Dl / bubble.Dl, 1.0, 1e-10);
    EXPECT_NEAR(r.Dv / bubble.Dv, 1.0, 1e-7);
    EXPECT_LT(composition_gap(r.x, z, 2), 1e-9);
    EXPECT_LT(composition_gap(r.y, bubble.y, 2), 1e-7);
    EXPECT_LT(r.q * composition_gap(r.y, z, 2), 1e-9) << "balance of z";
  }
  {
    // Denser still, R500 splits into two liquids (the TP flash's split at
    // 4974 kPa, its Gibbs energy below the single liquid's): the density
    // flash returns that split, never the single liquid. Two liquids pin the
    // pressure only loosely: 1e-7 in P is 1e-13 in their bulk density.
    const CompVec z = flash_test::LoadMixtureFile("R500");
    const State split = flash_test::TpFlash(120.5540862, 4974.38655771, z);
    ASSERT_EQ(split.ierr, 0) << split.herr;
    ASSERT_GT(split.q, 0.0);
    ASSERT_LT(split.q, 1.0);
    const State r = td_flash(120.5540862, split.D, z);
    expect_equilibrium(r, z, "R500 two liquids");
    EXPECT_NEAR(1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv) / split.D, 1.0, 1e-8);
    EXPECT_NEAR(r.P / split.P, 1.0, 1e-6);
  }
  {
    const CompVec z = flash_test::LoadMixtureFile("R516A");
    const double T = 125.6179096, P = 3473.1820596;
    const State liquid = flash_test::TpFlash(T, P, z);
    ASSERT_EQ(liquid.ierr, 0) << liquid.herr;
    const State r = td_flash(T, liquid.D, z);
    ASSERT_LE(r.ierr, 0) << r.herr;
    EXPECT_EQ(composition_gap(r.x, r.y, components(z)), 0.0) << "R516A compressed liquid: a split";
    EXPECT_NEAR(r.P / P, 1.0, 1e-8);
    EXPECT_NEAR(r.h / liquid.h, 1.0, 1e-9);
  }
}

// The isotherm at the flash's Tmax (no saturation there) whose enthalpy has a
// minimum: two single-phase states share T and h. Before the fix the extremum
// was searched only above Tmax, so at Tmax itself the lower-density root
// (kr 1) came back as the root at some 200 MPa with warning -239 (R404A,
// R507A at 1.5 times their critical temperature).
TEST_F(BlendTwoPhaseStates, TemperatureEnthalpyFlashOnTheTmaxIsothermReturnsTheRootAskedFor) {
  const ProjectBlend* const blends[] = {&setup_test::kR404A, &setup_test::kR507A};
  for (const ProjectBlend* blend : blends) {
    const CompVec z = setup_test::LoadProjectBlend(*blend);
    double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
    int ierr = 0;
    std::string herr;
    SATMAXTP(0, z, Tmax, Pmax, Dmax, ierr, herr);
    for (const double P : {900.0, 4900.0}) {
      const std::string where = std::string(blend->name) + " P " + std::to_string(P);
      const State gas = flash_test::TpFlash(Tmax, P, z);
      ASSERT_EQ(gas.ierr, 0) << where << ": " << gas.herr;
      const State lower = th_flash(Tmax, gas.h, z, kLowerRoot);
      ASSERT_LE(lower.ierr, 0) << where << ": " << lower.herr;
      EXPECT_NEAR(lower.P / P, 1.0, 1e-8) << where;
      EXPECT_NEAR(lower.D / gas.D, 1.0, 1e-8) << where;
      // The higher-density root: the same enthalpy at a density where the
      // isotherm rises.
      const State higher = th_flash(Tmax, gas.h, z, kHigherRoot);
      ASSERT_LE(higher.ierr, 0) << where << ": " << higher.herr;
      EXPECT_GT(higher.D, 5.0 * gas.D) << where;
      double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0, h_up = 0.0;
      PEHSG(Tmax, higher.D, z, p, e, h, s, g);
      PEHSG(Tmax, higher.D * 1.001, z, p, e, h_up, s, g);
      EXPECT_NEAR(h / gas.h, 1.0, 1e-8) << where;
      EXPECT_GT(h_up, h) << where;
    }
  }
}

// R436A's dew point at 90.56 K lies at 2.6e-8 kPa, below isobutane's triple
// point. There neither saturation point at P can be solved, and PHFLSH used to
// hand the dew point's enthalpy to a liquid solve: a stretched liquid at 333.6
// K and 9.15 mol/dm3 with warning -235. An answer must be an error or a state
// at the dew point's temperature.
TEST_F(BlendTwoPhaseStates, PressureEnthalpyFlashBelowTheTriplePointsIsNoStretchedLiquid) {
  const CompVec z = flash_test::LoadMixtureFile("R436A");
  const State dew = flash_test::TqFlash(90.5588434523, 1.0, z);
  ASSERT_EQ(dew.ierr, 0) << dew.herr;
  const State r = PhFlash(dew.P, dew.h, z);
  if (r.ierr > 0) return;
  EXPECT_NEAR(r.T, dew.T, 1e-6) << "ierr " << r.ierr << ": " << r.herr;
  EXPECT_NEAR(pressure_at(r.T, r.D, z) / dew.P, 1.0, 1e-8);
}

// Two-phase states from TQFLSH given back by their pressure and enthalpy or
// entropy. The iteration's split holds T to some
// 1e-12 but its own vapour fraction only to its residual: before the fix q
// missed the lever rule on the phases by up to 8e-10 (R410A near Tc) and the
// bulk density, which follows q some Dl/Dv times, by up to 1.5e-8 (R513A at
// q 0.01). The answer's q is that of the lever on TP's phases at its T and P,
// and q and D are those of the state given.
struct CaloricSplit {
  const ProjectBlend* blend;
  const char* code;  // "PH" or "PS"
  double T, q;
};
const CaloricSplit kCaloricSplits[] = {
    {&setup_test::kR410A, "PH", 337.1735334, 0.3},  {&setup_test::kR513A, "PH", 258.0997434, 0.01},
    {&setup_test::kR513A, "PS", 232.6999145, 0.01}, {&setup_test::kR454B, "PS", 242.4483585, 0.01},
};

double bulk_density(double q, double Dl, double Dv) { return 1.0 / ((1.0 - q) / Dl + q / Dv); }

TEST_F(BlendTwoPhaseStates, CaloricFlashesTakeTheFractionOfTheLeverOnTheirPhases) {
  for (const CaloricSplit& c : kCaloricSplits) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " " + c.code + " T " + std::to_string(c.T) + " q " +
                              std::to_string(c.q);
    const State seed = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(seed.ierr, 0) << where << ": " << seed.herr;
    const State r = c.code[1] == 'H' ? PhFlash(seed.P, seed.h, z) : PsFlash(seed.P, seed.s, z);
    ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
    const State tp = flash_test::TpFlash(r.T, r.P, z);
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    const bool entropy = c.code[1] == 'S';
    double P = 0.0, e = 0.0, hl = 0.0, sl = 0.0, hv = 0.0, sv = 0.0, g = 0.0;
    PEHSG(r.T, tp.Dl, tp.x, P, e, hl, sl, g);
    PEHSG(r.T, tp.Dv, tp.y, P, e, hv, sv, g);
    const double q_lever = entropy ? (seed.s - sl) / (sv - sl) : (seed.h - hl) / (hv - hl);
    EXPECT_NEAR(r.q, q_lever, 1e-11) << where;
    EXPECT_NEAR(r.D / bulk_density(q_lever, tp.Dl, tp.Dv), 1.0, 1e-10) << where;
    EXPECT_NEAR(r.q, c.q, 1e-10) << where;
    EXPECT_NEAR(r.D / seed.D, 1.0, 1e-9) << where;
  }
}

}  // namespace
}  // namespace valmeko
