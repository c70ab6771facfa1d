// SATGV on real blends: both variable sets (pressure, phase densities) reach
// the independently computed bubble and dew points from rough start values,
// and the phases they return have equal fugacities.
#include <gtest/gtest.h>

#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/properties/fugacities.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_estimates.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

struct GvCase {
  const char* blend;
  double vf;      // 0 bubble, 1 dew
  int ityp;       // pressure, temperature or density given
  double t, p;    // the independently computed point [K, kPa]
  double d;       // density of the phase of composition z [mol/dm3]
};

const GvCase kCases[] = {
    {"R410A", 1.0, kTemperatureGiven, 273.15, 798.053622072, 0.421246346084},
    {"R410A", 0.0, kTemperatureGiven, 273.15, 800.701959287, 16.1186149121},
    {"R410A", 0.0, kPressureGiven, 280.315289187, 1000.0, 15.712810912},
    {"R410A", 1.0, kDensityGiven, 273.15, 798.053622072, 0.421246346084},
    {"R407C", 1.0, kTemperatureGiven, 313.15, 1541.3206451, 0.790550914284},
    {"R407C", 0.0, kTemperatureGiven, 313.15, 1749.04506053, 12.3854109683},
    {"R407C", 1.0, kPressureGiven, 297.466583154, 1000.0, 0.497393521113},
    {"R407C", 0.0, kDensityGiven, 273.15, 567.869008911, 14.3406889702},
};

class KValueBlendTest : public setup_test::FreshLibrary {
 protected:

  // Start values: the ideal K-value estimate of the incipient phase, the
  // given T or P off by a few per cent, densities solved there.
  static void RoughStart(const GvCase& c, const CompVec& z, double& T, double& P, double& Dl, double& Dv,
                         CompVec& x, CompVec& y) {
    const int kind = c.vf == 0.0 ? kBubbleAtT : kDewAtT;
    double t_est = c.t, p_est = 0.0;
    int ierr = 0;
    std::string herr;
    SATKEST(kind, t_est, p_est, z, x, y, ierr, herr);
    T = c.ityp == kTemperatureGiven ? c.t : 1.01 * c.t;
    P = c.ityp == kPressureGiven ? c.p : 0.97 * c.p;
    TPRHO(T, P, x, kPhaseLiquid, kNoStartValues, Dl, ierr, herr);
    TPRHO(T, P, y, kPhaseVapour, kNoStartValues, Dv, ierr, herr);
  }
};

TEST_F(KValueBlendTest, BothVariableSetsReachTheCheckValues) {
  std::string loaded;
  CompVec z{};
  for (const GvCase& c : kCases) {
    if (loaded != c.blend) {
      z = setup_test::LoadProjectBlend(c.blend);
      loaded = c.blend;
    }
    for (int ipv : {kIterateOnPressure, kIterateOnDensities}) {
      double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0;
      CompVec x{}, y{};
      RoughStart(c, z, T, P, Dl, Dv, x, y);
      int ierr = 0;
      std::string herr;
      SATGV(T, P, z, c.vf, c.d, ipv, c.ityp, kNoSplineStart, Dl, Dv, x, y, ierr, herr);
      const std::string where = std::string(c.blend) + " vf " + std::to_string(c.vf) + " ityp " +
                                std::to_string(c.ityp) + " ipv " + std::to_string(ipv);
      ASSERT_EQ(ierr, 0) << herr << " " << where;
      EXPECT_NEAR(T / c.t, 1.0, 1e-7) << where;
      EXPECT_NEAR(P / c.p, 1.0, 1e-6) << where;
      EXPECT_NEAR((c.vf == 0.0 ? Dl : Dv) / c.d, 1.0, 1e-6) << where;
      CompVec fl{}, fv{};
      FUGX(T, Dl, x, fl, ierr, herr);
      FUGX(T, Dv, y, fv, ierr, herr);
      for (int i = 1; i <= FLDCONST.nc; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_NEAR((c.vf == 0.0 ? x : y)[k], z[k], 1e-12) << where;
        EXPECT_NEAR(fl[k] / fv[k], 1.0, 1e-7) << where << " component " << i;
      }
      testing::ExpectFlagsAtRest();
    }
  }
}

// A vapour start density on the unstable branch of the isotherm, where the
// pressure is negative: the vapour's fugacities cannot be formed, and the
// call ends with that error at once instead of taking a step built on the
// liquid's fugacities alone.
TEST_F(KValueBlendTest, FailedIncipientPhaseEndsTheCall) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double dv_start = 5.5;
  double p_start = 0.0;
  PRESTD(273.15, dv_start, z, p_start);
  ASSERT_LT(p_start, 0.0);
  CompVec x = z, y{};
  y[1] = 0.72;
  y[2] = 0.28;
  const CompVec y_start = y;
  double T = 273.15, P = 800.0, Dl = 16.1, Dv = dv_start;
  int ierr = 0;
  std::string herr;
  SATGV(T, P, z, 0.0, 0.0, kIterateOnDensities, kTemperatureGiven, kNoSplineStart, Dl, Dv, x, y, ierr, herr);
  EXPECT_GT(ierr, 0) << herr;
  EXPECT_NE(ierr, kIterationNotConverged) << herr;  // the fugacities' own error, not a spent iteration
  // No step was taken on the liquid's equations alone.
  EXPECT_DOUBLE_EQ(T, 273.15);
  EXPECT_DOUBLE_EQ(Dl, 16.1);
  EXPECT_DOUBLE_EQ(Dv, dv_start);
  EXPECT_EQ(y[1], y_start[1]);
  testing::ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
