// Whole runs of the R134a sample case with one input made wrong: each stops
// with its message and an error status, leaving the not-completed summaries
// once they were written; the supercritical warning lets the run go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "driver/sample_case_support.h"
#include "library/setup/setup.h"
#include "platform/data_folders.h"
#include "platform/fixed_text.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;
using testing::with_line;

// A labelled line of the operating conditions: 32-character label, 16-character field.
std::string labelled(const std::string& label, const std::string& value) {
  return platform::fixed(label, 32) + std::string(16 - value.size(), ' ') + value;
}

// Mode-12 conditions: inlet dew temperature and superheat, air inlet temperature (C).
std::string mode12(const std::string& t_sat, const std::string& superheat, const std::string& t_air) {
  return "12\n" + labelled("Air inlet temperature, C", t_air) + "\n" + labelled("Air pressure, kPa", "101.325") + "\n" +
         labelled("Air relative humidity, 0-1", "0.40") + "\n" + labelled("Refrig. inlet sat. temp. (dew),C", t_sat) +
         "\n" + labelled("Refrig. inlet superheat, K", superheat) + "\n" +
         labelled("Refrig. mass flow rate, kg/h", "60.0") + "\n" +
         platform::fixed("Subcooling flag (1 = iterate)", 32) + "1\n" + labelled("Target subcooling, K", "5.0") + "\n";
}

// A labelled line of the coil description: 39-character label, 16-character field.
std::string coil_labelled(const std::string& label, const std::string& value) {
  return platform::fixed(label, 39) + std::string(16 - value.size(), ' ') + value;
}

class CraftedCaseTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    testing::copy_sample_case("r134a");
    conditions_ = file_content("hx/VESK.OPC");
    coil_ = file_content("hx/vesk.DAT");
  }
  // True when none of the result files can pass for a completed run: both
  // summaries hold the not-completed notice and the per-tube table holds
  // nothing of the earlier run the test left there.
  void expect_no_completed_results() {
    for (const char* f : {"results/SI.RES", "results/BT.RES"}) {
      EXPECT_NE(file_content(f).find("Simulation has not been completed"), std::string::npos) << f;
    }
    EXPECT_EQ(file_content("results/VESK.RES").find("an earlier run"), std::string::npos);
  }
  std::string conditions_, coil_;
};

