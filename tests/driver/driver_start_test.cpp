// The driver's start in a case folder with the sample coil and operating
// conditions. Until the property access and the library's saturation routines
// are built, the critical point cannot be computed: the run stops at the inlet
// checks, after the placeholders are on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "driver/driver_test_support.h"
#include "driver/host_blocks.h"

namespace condenser {
namespace {

class DriverStartTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    for (const char* folder : {"diag", "results", "hx"}) std::filesystem::create_directory(folder);
    make_file("hx/vesk.DAT", testing::sample_coil());
    make_file("hx/VESK.OPC", testing::sample_conditions());
    DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kCreateNew);
    DIAGFILES.DIAGRES.write_line("This simulation encountered problems.");
    DIAGFILES.DIAGRES.write_line("");
    COILGEO.IWARN = 1;
  }
};

TEST_F(DriverStartTest, PlaceholdersBeforeTheInletChecks) {
  make_file("results/SI.RES", "a complete summary of an earlier run\n");
  const auto outcome = testing::run_captured([] { HXDRV(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  // The inputs were read and converted: 60 kg/h over one slab, air 35 C.
  EXPECT_EQ(OPCOND.MODE, kModeInletPT);
  EXPECT_DOUBLE_EQ(OPCOND.RMASS, 60.0 / 3600.0);
  EXPECT_DOUBLE_EQ(OPCOND.TSUBT, 5.0);
  EXPECT_EQ(COILGEO.NTUBE[kDriverSlot], 36);
  for (const char* summary : {"results/SI.RES", "results/BT.RES"}) {
    EXPECT_EQ(file_content(summary), " \n  --- Simulation has not been completed succesfully ---\n") << summary;
  }
  EXPECT_EQ(file_content("results/VESK.RES").rfind(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup", 0), 0u);
  EXPECT_NE(outcome.console.find("cannot be computed with the loaded property data."), std::string::npos);
  DIAGFILES.DIAGRES.flush();
  EXPECT_NE(file_content("diag/diag.res").find("This simulation run will be terminated."), std::string::npos);
}

}  // namespace
}  // namespace condenser
