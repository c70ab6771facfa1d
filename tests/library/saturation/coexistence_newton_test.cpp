// The Newton iteration on both coexisting densities of a pure fluid: from the
// ancillary start it reaches equal pressure and equal Gibbs energy, and a
// start it cannot use is refused (the caller's slower iteration then runs),
// never turned into another pair.
#include "library/saturation/coexistence_newton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "library/eos/pressure.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::LoadProjectFluid;
using testing::PureComposition;

struct Bounds {
  double dl_min, dv_max;
};

// The liquid and vapour bounds SATT gives the iteration at T.
Bounds BoundsAt(double t) {
  double tmax = 0.0, pmax = 0.0, dmax = 0.0;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, PureComposition(), tmax, pmax, dmax, ierr, herr);
  const double tr = t / tmax;
  const double f = tr < 0.95 ? 1.5 : tr < 0.99 ? 1.2 : 1.0;
  return {f * dmax, dmax / f};
}

// Saturated densities at T from the ancillary equations.
CoexistingPair AncillaryStart(double t) {
  double p = 0.0, h = 0.0, s = 0.0;
  CoexistingPair pair;
  CompVec incipient{};
  int ierr = 0;
  std::string herr;
  SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessUsual, 0, PureComposition(), t, p, pair.dl, h, s, pair.dv, incipient, ierr,
           herr);
  EXPECT_LE(ierr, 0) << herr;
  return pair;
}

double Rel(double a, double b) { return std::abs(a / b - 1.0); }

// Both phases' pressures and Gibbs energies at T, and the liquid's dP/dD.
struct PhaseValues {
  double pl = 0.0, pv = 0.0, gl = 0.0, gv = 0.0, dpdd_liquid = 0.0;
};
PhaseValues PhaseValuesAt(double t, const CoexistingPair& pair, const CompVec& z) {
  PhaseValues v;
  double a = 0.0;
  PRESTD(t, pair.dl, z, v.pl);
  PRESTD(t, pair.dv, z, v.pv);
  AGTD(t, pair.dl, z, a, v.gl);
  AGTD(t, pair.dv, z, a, v.gv);
  PDERD(t, pair.dl, z, v.dpdd_liquid);
  return v;
}

TEST(CoexistenceNewtonTest, ReachesEqualPressureAndGibbsEnergyFromTheAncillaryStart) {
  const std::vector<std::string> files = {"R134A.FLD", "R32.FLD", "PROPANE.FLD", "WATER.FLD", "CO2.FLD",
                                          "NITROGEN.FLD"};
  const CompVec z = PureComposition();
  for (const std::string& file : files) {
    ASSERT_TRUE(LoadProjectFluid(file));
    const double ttp = FLDCONST.ttpn[1], tc = FLDCONST.tcrit[1];
    for (double f : {0.02, 0.3, 0.6, 0.9, 0.97}) {
      const double t = ttp + f * (0.985 * tc - ttp);
      const std::string where = file + " T=" + std::to_string(t);
      const Bounds b = BoundsAt(t);
      CoexistingPair pair = AncillaryStart(t);
      ASSERT_TRUE(CoexistenceNewton(t, z, b.dl_min, b.dv_max, pair)) << where;
      const PhaseValues v = PhaseValuesAt(t, pair, z);
      const double pl = v.pl, pv = v.pv, gl = v.gl, gv = v.gv, dpdd = v.dpdd_liquid;
      // The last digit of a stiff liquid's density moves its pressure by
      // about 1e-16 D dP/dD, far above a low vapour pressure.
      const double liquid_noise = 1e-13 * pair.dl * dpdd / pv;
      EXPECT_LT(Rel(pl, pv), 1e-11 + liquid_noise) << where;
      EXPECT_LT(std::abs(gl - gv) / (GASCONST.rxgas * t), 1e-11) << where;
      // The pressures handed back are those of the densities handed back.
      EXPECT_LT(Rel(pair.pv, pv), 1e-13) << where;
      EXPECT_LT(Rel(pair.pl, pl), 1e-13 + liquid_noise) << where;
    }
  }
}

TEST(CoexistenceNewtonTest, RefusesStartsItCannotUseAndLeavesThemAsTheyWere) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  const double t = 300.0;
  const Bounds b = BoundsAt(t);
  const CoexistingPair good = AncillaryStart(t);
  struct Case {
    const char* what;
    double dl, dv;
  };
  const std::vector<Case> cases = {
      {"vapour start above its bound", good.dl, 1.01 * b.dv_max},
      {"liquid start below its bound", 0.99 * b.dl_min, good.dv},
      {"both starts at the critical density", 0.5 * (b.dl_min + b.dv_max), 0.5 * (b.dl_min + b.dv_max)},
      {"phases exchanged", good.dv, good.dl},
      {"vapour density zero", good.dl, 0.0},
  };
  for (const Case& c : cases) {
    CoexistingPair pair{c.dl, c.dv, -1.0, -2.0};
    EXPECT_FALSE(CoexistenceNewton(t, z, b.dl_min, b.dv_max, pair)) << c.what;
    EXPECT_EQ(pair.dl, c.dl) << c.what;
    EXPECT_EQ(pair.dv, c.dv) << c.what;
    EXPECT_EQ(pair.pl, -1.0) << c.what;
    EXPECT_EQ(pair.pv, -2.0) << c.what;
  }
}