TEST_F(CraftedCaseTest, EachFaultStopsWithItsMessageAndAnErrorStatus) {
  struct Case {
    const char* name;
    std::function<void(const std::string& opc, const std::string& coil)> spoil;
    const char* message;
    bool placeholders;  // the run got as far as the not-completed summaries
  };
  const Case cases[] = {
      // R134a at 1200 kPa condenses at 46.3 C; its critical point is 101.06 C, 4059.28 kPa.
      {"A",
       [](auto& opc, auto&) {
         make_file("hx/VESK.OPC", with_line(opc, 6, labelled("Refrig. inlet temperature, C", "40.0")));
       },
       "is below saturation temperature corresponding", true},
      {"B",
       [](auto& opc, auto&) {
         make_file("hx/VESK.OPC", with_line(opc, 2, labelled("Air inlet temperature, C", "50.0")));
       },
       "than the refrig. saturation temperature.", true},
      {"C",
       [](auto& opc, auto&) {
         make_file("hx/VESK.OPC", with_line(opc, 5, labelled("Refrigerant inlet pressure, kPa", "4100.0")));
       },
       "but the specified inlet temperature is below Tcrit.", true},
      {"E", [](auto&, auto&) { make_file("hx/VESK.OPC", mode12("95.0", "20.0", "35.0")); },
       "Specified refrig. inlet sat. temperature and superheat", true},
      // Condensing at 45 C with 5 K of subcooling cannot leave the coil below air at 43 C.
      {"F", [](auto&, auto&) { make_file("hx/VESK.OPC", mode12("45.0", "25.0", "43.0")); },
       "result in the refrigerant outlet temperature below the inlet air temperature", true},
      {"missing coil file", [](auto&, auto&) { fs::remove("hx/vesk.DAT"); },
       "Attempted to read a heat exchager data file.", false},
      {"missing operating conditions", [](auto&, auto&) { fs::remove("hx/VESK.OPC"); }, " does not exist. ", false},
      {"missing fluid file", [](auto&, auto&) { fs::remove("fluids/R134A.FLD"); }, " is missing", false},
      {"missing look-up table", [](auto&, auto&) { fs::remove("table/TABLE.VSK"); },
       " Error in opening the look-up table.", false},
      {"mode 13", [](auto& opc, auto&) { make_file("hx/VESK.OPC", with_line(opc, 1, "13")); }, "mode 13", false},
      {"136 tubes", [](auto&, auto& coil) { make_file("hx/vesk.DAT", with_line(coil, 6, "12 12 12 100 0")); },
       "136 tubes, more than 130", false},
      {"connection to tube 131",
       [](auto&, auto& coil) { make_file("hx/vesk.DAT", with_line(coil, 8, "10 11 14 15 16 4 18 19 20 131")); }, "131",
       false},
  };
  const platform::DataFoldersOverride no_built_in_data({"", ""});  // the case's fluids folder alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_file("hx/VESK.OPC", conditions_);
    make_file("hx/vesk.DAT", coil_);
    testing::copy_sample_case_file("r134a", "table/TABLE.VSK");
    testing::copy_fluid_file("R134A.FLD");
    for (const char* f : {"results/SI.RES", "results/BT.RES", "results/VESK.RES", "diag/diag.res"}) fs::remove(f);
    c.spoil(conditions_, coil_);
    testing::reset_driver_blocks();

    const testing::ProgramRun run = testing::run_whole_program();
    EXPECT_EQ(run.status, platform::kExitError) << run.console;
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("Simulation completed."), std::string::npos);
    // The stop leaves the diagnostic file, opened before anything else.
    EXPECT_TRUE(fs::exists("diag/diag.res"));
    if (c.placeholders) {
      EXPECT_NE(file_content("results/SI.RES").find("Simulation has not been completed"), std::string::npos);
      EXPECT_NE(file_content("diag/diag.res").find(c.message), std::string::npos) << file_content("diag/diag.res");
    }
  }
}

// A coil solution that fails: a 1000-fold refrigerant pressure-drop multiplier
// takes the pressure below zero in the first tube. The coil solver returns the
// failure and the program reports it: the console, the exit status, the
// diagnostic file and the not-completed summaries are those of the program in
// which the solver ended the process itself.
TEST_F(CraftedCaseTest, FailedCoilSolutionKeepsItsConsoleAndStatus) {
  make_file("hx/vesk.DAT", with_line(coil_, 26, coil_labelled("Refrigerant pressure-drop multiplier", "1000.0")));
  const testing::ProgramRun run = testing::run_whole_program();
  EXPECT_EQ(run.status, platform::kExitError);
  EXPECT_EQ(run.console,
            "  Simulation is in progress.\n"
            "  (Condenser simulation runs iterating refrigerant mass flow rate\n"
            "  to converge on enthalpy for target subcooling)\n"
            "\n"
            " Calculated refrigerant pressure in condenser < 0\n"
            " Probable reason: too high mass flow rate.\n"
            " This simulation will be terminated.\n"
            " \n" +
                std::string(56, ' ') + "Press ENTER to continue\n");
  DIAGFILES.DIAGRES.flush();
  EXPECT_EQ(file_content("diag/diag.res"),
            "This simulation encountered problems.\n\n \n Calculated refrigerant pressure in condenser < 0\n"
            " Probable reason: too high mass flow rate.\n");
  expect_no_completed_results();
  EXPECT_FALSE(fs::exists("capa.txt"));
}

