// Saturation at given enthalpy, energy and entropy against independent check
// states (published gas constants): the check enthalpies and entropies use
// the "ASH" reference state, so each fluid's offset to the library's own
// reference is taken once at a check liquid state and applied to the rest.
// Every root must lie on the saturation line and carry the requested value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/flash/density_solver.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_line.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::LoadProjectFluid;
using testing::PureComposition;
using testing::UsePublishedGasConstants;

struct CheckState {
  double t, p, dl, dv, hl, hv, sl, sv;
};

struct Fluid {
  const char* file;
  std::vector<CheckState> rows;  // 0.6, 0.8 and 0.95 Tc
};

const std::vector<Fluid> kFluids = {
    {"R134A.FLD",
     {{224.527179951, 31.8936217627, 14.1367992186, 0.0174200319728, -1098.1638138, 22486.1267529, -4.7932297376,
       100.246572445},
      {299.369573268, 689.888414262, 11.7813737115, 0.328868887775, 8993.3861946, 27018.6574823, 33.677725861,
       93.888491741},
      {355.501368256, 2767.76602274, 8.91594350547, 1.63568406753, 18241.9437615, 28599.4396035, 61.262989865,
       90.397887131}}},
    {"ISOBUTAN.FLD",
     {{244.686, 50.026098453, 10.5291717433, 0.0252182060239, 1421.70505536, 23476.0167438, 5.9428006215,
       96.075916895},
      {326.248, 738.552772607, 8.82498717382, 0.326671877, 12652.9969804, 29775.2355201, 45.116449676,
       97.598728616},
      {387.4195, 2568.93612194, 6.73877129843, 1.38986370251, 23369.7407896, 33308.0149456, 74.438012802,
       100.090501011}}},
    {"R1234YF.FLD",
     {{220.71, 32.5773352321, 11.6213907076, 0.0181216728802, -1678.6850384, 20286.3838734, -7.3871190217,
       92.1329249806},
      {294.28, 611.525699802, 9.69536822722, 0.2970146785, 8908.4610678, 25849.5271674, 33.6456809276,
       91.2135282146},
      {349.4575, 2334.94215859, 7.3542523382, 1.40011293259, 18659.1723551, 28455.6011416, 63.2671288816,
       91.3003769486}}},
};

double Value(int code, double t, double d) {
  double v = 0.0;
  HSEPRP(code, t, d, PureComposition(), v);
  return v;
}

struct Root {
  int k;
  double t, p, d;
};

struct Result {
  int nroot = 0, ierr = 0;
  std::vector<Root> roots;
  std::string herr;
};

Result Sath(double h, int kph = 0) {
  Result r;
  int k1 = 0, k2 = 0;
  double t1 = 0, p1 = 0, d1 = 0, t2 = 0, p2 = 0, d2 = 0;
  SATH(h, PureComposition(), kph, r.nroot, k1, t1, p1, d1, k2, t2, p2, d2, r.ierr, r.herr);
  r.roots = {{k1, t1, p1, d1}, {k2, t2, p2, d2}};
  return r;
}

Result Sate(double e) {
  Result r;
  int k1 = 0, k2 = 0;
  double t1 = 0, p1 = 0, d1 = 0, t2 = 0, p2 = 0, d2 = 0;
  SATE(e, PureComposition(), kPhaseNotGiven, r.nroot, k1, t1, p1, d1, k2, t2, p2, d2, r.ierr, r.herr);
  r.roots = {{k1, t1, p1, d1}, {k2, t2, p2, d2}};
  return r;
}

Result Sats(double s, int kph = 0) {
  Result r;
  int k1 = 0, k2 = 0, k3 = 0;
  double t1 = 0, p1 = 0, d1 = 0, t2 = 0, p2 = 0, d2 = 0, t3 = 0, p3 = 0, d3 = 0;
  SATS(s, PureComposition(), kph, r.nroot, k1, t1, p1, d1, k2, t2, p2, d2, k3, t3, p3, d3, r.ierr, r.herr);
  r.roots = {{k1, t1, p1, d1}, {k2, t2, p2, d2}, {k3, t3, p3, d3}};
  return r;
}

double Rel(double a, double b) { return std::abs(a / b - 1.0); }

