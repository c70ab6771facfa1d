#include "driver/coil_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver/driver_test_support.h"
#include "platform/fixed_text.h"

namespace condenser {
namespace {

using testing::DriverFolderTest;
using testing::run_captured;
using testing::sample_coil;
using testing::with_line;
using testing::reset_driver_blocks;

constexpr int kSlot = 2;
constexpr const char* kName = "hx\\vesk.DAT";

class CoilFileTest : public DriverFolderTest {
 protected:
  void read(const std::string& text) {
    make_file("hx/vesk.DAT", text);
    RDHXF(kName, kSlot);
  }
  // Reads `text` and expects an error stop whose console names `expected` and the file.
  void expect_refused(const std::string& text, const std::string& expected) {
    make_file("hx/vesk.DAT", text);
    const auto outcome = run_captured([] { RDHXF(kName, kSlot); });
    EXPECT_TRUE(outcome.stopped) << expected;
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.console.find(expected), std::string::npos) << outcome.console;
    EXPECT_NE(outcome.console.find("vesk.DAT"), std::string::npos) << outcome.console;
  }
  // The sample coil with the profile records replaced (heights and velocities in mm, 8 per line).
  static std::string with_profile(const std::string& face, const std::vector<double>& heights,
                                  const std::vector<double>& speeds) {
    auto eight = [](const std::vector<double>& v, int from) {
      std::string line;
      for (int i = from; i < from + 8; ++i) line += std::to_string(i < static_cast<int>(v.size()) ? v[i] : 0.0) + " ";
      return line;
    };
    std::string text = with_line(sample_coil(), 2, "8.92, 9.52, 25.4, 22.0, 600.0, " + face + ", 28.4");
    text = with_line(text, 20, std::to_string(heights.size()));
    text = with_line(text, 21, eight(heights, 0));
    text = with_line(text, 22, eight(heights, 8));
    text = with_line(text, 23, eight(speeds, 0));
    return with_line(text, 24, eight(speeds, 8));
  }
};

TEST_F(CoilFileTest, SampleCoilFillsTheBlocksInMetres) {
  RDHXF(TEST_DATA_DIR "/driver/hx/vesk.DAT", kSlot);
  const CoilGeo& g = COILGEO;
  EXPECT_EQ(platform::trim_right(g.TITLE[kSlot]), "R134a condenser, 3 rows x 12 tubes, 3 circuits");
  EXPECT_EQ(g.TITLE[kSlot].size(), 50u);
  EXPECT_DOUBLE_EQ(g.DI[kSlot], 0.00892);
  EXPECT_DOUBLE_EQ(g.DO[kSlot], 0.00952);
  EXPECT_DOUBLE_EQ(g.PT[kSlot], 0.0254);
  EXPECT_DOUBLE_EQ(g.PR[kSlot], 0.022);
  EXPECT_DOUBLE_EQ(g.TLEN[kSlot], 0.6);
  EXPECT_DOUBLE_EQ(g.HFACE[kSlot], 0.3175);  // 323.5 - 6 mm
  EXPECT_DOUBLE_EQ(g.YOFF[kSlot], 0.0254);   // 28.4 - 3 mm
  // Equivalent diameter of the area PT x PR, in mm before the conversion: 26.671... mm.
  EXPECT_NEAR(g.DEQ[kSlot], 2.0 * std::sqrt(25.4 * 22.0 / 3.14159) / 1000.0, 1e-9);
  EXPECT_DOUBLE_EQ(g.FPITCH[kSlot], 0.0018);
  EXPECT_DOUBLE_EQ(g.FTHK[kSlot], 0.000115);
  EXPECT_EQ(g.KFIN[kSlot], 0.237);
  EXPECT_EQ(g.KTUBE[kSlot], 0.386);
  EXPECT_EQ(g.IFIN[kSlot], 1);
  EXPECT_EQ(g.ISURF[kSlot], 1);
  EXPECT_EQ(g.NSECT[kSlot], 1);
  EXPECT_EQ(g.NREP[kSlot], 1);
  EXPECT_EQ(g.NTUBE[kSlot], 36);
  EXPECT_EQ(g.NROW[kSlot], 3);
  EXPECT_EQ(g.NTPR[kSlot], 12);
  EXPECT_EQ(g.CONN[kSlot][1], 0);
  EXPECT_EQ(g.CONN[kSlot][2], 1);
  EXPECT_EQ(g.CONN[kSlot][15], 16);
  EXPECT_EQ(g.CONN[kSlot][36], 35);
  EXPECT_EQ(g.CONN[kSlot][37], 999);
  EXPECT_EQ(g.CONN[kSlot][130], 999);
  EXPECT_DOUBLE_EQ(HXMULT.HMULTR[kSlot], 1.0);
  EXPECT_DOUBLE_EQ(HXMULT.DPMULT[kSlot], 1.0);
  EXPECT_DOUBLE_EQ(HXMULT.HMULTA[kSlot], 1.0);
  EXPECT_DOUBLE_EQ(g.FANPWR[kSlot], 90.0);
  EXPECT_DOUBLE_EQ(g.AIRM[kSlot], 1.1997820138931274 * 22.0 / 60.0);
  // Heights 28, 108, 188, 268 mm less 3 mm, with points added at 0 and at the face height 317.5 mm.
  const AirProf& p = AIRPROF;
  ASSERT_EQ(p.NPROF[kSlot], 6);
  const double heights[] = {0.0, 0.025, 0.105, 0.185, 0.265, 0.3175};
  const double speeds[] = {1.7, 1.7, 2.1, 2.3, 2.0, 2.0};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(p.HPROF[kSlot][i], heights[i - 1], 1e-12) << i;
    EXPECT_EQ(p.VPROF[kSlot][i], speeds[i - 1]) << i;
  }
  EXPECT_EQ(COILGEO.NTUBE[1], 0);  // slot 1 untouched
}

