// What the random-state hunt takes a blend's pressure to be resolved to: a
// bubble liquid on its line, as SATT gives it, must lie within the depth the
// hunt lets pass (P(T, Dl) against the bubble pressure, which at the lowest
// temperatures, some 0.01 kPa, differ by up to some 2e-7 of P), while at
// ordinary pressures that depth stays far below the hunt's 1e-8, where a
// liquid that far inside the envelope is a fault; and a blend's cold liquid,
// as a flash's density solve leaves it, within what the hunt takes its
// pressure to be resolved to, the departure cache's window included.
#include <gtest/gtest.h>

#include <string>

#include "hunt/pressure_resolved.h"
#include "library/eos/pressure.h"
#include "library/services/lib_flags.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "sweep/sweep_checks.h"
#include "sweep/sweep_fluids.h"

namespace hunt {
namespace {

using valmeko::CompVec;

const std::string kFluidFolder = std::string(PROJECT_DATA_DIR) + "/fluids";
constexpr double kHuntDepth = 1e-8;  // the hunt's depth inside the envelope beyond the saturation's resolution
constexpr int kTemperatures = 60;    // bubble points sampled per case

struct BubbleCase {
  const char* blend;
  double T, step;  // K: the first temperature and the step between them
  bool low;        // bubble pressures below 0.01 kPa
};

// Next to R454B's and R513A's lowest temperatures, where the hunt's seeds
// 48-58 found their bubble liquids unstable by the tangent-plane test at
// depths of 1.2e-8 to 8.4e-8, and the same blends at ordinary pressures.
const BubbleCase kCases[] = {
    {"R454B", 126.9246, 0.005, true},
    {"R513A", 134.5130, 0.005, true},
    {"R454B", 230.0, 0.5, false},
    {"R513A", 250.0, 0.5, false},
};

TEST(HuntPressureResolved, BubbleLiquidsLieWithinTheDepthLeftUnresolvedAndOnlyAtLowPressures) {
  for (const BubbleCase& c : kCases) {
    sweep::SweepFluid fluid;
    CompVec z{};
    std::string message;
    ASSERT_TRUE(sweep::find_fluid(kFluidFolder, c.blend, fluid));
    ASSERT_TRUE(sweep::load_fluid(kFluidFolder, fluid, z, message)) << message;
    for (int k = 0; k < kTemperatures; ++k) {
      const double T = c.T + k * c.step;
      SCOPED_TRACE(std::string(c.blend) + " at " + std::to_string(T) + " K");
      double Pb = 0, Dl = 0, Dv = 0, P = 0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      valmeko::SATT(T, z, valmeko::kPhaseLiquid, Pb, Dl, Dv, x, y, ierr, herr);
      ASSERT_LE(ierr, 0) << herr;
      ASSERT_EQ(c.low, Pb < 0.01) << Pb;
      valmeko::PRESTD(T, Dl, z, P);
      const double allowed = unresolved_depth(T, Pb, Dl, z);
      EXPECT_LE(1 - P / Pb, kHuntDepth + allowed) << "P(T, Dl) " << P << " Pb " << Pb;
      if (c.low) {
        EXPECT_GT(allowed, kHuntDepth);
      } else {
        EXPECT_LT(allowed, 0.01 * kHuntDepth);
      }
    }
  }
}

// The hunt's seeds 503 and 504 found these liquids answered with error 0
// whose P(T, D) missed P by 1.2e-9 to 1.7e-9 of D R T / 1000 beyond what
// PressureResolution measures there (8e-9 kPa): the temperatures it samples,
// 1e-15 T apart, all lie inside the window (1e-12 in tau and delta) within
// which the departure terms of the last state are kept, and the flash's
// density solve ended on passes that near each other. The liquid misses P by
// no more than that window moves it, while P evaluated with every term formed
// afresh (caches off) after a call at a state inside the window differs from
// P(T, D) alone by no more than the spread either.
TEST(HuntPressureResolved, ColdLiquidsOfBlendsWithinTheDepartureCachesWindow) {
  struct ColdLiquid {
    const char* blend;
    sweep::Routine routine;
    double a, b;
  };
  const ColdLiquid cases[] = {
      {"R448A", sweep::Routine::PQ, 0.033951095617004039, 0.71043446181601733},
      {"R438A", sweep::Routine::PS, 0.40279690609770502, 37.476358027329162},
      {"R438A", sweep::Routine::PS, 0.40418563954671416, 37.500632424896907},
  };
  constexpr double kReproduce = 1e-9, R = 8.314462618;
  for (const ColdLiquid& c : cases) {
    SCOPED_TRACE(std::string(c.blend) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    sweep::SweepFluid fluid;
    CompVec z{};
    std::string message;
    ASSERT_TRUE(sweep::find_fluid(kFluidFolder, c.blend, fluid));
    ASSERT_TRUE(sweep::load_fluid(kFluidFolder, fluid, z, message)) << message;
    const sweep::FlashState r = sweep::run_flash(c.routine, c.a, c.b, z).out;
    ASSERT_EQ(r.ierr, 0) << r.herr;
    const bool two_phase = r.q >= 0 && r.q <= 1;
    const double D = two_phase ? r.Dl : r.D;
    const CompVec& x = two_phase ? r.x : z;
    double P = 0;
    valmeko::PRESTD(r.T, D, x, P);
    const double scale = 1e-3 * D * R * r.T, spread = departure_window_spread(r.T, D, x);
    EXPECT_GT(spread, 1e-9 * scale);  // the fixture: the window matters at this scale
    EXPECT_LE(std::abs(P - r.P), kReproduce * scale + pressure_resolved(r.T, D, x));
    valmeko::LIBFLAGS.lcache1 = false;
    double fresh = 0;
    valmeko::PRESTD(r.T, D, x, fresh);
    valmeko::LIBFLAGS.lcache1 = true;
    EXPECT_LE(std::abs(P - fresh), spread);
  }
}

}  // namespace
}  // namespace hunt
