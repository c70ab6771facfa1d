// Density from temperature and pressure: every project fluid at the liquid,
// vapour and supercritical check states, the root choice at saturation, the
// start-value rules and the failure exits.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "../properties/properties_fixture.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/error_sentinel.h"
#include "library/flash/density_solver.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/flash/spinodal.h"
#include "library/interface/flags.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/pressure.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_hooks.h"

namespace valmeko::testing {
namespace {

struct CheckState {
  const char* file;
  double T, D;  // K, mol/dm3 (independent check values)
  double P;     // kPa, the check pressure (published gas constant)
};

// Liquid, vapour and supercritical states of every project fluid.
constexpr CheckState kLiquid[] = {
    {"R134A.FLD", 261.94837661, 13.0504743016, 382.522783172},
    {"R32.FLD", 245.878500314, 21.9809408974, 611.217004469},
    {"R125.FLD", 237.424097719, 12.2373973758, 358.334386657},
    {"R143A.FLD", 242.099900608, 13.3466439348, 411.949228643},
    {"R1234YF.FLD", 257.495, 10.7355975067, 358.208764119},
    {"R1234ZEE.FLD", 267.759101823, 11.0157847317, 353.488215887},
    {"R22.FLD", 258.506500006, 15.3884921336, 600.221756781},
    {"PROPANE.FLD", 258.923006266, 12.4206776159, 598.954301152},
    {"ISOBUTAN.FLD", 285.467, 9.74835322312, 475.639294464},
    {"NITROGEN.FLD", 88.3344, 26.9416499381, 623.365175698},
};
constexpr CheckState kVapour[] = {
    {"R134A.FLD", 336.790769927, 0.375765102393, 915.72134405},
    {"R32.FLD", 316.129500404, 0.591705240046, 1331.70143413},
    {"R125.FLD", 305.25955421, 0.373039114892, 827.305594665},
    {"R143A.FLD", 311.271300781, 0.39207606389, 875.542192051},
    {"R1234YF.FLD", 331.065, 0.32694357377, 783.05369255},
    {"R1234ZEE.FLD", 344.261702345, 0.330713995481, 825.925340265},
    {"R22.FLD", 332.365500007, 0.497086476132, 1193.25503891},
    {"PROPANE.FLD", 332.901008056, 0.437738025863, 1052.96540019},
    {"ISOBUTAN.FLD", 367.029, 0.333161559038, 884.922294215},
    {"NITROGEN.FLD", 113.5728, 1.09598266902, 896.378969947},
};
constexpr CheckState kSupercritical[] = {
    {"R134A.FLD", 449.054359902, 5.51924518396, 11528.2391897},
    {"R32.FLD", 421.506000539, 8.96509239942, 16038.6879694},
    {"R125.FLD", 407.012738947, 5.25518237484, 10168.8770595},
    {"R143A.FLD", 415.028401042, 5.6412997126, 10393.0684767},
    {"R1234YF.FLD", 441.42, 4.598, 9368.64480519},
    {"R1234ZEE.FLD", 459.015603126, 4.71873305027, 10324.1305545},
    {"R22.FLD", 443.15400001, 6.66404200081, 13477.0833581},
    {"PROPANE.FLD", 443.868010741, 5.50000068581, 11105.747959},
    {"ISOBUTAN.FLD", 489.372, 4.26773246711, 9602.7917989},
    {"NITROGEN.FLD", 151.4304, 12.3022916101, 8306.29940779},
};

// Saturation at 0.8 Tc: T, P, liquid and vapour densities (check values).
struct SatState {
  const char* file;
  double T, P, Dl, Dv;
};
constexpr SatState kSaturation[] = {
    {"R134A.FLD", 299.369573268, 689.888414262, 11.7813737115, 0.328868887775},
    {"R32.FLD", 281.004000359, 1038.0024294, 19.7503884802, 0.543942617129},
    {"R125.FLD", 271.341825965, 633.029846597, 11.065896638, 0.330700827433},
};

class DensitySolverTest : public ::testing::Test {
 protected:
  void Load(const char* file) {
    ASSERT_TRUE(LoadProjectFluid(file));
    FLASHFLAGS.nesting = 0;
  }
  CompVec x = PureComposition();

