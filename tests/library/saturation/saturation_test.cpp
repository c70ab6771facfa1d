// Pure-fluid saturation at given temperature and pressure against independent
// check values (computed with each equation's published gas constant) and
// against the equilibrium identities at the library's own gas constant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "library/eos/pressure.h"
#include "library/error_sentinel.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "saturation_check_values.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::kCheckValues;
using testing::SatRow;
using testing::LoadProjectFluid;
using testing::PureComposition;
using testing::UsePublishedGasConstants;

const std::vector<std::string> kProjectFluids = {"R134A.FLD", "R32.FLD",     "R125.FLD", "R143A.FLD",
                                                 "R1234YF.FLD", "R1234ZEE.FLD", "R22.FLD",  "PROPANE.FLD",
                                                 "ISOBUTAN.FLD", "NITROGEN.FLD"};

struct SatState {
  double p = 0.0, t = 0.0, dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
};

SatState SatAtT(double t, int kph = kPhaseLiquid) {
  SatState s;
  s.t = t;
  CompVec x{}, y{};
  SATT(t, PureComposition(), kph, s.p, s.dl, s.dv, x, y, s.ierr, s.herr);
  return s;
}

SatState SatAtP(double p, int kph = kPhaseLiquid) {
  SatState s;
  s.p = p;
  CompVec x{}, y{};
  SATP(p, PureComposition(), kph, s.t, s.dl, s.dv, x, y, s.ierr, s.herr);
  return s;
}

double Rel(double a, double b) { return std::abs(a / b - 1.0); }

// Both phases have the saturation pressure and equal Gibbs energies.
void ExpectEquilibrium(const SatState& s, double tol, const std::string& where) {
  const CompVec z = PureComposition();
  double pl = 0.0, pv = 0.0, a = 0.0, gl = 0.0, gv = 0.0;
  PRESTD(s.t, s.dl, z, pl);
  PRESTD(s.t, s.dv, z, pv);
  AGTD(s.t, s.dl, z, a, gl);
  AGTD(s.t, s.dv, z, a, gv);
  // The liquid is nearly incompressible: a density known to 1e-13 relative
  // fixes its pressure only to 1e-13 D (dP/dD), far above a triple-point
  // vapour pressure.
  double dpdd = 0.0;
  PDERD(s.t, s.dl, z, dpdd);
  EXPECT_LT(std::abs(pl - s.p), tol * s.p + 1e-13 * s.dl * dpdd) << where;
  EXPECT_LT(Rel(pv, s.p), tol) << where;
  // Gibbs energies compared on the scale of R T.
  EXPECT_LT(std::abs(gl - gv) / (GASCONST.rxgas * s.t), tol) << where;
}

TEST(SaturationTest, PublishedGasConstantMatchesCheckValues) {
  std::string loaded;
  for (const SatRow& row : kCheckValues) {
    if (loaded != row.file) {
      ASSERT_TRUE(LoadProjectFluid(row.file));
      UsePublishedGasConstants();
      loaded = row.file;
    }
    const std::string where = std::string(row.file) + " T=" + std::to_string(row.t);
    const SatState st = SatAtT(row.t);
    ASSERT_EQ(st.ierr, 0) << where << ": " << st.herr;
    // To 1e-10 (the values carry 12 digits): the pressure is the vapour's.
    EXPECT_LT(Rel(st.p, row.p), 1e-10) << where;
    EXPECT_LT(Rel(st.dl, row.dl), 1e-10) << where;
    EXPECT_LT(Rel(st.dv, row.dv), 1e-10) << where;
    const SatState sp = SatAtP(row.p, kPhaseVapour);
    ASSERT_EQ(sp.ierr, 0) << where << ": " << sp.herr;
    EXPECT_LT(Rel(sp.t, row.t), 1e-9) << where;
    EXPECT_LT(Rel(sp.dl, row.dl), 1e-8) << where;
    EXPECT_LT(Rel(sp.dv, row.dv), 1e-8) << where;
    ExpectFlagsAtRest();
  }
}