// Each root lies on the saturation line (its density is the liquid or vapour
// density of SATT at its temperature, on the side its flag names), has the
// requested value of property code, and the unused slots are 0.
void ExpectRootsOnLine(const Result& r, int code, double value, const std::string& where) {
  for (std::size_t i = 0; i < r.roots.size(); ++i) {
    const Root& root = r.roots[i];
    if (static_cast<int>(i) >= r.nroot) {
      EXPECT_EQ(root.k, 0) << where;
      EXPECT_EQ(root.t, 0.0) << where;
      EXPECT_EQ(root.d, 0.0) << where;
      continue;
    }
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(root.t, PureComposition(), kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    EXPECT_LT(Rel(root.p, p), 1e-7) << where << " root " << i;
    EXPECT_LT(Rel(root.d, root.k == 1 ? dl : dv), 1e-6) << where << " root " << i << " k " << root.k;
    EXPECT_LT(std::abs(Value(code, root.t, root.d) - value), 1e-5 * std::max(1.0, std::abs(value)))
        << where << " root " << i;
  }
}

// The root whose temperature is closest to t.
const Root& Closest(const Result& r, double t) {
  const Root* best = &r.roots[0];
  for (int i = 0; i < r.nroot; ++i) {
    if (std::abs(r.roots[static_cast<std::size_t>(i)].t - t) < std::abs(best->t - t)) best = &r.roots[static_cast<std::size_t>(i)];
  }
  return *best;
}

class SaturationCaloricTest : public ::testing::Test {
 protected:
  void Load(const Fluid& f) {
    ASSERT_TRUE(LoadProjectFluid(f.file));
    UsePublishedGasConstants();
    ResetSaturationState(kResetCaches);
    const CheckState& ref = f.rows[1];
    dh_ = Value(kLetterEnthalpy, ref.t, ref.dl) - ref.hl;
    ds_ = Value(kLetterEntropy, ref.t, ref.dl) - ref.sl;
  }
  // A fluid file with its saturation state reset and the maximum temperature of its line found (tc_).
  void LoadWithItsMaximum(const char* file) {
    ASSERT_TRUE(LoadProjectFluid(file));
    ResetSaturationState(kResetCaches);
    double pc = 0.0, dc = 0.0;
    int ierr = 0;
    std::string herr;
    SATMAXTP(1, PureComposition(), tc_, pc, dc, ierr, herr);
  }
  double dh_ = 0.0, ds_ = 0.0;  // library reference minus "ASH"
  double tc_ = 0.0;
};

TEST_F(SaturationCaloricTest, EnthalpyOfCheckStatesGivesTheirTemperature) {
  for (const Fluid& f : kFluids) {
    Load(f);
    for (const CheckState& row : f.rows) {
      for (const bool vapour : {false, true}) {
        const double h = (vapour ? row.hv : row.hl) + dh_;
        const std::string where = std::string(f.file) + " T=" + std::to_string(row.t) + (vapour ? " hv" : " hl");
        const Result r = Sath(h);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        ASSERT_GE(r.nroot, 1) << where;
        ExpectRootsOnLine(r, kLetterEnthalpy, h, where);
        const Root& root = Closest(r, row.t);
        EXPECT_LT(Rel(root.t, row.t), 1e-8) << where;
        EXPECT_LT(Rel(root.p, row.p), 1e-7) << where;
        EXPECT_EQ(root.k, vapour ? 2 : 1) << where;
        // A vapour enthalpy below the maximum belongs to two vapour states.
        if (vapour) {
          EXPECT_EQ(r.nroot, 2) << where;
        }
      }
    }
    ExpectFlagsAtRest();
  }
}

TEST_F(SaturationCaloricTest, EnthalpyBeyondTheLineIsAnError) {
  Load(kFluids[0]);
  double hmax = 0.0, tmax = 0.0, dmax = 0.0;
  int ierr = 0;
  std::string herr;
  SATHMAX(PureComposition(), kCaloricEnthalpy, hmax, tmax, dmax, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // The stored maximum is the highest saturated-vapour enthalpy nearby.
  for (const double dt : {-2.0, 2.0}) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    SATT(tmax + dt, PureComposition(), kPhaseVapour, p, dl, dv, x, y, ierr, herr);
    EXPECT_LT(Value(kLetterEnthalpy, tmax + dt, dv), hmax);
  }
  const Result above = Sath(hmax * 1.001);
  EXPECT_EQ(above.ierr, kEnthalpyAboveMaximum);
  EXPECT_EQ(above.nroot, 0);
  EXPECT_NE(above.herr.find("[SATH error 55] Enthalpy greater than maximum value: h ="), std::string::npos)
      << above.herr;
  // Just below the stored maximum: both roots close to its temperature.
  const Result near = Sath(hmax * (1.0 - 2e-5));
  EXPECT_EQ(near.ierr, 0) << near.herr;
  EXPECT_EQ(near.nroot, 2);

  const Result below = Sath(kFluids[0].rows[0].hl + dh_ - 20000.0);
  EXPECT_EQ(below.ierr, kEnthalpyBelowTriplePoint);
  EXPECT_NE(below.herr.find("[SATH error 54] Enthalpy below triple-point value: h ="), std::string::npos)
      << below.herr;

  const Result energy = Sate(hmax * 1.001);
  EXPECT_EQ(energy.ierr, kEnthalpyAboveMaximum);
  EXPECT_NE(energy.herr.find("[SATE error 55] Enthalpy greater than maximum value: e ="), std::string::npos)
      << energy.herr;
  EXPECT_EQ(FLASHFLAGS.energy, kCaloricEnthalpy);
  ExpectFlagsAtRest();
}

// The coexisting densities at t of the equation alone, solved here by Newton
// on the pressure from p_start (equal Gibbs energy of liquid and vapour at one
// pressure); false when a density solve fails.
struct OwnPair {
  double dl = 0.0, dv = 0.0;
};
bool OwnCoexistence(double t, double p_start, OwnPair& pair) {
  const CompVec z = PureComposition();
  double p = p_start;
  for (int it = 0; it < 60; ++it) {
    int ierr = 0;
    std::string herr;
    TPRHO(t, p, z, kPhaseLiquidBranch, kNoStartValues, pair.dl, ierr, herr);
    if (ierr > 0) return false;
    TPRHO(t, p, z, kPhaseVapourBranch, kNoStartValues, pair.dv, ierr, herr);
    if (ierr > 0) return false;
    const double gl = Value(kLetterEnthalpy, t, pair.dl) - t * Value(kLetterEntropy, t, pair.dl), gv = Value(kLetterEnthalpy, t, pair.dv) - t * Value(kLetterEntropy, t, pair.dv);
    const double dp = (gl - gv) / (1.0 / pair.dl - 1.0 / pair.dv);
    p -= dp;
    if (std::abs(dp) < 1e-14 * p) break;
  }
  return true;
}

// A saturated state (t, d) on the line, checked against the equation alone:
// the coexisting pair at t (OwnCoexistence), whose branch must hold d.
double OffTheOwnLine(double t, double d, double p_start, bool liquid) {
  OwnPair pair;
  if (!OwnCoexistence(t, p_start, pair)) return 1.0;
  return Rel(d, liquid ? pair.dl : pair.dv);
}

// The saturated vapour's value of property code at t on the equation's own
// line (SATT's pressure only starts the solve).
double OwnVapourValue(int code, double t) {
  OwnPair pair;
  if (!OwnCoexistence(t, testing::SaturatedAt(t).p, pair)) return -1e300;
  return Value(code, t, pair.dv);
}

struct LineMaximum {
  double t = 0.0, v = 0.0;
};

// The maximum of the saturated vapour's value along the equation's own line
// within 1 K of t0, by golden section down to 1e-7 K.
LineMaximum OwnVapourMaximum(int code, double t0) {
  const double g = 0.6180339887498949;
  double a = t0 - 1.0, b = t0 + 1.0;
  double t1 = b - g * (b - a), t2 = a + g * (b - a);
  double v1 = OwnVapourValue(code, t1), v2 = OwnVapourValue(code, t2);
  while (b - a > 1e-7) {
    if (v1 > v2) {
      b = t2, t2 = t1, v2 = v1;
      t1 = b - g * (b - a);
      v1 = OwnVapourValue(code, t1);
    } else {
      a = t1, t1 = t2, v1 = v2;
      t2 = a + g * (b - a);
      v2 = OwnVapourValue(code, t2);
    }
  }
  return v1 > v2 ? LineMaximum{t1, v1} : LineMaximum{t2, v2};
}

// SATHMAX stored the mean of the vapour's values 0.1 K either side of its
// maximum raised by a relative 1e-5, some 9e-6 above the line's own maximum:
// SATH between the two answered roots that missed h with error 0, or 181.
// The stored maximum is now the line's own (against a golden section along
// the coexistence solved here; its temperature is fixed only to some 1e-5 K,
// the value being flat there). Below it, down to the maximum itself, SATH and
// SATE answer two vapour roots, one either side of it, each on the line at
// its temperature and carrying the value to the resolution of the root
// searches; above it by 1e-9 they refuse with 55. The energy maximum of
// RC318 failed (181) at its own value: SATT's vapour there lies 1e-12 below
// the stored maximum.
TEST_F(SaturationCaloricTest, VapourMaximumIsTheLinesOwn) {
  struct Case {
    const char* file;
    int iflag;  // kCaloricEnthalpy or kCaloricEnergy
  };
  const Case cases[] = {{"R134A.FLD", kCaloricEnthalpy},    {"WATER.FLD", kCaloricEnthalpy},
                        {"METHANE.FLD", kCaloricEnthalpy},  {"ISOBUTAN.FLD", kCaloricEnthalpy},
                        {"R1336MZZE.FLD", kCaloricEnthalpy}, {"RC318.FLD", kCaloricEnergy},
                        {"R32.FLD", kCaloricEnergy}};
  for (const Case& c : cases) {
    LoadWithItsMaximum(c.file);
    const bool energy = c.iflag == kCaloricEnergy;
    const int code = energy ? kLetterEnergy : kLetterEnthalpy;
    double vmax = 0.0, tmax = 0.0, dmax = 0.0;
    int ierr = 0;
    std::string herr;
    SATHMAX(PureComposition(), c.iflag, vmax, tmax, dmax, ierr, herr);
    const std::string fluid = std::string(c.file) + (energy ? " energy" : " enthalpy");
    ASSERT_EQ(ierr, 0) << fluid << ": " << herr;
    const LineMaximum own = OwnVapourMaximum(code, tmax);
    EXPECT_LT(Rel(vmax, own.v), 1e-12) << fluid;
    EXPECT_LT(std::abs(tmax - own.t), 1e-4) << fluid;
    for (const double below : {1e-6, 1e-9, 0.0}) {
      const double v = vmax * (1.0 - below);
      const std::string where = fluid + " below the maximum by " + ::testing::PrintToString(below);
      const Result r = energy ? Sate(v) : Sath(v);
      ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
      ASSERT_EQ(r.nroot, 2) << where;
      int colder = 0;
      for (int i = 0; i < 2; ++i) {
        const Root& root = r.roots[static_cast<std::size_t>(i)];
        EXPECT_EQ(root.k, kPhaseVapour) << where;
        const testing::SaturatedPure sat = testing::SaturatedAt(root.t);
        EXPECT_LT(Rel(root.d, sat.dv), 1e-9) << where << " T " << root.t;
        EXPECT_LT(std::abs(Value(code, root.t, sat.dv) - v), 2e-10 * std::abs(v)) << where << " T " << root.t;
        if (root.t < tmax) ++colder;
      }
      if (below > 0.0) {
        EXPECT_EQ(colder, 1) << where;
      }
    }
    const Result above = energy ? Sate(vmax * (1.0 + 1e-9)) : Sath(vmax * (1.0 + 1e-9));
    EXPECT_EQ(above.ierr, kEnthalpyAboveMaximum) << fluid;
    EXPECT_EQ(above.nroot, 0) << fluid;
  }
  ExpectFlagsAtRest();
}

// SATH missed saturated states whose h it was given, or answered another:
// - water's liquid at 273.16-281 K (its density peaks near 277 K, so one
//   density holds two liquid states, and the saturation at given density
//   refuses those above the triple point's): error 181, and at some h a
//   "root" at the critical temperature with the triple point's density, error 0;
// - liquids within some 2 K of the critical point (R114, R13), where
//   the line is flat in temperature: error 181 beside the vapour root;
// - vapours whose h lies between the liquid's and the vapour's at the line's
//   cut end (R134a, R125, R21): error 181 beside the right vapour root.
// Each h now brings back its state, error 0, on the equation's own line.
TEST_F(SaturationCaloricTest, EnthalpyOnTheLineGivesItsState) {
  struct Case {
    const char* file;
    double t;
    bool liquid;
  };
  const Case cases[] = {{"WATER.FLD", 273.18, true},    {"WATER.FLD", 275.0, true},   {"WATER.FLD", 279.5, true},
                        {"R114.FLD", 418.7, true},      {"R13.FLD", 301.85, true},
                        {"R114.FLD", 340.0, false},     {"R134A.FLD", 257.9, false},  {"R125.FLD", 245.0, false},
                        {"R21.FLD", 290.0, false}};
  for (const Case& c : cases) {
    const std::string where = std::string(c.file) + " T=" + std::to_string(c.t) + (c.liquid ? " liquid" : " vapour");
    ASSERT_TRUE(LoadProjectFluid(c.file));
    ResetSaturationState(kResetCaches);
    const testing::SaturatedPure sat = testing::SaturatedAt(c.t);
    const double d = c.liquid ? sat.dl : sat.dv;
    const double h = Value(kLetterEnthalpy, c.t, d);
    const Result r = Sath(h);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GE(r.nroot, 1) << where;
    const Root& root = Closest(r, c.t);
    EXPECT_LT(Rel(root.t, c.t), 1e-9) << where;
    EXPECT_EQ(root.k, c.liquid ? 1 : 2) << where;
    for (int i = 0; i < r.nroot; ++i) {
      const Root& each = r.roots[static_cast<std::size_t>(i)];
      EXPECT_LT(std::abs(Value(kLetterEnthalpy, each.t, each.d) - h), 1e-9 * std::abs(h)) << where << " root " << i;
      EXPECT_LT(OffTheOwnLine(each.t, each.d, each.p, each.k == 1), 1e-9) << where << " root " << i;
    }
    ExpectFlagsAtRest();
  }
}

// Where the line is cut at the file's critical temperature, short of the
// equation's own (R134a: 5.10 and 4.93 mol/dm3 there), a vapour enthalpy
// between the two cut ends has the vapour root alone, with error 0; just
// outside the ends the dense-side root is there again.
TEST_F(SaturationCaloricTest, VapourEnthalpyBetweenTheCutEndsHasOneRoot) {
  ASSERT_NO_FATAL_FAILURE(LoadWithItsMaximum("R134A.FLD"));
  const double t_end = tc_ - 1e-4;
  const testing::SaturatedPure end = testing::SaturatedAt(t_end);
  const double h_liquid_end = Value(kLetterEnthalpy, t_end, end.dl), h_vapour_end = Value(kLetterEnthalpy, t_end, end.dv);
  ASSERT_GT(h_vapour_end - h_liquid_end, 100.0);  // J/mol: the ends lie apart
  for (const double share : {0.25, 0.75}) {
    const double h = h_liquid_end + share * (h_vapour_end - h_liquid_end);
    const Result r = Sath(h);
    EXPECT_EQ(r.ierr, 0) << "h=" << h << ": " << r.herr;
    ASSERT_EQ(r.nroot, 1) << "h=" << h;
    ExpectRootsOnLine(r, kLetterEnthalpy, h, "between the ends");
    EXPECT_EQ(r.roots[0].k, 2);
    EXPECT_LT(r.roots[0].t, tc_ - 50.0);  // the vapour below the enthalpy's maximum
  }
  for (const double outside : {h_liquid_end - 20.0, h_vapour_end + 20.0}) {
    const Result two = Sath(outside);
    EXPECT_EQ(two.ierr, 0) << "h=" << outside << ": " << two.herr;
    EXPECT_EQ(two.nroot, 2) << "h=" << outside;
    ExpectRootsOnLine(two, kLetterEnthalpy, outside, "outside the ends");
  }
  ExpectFlagsAtRest();
}

// SATS answered water's saturated-liquid entropy at 273.16-281 K with a
// "root" at the critical temperature (the saturation at given density refuses
// the liquid above the triple point's density and returns the critical point,
// which the density search took as a point), error 0, or with error 192; the
// root is now found by temperature on the liquid branch. Each s brings back
// the saturated liquid it came from, on the equation's own line.
TEST_F(SaturationCaloricTest, LiquidEntropyOnTheLineGivesItsState) {
  struct Case {
    const char* file;
    double t;
  };
  const Case cases[] = {{"WATER.FLD", 273.17},  {"WATER.FLD", 273.4},   {"WATER.FLD", 274.0},
                        {"WATER.FLD", 275.5},   {"WATER.FLD", 277.13},  {"WATER.FLD", 278.3},
                        {"WATER.FLD", 280.9},   {"WATER.FLD", 290.0},   {"WATER.FLD", 600.0},
                        {"PROPANE.FLD", 200.0}, {"NITROGEN.FLD", 100.0}};
  for (const Case& c : cases) {
    const std::string where = std::string(c.file) + " T=" + std::to_string(c.t);
    ASSERT_NO_FATAL_FAILURE(LoadWithItsMaximum(c.file));
    const testing::SaturatedPure sat = testing::SaturatedAt(c.t);
    const double s = Value(kLetterEntropy, c.t, sat.dl);
    const Result r = Sats(s);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GE(r.nroot, 1) << where;
    const Root& root = Closest(r, c.t);
    EXPECT_LT(Rel(root.t, c.t), 1e-9) << where;
    EXPECT_EQ(root.k, 1) << where;
    for (int i = 0; i < r.nroot; ++i) {
      const Root& each = r.roots[static_cast<std::size_t>(i)];
      EXPECT_LT(each.t, tc_) << where << " root " << i;
      EXPECT_LT(std::abs(Value(kLetterEntropy, each.t, each.d) - s), 1e-9 * std::max(std::abs(s), 8.314)) << where << " root " << i;
      EXPECT_LT(OffTheOwnLine(each.t, each.d, each.p, each.k == 1), 1e-9) << where << " root " << i;
    }
    ExpectFlagsAtRest();
  }
}

// Saturated states at the two ends of the line, from SATT, fed back by their
// enthalpy or entropy must have their temperature among the roots, error 0,
// and every root must carry the value on the equation's own line. Before:
// - at the low end (water's triple point, the files' lower limits) the
//   value was refused as below the triple point's (error 54, by rounding),
//   the vapour-side search was skipped for the triple-point vapour's own h,
//   and the saturation at given density answered densities beyond the
//   line's ends with the critical (or triple) point, which the density
//   search took as a root: water's liquid entropy gave a melting-line
//   density, its vapour entropy (and R14's, propane's) a "root" at Tc;
// - near Tmax the line was cut where the saturation solve first converged
//   on a coarse ladder (1e-8 to 1e-5 below Tmax), so that states the solve
//   gives nearer Tmax were missed with error 0 (ethane, R13, isopentane),
//   refused (argon, ethylene, R41: error 181 or 192), or answered at Tmax
//   off the value (ethane 1.5e-4), and R114's vapour entropy had a third
//   "root" at Tc with the triple-point vapour's density.
// Within some 1e-7 of Tc (near_critical) the saturation solve itself lies
// off the equal-Gibbs densities by up to 1e-5 (SATT's own input states here
// by 1.3e-6 to 1.0e-5) and meets a value to about 1e-6: there the
// temperature is the sharp check.
TEST_F(SaturationCaloricTest, StatesAtTheEndsOfTheLineGiveTheirTemperature) {
  struct Case {
    const char* file;
    double t;
    bool liquid;
    int code;
    bool near_critical;
  };
  const Case cases[] = {
      {"WATER.FLD", 273.16, true, kLetterEntropy, false},        {"WATER.FLD", 273.16, false, kLetterEntropy, false},
      {"WATER.FLD", 273.16, false, kLetterEnthalpy, false},      {"PROPANE.FLD", 85.525, true, kLetterEnthalpy, false},
      {"PROPANE.FLD", 85.525, false, kLetterEnthalpy, false},    {"PROPANE.FLD", 85.525, false, kLetterEntropy, false},
      {"R14.FLD", 120.0, false, kLetterEntropy, false},          {"SO2.FLD", 197.7, false, kLetterEntropy, false},
      {"R134A.FLD", 169.85, false, kLetterEnthalpy, false},      {"ETHANE.FLD", 305.321987125, true, kLetterEnthalpy, true},
      {"ARGON.FLD", 150.6869887, true, kLetterEnthalpy, true},   {"ARGON.FLD", 150.6869887, false, kLetterEntropy, true},
      {"R41.FLD", 317.278996673, false, kLetterEnthalpy, true},  {"R41.FLD", 317.278996673, false, kLetterEntropy, true},
      {"R114.FLD", 418.788117, false, kLetterEntropy, false},    {"IPENTANE.FLD", 460.349741126, true, kLetterEnthalpy, true},
      {"ETHYLENE.FLD", 282.349988093, true, kLetterEnthalpy, true}, {"R13.FLD", 301.87998727, true, kLetterEnthalpy, false},
      {"NITROGEN.FLD", 126.191987381, false, kLetterEntropy, true}, {"R11.FLD", 471.059988829, true, kLetterEntropy, false},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.file) + " T=" + std::to_string(c.t) + (c.liquid ? " liquid" : " vapour") +
                              (c.code == kLetterEntropy ? " s" : " h");
    ASSERT_NO_FATAL_FAILURE(LoadWithItsMaximum(c.file));
    const testing::SaturatedPure sat = testing::SaturatedAt(c.t);
    const double v = Value(c.code, c.t, c.liquid ? sat.dl : sat.dv);
    const Result r = c.code == kLetterEntropy ? Sats(v) : Sath(v);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GE(r.nroot, 1) << where;
    EXPECT_LT(Rel(Closest(r, c.t).t, c.t), 1e-8) << where;
    const double scale = std::max(std::abs(v), c.code == kLetterEntropy ? 8.314 : 8.314 * c.t);
    for (int i = 0; i < r.nroot; ++i) {
      const Root& each = r.roots[static_cast<std::size_t>(i)];
      EXPECT_LT(each.t, tc_) << where << " root " << i;
      EXPECT_LT(std::abs(Value(c.code, each.t, each.d) - v), (c.near_critical ? 2e-6 : 1e-9) * scale)
          << where << " root " << i;
      EXPECT_LT(OffTheOwnLine(each.t, each.d, each.p, each.k == 1), c.near_critical ? 2e-5 : 1e-9)
          << where << " root " << i;
    }
    ExpectFlagsAtRest();
  }
}