// Above the critical pressure with a target subcooling: the warning, then one
// coil run with the given flow; the warning keeps the diagnostic file.
TEST_F(CraftedCaseTest, SupercriticalInletWarnsAndRunsOnce) {
  make_file("hx/VESK.OPC", with_line(with_line(conditions_, 5, labelled("Refrigerant inlet pressure, kPa", "4100.0")),
                                     6, labelled("Refrig. inlet temperature, C", "120.0")));
  const testing::ProgramRun run = testing::run_whole_program();
  ASSERT_EQ(run.status, platform::kExitCompleted) << run.console;
  EXPECT_NE(run.console.find("ORLA-VESK does not iterate condenser subcooling"), std::string::npos);
  EXPECT_EQ(run.console.find("VESK run"), std::string::npos);
  ASSERT_TRUE(fs::exists("diag/diag.res"));
  EXPECT_NE(file_content("diag/diag.res").find("The specified subcooling will not be iterated."), std::string::npos);
  EXPECT_NE(file_content("results/SI.RES").find("NOTE: supercritical condenser operation"), std::string::npos);
}

// Every input of the case files is checked: each bad value stops the run with
// a message naming the file, the line, the field and the value, exit status 1,
// and no result file that looks like a completed run's.
TEST_F(CraftedCaseTest, BadCaseFilesAreRefusedByFieldLineAndValue) {
  struct Case {
    const char* file;  // "hx/VESK.OPC", "hx/vesk.DAT" or "table/TABLE.VSK"
    int line;          // 0: the whole file is `text`
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"hx/VESK.OPC", 2, labelled("Air inlet temperature, C", "250.0"),
       "line 2, air inlet temperature (C): 250 is not within -100 to 200."},
      {"hx/VESK.OPC", 3, labelled("Air pressure, kPa", "0.0"),
       "line 3, air pressure (kPa): 0 is not above 0 and 5000 or below."},
      {"hx/VESK.OPC", 4, labelled("Air relative humidity, 0-1", "1.5"),
       "line 4, air relative humidity (0-1): 1.5 is not within 0 to 1."},
      // Once refused as "inlet temperature below saturation".
      {"hx/VESK.OPC", 5, labelled("Refrigerant inlet pressure, kPa", "-5.0"),
       "line 5, refrigerant inlet pressure (kPa): -5 is not above 0 and 70000 or below."},
      {"hx/VESK.OPC", 6, labelled("Refrig. inlet temperature, C", "1e999"),
       "line 6, refrigerant inlet temperature (C): invalid number \"1e999\""},
      {"hx/VESK.OPC", 7, labelled("Refrig. mass flow rate, kg/h", "0.0"),
       "line 7, refrigerant mass flow rate (kg/h): 0 is not above 0."},
      {"hx/VESK.OPC", 7, labelled("Refrig. mass flow rate, kg/h", "nan"),
       "line 7, refrigerant mass flow rate (kg/h): invalid number \"nan\""},
      {"hx/VESK.OPC", 9, labelled("Target subcooling, K", "-2.0"),
       "line 9, target subcooling (K): -2 is not within 0 to 204."},
      {"hx/VESK.OPC", 0, mode12("45.0", "-3.0", "35.0"),
       "line 6, refrigerant inlet superheat (K): -3 is not within 0 to 136."},
      {"hx/vesk.DAT", 2, "9.52, 8.92, 25.4, 22.0, 600.0, 323.5, 28.4",
       "vesk.DAT, line 2, tube outer diameter (mm): 8.92 is not above 9.52 and 50 or below."},
      {"hx/vesk.DAT", 2, "8.92, 9.52, 25.4, 22.0, 0.0, 323.5, 28.4",
       "vesk.DAT, line 2, tube length (mm): 0 is not above 0 and 10000 or below."},
      {"hx/vesk.DAT", 3, "0.1, 0.115, 0.237, 0.386",
       "vesk.DAT, line 3, fin pitch (mm): 0.1 is not above 0.115 and 25.4 or below."},
      {"hx/vesk.DAT", 3, "1.8, 0.115, -0.237, 0.386",
       "vesk.DAT, line 3, fin conductivity (kW/(m K)): -0.237 is not above 0 and 0.5 or below."},
      {"hx/vesk.DAT", 23, "1.7 -2.1 2.3 2.0 0.0 0.0 0.0 0.0",
       "vesk.DAT, line 24, profile velocity 2: -2.1 is not within 0 to 1e+06."},
      {"hx/vesk.DAT", 27, coil_labelled("Air-side HTC multiplier", "-1.0"),
       "vesk.DAT, line 27, air-side heat-transfer multiplier: -1 is not within 0 to 1000."},
      {"hx/vesk.DAT", 28, coil_labelled("Air volume flow rate, m3/min", "0.0"),
       "vesk.DAT, line 28, air volume flow rate (m3/min): 0 is not above 0."},
      // The table's fluid name becomes a path only when it stays inside "fluids".
      {"table/TABLE.VSK", -1, "'../R134A'", "Fluid name \"../R134A\" in file table\\TABLE.VSK, line 2822 is not a plain file name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    make_file("hx/VESK.OPC", conditions_);
    make_file("hx/vesk.DAT", coil_);
    testing::copy_sample_case_file("r134a", "table/TABLE.VSK");
    for (const char* f : {"results/SI.RES", "results/BT.RES", "results/VESK.RES"}) make_file(f, "an earlier run\n");
    const std::string original = c.file == std::string("hx/VESK.OPC") ? conditions_ : coil_;
    if (c.line > 0) make_file(c.file, with_line(original, c.line, c.text));
    if (c.line == 0) make_file(c.file, c.text);
    if (c.line < 0) {
      std::string table = file_content(c.file);
      table.replace(table.rfind("'R134A'"), 7, c.text);
      make_file(c.file, table);
    }
    testing::reset_driver_blocks();

    const testing::ProgramRun run = testing::run_whole_program();
    EXPECT_EQ(run.status, platform::kExitError);
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("Simulation completed."), std::string::npos);
    expect_no_completed_results();
  }
}