// Saturated states below 10 kPa, computed independently with each equation's
// own gas constant. SATT took the pressure from the liquid above 1 kPa and
// polished the vapour to it: a liquid's pressure carries the rounding of its
// Helmholtz sum times D R T / P (1e4 here), so the vapour density and the
// Gibbs energies came out 1.2e-8 apart for R22 at 175 K (7.5e-9 for water,
// 3e-9 for R123), where the vapour fixes the saturation pressure exactly.
TEST(SaturationTest, LowPressureVapourMatchesCheckValues) {
  struct Row {
    const char* file;
    double t, p, dl, dv;
  };
  const Row rows[] = {
      {"R22.FLD", 175.0, 2.3835749801, 18.1158713019, 0.00164191112691},
      {"R22.FLD", 190.0, 8.22789319314, 17.6555865202, 0.00523894867836},
      {"R718.FLD", 295.0, 2.62123576001, 55.3842713919, 0.00107025077076},
      {"R718.FLD", 310.0, 6.23111828258, 55.1388815658, 0.00242365661188},
      {"R123.FLD", 230.0, 2.8867909392, 10.6395618635, 0.00151448315847},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    UsePublishedGasConstants();
    const std::string where = std::string(row.file) + " T=" + std::to_string(row.t);
    const SatState st = SatAtT(row.t);
    ASSERT_EQ(st.ierr, 0) << where << ": " << st.herr;
    // The values carry 12 digits.
    EXPECT_LT(Rel(st.dv, row.dv), 1e-10) << where;
    EXPECT_LT(Rel(st.p, row.p), 1e-10) << where;
    EXPECT_LT(Rel(st.dl, row.dl), 1e-10) << where;
    ExpectEquilibrium(st, 1e-10, where);
    ExpectFlagsAtRest();
  }
}

// From the triple point up to about 200 kPa, where a liquid's pressure is
// least exact (d ln P / d ln D up to 1e6), the phases have equal Gibbs
// energies to 1e-10 R T and the vapour has the saturation pressure.
TEST(SaturationTest, LowTemperatureGibbsEquality) {
  for (const std::string file : {"R22.FLD", "R718.FLD", "R123.FLD", "R152A.FLD", "R21.FLD", "R134A.FLD",
                                 "PROPANE.FLD", "DME.FLD"}) {
    ASSERT_TRUE(LoadProjectFluid(file));
    const double ttp = FLDCONST.ttpn[1], tc = FLDCONST.tcrit[1];
    constexpr int kSteps = 60;
    for (int k = 0; k <= kSteps; ++k) {
      const double t = ttp + 0.01 + k * (0.75 * tc - ttp) / kSteps;
      const std::string where = file + " T=" + std::to_string(t);
      const SatState st = SatAtT(t);
      ASSERT_EQ(st.ierr, 0) << where << ": " << st.herr;
      if (st.p > 200.0) break;
      ExpectEquilibrium(st, 1e-10, where);
    }
    ExpectFlagsAtRest();
  }
}

// At the library's standard gas constant the states differ from the published
// ones by about the ratio of the gas constants (1e-6), so the table is only a
// loose check there; the identities hold tightly.
TEST(SaturationTest, StandardGasConstantSatisfiesIdentities) {
  std::string loaded;
  for (const SatRow& row : kCheckValues) {
    if (loaded != row.file) {
      ASSERT_TRUE(LoadProjectFluid(row.file));
      loaded = row.file;
    }
    const std::string where = std::string(row.file) + " T=" + std::to_string(row.t);
    const SatState st = SatAtT(row.t);
    ASSERT_EQ(st.ierr, 0) << where << ": " << st.herr;
    EXPECT_LT(Rel(st.p, row.p), 1e-5) << where;
    EXPECT_LT(Rel(st.dl, row.dl), 1e-5) << where;
    EXPECT_LT(Rel(st.dv, row.dv), 1e-5) << where;
    ExpectEquilibrium(st, 1e-8, where);
  }
}

