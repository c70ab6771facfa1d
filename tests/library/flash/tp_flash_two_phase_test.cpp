// Two-phase splits of blends at given temperature and pressure: a split
// returned without an error is an equilibrium of the equation of state (both
// phases at P, equal fugacities) that closes the balance of z at its quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/properties/fugacities.h"
#include "library/setup/mixture_file.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

using flash_test::State;

CompVec load_mixture_file(const std::string& name) {
  SETHPATH(PROJECT_DATA_DIR);
  CompVec z{};
  int ierr = 0;
  SETMIXTURE(name, z, ierr);
  EXPECT_LE(ierr, 0) << name;
  return z;
}

class BlendSplits : public setup_test::FreshLibrary {};

// States of the consistency sweep that reach the substitution of TPFL2.
// Before the fix its last step updated the vapour from the liquid of the pass
// before, and the split was taken with fugacities up to 4e-7 apart and
// (1 - q) x + q y off z by up to 8e-8 (R466A at 5.547 kPa; 2.5e-7 for R508B
// at 16.9 kPa in the sweep's order of calls). A converged split is now
// finished to equal fugacities with the balance closed.
struct SplitCase {
  const char* blend;
  double T, P;
};
const SplitCase kSubstitutionSplits[] = {
    {"R466A", 177.1331929, 5.555685258},  {"R466A", 177.1331929, 5.546970348},
    {"R466A", 177.1331929, 5.567321526},  {"R452A", 347.8567244, 3959.054373},
    {"R452A", 347.7304271, 3950.245461},  {"R407A", 355.1298313, 4494.050519},
};

TEST_F(BlendSplits, SubstitutionSplitsAreEquilibriaThatCloseTheBalance) {
  for (const SplitCase& c : kSubstitutionSplits) {
    const CompVec z = load_mixture_file(c.blend);
    const std::string where = std::string(c.blend) + " T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    const State r = flash_test::TpFlash(c.T, c.P, z);
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GT(r.q, 0.0) << where;
    ASSERT_LT(r.q, 1.0) << where;
    double Pl = 0.0, Pv = 0.0;
    PRESTD(c.T, r.Dl, r.x, Pl);
    PRESTD(c.T, r.Dv, r.y, Pv);
    EXPECT_NEAR(Pl / c.P, 1.0, 1e-8) << where << " liquid";
    EXPECT_NEAR(Pv / c.P, 1.0, 1e-8) << where << " vapour";
    CompVec fl{}, fv{};
    int ierr = 0;
    std::string herr;
    FUGX(c.T, r.Dl, r.x, fl, ierr, herr);
    FUGX(c.T, r.Dv, r.y, fv, ierr, herr);
    double apart = 0.0;
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
      EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-9) << where << " component " << i;
      EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-12) << where << " component " << i;
      apart = std::max(apart, std::abs(r.x[i] - r.y[i]));
    }
    EXPECT_GT(apart, 1e-4) << where;
  }
}

}  // namespace
}  // namespace valmeko