// SO2's file Dc (8.195 mol/dm3) lies off the equation's (some 8.078), whose
// liquid and vapour meet 1e-6 K above Tmax: the saturated liquid's entropy
// within 1e-3 K of Tmax lies above s(Tmax, file Dc), so its root was sought
// on the vapour side alone and SATS answered error 192 (or a state 4e-5 K off
// the line). Each now gives back its liquid on SATT's line.
TEST_F(SaturationCaloricTest, LiquidEntropyNextToTmaxWhereTheFilesDcIsOff) {
  ASSERT_NO_FATAL_FAILURE(LoadWithItsMaximum("SO2.FLD"));
  for (const double below : {1e-3, 1e-4, 1e-5, 1e-6}) {
    const double t = tc_ - below;
    const std::string where = "SO2 T=Tmax-" + std::to_string(below);
    const testing::SaturatedPure sat = testing::SaturatedAt(t);
    const double s = Value(kLetterEntropy, t, sat.dl);
    const Result r = Sats(s);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_EQ(r.nroot, 1) << where;
    const Root& root = r.roots[0];
    EXPECT_LT(std::abs(root.t - t), 1e-8) << where;
    EXPECT_LT(Rel(root.d, testing::SaturatedAt(root.t).dl), 1e-7) << where;
    // Next to the critical point the saturation solve meets a value to about 1e-6.
    EXPECT_LT(std::abs(Value(kLetterEntropy, root.t, root.d) - s), 1e-6 * s) << where;
  }
  ExpectFlagsAtRest();
}