  // TPRHO at the library's own pressure of (T, D): the density must come back.
  void ExpectRoundTrip(const CheckState& s, int kph) {
    SCOPED_TRACE(std::string(s.file) + " kph " + std::to_string(kph));
    Load(s.file);
    double P = 0.0;
    PRESTD(s.T, s.D, x, P);
    // The library's pressure differs from the check pressure only through the
    // gas constant: 8.3144598 in the library, the published equation's own
    // value in the check (8.314510 for R22: 6e-6 relative).
    EXPECT_NEAR(P, s.P, 1e-5 * s.P);
    double D = 0.0;
    int ierr = kErrorNotSet;
    std::string herr;
    TPRHO(s.T, P, x, kph, kNoStartValues, D, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(D, s.D, 1e-9 * s.D);
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
  }
};

TEST_F(DensitySolverTest, LiquidRootOfEveryFluid) {
  for (const auto& s : kLiquid) ExpectRoundTrip(s, kPhaseLiquid);
}

TEST_F(DensitySolverTest, VapourRootOfEveryFluid) {
  for (const auto& s : kVapour) ExpectRoundTrip(s, kPhaseVapour);
}

TEST_F(DensitySolverTest, SupercriticalRootWhateverThePhaseFlag) {
  for (const auto& s : kSupercritical) {
    ExpectRoundTrip(s, kPhaseLiquid);
    ExpectRoundTrip(s, kPhaseVapour);
  }
}

TEST_F(DensitySolverTest, StartValueIsUsedAndGivesTheSameRoot) {
  for (const auto& s : kLiquid) {
    Load(s.file);
    double P = 0.0;
    PRESTD(s.T, s.D, x, P);
    double D = 1.05 * s.D;
    int ierr = 0;
    std::string herr;
    TPRHO(s.T, P, x, kPhaseNotGiven, kStartValuesGiven, D, ierr, herr);
    EXPECT_EQ(ierr, 0) << s.file << herr;
    EXPECT_NEAR(D, s.D, 1e-9 * s.D) << s.file;
  }
}

// On the saturation line both roots exist: kph picks one of them.
TEST_F(DensitySolverTest, RootChoiceAtSaturation) {
  for (const SatState& s : kSaturation) {
    SCOPED_TRACE(s.file);
    Load(s.file);
    double Pl = 0.0, Pv = 0.0;
    PRESTD(s.T, s.Dl, x, Pl);
    PRESTD(s.T, s.Dv, x, Pv);
    EXPECT_NEAR(Pl, s.P, 1e-4 * s.P);
    EXPECT_NEAR(Pv, s.P, 1e-4 * s.P);
    int ierr = 0;
    std::string herr;
    double D = 0.0;
    TPRHO(s.T, Pl, x, kPhaseLiquid, kNoStartValues, D, ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    EXPECT_NEAR(D, s.Dl, 1e-9 * s.Dl);
    D = 0.0;
    TPRHO(s.T, Pv, x, kPhaseVapour, kNoStartValues, D, ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    EXPECT_NEAR(D, s.Dv, 1e-9 * s.Dv);
    // A hair inside each single-phase side: still the root of the phase asked for.
    TPRHO(s.T, 1.001 * s.P, x, kPhaseLiquid, kNoStartValues, D, ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    EXPECT_NEAR(D, s.Dl, 2e-3 * s.Dl);
    TPRHO(s.T, 0.999 * s.P, x, kPhaseVapour, kNoStartValues, D, ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    EXPECT_NEAR(D, s.Dv, 2e-3 * s.Dv);
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
  }
}

TEST_F(DensitySolverTest, NearZeroPressureGivesTheIdealGasOrNothing) {
  Load("R134A.FLD");
  int ierr = kErrorNotSet;
  std::string herr = "untouched";
  double D = 5.0;
  TPRHO(300.0, 0.0, x, kPhaseLiquid, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(D, 0.0);
  D = 5.0;
  TPRHO(300.0, 0.0, x, kPhaseVapour, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(D, 0.0);
  TPRHO(300.0, 1e-9, x, kPhaseVapour, kNoStartValues, D, ierr, herr);
  EXPECT_DOUBLE_EQ(D, 1e-9 / (8.3144598 * 300.0));
  // A call from outside the library gets a clean error pair (an earlier
  // error left in it read as a failure of this call); inner calls keep theirs.
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(herr.find_first_not_of(' '), std::string::npos) << herr;
  ierr = kErrorNotSet, herr = "untouched";
  {
    NestingGuard nested;
    TPRHO(300.0, 1e-9, x, kPhaseVapour, kNoStartValues, D, ierr, herr);
  }
  EXPECT_EQ(ierr, kErrorNotSet);
  EXPECT_EQ(herr, "untouched");
  // Under "RETURN ERRORS" 1 (texts always formed) the call from outside kept the
  // caller's error pair, cleared only at a counter of exactly 0; now it is cleared.
  int setting = 0, flag_ierr = 0;
  std::string flag_herr;
  FLAGS("RETURN ERRORS", 1, setting, flag_ierr, flag_herr);
  ierr = kErrorNotSet, herr = "untouched";
  TPRHO(300.0, 1e-9, x, kPhaseVapour, kNoStartValues, D, ierr, herr);
  FLAGS("RETURN ERRORS", 0, setting, flag_ierr, flag_herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(herr.find_first_not_of(' '), std::string::npos) << herr;
}

TEST_F(DensitySolverTest, FailureExits) {
  Load("R134A.FLD");
  double tc = 0, pc = 0, dc = 0;
  int ierr = 0;
  std::string herr;
  CRITMX(x, tc, pc, dc, ierr, herr);

  // No phase preference and no start value below the critical point.
  double D = 3.25;
  TPRHO(300.0, 500.0, x, kPhaseNotGiven, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(ierr, kDensityPhaseIllegal);
  EXPECT_EQ(D, 3.25);
  EXPECT_EQ(herr.find("[TPRHO error 201] Illegal input to TPRHO (kph <= 0); use TPFLSH instead."), 0u) << herr;
  // Above Tc the pseudo-saturation line decides: no error.
  TPRHO(1.1 * tc, 500.0, x, kPhaseNotGiven, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;

  // A strict vapour root asked for where only the liquid exists.
  D = 0.0;
  TPRHO(0.8 * tc, 2.0 * 689.888414262, x, kPhaseVapourBranch, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(ierr, kVapourDensityNotConverged);
  EXPECT_LE(D, dc);
  EXPECT_NE(herr.find("[TPRHO error 203] Vapor iteration has not converged for T = "), std::string::npos) << herr;

  // T <= 0 is refused as an input (no iteration ran, so not 203).
  TPRHO(0.0, 500.0, x, kPhaseLiquid, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(ierr, kInputNotPositive);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// Inside an enclosing flash only the number comes back and the counter is kept.
TEST_F(DensitySolverTest, NestedCallFormsNoText) {
  Load("R134A.FLD");
  double D = 0.0;
  int ierr = 0;
  std::string herr;
  {
    NestingGuard outer;
    TPRHO(300.0, 500.0, x, kPhaseNotGiven, kNoStartValues, D, ierr, herr);
    EXPECT_EQ(FLASHFLAGS.nesting, 1);
  }
  EXPECT_EQ(ierr, kDensityPhaseIllegal);
  EXPECT_EQ(herr.find("[TPRHO"), std::string::npos);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// A blend's solve without a start value, asked again: the same density to the
// bit, and the same term caches after it (a pressure evaluated next at that
// density comes out the same), whatever was solved in between.
class BlendDensitySolverTest : public setup_test::FreshR410A {
 protected:
  // The density and the pressure evaluated right after at it.
  std::pair<double, double> SolveAndEvaluate(double T, double P, int kph) {
    double D = 0.0, Pd = 0.0;
    int ierr = kErrorNotSet;
    std::string herr;
    TPRHO(T, P, z, kph, kNoStartValues, D, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    PRESTD(T, D, z, Pd);
    return {D, Pd};
  }
};

TEST_F(BlendDensitySolverTest, RepeatedSolveGivesTheSameDensityAndCaches) {
  struct Case {
    double T, P;
    int kph;
  };
  constexpr Case kCases[] = {{250.0, 2000.0, kPhaseLiquid},
                             {200.0, 101.325, kPhaseLiquid},
                             {300.0, 500.0, kPhaseVapour},
                             {320.0, 1500.0, kPhaseVapour}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.P) + " kPa, kph " + std::to_string(c.kph));
    const auto [D1, P1] = SolveAndEvaluate(c.T, c.P, c.kph);
    EXPECT_NEAR(P1, c.P, 1e-9 * c.P);
    SolveAndEvaluate(c.T + 7.0, 1.5 * c.P, c.kph);
    const auto [D2, P2] = SolveAndEvaluate(c.T, c.P, c.kph);
    EXPECT_EQ(D2, D1);
    EXPECT_EQ(P2, P1);
  }
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// An iteration that stalls far from any root scans around the same density
// pass after pass. Where no root of the phase exists (the pressure lies above
// the vapour branch's highest one) the solve fails with the vapour code, and
// the term caches are left as the last scan leaves them: a pressure asked next
// 1e-12 from the density returned is formed afresh, as from empty caches.
TEST_F(BlendDensitySolverTest, StalledVapourSolveFailsAndLeavesTheCachesOfItsScan) {
  struct Case {
    double T, P;
  };
  constexpr Case kCases[] = {{143.3860846, 4777.5115}, {164.5680018, 4777.5115}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.P) + " kPa");
    double Ds = 0.0, Ps = 0.0;
    int ierr = 0;
    std::string herr;
    VAPSPNDL(c.T, z, Ds, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    PRESTD(c.T, Ds, z, Ps);
    ASSERT_LT(Ps, c.P);
    double D = 0.0;
    TPRHO(c.T, c.P, z, kPhaseVapour, kNoStartValues, D, ierr, herr);
    EXPECT_EQ(ierr, kVapourDensityNotConverged) << herr;
    const double Dnext = D * (1.0 + 1e-12);
    double after = 0.0, fresh = 0.0;
    PRESTD(c.T, Dnext, z, after);
    ResetHelmholtzCache();
    ClearDepartureCache();
    PRESTD(c.T, Dnext, z, fresh);
    EXPECT_EQ(after, fresh);
  }
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// A liquid asked below the liquid branch whose iteration scans around the same
// densities again before it reaches the vapour-like root: the root reproduces
// the pressure.
TEST_F(BlendDensitySolverTest, RescannedSolveReachesItsRoot) {
  CompVec x{};
  x[1] = 0.64825879990654456;
  x[2] = 0.3517412000934555;
  const double T = 339.3708408, P = 4225.427073;
  double Dl = 0.0, Pl = 0.0;
  int ierr = 0;
  std::string herr;
  LIQSPNDL(T, x, Dl, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  PRESTD(T, Dl, x, Pl);
  double D = 0.0;
  TPRHO(T, P, x, kPhaseLiquid, kNoStartValues, D, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  double Pd = 0.0;
  PRESTD(T, D, x, Pd);
  EXPECT_NEAR(Pd, P, 1e-9 * P);
  EXPECT_LT(D, Dl);
  EXPECT_LT(P, Pl);
}

// The typed call: each kind of root on the subcritical isotherm at 0.8 Tc, at
// the pressure of the saturated liquid's check density, where both roots
// exist. The liquid comes back to its check density; the vapour to its check
// density within the gas constants' difference, and to the pressure asked.
TEST_F(DensitySolverTest, EachRootKindOnASubcriticalIsotherm) {
  const SatState& s = kSaturation[0];
  Load(s.file);
  double P = 0.0;
  PRESTD(s.T, s.Dl, x, P);
  struct Case {
    const char* what;
    Root root;
    std::optional<double> start;
    double expected, tolerance;  // mol/dm3, relative
  };
  const Case kCases[] = {
      {"liquid", Root::kLiquid, std::nullopt, s.Dl, 1e-9},
      {"vapour", Root::kVapour, std::nullopt, s.Dv, 2e-4},
      {"liquid branch", Root::kLiquidBranch, std::nullopt, s.Dl, 1e-9},
      {"vapour branch", Root::kVapourBranch, std::nullopt, s.Dv, 2e-4},
      {"liquid from a start", Root::kLiquid, 1.05 * s.Dl, s.Dl, 1e-9},
      {"side of a liquid start", Root::kStartSide, 1.1 * s.Dl, s.Dl, 1e-9},
      {"side of a vapour start", Root::kStartSide, 0.9 * s.Dv, s.Dv, 2e-4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string herr;
    const DensityResult r = DensityAtTP(s.T, P, x, c.root, c.start, herr);
    EXPECT_EQ(r.ierr, 0) << herr;
    EXPECT_NEAR(r.D, c.expected, c.tolerance * c.expected);
    double Pd = 0.0;
    PRESTD(s.T, r.D, x, Pd);
    EXPECT_NEAR(Pd, P, 1e-9 * P);
  }
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

TEST_F(DensitySolverTest, TypedCallFailuresAndNearZeroPressure) {
  Load("R134A.FLD");
  double tc = 0, pc = 0, dc = 0;
  int ierr = 0;
  std::string herr;
  CRITMX(x, tc, pc, dc, ierr, herr);

  // The vapour branch where only the liquid exists (twice the saturation pressure at 0.8 Tc).
  DensityResult r = DensityAtTP(0.8 * tc, 2.0 * 689.888414262, x, Root::kVapourBranch, std::nullopt, herr);
  EXPECT_EQ(r.ierr, kVapourDensityNotConverged);
  EXPECT_LE(r.D, dc);
  EXPECT_NE(herr.find("[TPRHO error 203] Vapor iteration has not converged for T = "), std::string::npos) << herr;

  // The side of Dc asked of a start value that is missing: no density.
  r = DensityAtTP(300.0, 500.0, x, Root::kStartSide, std::nullopt, herr);
  EXPECT_EQ(r.ierr, kDensityPhaseIllegal);
  EXPECT_EQ(r.D, 0.0);

  // Near zero pressure inside another routine: the ideal gas without an error,
  // the caller's text left alone (TPRHO leaves its error number as well).
  herr = "untouched";
  {
    NestingGuard nested;
    r = DensityAtTP(300.0, 1e-9, x, Root::kVapour, std::nullopt, herr);
  }
  EXPECT_EQ(r.ierr, 0);
  EXPECT_DOUBLE_EQ(r.D, 1e-9 / (8.3144598 * 300.0));
  EXPECT_EQ(herr, "untouched");
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// TPRHO under its phase code and start flag, and the typed call under the
// root and start they stand for: the same density, number and text, to the bit.
struct TprhoCase {
  double T, P;
  int kph, kguess;
  double D;  // on entry: the start value when kguess is 1, else 0
};

void ExpectTprhoAgrees(const CompVec& x, const TprhoCase& c) {
  SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.P) + " kPa, kph " + std::to_string(c.kph) +
               ", kguess " + std::to_string(c.kguess));
  double D = c.D;
  int ierr = kErrorNotSet;
  std::string herr_tprho, herr_typed;
  TPRHO(c.T, c.P, x, c.kph, c.kguess, D, ierr, herr_tprho);
  const DensityResult r = DensityAtTP(c.T, c.P, x, RootOfCode(c.kph), c.kguess == kStartValuesGiven ? std::optional<double>(c.D) : std::nullopt, herr_typed);
  EXPECT_EQ(r.D, D);
  EXPECT_EQ(r.ierr, ierr);
  EXPECT_EQ(herr_typed, herr_tprho);
}

TEST_F(DensitySolverTest, TprhoAndTheTypedCallAgreeBitForBit) {
  Load("R134A.FLD");
  const SatState& s = kSaturation[0];
  const TprhoCase kCases[] = {
      {s.T, s.P, kPhaseLiquid, kNoStartValues, 0.0},
      {s.T, s.P, kPhaseVapour, kNoStartValues, 0.0},
      {s.T, s.P, kPhaseLiquidBranch, kNoStartValues, 0.0},
      {s.T, s.P, kPhaseVapourBranch, kNoStartValues, 0.0},
      {s.T, s.P, kPhaseNotGiven, kStartValuesGiven, 12.0},
      {s.T, s.P, kPhaseNotGiven, kStartValuesGiven, 0.3},
      {s.T, s.P, kPhaseVapour, kStartValuesGiven, 0.3},
      {449.05, 11528.2, kPhaseVapour, kNoStartValues, 0.0},
      {299.4, 1379.8, kPhaseVapourBranch, kNoStartValues, 0.0},
      {300.0, 500.0, kPhaseNotGiven, kNoStartValues, 0.0},
      {300.0, 1e-9, kPhaseVapour, kNoStartValues, 0.0},
      {300.0, 0.0, kPhaseLiquid, kNoStartValues, 0.0},
  };
  for (const TprhoCase& c : kCases) ExpectTprhoAgrees(x, c);
}

// The in-place call keeps what TPRHO keeps of the density and error number a
// caller holds: a failure before the first pass leaves D, a near-zero pressure
// inside another routine leaves the error number. (The critical-flow search
// once handed a density of 0 on to its next step after such a failure.)
TEST_F(DensitySolverTest, InPlaceCallKeepsWhatTprhoKeeps) {
  Load("R134A.FLD");
  struct Case {
    double T, P;
    int kph, kguess;
    bool nested;
  };
  const Case kCases[] = {
      {-5.0, 500.0, kPhaseVapour, kNoStartValues, false},        // a temperature that cannot be solved
      {300.0, 500.0, kPhaseNotGiven, kNoStartValues, false},     // the side of Dc asked without a start value
      {300.0, 1e-9, kPhaseVapour, kNoStartValues, true},         // near-zero pressure inside another routine
      {300.0, 500.0, kPhaseVapour, kNoStartValues, false},       // an ordinary solve
      {300.0, 500.0, kPhaseNotGiven, kStartValuesGiven, false},  // from the start value held
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.P) + " kPa, kph " + std::to_string(c.kph));
    double d_tprho = 7.0, d_into = 7.0;
    int e_tprho = kIterationNotConverged, e_into = kIterationNotConverged;
    std::string h_tprho, h_into;
    {
      std::optional<NestingGuard> nested;
      if (c.nested) nested.emplace();
      TPRHO(c.T, c.P, x, c.kph, c.kguess, d_tprho, e_tprho, h_tprho);
      DensityInto(c.T, c.P, x, RootOfCode(c.kph), StartFromD(c.kguess == kStartValuesGiven), d_into, e_into, h_into);
    }
    EXPECT_EQ(d_into, d_tprho);
    EXPECT_EQ(e_into, e_tprho);
    EXPECT_EQ(h_into, h_tprho);
  }
  double D = 7.0;
  int ierr = kErrorNotSet;
  std::string herr;
  DensityInto(300.0, 500.0, x, Root::kStartSide, DensityStart::kNone, D, ierr, herr);
  EXPECT_EQ(ierr, kDensityPhaseIllegal);
  EXPECT_EQ(D, 7.0);
}

// The same for a blend, whose solves without a start value are kept and given
// again: a kept solve answers either call alike.
TEST_F(BlendDensitySolverTest, TprhoAndTheTypedCallAgreeBitForBit) {
  const TprhoCase kCases[] = {
      {250.0, 2000.0, kPhaseLiquid, kNoStartValues, 0.0},          {250.0, 2000.0, kPhaseLiquid, kNoStartValues, 0.0},
      {300.0, 500.0, kPhaseVapour, kNoStartValues, 0.0},           {300.0, 500.0, kPhaseVapour, kStartValuesGiven, 0.2},
      {143.3860846, 4777.5115, kPhaseVapour, kNoStartValues, 0.0},
  };
  for (const TprhoCase& c : kCases) ExpectTprhoAgrees(z, c);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

}  // namespace
}  // namespace valmeko::testing
