// Every fluid file of the project loads alone, with neither error nor warning,
// and its header constants are the published ones.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "library/error_sentinel.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"

namespace valmeko {
namespace {

struct PublishedConstants {
  const char* file;
  double molar_mass;  // g/mol
  double t_triple;    // K
  double t_crit;      // K
  double p_crit;      // kPa
  double d_crit;      // mol/dm3
};

// Molar mass, triple point and critical point as published with each equation of state.
constexpr PublishedConstants kPublished[] = {
    {"R134A.FLD", 102.032, 169.85, 374.21, 4059.28, 5.017053},
    {"R32.FLD", 52.024, 136.34, 351.255, 5782.0, 8.1500846},
    {"R125.FLD", 120.0214, 172.52, 339.173, 3617.7, 4.779},
    {"R143A.FLD", 84.041, 161.34, 345.857, 3761.0, 5.12845},
    {"R1234YF.FLD", 114.0416, 121.6, 367.85, 3384.4, 4.18},
    {"R1234ZEE.FLD", 114.0415928, 168.62, 382.52, 3635.3763491348795, 4.29},
    {"R22.FLD", 86.468, 115.73, 369.295, 4990.0, 6.05822},
    {"PROPANE.FLD", 44.09562, 85.525, 369.89, 4251.2, 5.0},
    {"ISOBUTAN.FLD", 58.1222, 113.73, 407.817, 3629.0, 3.879756788283995},
    {"NITROGEN.FLD", 28.01348, 63.151, 126.192, 3395.8, 11.183901464580623},
};

void expect_relative(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-13 * std::abs(expected)) << what;
}

TEST(ProjectFluids, EachLoadsCleanlyWithItsPublishedConstants) {
  for (const PublishedConstants& fluid : kPublished) {
    SCOPED_TRACE(fluid.file);
    FileNameList files;
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + fluid.file;
    int ierr = kErrorNotSet;
    std::string herr;
    SETUP(1, files, "", "DEF", ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;

    double wmm = 0, ttrp = 0, tnbp = 0, tc = 0, pc = 0, dc = 0, zc = 0, acf = 0, dip = 0, rgas = 0;
    FLDINFO(1, wmm, ttrp, tnbp, tc, pc, dc, zc, acf, dip, rgas);
    expect_relative(wmm, fluid.molar_mass, "molar mass");
    expect_relative(ttrp, fluid.t_triple, "triple-point temperature");
    expect_relative(tc, fluid.t_crit, "critical temperature");
    expect_relative(pc, fluid.p_crit, "critical pressure");
    expect_relative(dc, fluid.d_crit, "critical density");
    EXPECT_GT(tnbp, ttrp);
    EXPECT_LT(tnbp, tc);
  }
}

}  // namespace
}  // namespace valmeko