TEST_F(SaturationCaloricTest, EnergyOfCheckStatesGivesTheirTemperature) {
  Load(kFluids[0]);
  for (const CheckState& row : kFluids[0].rows) {
    const double e = Value(kLetterEnergy, row.t, row.dl);
    const Result r = Sate(e);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    ExpectRootsOnLine(r, kLetterEnergy, e, "e at T=" + std::to_string(row.t));
    EXPECT_LT(Rel(Closest(r, row.t).t, row.t), 1e-8);
  }
  EXPECT_EQ(FLASHFLAGS.energy, kCaloricEnthalpy);
  ExpectFlagsAtRest();
}

TEST_F(SaturationCaloricTest, EntropyOfCheckStatesGivesTheirTemperature) {
  for (const Fluid& f : kFluids) {
    Load(f);
    for (const CheckState& row : f.rows) {
      for (const bool vapour : {false, true}) {
        const double s = (vapour ? row.sv : row.sl) + ds_;
        const std::string where = std::string(f.file) + " T=" + std::to_string(row.t) + (vapour ? " sv" : " sl");
        const Result r = Sats(s);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        ASSERT_GE(r.nroot, 1) << where;
        ExpectRootsOnLine(r, kLetterEntropy, s, where);
        const Root& root = Closest(r, row.t);
        EXPECT_LT(Rel(root.t, row.t), 1e-8) << where;
        EXPECT_LT(Rel(root.p, row.p), 1e-7) << where;
      }
    }
    ExpectFlagsAtRest();
  }
}