// Absurd magnitudes ran on: an air flow of 1e308 m3/min drove the subcooling
// loop to 0 kg/h (exit 2), a fan power of 1e30 W ended with exit 0. Each
// physical input now has a range within which the models mean something, and a
// value outside it is refused before the coil is simulated.
TEST_F(CraftedCaseTest, AbsurdMagnitudesAreRefusedUpFront) {
  struct Case {
    const char* file;  // "hx/VESK.OPC" or "hx/vesk.DAT"
    int line;          // 0: the whole file is `text`
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"hx/vesk.DAT", 2, "0.5, 9.52, 25.4, 22.0, 600.0, 323.5, 28.4",
       "line 2, tube inner diameter (mm): 0.5 is not within 1 to 50."},
      {"hx/vesk.DAT", 2, "8.92, 952, 25.4, 22.0, 600.0, 323.5, 28.4",
       "line 2, tube outer diameter (mm): 952 is not above 8.92 and 50 or below."},
      {"hx/vesk.DAT", 2, "8.92, 9.52, 9.0, 22.0, 600.0, 323.5, 28.4",
       "line 2, tube pitch (mm): 9 is not above 9.52 and 200 or below."},
      {"hx/vesk.DAT", 2, "8.92, 9.52, 25.4, 1e30, 600.0, 323.5, 28.4",
       "line 2, row pitch (mm): 1e+30 is not above 9.52 and 200 or below."},
      {"hx/vesk.DAT", 2, "8.92, 9.52, 25.4, 22.0, 60000.0, 323.5, 28.4",
       "line 2, tube length (mm): 60000 is not above 0 and 10000 or below."},
      {"hx/vesk.DAT", 2, "8.92, 9.52, 25.4, 22.0, 600.0, 1e308, 28.4",
       "line 2, face height (mm): 1e+308 is not above 6 and 10000 or below."},
      {"hx/vesk.DAT", 2, "8.92, 9.52, 25.4, 22.0, 600.0, 323.5, -28.4",
       "line 2, offset of the first tube (mm): -28.4 is not within 0 to 323.5."},
      {"hx/vesk.DAT", 3, "180, 0.115, 0.237, 0.386",
       "line 3, fin pitch (mm): 180 is not above 0.115 and 25.4 or below."},
      {"hx/vesk.DAT", 3, "1.8, 1.15, 0.237, 0.386", "line 3, fin thickness (mm): 1.15 is not above 0 and 1 or below."},
      // W/(m K) for kW/(m K).
      {"hx/vesk.DAT", 3, "1.8, 0.115, 0.237, 386",
       "line 3, tube conductivity (kW/(m K)): 386 is not above 0 and 0.5 or below."},
      {"hx/vesk.DAT", 5, "1000000", "number of slabs 1000000 is not 1 to 100."},
      {"hx/vesk.DAT", 21, "28.0 108.0 188.0 1e308 0.0 0.0 0.0 0.0",
       "line 22, profile height 4 (mm): 1e+308 is not within 0 to 10000."},
      {"hx/vesk.DAT", 23, "1.7 2.1 2.3 1e308 0.0 0.0 0.0 0.0",
       "line 24, profile velocity 4: 1e+308 is not within 0 to 1e+06."},
      {"hx/vesk.DAT", 26, coil_labelled("Refrigerant pressure-drop multiplier", "1e30"),
       "line 26, refrigerant pressure-drop multiplier: 1e+30 is not within 0 to 1000."},
      {"hx/vesk.DAT", 28, coil_labelled("Air volume flow rate, m3/min", "1e308"),
       "line 28, air volume flow rate (m3/min): 1e+308 is a face velocity of 8.587e+306 m/s, not within 0.1 to 20 m/s."},
      // m3/h for m3/min.
      {"hx/vesk.DAT", 28, coil_labelled("Air volume flow rate, m3/min", "1320.0"),
       "line 28, air volume flow rate (m3/min): 1320 is a face velocity of 113.3 m/s, not within 0.1 to 20 m/s."},
      // A breath of air, which the forced-convection fin correlations do not describe.
      {"hx/vesk.DAT", 28, coil_labelled("Air volume flow rate, m3/min", "1e-300"),
       "line 28, air volume flow rate (m3/min): 1e-300 is a face velocity of 8.587e-302 m/s, not within 0.1 to 20 "
       "m/s."},
      {"hx/vesk.DAT", 29, coil_labelled("Fan power, W", "1e30"),
       "line 29, fan power (W): 1e+30 warms the air by 2.26e+27 K, more than 50 K."},
      // R134a's equation of state spans 169.85 K to 455 K and up to 70000 kPa.
      {"hx/VESK.OPC", 5, labelled("Refrigerant inlet pressure, kPa", "1e308"),
       "line 5, refrigerant inlet pressure (kPa): 1e+308 is not above 0 and 70000 or below."},
      {"hx/VESK.OPC", 6, labelled("Refrig. inlet temperature, C", "1e308"),
       "line 6, refrigerant inlet temperature (C): 1e+308 is not within -103 to 181."},
      {"hx/VESK.OPC", 7, labelled("Refrig. mass flow rate, kg/h", "1e308"),
       "line 7, refrigerant mass flow rate (kg/h): 1e+308 is a mass flux of 1.482e+308 kg/(m2 s) in the 3 circuit "
       "inlet tubes, above 5000."},
      // R134a: critical point 101.06 C, lowest temperature -103 C.
      {"hx/VESK.OPC", 9, labelled("Target subcooling, K", "1e308"),
       "line 9, target subcooling (K): 1e+308 is not within 0 to 204."},
      {"hx/VESK.OPC", 0, mode12("1e308", "25.0", "35.0"),
       "line 5, refrigerant inlet saturation temperature (C): 1e+308 is not within -103 to 181."},
      {"hx/VESK.OPC", 0, mode12("45.0", "1e308", "35.0"),
       "line 6, refrigerant inlet superheat (K): 1e+308 is not within 0 to 136."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    make_file("hx/VESK.OPC", conditions_);
    make_file("hx/vesk.DAT", coil_);
    for (const char* f : {"results/SI.RES", "results/BT.RES", "results/VESK.RES"}) make_file(f, "an earlier run\n");
    const std::string original = c.file == std::string("hx/VESK.OPC") ? conditions_ : coil_;
    make_file(c.file, c.line > 0 ? with_line(original, c.line, c.text) : c.text);
    testing::reset_driver_blocks();

    const testing::ProgramRun run = testing::run_whole_program();
    EXPECT_EQ(run.status, platform::kExitError);
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("Simulation is in progress."), std::string::npos);
    expect_no_completed_results();
  }
}