TEST_F(CoilFileTest, RowCountsGiveTubesAndLeadingRows) {
  std::string text = with_line(sample_coil(), 6, "10 10 0 10 0");
  text = with_line(text, 10, "999 999 999 999 999 999 999 999 999 999");  // tubes 31..36 gone
  text = with_line(text, 7, "0 1 2 3 4 5 6 7 8 9");
  text = with_line(text, 8, "0 11 12 13 14 15 16 17 18 19");
  text = with_line(text, 9, "0 21 22 23 24 25 26 27 28 29");
  read(text);
  EXPECT_EQ(COILGEO.NTUBE[kSlot], 30);
  EXPECT_EQ(COILGEO.NROW[kSlot], 2);
  EXPECT_EQ(COILGEO.NTPR[kSlot], 10);
}

TEST_F(CoilFileTest, ProfilePreparation) {
  struct Case {
    const char* face;
    std::vector<double> given, speeds;
    std::vector<double> heights_mm, expected_speeds;
  };
  const Case cases[] = {
      // Two points on a 400 mm face: 0, 47, 297 and 394 mm.
      {"400.0", {50, 300}, {1, 2}, {0, 47, 297, 394}, {1, 1, 2, 2}},
      // Equal heights are pulled 0.1 mm apart.
      {"400.0", {100, 100}, {1, 2}, {0, 97, 97.1, 394}, {1, 1, 2, 2}},
      // A point at 2 mm moves to 0.1 mm.
      {"400.0", {2, 200}, {1, 2}, {0, 0.1, 197, 394}, {1, 1, 2, 2}},
      // A last point above the face is limited to it; nothing is added at the top.
      {"400.0", {50, 500}, {1, 2}, {0, 47, 394}, {1, 1, 2}},
      // A single point is not limited.
      {"400.0", {500}, {3}, {0, 497}, {3, 3}},
  };
  for (const Case& c : cases) {
    reset_driver_blocks();
    read(with_profile(c.face, c.given, c.speeds));
    const int n = static_cast<int>(c.heights_mm.size());
    ASSERT_EQ(AIRPROF.NPROF[kSlot], n) << c.given[0];
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(AIRPROF.HPROF[kSlot][i], c.heights_mm[i - 1] / 1000.0, 1e-9) << c.given[0] << " point " << i;
      EXPECT_EQ(AIRPROF.VPROF[kSlot][i], c.expected_speeds[i - 1]) << c.given[0] << " point " << i;
    }
  }
}

