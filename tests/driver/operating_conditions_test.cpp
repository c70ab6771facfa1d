/*
 * Checks how the operating conditions, the run options and the diagnostic level are read from
 * fixed-column text files, and which message a bad line brings. The tests write a small file into
 * the fixture's case folder, call a reader and look at the global blocks it fills: OPCOND, COILOPT
 * and COILGEO. Where a reader is expected to stop the run, the call goes through run_captured,
 * which hands back the stop, the exit status and the console text. The blocks outlive a call, so
 * the table-driven tests clear what they depend on between cases.
 */
#include "driver/operating_conditions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/driver_test_support.h"
#include "platform/fixed_text.h"

namespace condenser {
namespace {

using testing::DriverFolderTest;
using testing::first_lines;
using testing::reset_driver_blocks;
using testing::run_captured;
using testing::sample_conditions;
using testing::with_line;

// Index of the coil in the per-coil arrays; the slab count set here and the options checked below
// sit at this index.
constexpr int kSlot = 2;
// Spelled with a backslash, while the tests create the file as "hx/VESK.OPC"; both spellings must
// reach the same file, and the expected messages quote the path as it is passed here.
constexpr const char* kOpc = "hx\\VESK.OPC";

// A labelled line of the option files: 32-character label, then the field.
std::string labelled(const std::string& label, const std::string& field) { return platform::fixed(label, 32) + field; }

class OperatingConditionsTest : public DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    COILGEO.NSECT[kSlot] = 1;
  }
  // Takes the whole text of a conditions file and a piece of the expected message. The piece is
  // searched for rather than compared with the full console, so a case can give just the part that
  // tells it from the others.
  void expect_refused(const std::string& text, const std::string& expected) {
    make_file("hx/VESK.OPC", text);
    const auto outcome = run_captured([] { read_operating_conditions(kOpc); });
    EXPECT_TRUE(outcome.stopped) << expected;
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.console.find(expected), std::string::npos) << outcome.console;
    EXPECT_NE(outcome.console.find("This run is terminated"), std::string::npos) << outcome.console;
  }
};

TEST_F(OperatingConditionsTest, SampleConditionsConverted) {
  COILGEO.NSECT[kSlot] = 2;  // the flow of line 7 is shared by the slabs
  read_operating_conditions(TEST_DATA_DIR "/driver/hx/VESK.OPC");
  EXPECT_EQ(OPCOND.MODE, 11);
  // 273.1499938964844 is 273.15 rounded to single precision. EXPECT_EQ compares exactly, so 273.15
  // written as a double would not match.
  EXPECT_EQ(OPCOND.TAIR, 35.0 + 273.1499938964844);
  EXPECT_EQ(OPCOND.PAIR, 101.325);
  EXPECT_EQ(OPCOND.RHAIR, 0.40);
  EXPECT_EQ(OPCOND.VAL5, 1200.0);
  EXPECT_EQ(OPCOND.VAL6, 75.0);
  // 60 kg/h over 3600 s and 2 slabs: 60 / 7200 = 0.00833 kg/s for one slab.
  EXPECT_EQ(OPCOND.RMASS, 60.0 / 7200.0);
  EXPECT_EQ(OPCOND.ISUBC, 1);
  EXPECT_EQ(OPCOND.TSUBT, 5.0);
}

TEST_F(OperatingConditionsTest, WithoutSubcoolingTheTargetLineIsNotRead) {
  make_file("hx/VESK.OPC", with_line(first_lines(sample_conditions(), 8), 8, labelled("Subcooling flag", "0")));
  read_operating_conditions(kOpc);
  EXPECT_EQ(OPCOND.ISUBC, 0);
  EXPECT_EQ(OPCOND.TSUBT, 0.0);
}