// From just above the triple point to 0.5 K below the critical point: the
// equilibrium identities, and SATP returns the temperature SATT was given.
TEST(SaturationTest, WholeLineEquilibriumAndRoundTrip) {
  for (const std::string& file : kProjectFluids) {
    ASSERT_TRUE(LoadProjectFluid(file));
    const double ttp = FLDCONST.ttpn[1], tc = FLDCONST.tcrit[1];
    const std::vector<double> fractions = {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95};
    std::vector<double> temps;
    for (double f : fractions) temps.push_back(ttp + 0.01 + f * (0.98 * tc - ttp));
    temps.push_back(0.98 * tc);
    for (double dt : {2.0, 1.0, 0.5}) temps.push_back(tc - dt);
    for (double t : temps) {
      const bool near = t > 0.98 * tc + 1e-9;
      const double tol = near ? 1e-5 : 1e-8;
      const std::string where = file + " T=" + std::to_string(t);
      const SatState st = SatAtT(t);
      ASSERT_EQ(st.ierr, 0) << where << ": " << st.herr;
      ExpectEquilibrium(st, tol, where);
      const SatState sp = SatAtP(st.p, kPhaseLiquid);
      ASSERT_EQ(sp.ierr, 0) << where << ": " << sp.herr;
      EXPECT_LT(Rel(sp.t, t), near ? 1e-6 : 1e-9) << where;
      ExpectFlagsAtRest();
    }
  }
}

// SATP at the triple-point pressure of the file failed with 144 and the
// critical point (propane at both gas constants, R1234ze(E) at the published
// one): the equation puts the saturation temperature at that pressure a few
// mK below Ttp, and every Newton iterate there was thrown back up.
TEST(SaturationTest, TriplePointPressureGivesTheTriplePoint) {
  for (const bool published : {false, true}) {
    for (const std::string file : {"PROPANE.FLD", "R1234ZEE.FLD", "R134A.FLD"}) {
      ASSERT_TRUE(LoadProjectFluid(file));
      if (published) UsePublishedGasConstants();
      const double ttp = FLDCONST.ttpn[1], ptp = FLDCONST.ptpn[1];
      for (const double factor : {1.0, 1.0005}) {
        for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
          const std::string where = file + (published ? " published R" : "") + " P/Ptp=" + std::to_string(factor);
          const SatState s = SatAtP(factor * ptp, kph);
          ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
          EXPECT_LT(std::abs(s.t - ttp), 0.01) << where;
          ExpectEquilibrium(s, 1e-8, where);
          ExpectFlagsAtRest();
        }
      }
    }
  }
}

TEST(SaturationTest, CriticalPointAndInputsOutOfRange) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  double tmax = 0.0, pmax = 0.0, dmax = 0.0;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, PureComposition(), tmax, pmax, dmax, ierr, herr);
  struct Case {
    double t;
    int ierr;
  };
  // T <= 0 and P <= 0 are refused as inputs (table of all routines in the
  // argument-check test); the bound tests here only see usable values.
  for (const Case& c : {Case{tmax, 0}, Case{tmax + 1e-7, kTemperatureAboveCritical}}) {
    const SatState s = SatAtT(c.t);
    EXPECT_EQ(s.ierr, c.ierr) << c.t;
    EXPECT_EQ(s.p, pmax);
    EXPECT_EQ(s.dl, dmax);
    EXPECT_EQ(s.dv, dmax);
    if (c.ierr == kTemperatureAboveCritical) {
      EXPECT_NE(s.herr.find("[SATT error 121]"), std::string::npos) << s.herr;
    }
    ExpectFlagsAtRest();
  }
  for (double p : {pmax + 1.0}) {
    const SatState s = SatAtP(p);
    EXPECT_EQ(s.ierr, kPressureAboveCritical) << p;
    EXPECT_EQ(s.t, tmax);
    EXPECT_NE(s.herr.find("[SATP error 141]"), std::string::npos) << s.herr;
    ExpectFlagsAtRest();
  }
  const SatState at_pc = SatAtP(pmax - 0.5e-4);
  EXPECT_EQ(at_pc.ierr, 0);
  EXPECT_EQ(at_pc.t, tmax);
}

