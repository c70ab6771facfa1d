// The admissible range of the pressure flashes follows the equation's range at
// the given pressure: states between the lower temperature limit and 1.5 Tmax
// are answered at any pressure, states outside it are refused; a
// blend vapour whose dew point at P is not found is answered when it is
// stable. Each state is made by TPFLSH (or a density solve) and given back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/limits_check.h"
#include "library/flash/density_solver.h"
#include "library/flash/ph_flash.h"
#include "library/properties/caloric.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::R134aLoaded;
using flash_test::PhFlash;
using flash_test::PsFlash;
using flash_test::State;

// The state of the given root at (T, P), without the flashes' phase decisions.
State state_at(double T, double P, const CompVec& z, Root root) {
  State r;
  r.T = T, r.P = P;
  DensityInto(T, P, z, root, DensityStart::kNone, r.D, r.ierr, r.herr);
  double p = 0.0, g = 0.0;
  PEHSG(T, r.D, z, p, r.e, r.h, r.s, g);
  return r;
}

// Both flashes give back T and D of a state to 1e-9, without an error.
void expect_round_trip(const State& st, const CompVec& z, const std::string& what) {
  ASSERT_LT(st.ierr, kFirstStoppingError) << what << ": " << st.herr;
  for (const State& r : {PhFlash(st.P, st.h, z), PsFlash(st.P, st.s, z)}) {
    EXPECT_LE(r.ierr, 0) << what << ": " << r.herr;
    EXPECT_NEAR(r.T / st.T, 1.0, 1e-9) << what;
    EXPECT_NEAR(r.D / st.D, 1.0, 1e-9) << what;
  }
}

// R134a: Tmin 169.85 K, Tmax 455 K. The fixed bounds were the entropy at
// 682.5 K and 1e-6 mol/dm3 (near 5.7 Pa) and the liquid at 169.85 K on the
// 1000 kPa isobar: a vapour below 5.7 Pa has a higher entropy than the first at
// any T above about 300 K (PSFLSH refused it with 17), and a liquid at a lower
// pressure than 1000 kPa a lower enthalpy than the second within 0.5 K of Tmin
// (PHFLSH refused it).
TEST_F(R134aLoaded, StatesInsideTheRangeAreAnsweredAtAnyPressure) {
  struct Case {
    double T, P;  // K, kPa
    Root root;
    const char* what;
  };
  const Case cases[] = {
      {317.711044914039, 3.509988413158762e-08, Root::kVapour, "vapour at 35 nPa"},
      {450.0, 1e-6, Root::kVapour, "vapour at 1 mPa"},
      {670.0, 1e-3, Root::kVapour, "vapour at 670 K, 1 Pa"},
      {170.0, 10.0, Root::kLiquid, "liquid 0.15 K above Tmin at 10 kPa"},
      {169.9, 500.0, Root::kLiquid, "liquid 0.05 K above Tmin at 500 kPa"},
      {170.0, 60000.0, Root::kLiquid, "compressed liquid next to Tmin"},
  };
  for (const Case& c : cases) expect_round_trip(state_at(c.T, c.P, z_, c.root), z_, c.what);
}

TEST_F(R134aLoaded, StatesOutsideTheRangeAreStillRefused) {
  struct Case {
    double T, P;
    Root root;
    const char* what;
  };
  const Case cases[] = {
      {169.0, 10.0, Root::kLiquid, "liquid 0.85 K below Tmin"},
      {169.0, 60000.0, Root::kLiquid, "compressed liquid below Tmin"},
      {700.0, 1e-6, Root::kVapour, "vapour above 1.5 Tmax at 1 mPa"},
      {700.0, 1000.0, Root::kVapour, "vapour above 1.5 Tmax at 1 MPa"},
  };
  for (const Case& c : cases) {
    const State st = state_at(c.T, c.P, z_, c.root);
    // 17 from the range, or the range check of the answer's T (a vapour's
    // entropy at 1 MPa lies inside the fixed bound).
    EXPECT_GT(PhFlash(c.P, st.h, z_).ierr, 0) << c.what;
    EXPECT_GT(PsFlash(c.P, st.s, z_).ierr, 0) << c.what;
  }
}

class BlendAtMillipascals : public setup_test::FreshLibrary {};

// Below a few mPa the dew points of R407C and R404A lie far below their lower
// limits and their iteration does not converge; PHFLSH and PSFLSH refused
// every vapour there with 224 where the bubble point was found. A stable
// vapour is answered; a state between the bubble liquid and the vapour is
// still refused.
TEST_F(BlendAtMillipascals, StableVapourIsAnsweredWithoutADewPoint) {
  struct Case {
    const char* blend;
    double T, P;
  };
  const Case cases[] = {
      {"R407C", 171.837030228542, 0.0010221413639500828},
      {"R407C", 250.0, 0.0005},
      {"R404A", 200.0, 0.001},
      {"R404A", 170.0, 0.0001},
  };
  for (const Case& c : cases) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const State vapour = state_at(c.T, c.P, z, Root::kVapour);
    expect_round_trip(vapour, z, std::string(c.blend) + " vapour");
    // Some 10 kJ/mol below the vapour at 155 K, well inside the dome.
    const State inside = PhFlash(c.P, state_at(155.0, c.P, z, Root::kVapour).h - 10000.0, z);
    EXPECT_EQ(inside.ierr, kDewPointFailed) << c.blend << ": " << inside.herr;
  }
}

}  // namespace
}  // namespace valmeko
