// Start-up of a run in a temporary case folder: the working files, the
// look-up table check, the fluid-file probe and the library set-up.
#include "driver/main_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/driver_test_support.h"
#include "platform/fixed_text.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;

class MainProgramTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    for (const char* folder : {"diag", "table", "fluids", "hx", "results"}) fs::create_directory(folder);
    HOSTNC = HostNc{};
    TABLEGRID = TableGrid{};
    REFCOMP = RefComp{};
    HOSTCRIT = HostCrit{};
  }

  // The table's components, as the table reader leaves them.
  static void table_components(std::initializer_list<const char*> names) {
    HOSTNC.NC = static_cast<int>(names.size());
    int i = 0;
    for (const char* name : names) {
      ++i;
      TABLEGRID.TABFLD[i] = platform::fixed(name, 10);
      REFCOMP.XMASS[i] = 1.0 / HOSTNC.NC;
    }
  }

  static void copy_fluid(const std::string& file) {
    fs::copy_file(fs::path(PROJECT_DATA_DIR) / "fluids" / file, fs::path("fluids") / file);
  }

  std::string diag() { return file_content("diag/diag.res"); }
};

TEST_F(MainProgramTest, WorkingFilesAreReplaced) {
  make_file("VESK.RES", "an earlier table\n");
  make_file("diag/diag.res", "an earlier run\nwith notes\nand more notes\n");
  const auto outcome = testing::run_captured([] { start_working_files(); });
  EXPECT_FALSE(outcome.stopped);
  DIAGFILES.DIAGRES.flush();
  EXPECT_FALSE(fs::exists("VESK.RES"));
  EXPECT_EQ(diag(), "This simulation encountered problems.\n\n");
  EXPECT_EQ(RUNMODE.IRUN, 0);
  EXPECT_EQ(COILGEO.IWARN, 1);

  // Without an earlier VESK.RES the start is the same.
  DIAGFILES.DIAGRES.close();
  EXPECT_FALSE(testing::run_captured([] { start_working_files(); }).stopped);
  EXPECT_FALSE(fs::exists("VESK.RES"));
}

// A case copied with only "hx" and "table" once stopped with "The diagnostic
// file diag\diag.res cannot be created"; the run now makes its output folders.
TEST_F(MainProgramTest, MissingOutputFoldersAreMade) {
  fs::remove("diag");
  fs::remove("results");
  const auto outcome = testing::run_captured([] { start_working_files(); });
  EXPECT_FALSE(outcome.stopped) << outcome.console;
  DIAGFILES.DIAGRES.flush();
  EXPECT_EQ(diag(), "This simulation encountered problems.\n\n");
  EXPECT_NE(file_content("results/SI.RES").find("Simulation has not been completed"), std::string::npos);
}

