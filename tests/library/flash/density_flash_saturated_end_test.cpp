// PDFLSH and TDFLSH given the density of a saturation point at P (SATP's),
// and a few ulps either side of it: the same point found at T differs from
// it by ulps, so the density is the saturated one to what the saturation
// resolves, and each answer is that point, as PQFLSH gives it: q 0 (1), the
// own phase at z and the incipient phase's density and composition. Beyond
// the end by an ulp both flashes answered the single phase at its boundary
// instead (q a rounding below 0 or above 1, x = y = z, Dl = Dv = D), which
// the dense sweep met as PDFLSH of AMMONIA at 6.3027 kPa and 43.056461730535617
// mol/dm3, TQFLSH's bubble liquid at 195.995 K, one ulp above SATP's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using flash_test::State;

constexpr double kReproduce = 1e-9;        // relative miss of T, P and the phases' densities
constexpr double kSameComposition = 1e-9;  // mole fractions of the incipient phase
constexpr double kEndQuality = 1e-12;      // a pure fluid's lever quality an ulp inside its line
constexpr int kUlps = 4;                   // densities tried each side of SATP's

const setup_test::ProjectBlend kR134a{"R134A", {"R134A.FLD"}, {1.0}};
const setup_test::ProjectBlend kAmmonia{"AMMONIA", {"AMMONIA.FLD"}, {1.0}};

struct EndCase {
  const setup_test::ProjectBlend* fluid;
  double P;  // kPa
  int kph;   // the saturated end: its liquid (bubble point) or its vapour (dew point)
};

// The answer a is the point end of PQFLSH, its own phase at z of density D
// (a pure fluid's saturated density at the answer's T).
void ExpectEnd(const State& a, const State& end, double D, int kph, const CompVec& z) {
  const bool liquid = kph == kPhaseLiquid;
  EXPECT_NEAR(a.q, end.q, kEndQuality);
  EXPECT_NEAR(a.T / end.T, 1.0, kReproduce);
  EXPECT_NEAR(a.P / end.P, 1.0, kReproduce);
  EXPECT_NEAR((liquid ? a.Dl : a.Dv) / D, 1.0, kReproduce) << "own density";
  EXPECT_NEAR((liquid ? a.Dv : a.Dl) / (liquid ? end.Dv : end.Dl), 1.0, kReproduce) << "incipient density";
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_EQ(liquid ? a.x[i] : a.y[i], z[i]) << "own phase, component " << i;
    EXPECT_NEAR(liquid ? a.y[i] : a.x[i], liquid ? end.y[i] : end.x[i], kSameComposition)
        << "incipient phase, component " << i;
  }
}

TEST(DensityFlashSaturatedEnd, PressureAndTemperatureDensityFlashesAtSatpsDensityAndItsNeighbours) {
  const EndCase cases[] = {{&setup_test::kR410A, 1000.0, kPhaseLiquid}, {&setup_test::kR410A, 1000.0, kPhaseVapour},
                           {&setup_test::kR407C, 1000.0, kPhaseLiquid}, {&setup_test::kR407C, 1000.0, kPhaseVapour},
                           {&kR134a, 500.0, kPhaseLiquid},              {&kR134a, 500.0, kPhaseVapour},
                           {&kAmmonia, 6.3027259959677053, kPhaseLiquid}};
  for (const EndCase& c : cases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.fluid);
    double T = 0, Dl = 0, Dv = 0;
    CompVec x{}, y{};
    int ierr = kErrorNotSet;
    std::string herr;
    SATP(c.P, z, c.kph, T, Dl, Dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, kNoError) << herr;
    const State end = flash_test::PqFlash(c.P, c.kph == kPhaseLiquid ? 0.0 : 1.0, z);
    ASSERT_EQ(end.ierr, kNoError) << end.herr;
    for (int k = -kUlps; k <= kUlps; ++k) {
      double D = c.kph == kPhaseLiquid ? Dl : Dv;
      for (int i = 0; i < std::abs(k); ++i) D = std::nextafter(D, k > 0 ? 2.0 * D : 0.0);
      SCOPED_TRACE(std::string(c.fluid->name) + " P " + std::to_string(c.P) + " side " + std::to_string(c.kph) +
                   ", " + std::to_string(k) + " ulps off SATP's density");
      const State pd = flash_test::PdFlash(c.P, D, z);
      ASSERT_EQ(pd.ierr, kNoError) << pd.herr;
      {
        SCOPED_TRACE("PD");
        ExpectEnd(pd, end, D, c.kph, z);
      }
      const State td = flash_test::TdFlash(T, D, z);
      ASSERT_EQ(td.ierr, kNoError) << td.herr;
      {
        SCOPED_TRACE("TD");
        ExpectEnd(td, end, D, c.kph, z);
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