// Starts far from the pair either reach the same pair or are refused: the
// bounds keep the iteration off the trivial solution Dl = Dv.
TEST(CoexistenceNewtonTest, PoorStartsReachTheSamePairOrAreRefused) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  for (double t : {220.0, 300.0, 360.0}) {
    const Bounds b = BoundsAt(t);
    CoexistingPair reference = AncillaryStart(t);
    ASSERT_TRUE(CoexistenceNewton(t, z, b.dl_min, b.dv_max, reference));
    int reached = 0;
    for (double fl : {0.9, 0.97, 1.03, 1.1}) {
      for (double fv : {0.5, 0.8, 1.25, 2.0}) {
        CoexistingPair pair{fl * reference.dl, fv * reference.dv};
        if (pair.dv >= b.dv_max || pair.dl <= b.dl_min) continue;
        if (!CoexistenceNewton(t, z, b.dl_min, b.dv_max, pair)) continue;
        ++reached;
        EXPECT_LT(Rel(pair.dl, reference.dl), 1e-12) << t << " " << fl << " " << fv;
        EXPECT_LT(Rel(pair.dv, reference.dv), 1e-11) << t << " " << fl << " " << fv;
      }
    }
    EXPECT_GT(reached, 4) << t;
  }
}

// The iteration at given pressure from SATP's ancillary start: equal
// pressures (P itself) and Gibbs energies, and the temperature is the one at
// which the iteration at given temperature finds P again.
TEST(CoexistenceNewtonTest, AtGivenPressureReachesTheSaturationStateFromTheAncillaryStart) {
  const std::vector<std::string> files = {"R134A.FLD", "R32.FLD", "PROPANE.FLD", "WATER.FLD", "CO2.FLD",
                                          "NITROGEN.FLD"};
  const CompVec z = PureComposition();
  for (const std::string& file : files) {
    ASSERT_TRUE(LoadProjectFluid(file));
    double tmax = 0.0, pmax = 0.0, dmax = 0.0;
    int ierr = 0;
    std::string herr;
    SATMAXTP(1, z, tmax, pmax, dmax, ierr, herr);
    const double ptp = std::max(FLDCONST.ptpn[1], 1e-3);
    for (double f : {0.0, 0.3, 0.6, 0.9, 0.97}) {
      // Spread evenly in ln P from just above the triple point to 0.9 Pc.
      const double p = 1.01 * ptp * std::pow(0.9 * pmax / (1.01 * ptp), f);
      const std::string where = file + " P=" + std::to_string(p);
      double t = 0.0, ps = p, h = 0.0, s = 0.0;
      CoexistingPair pair;
      CompVec incipient{};
      SATGUESS(kPhaseLiquid, kGuessGivenP, kGuessUsual, 0, z, t, ps, pair.dl, h, s, pair.dv, incipient, ierr, herr);
      ASSERT_LE(ierr, 0) << where << herr;
      const double fb = p / pmax < 0.95 ? 1.3 : 1.1;
      ASSERT_TRUE(CoexistenceNewtonAtP(p, z, fb * dmax, dmax / fb, tmax, t, pair)) << where;
      const PhaseValues v = PhaseValuesAt(t, pair, z);
      const double pl = v.pl, pv = v.pv, gl = v.gl, gv = v.gv, dpdd = v.dpdd_liquid;
      const double liquid_noise = 1e-13 * pair.dl * dpdd / p;
      EXPECT_LT(Rel(pv, p), 1e-11) << where;
      EXPECT_LT(Rel(pl, p), 1e-11 + liquid_noise) << where;
      EXPECT_LT(std::abs(gl - gv) / (GASCONST.rxgas * t), 1e-10) << where;
      double p_at_t = 0.0, dl = 0.0, dv = 0.0;
      CompVec x{}, y{};
      SATT(t, z, kPhaseLiquid, p_at_t, dl, dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << where << herr;
      // SATT takes its pressure from the liquid, noise and all; the vapour follows it.
      EXPECT_LT(Rel(p_at_t, p), 1e-10 + liquid_noise) << where;
      EXPECT_LT(Rel(dv, pair.dv), 1e-10 + liquid_noise) << where;
      EXPECT_LT(Rel(dl, pair.dl), 1e-11) << where;
    }
  }
}

TEST(CoexistenceNewtonTest, AtGivenPressureRefusesStartsItCannotUseAndLeavesThemAsTheyWere) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec z = PureComposition();
  double tmax = 0.0, pmax = 0.0, dmax = 0.0;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, z, tmax, pmax, dmax, ierr, herr);
  const double dl_min = 1.3 * dmax, dv_max = dmax / 1.3;
  const CoexistingPair good = AncillaryStart(300.0);
  struct Case {
    const char* what;
    double p, t, dl, dv;
  };
  const std::vector<Case> cases = {
      {"start above the critical temperature", 700.0, 1.001 * tmax, good.dl, good.dv},
      {"vapour start above its bound", 700.0, 300.0, good.dl, 1.01 * dv_max},
      {"phases exchanged", 700.0, 300.0, good.dv, good.dl},
      {"pressure zero", 0.0, 300.0, good.dl, good.dv},
      {"start far below the pair", 700.0, 150.0, good.dl, good.dv},
  };
  for (const Case& c : cases) {
    CoexistingPair pair{c.dl, c.dv, -1.0, -2.0};
    double t = c.t;
    EXPECT_FALSE(CoexistenceNewtonAtP(c.p, z, dl_min, dv_max, tmax, t, pair)) << c.what;
    EXPECT_EQ(t, c.t) << c.what;
    EXPECT_EQ(pair.dl, c.dl) << c.what;
    EXPECT_EQ(pair.dv, c.dv) << c.what;
    EXPECT_EQ(pair.pl, -1.0) << c.what;
  }
}

}  // namespace
}  // namespace valmeko
