// The driver's start in a case folder with the sample coil, R134a loaded into
// the property library as the main program loads it (no look-up table), and
// operating conditions whose inlet state fails a check: the run stops at the
// inlet checks, after the placeholders are on disk and before the coil runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "driver/driver_test_support.h"
#include "driver/main_program.h"
#include "platform/fixed_text.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;

class DriverStartTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    for (const char* folder : {"diag", "results", "hx", "fluids"}) fs::create_directory(folder);
    fs::copy_file(fs::path(PROJECT_DATA_DIR) / "fluids" / "R134A.FLD", "fluids/R134A.FLD");
    make_file("hx/vesk.DAT", testing::sample_coil());
    DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kCreateNew);
    DIAGFILES.DIAGRES.write_line("This simulation encountered problems.");
    DIAGFILES.DIAGRES.write_line("");
    COILGEO.IWARN = 1;
    // What the table reader leaves for a pure R134a table; the table itself is
    // not used.
    HOSTNC = HostNc{};
    HOSTNC.NC = 1;
    TABLEGRID = TableGrid{};
    TABLEGRID.TABFLD[1] = platform::fixed("R134A", 10);
    TABLEHDR = TableHdr{};
    TABLEHDR.IUSETB = 0;
    REFCOMP = RefComp{};
    REFCOMP.XMASS[1] = 1.0;
    HOSTCRIT = HostCrit{};
    const auto loaded = testing::run_captured([] { load_refrigerant(); });
    ASSERT_FALSE(loaded.stopped) << loaded.console;
  }

  // Runs the driver with the sample conditions, line `number` replaced by `line`.
  testing::StopOutcome run_with(int number, const std::string& line) {
    make_file("hx/VESK.OPC", testing::with_line(testing::sample_conditions(), number, line));
    return testing::run_captured([] { HXDRV(); });
  }
};

// Sample conditions at 1200 kPa, whose dew temperature is 46.31 C (R134a
// tables), with the inlet at 40 C: below saturation.
TEST_F(DriverStartTest, PlaceholdersBeforeTheInletChecks) {
  make_file("results/SI.RES", "a complete summary of an earlier run\n");
  const auto outcome = run_with(6, "Refrig. inlet temperature, C                40.0");
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  // The inputs were read and converted: 60 kg/h over one slab, air 35 C.
  EXPECT_EQ(OPCOND.MODE, kModeInletPT);
  EXPECT_DOUBLE_EQ(OPCOND.RMASS, 60.0 / 3600.0);
  EXPECT_DOUBLE_EQ(OPCOND.TSUBT, 5.0);
  EXPECT_EQ(COILGEO.NTUBE[kDriverSlot], 36);
  // The critical point of R134a: 374.21 K, 4059.28 kPa.
  EXPECT_NEAR(HOSTCRIT.PCRIT, 4059.28, 1e-6);
  for (const char* summary : {"results/SI.RES", "results/BT.RES"}) {
    EXPECT_EQ(file_content(summary), " \n  --- Simulation has not been completed succesfully ---\n") << summary;
  }
  EXPECT_EQ(file_content("results/VESK.RES").rfind(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup", 0), 0u);
  EXPECT_NE(outcome.console.find("is below saturation temperature corresponding"), std::string::npos)
      << outcome.console;
  // The coil was not run.
  EXPECT_EQ(outcome.console.find("Simulation is in progress."), std::string::npos);
  DIAGFILES.DIAGRES.flush();
  EXPECT_NE(file_content("diag/diag.res").find("This simulation run will be terminated."), std::string::npos);
}

// States that fail a check by a fraction of a kelvin from the R134a
// saturation and critical temperatures, so the real saturation decides.
TEST_F(DriverStartTest, RealSaturationDecidesTheInletChecks) {
  struct Case {
    int line;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      // Inlet 46.0 C at 1200 kPa: 0.3 K below the dew temperature.
      {6, "Refrig. inlet temperature, C                46.0", "is below saturation temperature corresponding"},
      // Air 46.5 C: 0.2 K above the dew temperature at 1200 kPa.
      {2, "Air inlet temperature, C                    46.5", "than the refrig. saturation temperature."},
      // 4100 kPa is above Pc = 4059.28 kPa and 75 C below Tc = 101.06 C.
      {5, "Refrigerant inlet pressure, kPa           4100.0", "but the specified inlet temperature is below Tcrit."},
  };
  for (const Case& c : cases) {
    const auto outcome = run_with(c.line, c.text);
    EXPECT_TRUE(outcome.stopped) << c.text;
    EXPECT_NE(outcome.console.find(c.message), std::string::npos) << c.text << "\n" << outcome.console;
    EXPECT_EQ(outcome.console.find("Simulation is in progress."), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace condenser
