// Pressure of every project fluid at a liquid, a vapour and a supercritical
// state against independently computed check values, and the gas constant
// that PRESTD leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/pressure.h"
#include "library/eos/residual_dispatch.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

struct CheckState {
  const char* file;
  double gas_constant;  // J/(mol K) of the published equation, used by the check values
  const char* region;
  double t;             // K
  double d;             // mol/dm3
  double p;             // kPa
};

// Rows of the independent check values (single-phase states).
constexpr CheckState kStates[] = {
    {"R134A.FLD", 8.314471, "liquid", 261.94837661, 13.0504743016, 382.522783172},
    {"R134A.FLD", 8.314471, "vapour", 336.790769927, 0.375765102393, 915.72134405},
    {"R134A.FLD", 8.314471, "supercritical", 449.054359902, 5.51924518396, 11528.2391897},
    {"R32.FLD", 8.314471, "liquid", 245.878500314, 21.9809408974, 611.217004469},
    {"R32.FLD", 8.314471, "vapour", 316.129500404, 0.591705240046, 1331.70143413},
    {"R32.FLD", 8.314471, "supercritical", 421.506000539, 8.96509239942, 16038.6879694},
    {"R125.FLD", 8.314472, "liquid", 237.424097719, 12.2373973758, 358.334386657},
    {"R125.FLD", 8.314472, "vapour", 305.25955421, 0.373039114892, 827.305594665},
    {"R125.FLD", 8.314472, "supercritical", 407.012738947, 5.25518237484, 10168.8770595},
    {"R143A.FLD", 8.314472, "liquid", 242.099900608, 13.3466439348, 411.949228643},
    {"R143A.FLD", 8.314472, "vapour", 311.271300781, 0.39207606389, 875.542192051},
    {"R143A.FLD", 8.314472, "supercritical", 415.028401042, 5.6412997126, 10393.0684767},
    {"R1234YF.FLD", 8.314462618, "liquid", 257.495, 10.7355975067, 358.208764119},
    {"R1234YF.FLD", 8.314462618, "vapour", 331.065, 0.32694357377, 783.05369255},
    {"R1234YF.FLD", 8.314462618, "supercritical", 441.42, 4.598, 9368.64480519},
    {"R1234ZEE.FLD", 8.314472, "liquid", 267.759101823, 11.0157847317, 353.488215887},
    {"R1234ZEE.FLD", 8.314472, "vapour", 344.261702345, 0.330713995481, 825.925340265},
    {"R1234ZEE.FLD", 8.314472, "supercritical", 459.015603126, 4.71873305027, 10324.1305545},
    {"R22.FLD", 8.31451, "liquid", 258.506500006, 15.3884921336, 600.221756781},
    {"R22.FLD", 8.31451, "vapour", 332.365500007, 0.497086476132, 1193.25503891},
    {"R22.FLD", 8.31451, "supercritical", 443.15400001, 6.66404200081, 13477.0833581},
    {"PROPANE.FLD", 8.314472, "liquid", 258.923006266, 12.4206776159, 598.954301152},
    {"PROPANE.FLD", 8.314472, "vapour", 332.901008056, 0.437738025863, 1052.96540019},
    {"PROPANE.FLD", 8.314472, "supercritical", 443.868010741, 5.50000068581, 11105.747959},
    {"ISOBUTAN.FLD", 8.314472, "liquid", 285.467, 9.74835322312, 475.639294464},
    {"ISOBUTAN.FLD", 8.314472, "vapour", 367.029, 0.333161559038, 884.922294215},
    {"ISOBUTAN.FLD", 8.314472, "supercritical", 489.372, 4.26773246711, 9602.7917989},
    {"NITROGEN.FLD", 8.31451, "liquid", 88.3344, 26.9416499381, 623.365175698},
    {"NITROGEN.FLD", 8.31451, "vapour", 113.5728, 1.09598266902, 896.378969947},
    {"NITROGEN.FLD", 8.31451, "supercritical", 151.4304, 12.3022916101, 8306.29940779},
};

std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

void setup_fluid(const std::string& file) {
  FileNameList files;
  files.fill("");
  files[1] = project_fluid(file);
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "", "DEF", ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
}

using PrestdTest = setup_test::FreshLibrary;

// The check values use each equation's published gas constant; the library
// uses 8.3144598 for every fluid except those whose fluid code keeps the file's
// value (nitrogen here). Pressure is R times a function of T and D alone, so the
// library's pressure rescaled to the published constant must agree to rounding,
// and the constant itself is checked exactly.
TEST_F(PrestdTest, PressureOfEveryProjectFluidInEachRegion) {
  std::string loaded;
  for (const CheckState& s : kStates) {
    SCOPED_TRACE(std::string(s.file) + " " + s.region);
    if (loaded != s.file) {
      setup_fluid(s.file);
      loaded = s.file;
    }
    CompVec x{};
    x[1] = 1.0;
    double p = -1.0;
    GASCONST.rxgas = 0.0;
    PRESTD(s.t, s.d, x, p);
    const bool own_constant = std::string(s.file) == "NITROGEN.FLD";
    EXPECT_EQ(GASCONST.rxgas, own_constant ? s.gas_constant : kStandardGasConstant);
    // The densities are given to 12 digits; a liquid's pressure is some
    // thousand times more sensitive to density than its own relative size.
    const double rel = std::string(s.region) == "liquid" ? 5e-9 : 2e-10;
    EXPECT_NEAR(p * s.gas_constant / GASCONST.rxgas, s.p, rel * s.p);
    // Unscaled, the difference is the documented gas-constant difference.
    EXPECT_NEAR(p, s.p, (std::abs(GASCONST.rxgas / s.gas_constant - 1.0) + rel) * s.p);
  }
}

TEST_F(PrestdTest, ZeroDensityGivesZeroAndInvalidStatesLeavePressureAlone) {
  setup_fluid("R32.FLD");
  CompVec x{};
  x[1] = 1.0;
  double p = 123.0;
  PRESTD(300.0, 0.0, x, p);
  EXPECT_EQ(p, 0.0);
  for (const auto& [t, d] : {std::pair{0.0, 1.0}, std::pair{-5.0, 1.0}, std::pair{300.0, -1.0}}) {
    p = 123.0;
    PRESTD(t, d, x, p);
    EXPECT_EQ(p, 123.0) << t << " " << d;
  }
}

// Without a model the pressure is a huge negative number, never inf or NaN.
TEST_F(PrestdTest, NoModelGivesHugeNegativePressure) {
  setup_fluid("R32.FLD");
  LIBFLAGS.nomodel = true;
  CompVec x{};
  x[1] = 1.0;
  double p = 0.0;
  PRESTD(300.0, 1.0, x, p);
  EXPECT_TRUE(std::isfinite(p));
  EXPECT_LT(p, -1e99);
}

}  // namespace
}  // namespace valmeko
