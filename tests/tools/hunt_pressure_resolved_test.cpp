// What the random-state hunt takes a blend's pressure to be resolved to: a
// bubble liquid on its line, as SATT gives it, must lie within the depth the
// hunt lets pass (P(T, Dl) against the bubble pressure, which at the lowest
// temperatures, some 0.01 kPa, differ by up to some 2e-7 of P), while at
// ordinary pressures that depth stays far below the hunt's 1e-8, where a
// liquid that far inside the envelope is a fault.
#include <gtest/gtest.h>

#include <string>

#include "hunt/pressure_resolved.h"
#include "library/eos/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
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

}  // namespace
}  // namespace hunt
