// The subcooled liquid's heat capacity from the R134a sample table, up to the
// bubble point: the grid nodes above the last liquid node are two-phase and
// hold no heat capacity, so the last grid step below the bubble point must be
// closed by the saturated-liquid node. Checked against the library's flash.
#include <gtest/gtest.h>

#include <string>

#include "driver/main_program.h"
#include "driver/sample_case_support.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"

namespace condenser {
namespace {

class LiquidHeatCapacityTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    testing::copy_sample_case("r134a");
    const auto loaded = testing::run_captured([] {
      start_working_files();
      read_lookup_table();
      load_refrigerant();
    });
    ASSERT_FALSE(loaded.stopped) << loaded.console;
  }
  void TearDown() override {
    TABLEHDR.IUSETB = 1;
    DriverFolderTest::TearDown();
  }
};

TEST_F(LiquidHeatCapacityTest, TableAgreesWithTheLibraryUpToTheBubblePoint) {
  // 1160 kPa lies between two table rows, 1200 kPa on one.
  for (double P : {1160.0, 1200.0, 1550.0}) {
    double t_bubble = 0, dl = 0, dv = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    valmeko::SATP(P, REFCOMP.XMOLE, valmeko::kPhaseLiquid, t_bubble, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    for (double below : {0.01, 1.0, 3.0, 8.0}) {
      SCOPED_TRACE(std::to_string(P) + " kPa, " + std::to_string(below) + " K below the bubble point");
      const double T = t_bubble - below;
      double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
      valmeko::TPFLSH(T, P, REFCOMP.XMOLE, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
      ASSERT_EQ(ierr, 0) << herr;
      TABLEHDR.IUSETB = 1;
      double v = 0, cp_table = 0;
      LIQTPTB(P, T, REFCOMP.XMOLE, v, cp_table);
      // Between two rows the lower row's bubble point may lie below T; its
      // saturated liquid then stands for it, a few tenths of a percent off.
      EXPECT_NEAR(cp_table, cp, 0.01 * cp);
      EXPECT_NEAR(v, 1.0 / D, 0.005 / D);
    }
  }
}

}  // namespace
}  // namespace condenser