// An R410A inlet pressure of 1e308 kPa ran for 28 s as a supercritical inlet
// and ended with exit 0; the blend's range bounds it.
TEST_F(CraftedCaseTest, BlendInletPressureBeyondItsRangeIsRefused) {
  testing::copy_sample_case_file("r410a", "table/TABLE.VSK");
  testing::copy_sample_case_file("r410a", "hx/VESK.OPC");
  make_file("hx/VESK.OPC",
            with_line(file_content("hx/VESK.OPC"), 5, labelled("Refrigerant inlet pressure, kPa", "1e308")));
  const testing::ProgramRun run = testing::run_whole_program();
  EXPECT_EQ(run.status, platform::kExitError);
  EXPECT_NE(run.console.find("line 5, refrigerant inlet pressure (kPa): 1e+308 is not above 0 and "), std::string::npos)
      << run.console;
  expect_no_completed_results();
}

// A run that stops early never leaves the results of an earlier run looking
// current: they are replaced before any input is read.
TEST_F(CraftedCaseTest, StaleResultsAreReplacedBeforeAnyInputIsRead) {
  ASSERT_EQ(testing::run_whole_program().status, platform::kExitCompleted);
  const std::string complete = file_content("results/SI.RES");
  ASSERT_NE(complete.find("HX heating capacity"), std::string::npos);
  make_file("results/VESK.RES", "an earlier run\n");
  // A typo in the first line of the operating conditions; the coil is read first.
  make_file("hx/VESK.OPC", with_line(conditions_, 1, "1l"));
  testing::reset_driver_blocks();
  const testing::ProgramRun run = testing::run_whole_program();
  EXPECT_EQ(run.status, platform::kExitError);
  expect_no_completed_results();
  // The same when the run stops before even the look-up table is read.
  ASSERT_EQ((testing::reset_driver_blocks(), make_file("hx/VESK.OPC", conditions_), testing::run_whole_program().status),
            platform::kExitCompleted);
  make_file("results/VESK.RES", "an earlier run\n");
  fs::remove("table/TABLE.VSK");
  testing::reset_driver_blocks();
  EXPECT_EQ(testing::run_whole_program().status, platform::kExitError);
  expect_no_completed_results();
}

