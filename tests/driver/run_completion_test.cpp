// Completion of a run: quality codes of the library made table-like, the
// result files written, the outlet-versus-air warning and the removal of a
// diagnostic file with nothing logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "coil/coil_blocks.h"
#include "driver/driver.h"
#include "driver/driver_test_support.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {
namespace {

// The codes -998 and 998 or 999 become 0 and 1. Every other value must pass through untouched,
// even one just outside 0 to 1 such as -1e-5 or 1.00001, so the function maps exact codes and does
// not clamp.
TEST(QualityCodes, LibraryCodesBecomeTheTableValues) {
  struct Case {
    double stored, shown;
  };
  const Case cases[] = {{-998.0, 0.0}, {998.0, 1.0}, {999.0, 1.0}, {0.25, 0.25}, {-1e-5, -1e-5}, {1.00001, 1.00001}};
  COILGEO.NTUBE[kDriverSlot] = 1;
  for (const Case& c : cases) {
    COILRES.X1 = COILRES.X2 = c.stored;
    TUBEX.XREF[kDriverSlot][1][1] = TUBEX.XREF[kDriverSlot][2][1] = c.stored;
    normalise_quality_codes(kDriverSlot);
    EXPECT_EQ(COILRES.X1, c.shown) << c.stored;
    EXPECT_EQ(COILRES.X2, c.shown) << c.stored;
    EXPECT_EQ(TUBEX.XREF[kDriverSlot][1][1], c.shown) << c.stored;
    EXPECT_EQ(TUBEX.XREF[kDriverSlot][2][1], c.shown) << c.stored;
  }
  // The blocks are globals that outlive the test, and no fixture clears them here, so they are
  // reset by hand.
  COILGEO = CoilGeo{};
  COILRES = CoilRes{};
  TUBEX = TubeX{};
}

class RunCompletionTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    for (const char* folder : {"diag", "results"}) std::filesystem::create_directory(folder);
    // The base SetUp must run first, since these paths are relative to the working folder, and the
    // "diag" folder must exist before its file is opened.
    DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kCreateNew);
    // These two lines are the heading alone. A file that holds nothing more counts as nothing
    // logged, and complete_run deletes it.
    DIAGFILES.DIAGRES.write_line("This simulation encountered problems.");
    DIAGFILES.DIAGRES.write_line("");
    COILGEO.IWARN = 1;
    COILGEO.NSECT[kDriverSlot] = 1;
    COILRES = CoilRes{};
    // This is colder than the 308.15 K air, yet complete_run(310.0) gives no warning: the
    // temperature passed as argument decides, not this field.
    COILRES.TROUT = 300.0;
    HOSTCRIT.PCRIT = 0.0;  // every saturation value n/a: nothing asks the property access
    OPCOND.MODE = kModeInletPT;
    OPCOND.TAIR = 308.15;
  }
  void TearDown() override {
    COILRES = CoilRes{};
    HOSTCRIT = HostCrit{};
    DriverFolderTest::TearDown();
  }
};

