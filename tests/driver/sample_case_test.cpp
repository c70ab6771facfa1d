// The R134a sample case run end to end: the case folder (coil, operating
// conditions, look-up table) and the project's fluid files copied to a
// temporary folder, the whole program run there with no console input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "coil/coil_blocks.h"
#include "driver/driver_test_support.h"
#include "driver/main_program.h"
#include "platform/console.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;

class SampleCaseTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    const fs::path sample = fs::path(PROJECT_SOURCE_DIR) / "examples" / "r134a";
    for (const char* folder : {"hx", "table"}) fs::copy(sample / folder, folder);
    for (const char* folder : {"diag", "results"}) fs::create_directory(folder);
    fs::copy(fs::path(PROJECT_DATA_DIR) / "fluids", "fluids");
  }

  // Runs the program as its main does, with closed input and the console captured.
  int run_sample() {
    std::istringstream in;
    std::ostringstream out;
    int status = 0;
    {
      platform::ConsoleRedirect redirect(in, out);
      status = platform::run_program([] { MAINPG(); });
    }
    console_ = out.str();
    return status;
  }

  std::string console_;
};

TEST_F(SampleCaseTest, RunsToTheTargetSubcoolingAndWritesTheResults) {
  ASSERT_TRUE(fs::exists("table/TABLE.VSK")) << "the sample case has no look-up table";
  ASSERT_EQ(run_sample(), platform::kExitCompleted) << console_;

  for (const char* file : {"results/SI.RES", "results/BT.RES", "results/VESK.RES"}) {
    EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_GT(fs::file_size(file), 0u) << file;
  }
  EXPECT_FALSE(fs::exists("diag/diag.res")) << "a clean run leaves no diagnostic file";
  const std::string si = file_content("results/SI.RES");
  EXPECT_NE(si.find("CONDENSER SIMULATION SUMMARY"), std::string::npos);
  EXPECT_EQ(si.find("not been completed"), std::string::npos);

  const CoilRes& r = COILRES;
  EXPECT_EQ(r.ISTAT, 1);
  // The flow rate was iterated until the outlet is 5 K subcooled.
  EXPECT_NEAR(r.TSUB, 5.0, 0.25);
  EXPECT_EQ(r.X2, 0.0);  // liquid outlet
  // Condensing: superheated in, liquid out, and the capacity is the enthalpy drop times the flow.
  EXPECT_GT(r.HRIN, r.HROUT);
  EXPECT_GT(r.QCOIL, 0.0);
  EXPECT_NEAR(r.QCOIL, r.RMASS * (r.HRIN - r.HROUT), 1e-3 * r.QCOIL);
  EXPECT_NEAR(r.PRIN, 1200.0, 1e-6);
  EXPECT_NEAR(r.TRIN, 348.15, 1e-4);  // the Kelvin offset is a single-precision value
  EXPECT_LT(r.PROUT, r.PRIN);
}

}  // namespace
}  // namespace condenser