// A case without its output folders once stopped with exit 1 ("The diagnostic
// file diag\diag.res cannot be created") and left the earlier run's complete
// results; the run now makes the folders. A result file that cannot be written
// stops the run with no file left looking complete.
TEST_F(CraftedCaseTest, OutputFoldersAreMadeAndAnUnwritableResultLeavesNoResults) {
  ASSERT_EQ(testing::run_whole_program().status, platform::kExitCompleted);
  const std::string complete = file_content("results/SI.RES");
  for (const char* folder : {"diag", "results"}) {
    SCOPED_TRACE(folder);
    fs::remove_all(folder);
    testing::reset_driver_blocks();
    const testing::ProgramRun run = testing::run_whole_program();
    EXPECT_EQ(run.status, platform::kExitCompleted) << run.console;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(file_content("results/SI.RES"), complete);
  }
  fs::remove("results/VESK.RES");
  make_file("results/VESK.RES/in the way", "a folder holds the table's name\n");
  testing::reset_driver_blocks();
  const testing::ProgramRun run = testing::run_whole_program();
  EXPECT_EQ(run.status, platform::kExitError);
  EXPECT_NE(run.console.find(" Result file results\\VESK.RES cannot be written"), std::string::npos) << run.console;
  for (const char* f : {"results/SI.RES", "results/BT.RES"}) {
    EXPECT_NE(file_content(f).find("Simulation has not been completed"), std::string::npos) << f;
  }
}