TEST_F(OperatingConditionsTest, MissingFile) {
  const auto outcome = run_captured([] { read_operating_conditions(kOpc); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.console, " File hx\\VESK.OPC  does not exist. \n      This run is terminated\n");
}

TEST_F(OperatingConditionsTest, InvalidConditionsStopTheRun) {
  const std::string opc = sample_conditions();
  struct Case {
    std::string text, message;
  };
  // The bad values stand inside their columns, so it is the value that is refused and not its
  // place: "0,4x" with its 12 leading blanks fills the 16-column field exactly. The cuts to 5 and
  // 8 lines end the file in two places, before the flow and after the subcooling flag.
  const Case cases[] = {
      {with_line(opc, 4, labelled("Air relative humidity", "            0,4x")), "      Error in reading filehx\\VESK.OPC .\n\n"},
      {first_lines(opc, 5), "ends before all operating conditions"},
      {first_lines(opc, 8), "ends before all operating conditions"},  // flag 1 without its target
      {with_line(opc, 1, "13"), "mode 13 is neither 11"},
      {with_line(opc, 1, "x"), "line 1"},
      {with_line(opc, 8, labelled("Subcooling flag", "2")), "subcooling flag 2 is neither 0 nor 1"},
      // Saturated air at 100 C cannot exist at 50 kPa: no humidity ratio.
      {with_line(with_line(with_line(opc, 2, labelled("Air inlet temperature", "           100.0")), 3,
                           labelled("Air pressure", "            50.0")),
                 4, labelled("Air relative humidity", "             1.0")),
       "has no humidity ratio"},
      {with_line(opc, 4, labelled("Air relative humidity", "            -0.1")),
       " File hx\\VESK.OPC, line 4, air relative humidity (0-1): -0.1 is not within 0 to 1.\n"},
  };
  for (const Case& c : cases) {
    // Clears what the case before may have stored ahead of its stop. The slab count is set again
    // afterwards, since it lives in one of the driver blocks.
    reset_driver_blocks();
    COILGEO.NSECT[kSlot] = 1;
    expect_refused(c.text, c.message);
  }
}

// A value in the label area was read as 0 C (air) or refused as "below
// saturation temperature" (refrigerant); one running a column past its field
// lost its last digit. Each now stops the run naming the field's columns.
TEST_F(OperatingConditionsTest, ValuesOutsideTheirColumnsStopTheRun) {
  const std::string opc = sample_conditions();
  struct Case {
    int line;
    std::string text, message;
  };
  // Columns are counted from 1 and the field starts at 33. Three faults are told apart: a value
  // wholly outside a blank field, one that begins before it and one that runs past its end. For
  // example, the 28 characters of "Refrig. inlet temperature, C" and a blank put "75.0" in columns
  // 30-33, so just its last digit falls in the field.
  const Case cases[] = {
      {2, "Air inlet temperature, C 25.0",
       " File hx\\VESK.OPC, line 2, air inlet temperature (C): the field is blank, but the line holds \"25.0\" in "
       "columns 26-29; the value must stand in columns 33-48.\n"},
      {6, "Refrig. inlet temp., C 75.0",
       " File hx\\VESK.OPC, line 6, refrigerant inlet temperature (C): the field is blank, but the line holds "
       "\"75.0\" in columns 24-27; the value must stand in columns 33-48.\n"},
      {6, "Refrig. inlet temperature, C 75.0",
       " File hx\\VESK.OPC, line 6, refrigerant inlet temperature (C): \"75.0\" in columns 30-33 begins before the "
       "field; the value must stand in columns 33-48.\n"},
      {6, labelled("Refrig. inlet temperature, C", std::string(12, ' ') + "75.09"),
       " File hx\\VESK.OPC, line 6, refrigerant inlet temperature (C): \"75.09\" in columns 45-49 runs past the end "
       "of the field; the value must stand in columns 33-48.\n"},
      {7, labelled("Refrig. mass flow rate, kg/h", std::string(20, ' ') + "60.0"),
       " File hx\\VESK.OPC, line 7, refrigerant mass flow rate (kg/h): the field is blank, but the line holds \"60.0\" "
       "in columns 53-56; the value must stand in columns 33-48.\n"},
      {8, "Subcooling flag (1 = iterate)    1",
       " File hx\\VESK.OPC, line 8, subcooling flag: the field is blank, but the line holds \"1\" in column 34; the "
       "value must stand in column 33.\n"},
      {9, "Target subcooling, K           5.0",
       " File hx\\VESK.OPC, line 9, target subcooling (K): \"5.0\" in columns 32-34 begins before the field; the value "
       "must stand in columns 33-48.\n"},
  };
  for (const Case& c : cases) {
    reset_driver_blocks();
    COILGEO.NSECT[kSlot] = 1;
    expect_refused(with_line(opc, c.line, c.text), c.message);
  }
}

TEST_F(OperatingConditionsTest, RunOptionsAndTheirDefaults) {
  struct Case {
    std::string file;  // empty: no file
    int icorr, iairc, nseg, iopt4;
  };
  const Case cases[] = {
      {"", kCorrShah, 0, 1, 0},
      {labelled("Correlation", "3") + "\n" + labelled("Air flow scaling", "1") + "\n" + labelled("Segments", "45") +
           "\n" + labelled("Option 4", "1") + "\n",
       kCorrFlowPattern, 1, 45, 1},
      {labelled("Correlation", "1") + "\n" + labelled("Air flow scaling", "x") + "\n" + labelled("Segments", " 0") +
           "\n",
       kCorrTraviss, 0, 1, 0},
      {labelled("Correlation", "1") + "\n" + labelled("Air flow scaling", "1") + "\n" + labelled("Segments", "-5") +
           "\n",
       kCorrTraviss, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // The file of the case before would otherwise still be there for a case that wants none, and
    // COILOPT is cleared below so that old values cannot pass for defaults.
    std::filesystem::remove("hx/cdset.txt");
    if (!c.file.empty()) make_file("hx/cdset.txt", c.file);
    COILOPT = CoilOpt{};
    read_run_options("hx\\cdset.txt");
    EXPECT_EQ(COILOPT.ICORR, c.icorr) << c.file;
    EXPECT_EQ(COILOPT.IAIRC[kSlot], c.iairc) << c.file;
    EXPECT_EQ(COILOPT.NSEG[kSlot], c.nseg) << c.file;
    EXPECT_EQ(COILOPT.IOPT4[kSlot], c.iopt4) << c.file;
  }
}

// A run option or diagnostic level beside its column took its default without a word.
TEST_F(OperatingConditionsTest, OptionsOutsideTheirColumnsStopTheRun) {
  struct Case {
    std::string file, text, message;
  };
  // The segment field is two columns wide, 33-34, so "100" is refused rather than cut to 10.
  const Case cases[] = {
      {"hx/cdset.txt", labelled("Correlation", " 3"),
       " File hx\\cdset.txt, line 1, condensation correlation: the field is blank, but the line holds \"3\" in column "
       "34; the value must stand in column 33.\n"},
      {"hx/cdset.txt", labelled("Correlation", "3") + "\n" + labelled("Air flow scaling", "0") + "\n" +
                           labelled("Segments", "100"),
       " File hx\\cdset.txt, line 3, segments per tube: \"100\" in columns 33-35 runs past the end of the field; the "
       "value must stand in columns 33-34.\n"},
      {"diag/manage.txt", "Diagnostic level 1",
       " File diag\\manage.txt, line 1, diagnostic level: the field is blank, but the line holds \"1\" in column 18; "
       "the value must stand in column 49.\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("hx/cdset.txt");
    std::filesystem::remove("diag/manage.txt");
    make_file(c.file, c.text + "\n");
    // One call serves both kinds of case: the file a case does not write is absent, and an absent
    // file gives defaults without stopping the run.
    const auto outcome = run_captured([] {
      read_run_options("hx\\cdset.txt");
      read_diagnostic_level("diag\\manage.txt");
    });
    EXPECT_TRUE(outcome.stopped) << c.text;
    EXPECT_EQ(outcome.status, platform::kExitError);
    EXPECT_NE(outcome.console.find(c.message), std::string::npos) << outcome.console;
  }
}

TEST_F(OperatingConditionsTest, UnknownCorrelationFallsBackToShahWithANote) {
  make_file("hx/cdset.txt", labelled("Correlation", "7") + "\n");
  make_file("diag/diag.res", "");
  // The note goes to this shared writer, so it must be open before the options are read and closed
  // before the file is looked at.
  DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kAppend);
  read_run_options("hx\\cdset.txt");
  DIAGFILES.DIAGRES.close();
  EXPECT_EQ(COILOPT.ICORR, kCorrShah);
  EXPECT_NE(file_content("diag/diag.res").find("Diagnostic note: condensation correlation 7"), std::string::npos);
}

TEST_F(OperatingConditionsTest, DiagnosticLevel) {
  // No manage.txt exists yet, which means level 0.
  read_diagnostic_level("diag\\manage.txt");
  EXPECT_EQ(COILGEO.IDIAG, 0);

  make_file("diag/diag82.txt", "old trace\n");
  // The padding to 48 characters puts the digit in column 49, the field of the level.
  make_file("diag/manage.txt", platform::fixed("Diagnostic level", 48) + "2\n");
  read_diagnostic_level("diag\\manage.txt");
  EXPECT_EQ(COILGEO.IDIAG, 2);
  // Level 2 is stored but does not open the trace file, so an earlier trace keeps its text.
  EXPECT_FALSE(DIAGFILES.DIAG82.is_open());
  EXPECT_EQ(file_content("diag/diag82.txt"), "old trace\n");

  make_file("diag/manage.txt", platform::fixed("Diagnostic level", 48) + "1\n");
  read_diagnostic_level("diag\\manage.txt");
  EXPECT_EQ(COILGEO.IDIAG, 1);
  // Level 1 opens the trace file and empties it. The test closes it before reading it back, and
  // stops here if it was not opened.
  ASSERT_TRUE(DIAGFILES.DIAG82.is_open());
  DIAGFILES.DIAG82.close();
  EXPECT_EQ(file_content("diag/diag82.txt"), "");
}

}  // namespace
}  // namespace condenser
