// The saturated state at P from the library where it has none: a blend's
// envelope ends below the critical-point estimate that BBLPTH's test uses
// (R410A's top at 4901.29 kPa, the estimate at 5235.6 kPa), and the flash at
// a pressure in between refuses. BBLPTH then stops the run with the library's
// message; before, it went on with T and h 0 and infinite volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "library/setup/setup.h"
#include "platform/console.h"
#include "platform/temp_folder.h"
#include "props/access/host_blocks.h"
#include "props/access/library_wrappers.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"
#include "props/access/run_quietly.h"
#include "sim_services/case_failure.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

// In a temporary folder: the stop writes its line to the auxiliary message file.
class TableSaturationFailureTest : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    valmeko::FileNameList files;
    files.fill("");
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R32.FLD";
    files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/R125.FLD";
    int ierr = 0;
    std::string herr;
    valmeko::SETUP(2, files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
    HOSTNC = HostNc{};
    HOSTNC.NC = 2;
    REFCOMP = RefComp{};
    REFCOMP.XMOLE[1] = 0.697614699376;  // R410A, 50/50 by mass
    REFCOMP.XMOLE[2] = 0.302385300624;
    TABLEHDR = TableHdr{};
    TABLEHDR.IUSETB = 0;  // every state from the library
  }
  void TearDown() override {
    HOSTNC = HostNc{};
    REFCOMP = RefComp{};
    TABLEHDR = TableHdr{};
    RUNMODE.IRUN = 0;
    TempFolderTest::TearDown();
  }
};

TEST_F(TableSaturationFailureTest, NoSaturatedStateBelowTheCriticalEstimateStopsTheRun) {
  double Tc = 0, Pc = 0, vc = 0;
  CRITW(REFCOMP.XMOLE, Tc, Pc, vc);
  const double P = 5000.0;  // above the envelope's top, below the estimate
  ASSERT_GT(Pc, P);
  for (const bool bubble : {true, false}) {
    CompVec X = REFCOMP.XMOLE, Y = REFCOMP.XMOLE;
    double T = 0, H = 0, VL = 0, VV = 0;
    // Below the top both states are answered with finite volumes.
    BBLPTH(4800.0, X, Y, T, H, VL, VV, bubble);
    EXPECT_TRUE(std::isfinite(VL) && std::isfinite(VV) && T > 300.0) << bubble;
    RUNMODE.IRUN = 0;
    const Outcome o = run_quietly([&] { BBLPTH(P, X, Y, T, H, VL, VV, bubble); });
    ASSERT_TRUE(o.failed) << "bubble " << bubble << ": T " << T << " VL " << VL << " VV " << VV;
    EXPECT_EQ(o.console, "");
    ASSERT_FALSE(o.failure.lines.empty());
    EXPECT_EQ(o.failure.lines.front().rfind(" Error in calling BBLPTh, ", 0), 0U) << o.failure.lines.front();
    EXPECT_NE(o.failure.lines.front().find("error 141"), std::string::npos) << o.failure.lines.front();
    EXPECT_TRUE(o.failure.pause);
    // In a run mode that shows nothing the run stops all the same.
    RUNMODE.IRUN = 1;
    const Outcome quiet = run_quietly([&] { BBLPTH(P, X, Y, T, H, VL, VV, bubble); });
    EXPECT_TRUE(quiet.failed);
    EXPECT_TRUE(quiet.failure.lines.empty());
  }
}

}  // namespace
}  // namespace condenser
