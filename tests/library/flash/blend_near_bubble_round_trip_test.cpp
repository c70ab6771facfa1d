// Blend states just inside the bubble line (q 1e-8..1e-5), given P with h or
// s and given h and s, must reproduce what they were given to 1e-9 (the
// phases' own lever-rule value), in a fresh library and after
// other flashes at the pressure. A near-azeotrope (R507A) splits with a
// vapour fraction noisy at some 1e-8 there; the zeotropes resolve it finely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/flash/two_phase_isobar_store.h"
#include "library/properties/caloric.h"

namespace valmeko {
namespace {

using flash_test::State;

constexpr double kReproduced = 1e-9;  // of max(|h|, R T) and max(|s|, R)
constexpr double kGasConstant = 8.314462618;

// The state's h and s from its phases at their own T, densities and
// compositions (x = y = z and D for a single phase).
void phase_values(const State& r, const CompVec& z, double& h, double& s) {
  const bool two = r.q > 0.0 && r.q < 1.0;
  double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
  PEHSG(r.T, two ? r.Dl : r.D, two ? r.x : z, p, e, hl, sl, g);
  PEHSG(r.T, two ? r.Dv : r.D, two ? r.y : z, p, e, hv, sv, g);
  const double q = two ? r.q : 0.0;
  h = (1.0 - q) * hl + q * hv;
  s = (1.0 - q) * sl + q * sv;
}

void expect_holds(const State& r, const CompVec& z, char given, double h, double s, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  double hr = 0.0, sr = 0.0;
  phase_values(r, z, hr, sr);
  if (given != 'S') {
    EXPECT_LE(std::abs(hr - h), kReproduced * std::max(std::abs(h), kGasConstant * r.T)) << where;
  }
  if (given != 'H') {
    EXPECT_LE(std::abs(sr - s), kReproduced * std::max(std::abs(s), kGasConstant)) << where;
  }
  if (r.q > 0.0 && r.q < 1.0) {
    EXPECT_LE(flash_test::BalanceMiss(r, z, FLDCONST.nc), kReproduced) << where;
  }
}

void forget_pressures() {
  ResetIsobarStore();
  ResetSaturationAtPressureStore();
}

// PS, PH and HS from the state of P and q.
void round_trips(const State& seed, const CompVec& z, const std::string& where) {
  expect_holds(flash_test::PsFlash(seed.P, seed.s, z), z, 'S', seed.h, seed.s, where + " PS");
  expect_holds(flash_test::PhFlash(seed.P, seed.h, z), z, 'H', seed.h, seed.s, where + " PH");
  expect_holds(flash_test::HsFlash(seed.h, seed.s, z), z, 'B', seed.h, seed.s, where + " HS");
}

struct Row {
  const setup_test::ProjectBlend* blend;
  double P, q;  // kPa, molar vapour fraction
};
// R507A below 1 MPa: the states the split's noise left up to 2.3e-8 off s
// and 1.5e-8 off h, or on the bubble point 1e-8 off either, and one of a
// glide of 1e-10 K (73 kPa) the iteration refused; the zeotropes near 2 MPa,
// where that noise once left 4e-8.
const Row kRows[] = {{&setup_test::kR507A, 78.239685476507148, 7.14e-7},
                     {&setup_test::kR507A, 69.624001361426252, 2.85e-7},
                     {&setup_test::kR507A, 57.862564477668862, 3.39e-8},
                     {&setup_test::kR507A, 63.947444633745995, 7.52e-9},
                     {&setup_test::kR507A, 102.96924397326642, 9.19e-9},
                     {&setup_test::kR507A, 65.03081230636721, 6.73e-6},
                     {&setup_test::kR507A, 188.51127175982234, 2.34e-8},
                     {&setup_test::kR507A, 739.05702583663208, 3.49e-8},
                     {&setup_test::kR507A, 73.331610652756552, 6.42e-4},
                     {&setup_test::kR404A, 2150.0, 1e-7},
                     {&setup_test::kR407C, 2000.0, 3e-8},
                     {&setup_test::kR454B, 2500.0, 1e-7},
                     {&setup_test::kR513A, 1200.0, 1e-8}};

class BlendNearBubbleRoundTrip : public setup_test::FreshLibrary {};

TEST_F(BlendNearBubbleRoundTrip, FreshAndWarmFlashesHoldTheirInputs) {
  for (const Row& row : kRows) {
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    const std::string where = std::string(row.blend->name) + " P " + std::to_string(row.P) + " q " +
                              std::to_string(row.q);
    forget_pressures();
    const State seed = flash_test::PqFlash(row.P, row.q, z);
    ASSERT_EQ(seed.ierr, 0) << where << ": " << seed.herr;
    forget_pressures();
    round_trips(seed, z, where + " fresh");
    // Other flashes at and next to the pressure first, then values a rounding
    // away from the seed's.
    const State other = flash_test::PqFlash(row.P, 0.4, z);
    flash_test::PsFlash(row.P, other.s, z);
    flash_test::PsFlash(row.P * (1.0 + 1e-4), other.s, z);
    flash_test::PhFlash(row.P * (1.0 - 3e-5), seed.h, z);
    round_trips(seed, z, where + " warm");
    for (const double f : {1.0 + 1e-9, 1.0 - 1e-9}) {
      const double s = seed.s * f;
      expect_holds(flash_test::PsFlash(row.P, s, z), z, 'S', seed.h, s, where + " warm PS " + std::to_string(f));
    }
  }
}

}  // namespace
}  // namespace valmeko