TEST_F(RunCompletionTest, ResultFilesReplaceThePlaceholdersAndACleanDiagnosticFileGoes) {
  make_file("results/VESK.RES", "frame of this run\nwith many lines\n");
  // The run writes one summary in psia and one in kPa; the value set here must come back unchanged
  // once both are written.
  TABLEHDR.IUNITS = 7;
  const auto outcome = testing::run_captured([] { complete_run(310.0); });
  EXPECT_FALSE(outcome.stopped) << outcome.console;
  EXPECT_EQ(TABLEHDR.IUNITS, 7);
  const std::string bt = file_content("results/BT.RES"), si = file_content("results/SI.RES");
  EXPECT_NE(bt.find("CONDENSER SIMULATION SUMMARY"), std::string::npos);
  EXPECT_NE(bt.find("[psia]"), std::string::npos);
  EXPECT_NE(si.find(" [kPa]"), std::string::npos);
  // rfind with position 0 matches only at the start of the file. "X2" after "Mref" marks the
  // finished table, where the placeholder has "T2sat".
  EXPECT_EQ(file_content("results/VESK.RES").rfind(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,X2,Tsub,Tsatout", 0), 0u);
  EXPECT_EQ(file_content("results/VESK.RES").find("frame of this run"), std::string::npos);
  EXPECT_FALSE(DIAGFILES.DIAGRES.is_open());
  EXPECT_FALSE(std::filesystem::exists("diag/diag.res"));
  EXPECT_EQ(outcome.console, "");
}

// A run that could write SI.RES and BT.RES but not VESK.RES once stopped with
// complete summaries beside a table of zeros: now no file keeps this run's
// results, and the message names the file.
TEST_F(RunCompletionTest, AResultFileThatCannotBeWrittenLeavesNoResults) {
  for (const char* blocked : {"results/VESK.RES", "results/BT.RES", "results/SI.RES"}) {
    SCOPED_TRACE(blocked);
    // remove_all is needed because the previous round left a non-empty folder under one of these
    // names.
    for (const char* f : {"results/SI.RES", "results/BT.RES", "results/VESK.RES"}) std::filesystem::remove_all(f);
    // A folder that bears the result file's name makes opening that file for writing fail, while
    // the other two stay writable.
    make_file(std::string(blocked) + "/in the way", "a folder holds the file's name\n");
    const auto outcome = testing::run_captured([] { complete_run(310.0); });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.status, platform::kExitError);
    std::string name = std::string(blocked);
    name[name.find('/')] = '\\';
    EXPECT_NE(outcome.console.find(" Result file " + name + " cannot be written"), std::string::npos)
        << outcome.console;
    for (const char* f : {"results/SI.RES", "results/BT.RES"}) {
      // The blocked name is a folder, so it has no text to check. Making one side a std::string
      // compares the characters instead of the pointers.
      if (f == std::string(blocked)) continue;
      EXPECT_NE(file_content(f).find("Simulation has not been completed"), std::string::npos) << f;
    }
    if (blocked != std::string("results/VESK.RES")) {
      EXPECT_EQ(file_content("results/VESK.RES").rfind(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup", 0), 0u);
    }
    // The stop leaves the diagnostic file open, so its text is flushed before it is read back. The
    // file also serves the next round, where a different file name is searched for.
    ASSERT_TRUE(DIAGFILES.DIAGRES.is_open());
    DIAGFILES.DIAGRES.flush();
    EXPECT_NE(file_content("diag/diag.res").find(" Result file " + name), std::string::npos);
  }
}

TEST_F(RunCompletionTest, OutletBelowTheAirIsWarnedInModeElevenAndKeepsTheDiagnosticFile) {
  // 308.10 K is 0.05 K below the air and warns, while the next test's 308.12 K, 0.03 K below, does
  // not: the margin lies between the two.
  const auto outcome = testing::run_captured([] { complete_run(308.15 - 0.05); });
  const std::string warning = "  Calculated refrigerant temperature at the condenser outlet is below the inlet\n";
  EXPECT_NE(outcome.console.find(warning), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists("diag/diag.res"));
  EXPECT_NE(file_content("diag/diag.res").find(warning), std::string::npos);
}

TEST_F(RunCompletionTest, OutletWithinTheMarginOrModeTwelveGivesNoWarning) {
  for (auto [mode, tout] : {std::pair{kModeInletPT, 308.15 - 0.03}, std::pair{kModeSatSuperheat, 300.0}}) {
    // The first round closes and deletes the file, so the second needs a new one with the same
    // heading for its removal to be tested.
    if (!DIAGFILES.DIAGRES.is_open()) {
      DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kOpenOrCreate);
      DIAGFILES.DIAGRES.write_line("This simulation encountered problems.");
      DIAGFILES.DIAGRES.write_line("");
    }
    OPCOND.MODE = mode;
    // A plain copy, because C++17 does not let a lambda capture a structured binding.
    const double t = tout;
    const auto outcome = testing::run_captured([t] { complete_run(t); });
    EXPECT_EQ(outcome.console, "") << mode;
    EXPECT_FALSE(std::filesystem::exists("diag/diag.res")) << mode;
  }
}

}  // namespace
}  // namespace condenser