// A folder that cannot be made stops the run naming it, and results of an
// earlier run are marked not completed first.
TEST_F(MainProgramTest, OutputFolderThatCannotBeMadeStopsNamingIt) {
  make_file("results/SI.RES", "an earlier run\n");
  fs::remove("diag");
  make_file("diag", "a file where the folder belongs\n");
  const auto outcome = testing::run_captured([] { start_working_files(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.status, platform::kExitError);
  EXPECT_NE(outcome.console.find(" The folder \"diag\" of the case cannot be created"), std::string::npos)
      << outcome.console;
  EXPECT_NE(file_content("results/SI.RES").find("Simulation has not been completed"), std::string::npos);
}

TEST_F(MainProgramTest, MissingTableStopsAfterThePause) {
  testing::run_captured([] { start_working_files(); });
  const auto outcome = testing::run_captured([] { read_lookup_table(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.console, " Error in opening the look-up table.\n Program is terminated.\n");
  EXPECT_EQ(platform::trim_right(TABLEGRID.TABFILE), "table\\TABLE.VSK");
  DIAGFILES.DIAGRES.flush();
  EXPECT_EQ(diag(), "This simulation encountered problems.\n\n");
  // The results were marked not completed before the table was looked for.
  EXPECT_NE(file_content("results/SI.RES").find("Simulation has not been completed"), std::string::npos);
}

TEST_F(MainProgramTest, TableSwitch) {
  struct Case {
    const char* content;  // nullptr: no file
    int iusetb;
  };
  for (const Case& c : {Case{nullptr, 1}, Case{"0\n", 0}, Case{"1\n", 1}, Case{"  2   switch\n", 2}}) {
    std::filesystem::remove("table/usetable.txt");
    if (c.content != nullptr) make_file("table/usetable.txt", c.content);
    TABLEHDR.IUSETB = -1;
    EXPECT_FALSE(testing::run_captured([] { read_table_switch(); }).stopped);
    EXPECT_EQ(TABLEHDR.IUSETB, c.iusetb) << (c.content ? c.content : "no file");
  }
  make_file("table/usetable.txt", "yes\n");
  const auto outcome = testing::run_captured([] { read_table_switch(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.console.find("usetable.txt, line 1"), std::string::npos) << outcome.console;
}

TEST_F(MainProgramTest, MissingFluidFileStops) {
  copy_fluid("R32.FLD");
  table_components({"R32", "R125X"});
  const auto outcome = testing::run_captured([] { load_refrigerant(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.console.rfind(" A fluid file with coefficients for refrigerant R125X     \n is missing\n", 0), 0u);
  EXPECT_NE(outcome.console.find(" This simulation run will be terminated\n"
                                 " Place the pointer on this screen and press Ctrl C to exit\n"),
            std::string::npos);
}

TEST_F(MainProgramTest, SetupErrorStopsWithItsMessage) {
  make_file("fluids/BROKEN.fld", "this is not a fluid file\n");
  table_components({"BROKEN"});
  testing::run_captured([] { start_working_files(); });
  const auto outcome = testing::run_captured([] { load_refrigerant(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.console.find(" The refrigerant could not be loaded into the property library:\n [SETUP error"),
            std::string::npos)
      << outcome.console;
  DIAGFILES.DIAGRES.flush();
  EXPECT_EQ(diag().rfind("This simulation encountered problems.\n\nDiagnostic note: [SETUP error", 0), 0u) << diag();
  // The summaries of an earlier run cannot pass for this run's.
  EXPECT_NE(file_content("results/SI.RES").find("Simulation has not been completed"), std::string::npos);
  EXPECT_NE(file_content("results/BT.RES").find("Simulation has not been completed"), std::string::npos);
}

TEST_F(MainProgramTest, PureRefrigerantIsLoaded) {
  for (const char* f : {"R134A.FLD", "NITROGEN.FLD"}) copy_fluid(f);
  table_components({"R134A     "});
  testing::run_captured([] { start_working_files(); });
  const auto outcome = testing::run_captured([] { load_refrigerant(); });
  ASSERT_FALSE(outcome.stopped) << outcome.console;
  EXPECT_EQ(HOSTNC.ICOMP[1], 1);
  EXPECT_EQ(REFCOMP.XMOLE[1], 1.0);
  // R134a (Tillner-Roth and Baehr 1994): M = 102.032 g/mol, Tc = 374.21 K,
  // pc = 4059.28 kPa, critical density 5.017053 mol/dm3.
  EXPECT_NEAR(REFCOMP.WM[1], 102.032, 1e-9);
  EXPECT_NEAR(REFCOMP.WMIX, 102.032, 1e-9);
  EXPECT_NEAR(HOSTCRIT.TCRIT, 374.21, 1e-9);
  EXPECT_NEAR(HOSTCRIT.PCRIT, 4059.28, 1e-6);
  EXPECT_NEAR(HOSTCRIT.VCRIT, 1.0 / 5.017053, 1e-6);
  DIAGFILES.DIAGRES.flush();
  EXPECT_EQ(diag(), "This simulation encountered problems.\n\n");
}

}  // namespace
}  // namespace condenser