TEST_F(CoilFileTest, NoProfilePointsGiveAUniformProfile) {
  // Records 21 to 24 are absent; the labelled lines follow at once.
  std::string text = testing::first_lines(sample_coil(), 20);
  text = with_line(text, 20, "0");
  std::istringstream rest(sample_coil());
  std::string line;
  for (int n = 1; std::getline(rest, line); ++n) {
    if (n > 24) text += line + "\n";
  }
  read(text);
  ASSERT_EQ(AIRPROF.NPROF[kSlot], 2);
  EXPECT_EQ(AIRPROF.HPROF[kSlot][1], 0.0);
  EXPECT_DOUBLE_EQ(AIRPROF.HPROF[kSlot][2], 0.3175);
  EXPECT_EQ(AIRPROF.VPROF[kSlot][1], AIRPROF.VPROF[kSlot][2]);
  EXPECT_DOUBLE_EQ(COILGEO.FANPWR[kSlot], 90.0);
}

TEST_F(CoilFileTest, AirFlowOfOneSlabAndMissingLabelledLines) {
  // 60 m3/min on one slab is 1.199782 kg/s; the file ends before the fan power.
  std::string text = with_line(testing::first_lines(sample_coil(), 28), 28,
                               "Air volume flow rate, m3/min                       60.0");
  read(text);
  EXPECT_EQ(COILGEO.AIRM[kSlot], 1.1997820138931274);
  EXPECT_EQ(COILGEO.FANPWR[kSlot], 0.0);
  // A field without a decimal point is the whole number it shows (it once read
  // "90" with eight implied decimals as 9e-7 W).
  reset_driver_blocks();
  read(with_line(sample_coil(), 29, platform::fixed("Fan power, W", 39) + "              90"));
  EXPECT_EQ(COILGEO.FANPWR[kSlot], 90.0);
}

TEST_F(CoilFileTest, MissingFileBlockAndStop) {
  DIAGFILES.DIAGRES.open("diag.res", platform::WriteMode::kOpenOrCreate);
  const auto outcome = run_captured([] { RDHXF("hx\\none.DAT", kSlot); });
  DIAGFILES.DIAGRES.close();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  const std::string block = " \n" + std::string(29, '\n') + " Attempted to read a heat exchager data file.\n" +
                            " File " + platform::fixed("hx\\none.DAT", 30) + " does not exist.\n" +
                            "This execution is terminated.\n\n";
  EXPECT_EQ(outcome.console, block);
  EXPECT_EQ(file_content("diag.res"), block);
}

