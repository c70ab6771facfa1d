// The density flashes with h and s on and near the saturation lines: the
// states of TQFLSH (saturated liquid and vapour, 2e-8 inside either line and
// well inside the dome) must come back from DHFLSH and DSFLSH as the same
// states, saturated ends as saturated (q 0 or 1 with the saturation pressure),
// and every two-phase answer must be a state of the library's own equations
// with the given density and h or s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../properties/properties_fixture.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/services/message_numbers.h"
#include "own_equilibrium.h"

namespace valmeko {
namespace {

using flash_test::State;

struct Fluid {
  const char* name;  // a fluid file, or a blend of project_blends.h
  const setup_test::ProjectBlend* blend;
  std::vector<double> temperatures;
};

const Fluid kFluids[] = {
    {"R32.FLD", nullptr, {150.0, 179.4719, 250.0, 330.0}},
    {"PROPANE.FLD", nullptr, {104.0, 210.0, 360.0}},
    {"R410A", &setup_test::kR410A, {203.0, 260.0, 320.0}},
    {"R407C", &setup_test::kR407C, {180.0, 273.0, 320.0}},
    {"R454B", &setup_test::kR454B, {148.0, 250.0, 300.0}},
};

// Saturated ends, 2e-8 inside each line, and the middle of the dome.
const double kQualities[] = {0.0, 2e-8, 0.3, 1.0 - 2e-8, 1.0};

CompVec Load(const Fluid& f) {
  setup_test::fresh_library();
  if (f.blend != nullptr) return setup_test::LoadProjectBlend(*f.blend);
  testing::LoadProjectFluid(f.name);
  return testing::PureComposition();
}

State DensityFlash(double D, bool enthalpy, double b, const CompVec& z) {
  State r;
  if (enthalpy) {
    DHFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    DSFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  return r;
}

// Before the fix a density on a saturated one came back with P 0 (and q 0.05
// on the liquid side), states within 1e-6 of the dew line were refused (the
// quality beyond 1 was reflected back into the dome) and two-phase states
// stopped with T and P off by up to 6e-7.
TEST(DensityCaloricFlash, SaturationStatesComeBackFromDensityAndEnthalpyOrEntropy) {
  constexpr double R = 8.314462618;
  for (const Fluid& f : kFluids) {
    const CompVec z = Load(f);
    const bool pure = f.blend == nullptr;
    for (double T : f.temperatures) {
      for (double q : kQualities) {
        const State t = flash_test::TqFlash(T, q, z);
        ASSERT_EQ(t.ierr, 0) << f.name << " T " << T << " q " << q << ": " << t.herr;
        for (bool enthalpy : {true, false}) {
          const double b = enthalpy ? t.h : t.s;
          const State a = DensityFlash(t.D, enthalpy, b, z);
          SCOPED_TRACE(std::string(f.name) + (enthalpy ? " DH" : " DS") + " T " + std::to_string(T) + " q " +
                       std::to_string(q));
          ASSERT_EQ(a.ierr, 0) << a.herr;
          // A blend's TQFLSH state is itself converged to some 1e-9 in P.
          const double tol = pure ? 1e-9 : 1e-8;
          EXPECT_NEAR(a.T / T, 1.0, tol / 10.0);
          EXPECT_NEAR(a.P / t.P, 1.0, tol);
          EXPECT_NEAR(a.q, q, 1e-9);
          const double other = enthalpy ? a.s : a.h, other_truth = enthalpy ? t.s : t.h;
          EXPECT_LE(std::abs(other - other_truth) / std::max(std::abs(other_truth), enthalpy ? R : R * T), 5e-9);
          // (The split's quality, resolved to some 1e-15, moves the bulk
          // density by that times Dl/Dv: beyond 1e6 below 1e-4 kPa.)
          if (a.q > 1e-9 && a.q < 1.0 - 1e-9 && a.Dl < 1e6 * a.Dv) {
            const flash_test::TwoPhaseAnswer own{a.T, a.P, a.Dl, a.Dv, a.q, a.x, a.y};
            EXPECT_LE(flash_test::OwnEquilibriumMiss(own, z, t.D, enthalpy ? 8 : 19, b), 2e-9);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