// "60" in a labelled field is 60 kg/h (it once read as 6e-7 kg/h and the run
// "completed" at 0.000 kW): the run matches the one with "60.0".
TEST_F(CraftedCaseTest, WholeNumberFieldIsTheNumberItShows) {
  ASSERT_EQ(testing::run_whole_program().status, platform::kExitCompleted);
  const std::string with_point = file_content("results/SI.RES");
  make_file("hx/VESK.OPC", with_line(conditions_, 7, labelled("Refrig. mass flow rate, kg/h", "60")));
  testing::reset_driver_blocks();
  ASSERT_EQ(testing::run_whole_program().status, platform::kExitCompleted);
  EXPECT_EQ(file_content("results/SI.RES"), with_point);
}

// A reference state the fluid's equation does not reach (its lower limit 240 K
// lies above the 233.15 K of the ASHRAE state) is a SETUP warning: the library
// falls back and the run finishes, with the warning on the console and in the
// diagnostic file. It once stopped the run as "could not be loaded".
TEST_F(CraftedCaseTest, SetupWarningLetsTheRunFinish) {
  // The library keeps a load of the same files: another fluid first makes it read them afresh.
  valmeko::FileNameList other;
  other[1] = "fluids/NITROGEN.FLD";
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(1, other, "", "DEF", ierr, herr);
  const std::string fld = file_content("fluids/R134A.FLD");
  make_file("fluids/R134A.FLD", with_line(fld, 27, "240.0                                     !lower temperature limit [K]"));
  const testing::ProgramRun run = testing::run_whole_program();
  EXPECT_EQ(run.status, platform::kExitCompleted) << run.console;
  EXPECT_NE(run.console.find(" Note from the property library (the run goes on):\n [SETUP warning 24]"), std::string::npos)
      << run.console;
  EXPECT_NE(run.console.find("Simulation completed."), std::string::npos);
  ASSERT_TRUE(fs::exists("diag/diag.res"));
  EXPECT_NE(file_content("diag/diag.res").find("Diagnostic note: [SETUP warning 24]"), std::string::npos);
  EXPECT_NE(file_content("results/SI.RES").find("HX heating capacity"), std::string::npos);
}

// A target subcooling the coil cannot reach (the outlet would have to leave
// below the air temperature): the results are written, one console line says
// the subcooling loop did not converge and by how much, and the status is 2.
TEST_F(CraftedCaseTest, UnreachableSubcoolingEndsWithStatusTwo) {
  make_file("hx/VESK.OPC", with_line(conditions_, 9, labelled("Target subcooling, K", "30.0")));
  const testing::ProgramRun run = testing::run_whole_program();
  EXPECT_EQ(run.status, platform::kExitNotConverged) << run.console;
  EXPECT_NE(run.console.find("Results written, but not converged: the subcooling loop ("), std::string::npos)
      << run.console;
  EXPECT_NE(run.console.find("Simulation completed."), std::string::npos);
  EXPECT_NE(file_content("results/SI.RES").find("HX heating capacity"), std::string::npos);
}

}  // namespace
}  // namespace condenser