// SATT answered a phase flag outside its set (0, 5, 7, 99) with the dew point
// and error 0, for R134a and for a blend; SATP with a temperature and error 0.
// Such flags are refused with error 159 and the outputs left as they were;
// SATT keeps -1 to -3 (its lines without the final state check).
TEST(SaturationTest, PhaseFlagsOutsideTheSetAreRefused) {
  struct Fluid {
    const char* name;
    bool blend;
  };
  for (const Fluid& fluid : {Fluid{"R134A.FLD", false}, Fluid{"R410A", true}}) {
    const CompVec z = fluid.blend ? setup_test::LoadProjectBlend(setup_test::kR410A) : [&] {
      EXPECT_TRUE(LoadProjectFluid(fluid.name));
      return PureComposition();
    }();
    struct Case {
      int kph;
      bool satt_refuses, satp_refuses;
    };
    std::vector<Case> cases = {{kPhaseNotGiven, true, true},         {kPhaseLiquidUnchecked, false, true},
                               {kPhaseVapourUnchecked, false, true}, {kPhaseMeltingUnchecked, false, true},
                               {kPhaseLiquid, false, false},         {kPhaseVapour, false, false}};
    for (const int not_a_phase : {5, 7, 99, -4, -5}) cases.push_back({not_a_phase, true, true});
    for (const Case& c : cases) {
      const std::string where = std::string(fluid.name) + " kph=" + std::to_string(c.kph);
      double p = -7.0, t = -7.0, dl = -7.0, dv = -7.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(250.0, z, c.kph, p, dl, dv, x, y, ierr, herr);
      if (c.satt_refuses) {
        EXPECT_EQ(ierr, kWrongInputValue) << where;
        EXPECT_EQ(herr.rfind("[SATT error 159] Wrong input value for kph.", 0), 0u) << where << ": " << herr;
        EXPECT_EQ(p, -7.0) << where;
        EXPECT_EQ(dl, -7.0) << where;
      } else {
        // -3 asks for the melting line, which these files do not hold (501).
        EXPECT_NE(ierr, kWrongInputValue) << where;
      }
      ierr = 0;
      SATP(300.0, z, c.kph, t, dl, dv, x, y, ierr, herr);
      if (c.satp_refuses) {
        EXPECT_EQ(ierr, kWrongInputValue) << where;
        EXPECT_EQ(herr.rfind("[SATP error 159] Wrong input value for kph.", 0), 0u) << where << ": " << herr;
        EXPECT_EQ(t, -7.0) << where;
      } else {
        EXPECT_LE(ierr, 0) << where << ": " << herr;
        EXPECT_GT(t, 0.0) << where;
      }
      ExpectFlagsAtRest();
    }
    // The flags without the state check give the same line as theirs with it.
    for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
      double p1 = 0.0, p2 = 0.0, dl = 0.0, dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(250.0, z, kph, p1, dl, dv, x, y, ierr, herr);
      SATT(250.0, z, -kph, p2, dl, dv, x, y, ierr, herr);
      EXPECT_LT(Rel(p2, p1), 1e-9) << fluid.name << " kph=" << kph;
    }
  }
}