// Entropy between the minimum and the maximum of the saturated-vapour entropy
// belongs to three saturation states: near the critical point, on the vapour
// line above the minimum and on the vapour line below it.
TEST_F(SaturationCaloricTest, EntropyBetweenTheVapourExtremesHasThreeRoots) {
  Load(kFluids[2]);
  int ierr = 0;
  std::string herr;
  SATSMAX(PureComposition(), ierr, herr);
  const SaturationExtreme e1 = SATEXTCMN.sext[1], e2 = SATEXTCMN.sext[2];
  ASSERT_GT(e1.t, 0.0);
  ASSERT_GT(e2.t, 0.0);
  ASSERT_GT(e1.t, e2.t);
  ASSERT_GT(e1.value, e2.value);
  // They are extremes of the saturated-vapour entropy.
  auto sv = [](double t) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    int e = 0;
    std::string h;
    SATT(t, PureComposition(), kPhaseVapour, p, dl, dv, x, y, e, h);
    return Value(kLetterEntropy, t, dv);
  };
  for (const double dt : {-1.0, 1.0}) {
    EXPECT_LT(sv(e1.t + dt), e1.value);
    EXPECT_GT(sv(e2.t + dt), e2.value);
  }
  const double s = 0.5 * (e1.value + e2.value);
  const Result r = Sats(s);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  ASSERT_EQ(r.nroot, 3);
  ExpectRootsOnLine(r, kLetterEntropy, s, "between extremes");
  EXPECT_GT(r.roots[0].t, e1.t);
  EXPECT_GT(r.roots[1].t, e2.t);
  EXPECT_LT(r.roots[1].t, e1.t);
  EXPECT_LT(r.roots[2].t, e2.t);
  EXPECT_EQ(r.roots[1].k, 2);
  EXPECT_EQ(r.roots[2].k, 2);

  // Above both the maximum and the triple-point vapour entropy: no state.
  const Result high = Sats(sv(FLDCONST.ttpn[1] + 1.0) + 50.0);
  EXPECT_EQ(high.ierr, kEntropyAboveMaximum);
  EXPECT_EQ(high.nroot, 0);
  EXPECT_NE(high.herr.find("[SATS error 67] Entropy greater than maximum entropy: s ="), std::string::npos)
      << high.herr;
  ExpectFlagsAtRest();
}