TEST_F(CoilFileTest, UnreadableLabelledLine) {
  const auto text = with_line(sample_coil(), 27, "Air-side HTC multiplier                          one");
  make_file("hx/vesk.DAT", text);
  const auto outcome = run_captured([] { RDHXF(kName, kSlot); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.console.substr(0, 75),
            "      Error in reading filehx\\vesk.DAT .  Execution is terminanted.\n\n (file");
  EXPECT_NE(outcome.console.find("line 27"), std::string::npos);
}

// A labelled value beside its columns (40-55 after the 39-character label) was
// read as zero or cut short without a word.
TEST_F(CoilFileTest, LabelledValuesOutsideTheirColumns) {
  const std::string coil = sample_coil();
  struct Case {
    int line;
    std::string text, message;
  };
  const Case cases[] = {
      {28, "Air volume flow rate, m3/min    22.0",
       " (file hx\\vesk.DAT, line 28, air volume flow rate (m3/min): the field is blank, but the line holds \"22.0\" "
       "in columns 33-36; the value must stand in columns 40-55)"},
      {29, platform::fixed("Fan power, W", 39) + std::string(13, ' ') + "90.0",
       " (file hx\\vesk.DAT, line 29, fan power (W): \"90.0\" in columns 53-56 runs past the end of the field; the "
       "value must stand in columns 40-55)"},
      {25, "Refrigerant-side HTC multiplier       1.0",
       " (file hx\\vesk.DAT, line 25, refrigerant heat-transfer multiplier: \"1.0\" in columns 39-41 begins before "
       "the field; the value must stand in columns 40-55)"},
  };
  for (const Case& c : cases) {
    reset_driver_blocks();
    make_file("hx/vesk.DAT", with_line(coil, c.line, c.text));
    const auto outcome = run_captured([] { RDHXF(kName, kSlot); });
    EXPECT_TRUE(outcome.stopped) << c.text;
    EXPECT_EQ(outcome.status, platform::kExitError);
    EXPECT_EQ(outcome.console, "      Error in reading filehx\\vesk.DAT .  Execution is terminanted.\n\n" + c.message + "\n")
        << c.text;
  }
}

TEST_F(CoilFileTest, InvalidInputStopsWithItsMessage) {
  const std::string coil = sample_coil();
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {with_line(coil, 20, "17"), "profile point count 17"},
      {with_line(coil, 20, "-1"), "profile point count -1"},
      {with_line(coil, 21, "28.0 108.0 100.0 268.0 0.0 0.0 0.0 0.0"), "profile height 3 lies below"},
      {with_line(coil, 6, "12 12 12 100 0"), "136 tubes, more than 130"},
      {with_line(coil, 6, "12 12 12 -1 0"), "row 4 has -1 tubes"},
      {with_line(coil, 8, "10 11 14 15 16 4 18 19 20 131"), "131"},
      {with_line(coil, 8, "10 11 14 15 16 4 18 19 20 -3"), "-3"},
      {with_line(coil, 8, "10 11 14 15 16 4 18 19 20 37"), "37"},
      {with_line(coil, 5, "0"), "number of slabs 0 is not 1 to 100"},
      {with_line(coil, 4, "5 1"), "fin type 5"},
      {with_line(coil, 4, "0 1"), "fin type 0"},
      {with_line(coil, 4, "1 4"), "surface kind 4"},
      {with_line(coil, 2, "8.92, 9.52, 25.4, 22.0, 600.0, x323.5, 28.4"), "line 2"},
      {testing::first_lines(coil, 12), "line 12"},  // ends inside the connection table
  };
  for (const Case& c : cases) {
    reset_driver_blocks();
    expect_refused(c.text, c.message);
  }
}

// A fault of the connection table was reported at the line the reader had
// reached, "(file hx\\vesk.DAT, line 19)", whatever entry it lay in; it now
// names the line on which the entry stands.
TEST_F(CoilFileTest, ConnectionFaultsNameTheLineOfTheEntry) {
  const std::string coil = sample_coil();
  std::string all_unused = coil;
  for (int line = 7; line <= 10; ++line) {
    all_unused = with_line(all_unused, line, "999 999 999 999 999 999 999 999 999 999");
  }
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {with_line(coil, 8, "131 11 14 15 16 4 18 19 20 8"), "tube 11 flows into 131"},
      {with_line(coil, 8, "10 11 14 15 16 4 18 19 20 999"), "tube 19 flows into tube 20, which is marked unused"},
      // 1 -> 8 -> 1: the loop is named by its lowest tube.
      {with_line(coil, 7, "8 1 2 3 0 5 6 1 0 9"), "tube 1 lies on a closed loop"},
      // Tubes 11 to 20 over two lines: tube 20 stands on line 9, and every later record one line down.
      {with_line(coil, 8, "10 11 14 15 16\n4 18 19 20 131"), "tube 20 flows into 131"},
      {with_line(with_line(coil, 8, "10 11 14 15 16\n4 18 19 20 8"), 10, "22 23 24 12 13 25 26 27 17 131"),
       "tube 30 flows into 131"},
  };
  const char* const lines[] = {"line 8)", "line 8)", "line 7)", "line 9)", "line 10)"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    reset_driver_blocks();
    expect_refused(cases[i].text, cases[i].message);
    expect_refused(cases[i].text, " (file hx\\vesk.DAT, " + std::string(lines[i]) + "\n");
  }
  // A fault of the whole table names its lines.
  reset_driver_blocks();
  expect_refused(all_unused, "no tube discharges into the outlet header.\n (file hx\\vesk.DAT, lines 7 to 19)\n");
}

}  // namespace
}  // namespace condenser