TEST(SaturationTest, CacheAnswersRepeatsAndGuardStopsReentry) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const SatState first = SatAtT(280.0);
  ASSERT_EQ(first.ierr, 0);
  EXPECT_NE(FLASHFLAGS.satcachevalid[0], 0);
  const SatState again = SatAtT(280.0);
  EXPECT_EQ(again.p, first.p);
  EXPECT_EQ(again.dl, first.dl);
  // A dew-point request at the same temperature is another kind: iterated, same state.
  const SatState dew = SatAtT(280.0, kPhaseVapour);
  EXPECT_LT(Rel(dew.p, first.p), 1e-10);
  // While SATT waits for the mixture solver a nested call returns untouched.
  FLASHFLAGS.sattguard = 1;
  SatState untouched;
  untouched.p = -7.0;
  CompVec x{}, y{};
  SATT(280.0, PureComposition(), kPhaseLiquid, untouched.p, untouched.dl, untouched.dv, x, y, untouched.ierr,
       untouched.herr);
  SATP(500.0, PureComposition(), kPhaseLiquid, untouched.t, untouched.dl, untouched.dv, x, y, untouched.ierr,
       untouched.herr);
  FLASHFLAGS.sattguard = 0;
  EXPECT_EQ(untouched.p, -7.0);
  EXPECT_EQ(untouched.t, 0.0);
  ExpectFlagsAtRest();
}

TEST(SaturationTest, DensityBetweenBounds) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const SatState s = SatAtT(300.0);
  double d = 0.0;
  int ierr = 0;
  std::string herr = "x";
  // Bounds in either order give the liquid root.
  DSATTP(300.0, s.p, 1.2 * s.dl, 0.8 * s.dl, PureComposition(), d, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_LT(Rel(d, s.dl), 1e-9);
  // A pressure out of reach between the bounds fails without a message.
  DSATTP(300.0, 1e6, 0.001, 0.002, PureComposition(), d, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_TRUE(herr.empty());
}

TEST(SaturationTest, StartValuesAndPseudoCriticalPoint) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  double t = 0.5, p = -1.0, d = -1.0, h = 0.0, s = 0.0, d2 = 0.0;
  CompVec xinc{};
  int ierr = kErrorNotSet;
  std::string herr = "keep";
  SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessUsual, 0, z, t, p, d, h, s, d2, xinc, ierr, herr);
  EXPECT_EQ(ierr, kErrorNotSet);  // below 1 K nothing is touched
  EXPECT_EQ(herr, "keep");
  t = 500.0;
  SATGUESS(kPhaseVapour, kGuessGivenT, kGuessUsual, 0, z, t, p, d, h, s, d2, xinc, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(p, FLDCONST.pcrit[1]);
  EXPECT_EQ(d, FLDCONST.dcrit[1]);
  EXPECT_EQ(d2, 0.0);
  // Below the critical point the vapour side puts the vapour density first.
  t = 280.0;
  SATGUESS(kPhaseVapour, kGuessGivenT, kGuessUsual, 0, z, t, p, d, h, s, d2, xinc, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_LT(d, d2);
  const SatState exact = SatAtT(280.0);
  EXPECT_LT(Rel(p, exact.p), 1e-2);
  double tc = 0.0, pc = 0.0, dc = 0.0;
  CRITLMIX(kTriplePointValues, z, tc, pc, dc, ierr, herr);
  EXPECT_EQ(tc, FLDCONST.ttpn[1]);
  CRITLMIX(kCriticalByMoles, z, tc, pc, dc, ierr, herr);
  EXPECT_EQ(tc, FLDCONST.tcrit[1]);
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko

namespace valmeko {
namespace {

// Melting line: pressure from the melting equation and the liquid density at
// that pressure in both outputs, with no error; SATP inverts it.
TEST(SaturationTest, MeltingLineGivesLiquidAtTheMeltingPressure) {
  ASSERT_TRUE(LoadProjectFluid("PROPANE.FLD"));
  const double t = 100.0;
  const SatState st = SatAtT(t, kPhaseMelting);
  ASSERT_EQ(st.ierr, 0) << st.herr;
  EXPECT_GT(st.p, 0.0);
  ASSERT_GT(st.dl, 0.0);
  EXPECT_EQ(st.dv, st.dl);
  double p_at_dl = 0.0;
  PRESTD(t, st.dl, PureComposition(), p_at_dl);
  EXPECT_LT(Rel(p_at_dl, st.p), 1e-6);
  const SatState sp = SatAtP(st.p, kPhaseMelting);
  EXPECT_LE(sp.ierr, 0) << sp.herr;
  EXPECT_LT(Rel(sp.t, t), 1e-8);
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
