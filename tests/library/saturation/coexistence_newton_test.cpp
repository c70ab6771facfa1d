// The Newton iteration on both coexisting densities of a pure fluid: from the
// ancillary start it reaches equal pressure and equal Gibbs energy, and a
// start it cannot use is refused (the caller's slower iteration then runs),
// never turned into another pair.
#include "library/saturation/coexistence_newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/eos/pressure.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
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
  SATGUESS(1, 1, 0, 0, PureComposition(), t, p, pair.dl, h, s, pair.dv, incipient, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return pair;
}

double Rel(double a, double b) { return std::abs(a / b - 1.0); }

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
      double pl = 0.0, pv = 0.0, a = 0.0, gl = 0.0, gv = 0.0, dpdd = 0.0;
      PRESTD(t, pair.dl, z, pl);
      PRESTD(t, pair.dv, z, pv);
      AGTD(t, pair.dl, z, a, gl);
      AGTD(t, pair.dv, z, a, gv);
      PDERD(t, pair.dl, z, dpdd);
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

}  // namespace
}  // namespace valmeko
