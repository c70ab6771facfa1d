// The successive-substitution path of SATT and SATP for mixtures, reached as
// SATTP reaches it: with the fall-back switch on, so that SATT and SATP do not
// hand the call back to the Newton solver.
#include <gtest/gtest.h>

#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/saturation.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

// Independently computed bubble and dew points (mole fractions as given there).
struct SubstitutionCase {
  const char* blend;
  int kph;         // kPhaseLiquid: bubble point, kPhaseVapour: dew point
  bool at_t;       // true: SATT at `given` K; false: SATP at `given` kPa
  double given;
  double result;   // kPa or K
  double density;  // density of the phase of composition z [mol/dm3]
};

const SubstitutionCase kCases[] = {
    {"R410A", kPhaseLiquid, true, 273.15, 800.701959287, 16.1186149121},
    {"R410A", kPhaseVapour, true, 273.15, 798.053622072, 0.421246346084},
    {"R410A", kPhaseLiquid, true, 313.15, 2425.64359128, 13.4370116674},
    {"R410A", kPhaseVapour, true, 313.15, 2418.69813663, 1.42279464785},
    {"R410A", kPhaseLiquid, false, 1000.0, 280.315289187, 15.712810912},
    {"R410A", kPhaseVapour, false, 1000.0, 280.424141372, 0.530617529677},
    {"R407C", kPhaseLiquid, true, 273.15, 567.869008911, 14.3406889702},
    {"R407C", kPhaseVapour, true, 273.15, 460.713246173, 0.228399102545},
    {"R407C", kPhaseLiquid, true, 313.15, 1749.04506053, 12.3854109683},
    {"R407C", kPhaseVapour, true, 313.15, 1541.3206451, 0.790550914284},
    {"R407C", kPhaseLiquid, false, 1000.0, 291.835858773, 13.5043567458},
    {"R407C", kPhaseVapour, false, 1000.0, 297.466583154, 0.497393521113},
};

class MixtureSubstitutionTest : public setup_test::FreshLibrary {};

TEST_F(MixtureSubstitutionTest, BubbleAndDewPointsMatchCheckValues) {
  std::string loaded;
  CompVec z{};
  for (const SubstitutionCase& c : kCases) {
    if (loaded != c.blend) {
      z = setup_test::LoadProjectBlend(c.blend);
      loaded = c.blend;
    }
    FLASHFLAGS.satcachevalid.fill(0);  // no answers from an earlier call
    double t = c.at_t ? c.given : 0.0, p = c.at_t ? 0.0 : c.given;
    double dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    {
      SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
      if (c.at_t) {
        SATT(t, z, c.kph, p, dl, dv, x, y, ierr, herr);
      } else {
        SATP(p, z, c.kph, t, dl, dv, x, y, ierr, herr);
      }
    }
    const std::string where = std::string(c.blend) + (c.kph == kPhaseLiquid ? " bubble " : " dew ") +
                              (c.at_t ? "at T " : "at P ") + std::to_string(c.given);
    ASSERT_EQ(ierr, 0) << herr << " " << where;
    EXPECT_NEAR((c.at_t ? p : t) / c.result, 1.0, 1e-6) << where;
    EXPECT_NEAR((c.kph == kPhaseLiquid ? dl : dv) / c.density, 1.0, 1e-6) << where;
    // The known phase is z; the incipient phase has equal fugacities.
    const CompVec& known = c.kph == kPhaseLiquid ? x : y;
    CompVec fl{}, fv{};
    FUGX(t, dl, x, fl, ierr, herr);
    FUGX(t, dv, y, fv, ierr, herr);
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_DOUBLE_EQ(known[k], z[k]) << where;
      EXPECT_NEAR(fl[k] / fv[k], 1.0, 1e-6) << where << " component " << i;
    }
    EXPECT_GT(dl, 2.0 * dv) << where;
    testing::ExpectFlagsAtRest();
  }
}

// 4 K below the blend's critical point the Newton solver gives up; SATT's
// own iteration then answers, with phases of equal fugacities.
TEST_F(MixtureSubstitutionTest, NearCriticalPointSattAnswersByItsOwnIteration) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double t = 340.0;
  double pb = 0.0;
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(t, z, kph, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr << " kph " << kph;
    EXPECT_GT(dl, 1.5 * dv) << kph;
    EXPECT_GT(p, 4000.0) << kph;
    CompVec fl{}, fv{};
    FUGX(t, dl, x, fl, ierr, herr);
    FUGX(t, dv, y, fv, ierr, herr);
    for (std::size_t k = 1; k <= 2; ++k) {
      EXPECT_DOUBLE_EQ((kph == kPhaseLiquid ? x : y)[k], z[k]) << kph;
      EXPECT_NEAR(fl[k] / fv[k], 1.0, 1e-6) << "kph " << kph << " component " << k;
    }
    if (kph == kPhaseLiquid) {
      pb = p;
    } else {
      EXPECT_LT(p, pb);  // the dew point lies below the bubble point
    }
    testing::ExpectFlagsAtRest();
  }
}

// The Peng-Robinson mixture models have no Newton solver: SATTP hands the call
// to SATT. A SATT that is itself waiting for SATTP returns at once, and that
// must not come back as a converged bubble point.
TEST_F(MixtureSubstitutionTest, FallBackIntoAWaitingSattIsNoSuccess) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  SETMIXMOD("PR3");
  double t = 273.15, p = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  {
    CountGuard waiting(FLASHFLAGS.sattguard);
    SATTP(t, p, z, kBubbleAtT, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
  }
  EXPECT_EQ(ierr, kIterationNotConverged) << herr;
  // Without the waiting SATT the fall-back answers with its own bubble point.
  FLASHFLAGS.satcachevalid.fill(0);
  SATTP(t, p, z, kBubbleAtT, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_GT(p, 600.0);
  EXPECT_LT(p, 1000.0);
  EXPECT_GT(dl, 10.0 * dv);
  testing::ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