// Propane has a melting line: a dense liquid's enthalpy and entropy there lead
// back to its melting temperature with the branch flag 3.
TEST_F(SaturationCaloricTest, MeltingLineRoots) {
  ASSERT_TRUE(LoadProjectFluid("PROPANE.FLD"));
  ResetSaturationState(kResetCaches);
  const double t = FLDCONST.ttpn[1] + 20.0;
  double p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(t, PureComposition(), kPhaseMelting, p, dl, dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  for (const int code : {kLetterEnthalpy, kLetterEntropy}) {
    const double v = Value(code, t, dl);
    const Result r = code == kLetterEnthalpy ? Sath(v, kPhaseMelting) : Sats(v, kPhaseMelting);
    ASSERT_EQ(r.ierr, 0) << code << ": " << r.herr;
    ASSERT_EQ(r.nroot, 1) << code;
    EXPECT_EQ(r.roots[0].k, 3) << code;
    EXPECT_LT(std::abs(r.roots[0].t - t), 1e-5) << code;
    EXPECT_LT(Rel(r.roots[0].p, p), 1e-5) << code;
  }
  ExpectFlagsAtRest();
}

class MixtureCaloricTest : public ::testing::Test {
 protected:
  void SetUp() override {
    z_ = setup_test::LoadProjectBlend(setup_test::kR410A);
    ASSERT_FALSE(HasFailure());
  }
  CompVec z_{};
};

// R410A: the enthalpy of the bubble-point liquid at 273.15 K (check state:
// 800.701959287 kPa, 16.1186149121 mol/dm3) leads back to that bubble point.
TEST_F(MixtureCaloricTest, BubblePointEnthalpyGivesTheBubblePoint) {
  double h = 0.0;
  HSEPRP(kLetterEnthalpy, 273.15, 16.1186149121, z_, h);
  int nroot = 0, k1 = 0, k2 = 0, ierr = 0;
  double t1 = 0, p1 = 0, d1 = 0, t2 = 0, p2 = 0, d2 = 0;
  std::string herr;
  SATH(h, z_, kPhaseNotGiven, nroot, k1, t1, p1, d1, k2, t2, p2, d2, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  ASSERT_EQ(nroot, 1);
  EXPECT_EQ(k1, 1);
  EXPECT_LT(Rel(t1, 273.15), 1e-6);
  EXPECT_LT(Rel(p1, 800.701959287), 1e-5);
  EXPECT_LT(Rel(d1, 16.1186149121), 1e-5);

  // The same state from its entropy.
  double s = 0.0;
  HSEPRP(kLetterEntropy, 273.15, 16.1186149121, z_, s);
  int k3 = 0;
  double t3 = 0, p3 = 0, d3 = 0;
  SATS(s, z_, kPhaseNotGiven, nroot, k1, t1, p1, d1, k2, t2, p2, d2, k3, t3, p3, d3, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  ASSERT_GE(nroot, 1);
  EXPECT_EQ(k1, 1);
  EXPECT_LT(Rel(t1, 273.15), 1e-6);
  EXPECT_LT(Rel(d1, 16.1186149121), 1e-5);

  // Without envelope splines the saturation at given density iterates along
  // the bubble line.
  int kr = 0;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  SATD(16.1186149121, z_, kPhaseNotGiven, kr, t, p, dl, dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(kr, kPhaseLiquid);
  EXPECT_LT(Rel(t, 273.15), 1e-6);
  EXPECT_LT(Rel(p, 800.701959287), 1e-5);
  EXPECT_LT(Rel(dl, 16.1186149121), 1e-9);
  EXPECT_LT(Rel(x[1], z_[1]), 1e-9);

  // The melting line is for pure fluids: no search at all.
  SATH(h, z_, kPhaseMelting, nroot, k1, t1, p1, d1, k2, t2, p2, d2, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nroot, 0);
  EXPECT_EQ(t1, 0.0);
  ExpectFlagsAtRest();
}

// R410A: the enthalpy of a bubble or dew point at T leads back to that point
// (and to the other root a dew-point value has) on every part of the line:
// the bubble line below and above the temperature of the vapour maximum
// (302.3 K), the dew line above it (the liquid side's root) and below it.
// Each root lies on the line with the value to 1e-9 of its size.
TEST_F(MixtureCaloricTest, EnthalpyOnEachPartOfTheLineGivesItsPoint) {
  struct Case {
    double t;
    int kph;         // the point the value is taken from
    int nroot;       // roots of that value
    int which;       // the root at that point (0 or 1)
    int k;           // its branch flag
  };
  const Case cases[] = {
      {250.0, kPhaseLiquid, 1, 0, kPhaseLiquid},  {335.0, kPhaseLiquid, 1, 0, kPhaseLiquid},
      {270.0, kPhaseVapour, 2, 1, kPhaseVapour},  {325.0, kPhaseVapour, 2, 0, kPhaseVapour},
  };
  for (const Case& c : cases) {
    double p = 0.0, dl = 0.0, dv = 0.0, h = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(c.t, z_, c.kph, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    HSEPRP(kLetterEnthalpy, c.t, c.kph == kPhaseLiquid ? dl : dv, z_, h);
    int nroot = 0, k[2] = {0, 0};
    double t[2] = {0, 0}, pr[2] = {0, 0}, d[2] = {0, 0};
    SATH(h, z_, kPhaseNotGiven, nroot, k[0], t[0], pr[0], d[0], k[1], t[1], pr[1], d[1], ierr, herr);
    ASSERT_EQ(ierr, 0) << c.t << ": " << herr;
    ASSERT_EQ(nroot, c.nroot) << c.t;
    EXPECT_EQ(k[c.which], c.k) << c.t;
    EXPECT_LT(Rel(t[c.which], c.t), 1e-8) << c.t;
    EXPECT_LT(Rel(pr[c.which], p), 1e-7) << c.t;
    for (int i = 0; i < nroot; ++i) {
      double hr = 0.0;
      HSEPRP(kLetterEnthalpy, t[i], d[i], z_, hr);
      EXPECT_LT(std::abs(hr - h), 1e-9 * std::abs(h)) << c.t << " root " << i;
    }
  }
  ExpectFlagsAtRest();
}

// The enthalpy maximum on the dew line was kept for the first composition
// asked and served every later one: (0.1, 0.9) got the maximum of (0.9, 0.1).
// Each composition's maximum must be its own: its value is the dew-point
// vapour enthalpy at its temperature, and 2 K to either side lies below it.
TEST_F(MixtureCaloricTest, EnthalpyMaximumBelongsToTheCompositionAsked) {
  const auto dew_enthalpy = [](double t, const CompVec& z) {
    double p = 0.0, dl = 0.0, dv = 0.0, h = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(t, z, kPhaseVapour, p, dl, dv, x, y, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    HSEPRP(kLetterEnthalpy, t, dv, z, h);
    return h;
  };
  CompVec rich{}, lean{};
  rich[1] = 0.9, rich[2] = 0.1;
  lean[1] = 0.1, lean[2] = 0.9;
  double previous = 0.0;
  for (const CompVec& z : {rich, lean, rich}) {
    double hmax = 0.0, t = 0.0, d = 0.0;
    int ierr = 0;
    std::string herr;
    SATHMAX(z, kCaloricEnthalpy, hmax, t, d, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    // The dew line's own value at its maximum, above it 0.01 K either side
    // (by some 1e-9 of h, the dew points' noise being 1e-12).
    EXPECT_LT(Rel(hmax, dew_enthalpy(t, z)), 1e-12) << z[1];
    EXPECT_LT(dew_enthalpy(t - 0.01, z), hmax) << z[1];
    EXPECT_LT(dew_enthalpy(t + 0.01, z), hmax) << z[1];
    EXPECT_GT(std::abs(hmax - previous), 100.0) << z[1];
    previous = hmax;
  }
  ExpectFlagsAtRest();
}

// The enthalpy of vaporisation of a blend at 273.15 K: dew-point vapour minus
// bubble-point liquid, both of the feed composition (check densities
// 16.1186149121 and 0.421246346084 mol/dm3).
TEST_F(MixtureCaloricTest, EnthalpyOfVaporisationOfTheBlend) {
  double hl = 0.0, hv = 0.0, h0 = 0.0;
  HSEPRP(kLetterEnthalpy, 273.15, 16.1186149121, z_, hl);
  HSEPRP(kLetterEnthalpy, 273.15, 0.421246346084, z_, hv);
  HSEPRP(kLetterEnthalpy, 273.15, 0.0, z_, h0);
  double hvap = 0.0, dh0 = 0.0;
  int ierr = 0;
  std::string herr;
  HVAPZTN(273.15, 0.0, z_, 1, hvap, dh0, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_LT(Rel(hvap, hv - hl), 1e-5);
  EXPECT_LT(Rel(dh0, h0 - hl), 1e-5);
}

// A blend's saturated states and their entropies.
struct BlendPoint {
  double t, d, s;
};

BlendPoint BlendSaturated(double t, int kph, const CompVec& z) {
  double p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(t, z, kph, p, dl, dv, x, y, ierr, herr);
  EXPECT_EQ(ierr, 0) << t << ": " << herr;
  const double d = kph == kPhaseLiquid ? dl : dv;
  double s = 0.0;
  HSEPRP(kLetterEntropy, t, d, z, s);
  return {t, d, s};
}

struct BlendSats {
  int nroot = 0, ierr = 0;
  std::vector<Root> roots;
  std::string herr;
};

BlendSats SatsOf(double s, const CompVec& z) {
  BlendSats r;
  int k[3] = {0, 0, 0};
  double t[3] = {0, 0, 0}, p[3] = {0, 0, 0}, d[3] = {0, 0, 0};
  SATS(s, z, kPhaseNotGiven, r.nroot, k[0], t[0], p[0], d[0], k[1], t[1], p[1], d[1], k[2], t[2], p[2], d[2], r.ierr,
       r.herr);
  for (int i = 0; i < r.nroot; ++i) r.roots.push_back({k[i], t[i], p[i], d[i]});
  return r;
}

// Every root of a blend's SATS carries s to 1e-9 of its scale, lies on the
// bubble or the dew line at its temperature (so within the envelope), and
// is there once.
void ExpectBlendRoots(const BlendSats& r, double s, const CompVec& z, const std::string& where) {
  for (std::size_t i = 0; i < r.roots.size(); ++i) {
    const Root& root = r.roots[i];
    double sr = 0.0;
    HSEPRP(kLetterEntropy, root.t, root.d, z, sr);
    EXPECT_LT(std::abs(sr - s), 1e-9 * std::max(std::abs(s), 8.314)) << where << " root " << i;
    const double dl = BlendSaturated(root.t, kPhaseLiquid, z).d, dv = BlendSaturated(root.t, kPhaseVapour, z).d;
    EXPECT_LT(std::min(Rel(root.d, dl), Rel(root.d, dv)), 1e-7) << where << " root " << i << " T " << root.t;
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_GT(std::abs(root.t - r.roots[j].t), 1e-6 * root.t) << where << " roots " << j << " and " << i;
    }
  }
}

// The entropy of a blend's bubble or dew point, from the low end to 4 K
// below its envelope's top, gives that point back, once, error 0. SATS
// returned R513A's dew points two or three times over, or error 192 beside
// them (its vapour-maximum search started above the envelope and failed, and
// ran again on every call), and R410A's dew points at 165-169 K not at all
// (the upper bound's point, off a blend's line, was taken as one).
TEST(BlendEntropyTest, EachBubbleAndDewPointOnce) {
  const setup_test::ProjectBlend* blends[] = {&setup_test::kR404A, &setup_test::kR407C, &setup_test::kR410A,
                                              &setup_test::kR454B, &setup_test::kR507A, &setup_test::kR513A};
  for (const setup_test::ProjectBlend* blend : blends) {
    const CompVec z = setup_test::LoadProjectBlend(*blend);
    for (const double t : {170.0, 230.0, 290.0, 340.0}) {
      for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
        const std::string where = std::string(blend->name) + " T=" + std::to_string(t) + (kph == kPhaseLiquid ? " bubble" : " dew");
        const BlendPoint point = BlendSaturated(t, kph, z);
        const BlendSats r = SatsOf(point.s, z);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        ASSERT_GE(r.nroot, 1) << where;
        ExpectBlendRoots(r, point.s, z, where);
        const bool found = std::any_of(r.roots.begin(), r.roots.end(), [&](const Root& root) {
          return Rel(root.t, t) < 1e-8 && Rel(root.d, point.d) < 1e-7;
        });
        EXPECT_TRUE(found) << where;
      }
    }
    // A blend without extremes keeps that answer for its composition.
    if (blend != &setup_test::kR513A) {
      EXPECT_LT(SATEXTCMN.sext[1].t, 0.0) << blend->name;
      EXPECT_TRUE(ExtremeOf(SATEXTCMN.sext[1], z)) << blend->name;
    }
    ExpectFlagsAtRest();
  }
}

// R513A's dew-line entropy falls to a minimum near 296 K, rises by 0.003
// J/(mol K) to a maximum near 305 K and falls again: between the two, one
// value belongs to three dew points. The stored extremes are widened by a
// relative 1e-5 (some 0.0018 J/(mol K)); a value beyond the line's own
// maximum, or below its minimum, inside that widening has one root.
TEST(BlendEntropyTest, ThreeRootsBetweenTheVapourExtremesOfR513A) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR513A);
  int ierr = 0;
  std::string herr;
  SATSMAX(z, ierr, herr);
  const SaturationExtreme e1 = SATEXTCMN.sext[1], e2 = SATEXTCMN.sext[2];
  ASSERT_GT(e1.t, 0.0);
  ASSERT_GT(e2.t, 0.0);
  ASSERT_GT(e1.t, e2.t);
  const double s1 = BlendSaturated(e1.t, kPhaseVapour, z).s, s2 = BlendSaturated(e2.t, kPhaseVapour, z).s;
  for (const double dt : {-1.0, 1.0}) {
    EXPECT_LT(BlendSaturated(e1.t + dt, kPhaseVapour, z).s, s1);
    EXPECT_GT(BlendSaturated(e2.t + dt, kPhaseVapour, z).s, s2);
  }
  struct Case {
    const char* what;
    double s;
    int nroot;
  };
  const Case cases[] = {{"between the extremes", 0.5 * (s1 + s2), 3},
                        {"above the line's maximum", 0.5 * (s1 + e1.value), 1},
                        {"below the line's minimum", 0.5 * (s2 + e2.value), 1}};
  for (const Case& c : cases) {
    ASSERT_GT(c.s, e2.value) << c.what;
    ASSERT_LT(c.s, e1.value) << c.what;
    const BlendSats r = SatsOf(c.s, z);
    ASSERT_EQ(r.ierr, 0) << c.what << ": " << r.herr;
    ASSERT_EQ(r.nroot, c.nroot) << c.what;
    ExpectBlendRoots(r, c.s, z, c.what);
  }
  ExpectFlagsAtRest();
}


// The vapour's entropy minimum along the dew line of z, by golden section
// over SATT's vapour within 3 K of the stored one.
BlendPoint VapourEntropyMinimum(const CompVec& z) {
  int ierr = 0;
  std::string herr;
  SATSMAX(z, ierr, herr);
  double a = SATEXTCMN.sext[2].t - 3.0, b = SATEXTCMN.sext[2].t + 3.0;
  for (int i = 0; i < 80; ++i) {
    const double m1 = a + 0.382 * (b - a), m2 = a + 0.618 * (b - a);
    if (BlendSaturated(m1, kPhaseVapour, z).s < BlendSaturated(m2, kPhaseVapour, z).s) {
      b = m2;
    } else {
      a = m1;
    }
  }
  return BlendSaturated(0.5 * (a + b), kPhaseVapour, z);
}

// Just above the vapour's entropy minimum two dew points share s and nearly
// meet (ds/dT = 0 there). The density search's secant gains little per step
// there, and its roots missed s by up to 2e-9 of s (R513A, 3e-7 J/(mol K)),
// 1e-9 for pure fluids. Each root now carries s to rounding, lies on the
// line (SATT at its T gives its density) and the two lie on either side of
// the minimum.
TEST(VapourEntropyMinimumTest, RootsNextToTheMinimumCarryTheirEntropy) {
  struct Case {
    const char* name;
    std::vector<const char*> files;
    std::vector<double> z;
  };
  const Case cases[] = {{"R513A", setup_test::kR513A.files, setup_test::kR513A.mole_fractions},
                        {"R11", {"R11.FLD"}, {1.0}},
                        {"pentane", {"PENTANE.FLD"}, {1.0}}};
  for (const Case& c : cases) {
    const CompVec z = setup_test::LoadProjectBlend(c.files, c.z);
    const BlendPoint min = VapourEntropyMinimum(z);
    for (const double above : {1e-8, 1e-9, 1e-10, 1e-11}) {
      const double s = min.s * (1.0 + above);
      const std::string where = std::string(c.name) + " s above the minimum by " + std::to_string(above);
      const BlendSats r = SatsOf(s, z);
      ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
      int below = 0, over = 0;
      for (const Root& root : r.roots) {
        if (root.k != kPhaseVapour || std::abs(root.t - min.t) > 1.0) continue;
        const BlendPoint on_line = BlendSaturated(root.t, kPhaseVapour, z);
        EXPECT_LT(Rel(on_line.d, root.d), 1e-10) << where << " T " << root.t;
        EXPECT_LT(std::abs(on_line.s - s), 1e-12 * s) << where << " T " << root.t;
        ++(root.t < min.t ? below : over);
      }
      EXPECT_EQ(below, 1) << where;
      EXPECT_EQ(over, 1) << where;
    }
  }
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
