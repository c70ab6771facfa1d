// System table and system summary: expected lines built from the documented
// layouts with the numbers worked out by hand.
#include "driver/system_summary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "coil/coil_blocks.h"
#include "driver/driver_test_support.h"
#include "driver/system_blocks.h"
#include "platform/fixed_text.h"

namespace condenser {
namespace {

// Splits at newlines and keeps empty lines inside the text. A final newline adds no empty last
// element, so the size checks below count the lines actually written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The part of a row after its point number for a state that SetUp leaves at zero. Only point 1 is
// filled, so points 2 to 10 end this way in the SI table.
const std::string kZeroPointsSi = "      0.0    0.0  0.000  0.0000E+00  0.0000E+00";

class SystemSummaryTest : public testing::DriverFolderTest {
 protected:
  // The result blocks are globals, so they are reset before each test and then given one set of
  // numbers that the three table tests share. FANPWR[1] is printed as the indoor fan and FANPWR[2]
  // as the outdoor fan.
  void SetUp() override {
    DriverFolderTest::SetUp();
    INDRES = IndRes{};
    SYSSTATE = SysState{};
    COILGEO.NSECT[2] = 1;
    COILGEO.FANPWR[1] = 150.0;
    COILGEO.FANPWR[2] = 90.0;
    INDRES.QTOT = 3.0;
    INDRES.QSEN = 2.4;
    INDRES.QLAT = 0.6;
    INDRES.STATE1[kStateP] = 350.0;
    INDRES.STATE1[kStateT] = 5.0;
    INDRES.STATE1[kStateH] = 400.7;
    INDRES.STATE1[kStateQ] = 1.0;
    INDRES.STATE1[kStateS] = 1.75;
    // Leaves a results folder in place before a table is written into it.
    make_file("results/.keep", "");
  }
};

TEST_F(SystemSummaryTest, SiTable) {
  // The arguments give 0.02 kg/s x 3600 = 72.0 kg/h and a compressor power of 1 kW. Total power is
  // 1000 + 150 + 90 = 1240 W.
  SPTBSI(0.02, 1.0, 2);
  const auto lines = lines_of(file_content("results/resSI.txt"));
  // Six heading lines and ten state points.
  ASSERT_EQ(lines.size(), 16u);
  // 3000 W total, 2400 - 150 W (indoor fan) sensible, 600 W latent; COP 3000 / 1240.
  EXPECT_EQ(lines[0], " Total, sensible, latent capacity  (W)  :  3000.   2250.    600. ");
  EXPECT_EQ(lines[1], " Refrig. mass flow rate  (kg/h)         :    72.0");
  EXPECT_EQ(lines[2], " Power: compr, i-fan,  o-fan, total  (W):  1000.0   150.0    90.0  1240.0");
  EXPECT_EQ(lines[3], " COP                                    :     2.42");
  EXPECT_EQ(lines[4], "     Pressure  Temp Quality  Enthalpy    Entropy");
  EXPECT_EQ(lines[5], "       [kPa]    [C]    [-]   [kJ/kg]    [kJ/kg.C]");
  EXPECT_EQ(lines[6], "  1    350.0    5.0  1.000  4.0070E+02  1.7500E+00");
  EXPECT_EQ(lines[7], "  2" + kZeroPointsSi);
  EXPECT_EQ(lines[15], " 10" + kZeroPointsSi);
}

TEST_F(SystemSummaryTest, InchPoundTableUsesTheFanOfTheSlotGiven) {
  // The last argument picks the fan whose heat is taken off the sensible capacity: slot 2 gives
  // 2400 - 90 W here, while the SI table takes off slot 1 for the same argument.
  SPTBBT(0.02, 1.0, 2);
  const auto lines = lines_of(file_content("results/resbt.txt"));
  ASSERT_EQ(lines.size(), 16u);
  // 3412.14 x 3, (2400 - 90) x 3.41214, 3412.14 x 0.6 Btu/h; 2.204622 x 72 lb/h.
  EXPECT_EQ(lines[0], " Total, sensible, latent capacity  (Btu/h)  : 10236.   7882.   2047. ");
  EXPECT_EQ(lines[1], " Refrig. mass flow rate  (lb/h)         :   158.7");
  // 10236 Btu/h over 1240 W.
  EXPECT_EQ(lines[3], " EER                                    :     8.26");
  EXPECT_EQ(lines[5], "      [psia]    [F]    [-]   [Btu/kg]   [Btu/lb.F]");
  // State 1 converted: 350 kPa is 50.8 psia, 5 C is 41 F, 400.7 / 2.326 = 172.27 and 1.75 / 4.1868
  // = 0.41798.
  EXPECT_EQ(lines[6], "  1     50.8   41.0  1.000  1.7227E+02  4.1798E-01");
}

TEST_F(SystemSummaryTest, ShortTable) {
  SPTBRS(0.02, 1.0, 2);
  const auto lines = lines_of(file_content("results/result.txt"));
  // One line less than the SI table, as this layout has no row of units.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[4], "     Pressure  Temp Quality Enthalpy  Entropy");
  EXPECT_EQ(lines[5], "  1    350.0    5.0  1.000  4.01E+02  1.75E+00");
}

TEST_F(SystemSummaryTest, SummaryCopiesTheTablesAndStopsAtTotalMass) {
  SYSSTATE.TITLE = "Heat pump";
  SYSSTATE.FILES[1] = "comp.dat";
  SYSSTATE.TITLES[1] = "Scroll";
  COILGEO.TITLE[1] = "Indoor";
  COILGEO.TITLE[2] = "Outdoor";
  std::string table;
  // Twenty rows are offered but the summary takes sixteen, the length of a system table, so rows
  // 17 to 20 must not appear.
  for (int i = 1; i <= 20; ++i) table += "row " + std::to_string(i) + "\n";
  make_file("results/resSI.txt", table);
  // Copying of a coil file ends with the line that holds "Total mass", and that line is still
  // copied.
  make_file("results/siind.txt", "indoor 1\n  Total mass 3 kg\nnot copied\n");
  std::string outdoor;
  // No "Total mass" line here, so the copy ends at its limit of 70 lines.
  for (int i = 1; i <= 75; ++i) outdoor += "out " + std::to_string(i) + "\n";
  make_file("results/siout.txt", outdoor);
  SYSSUM(1);
  const auto lines = lines_of(file_content("results/SI.txt"));
  const std::vector<std::string> head = {
      " ----------------SUMMARY OF SIMULATION RESULTS----------------",
      "",
      " SYSTEM: " + platform::fixed("Heat pump", 50),
      "",
      " Compressor data file:           " + platform::fixed("comp.dat", 30),
      " " + platform::fixed("Scroll", 50),
      "",
      " Indoor coil data file:          " + std::string(30, ' '),
      " " + platform::fixed("Indoor", 50),
      "",
      " Outoor coil data file:          " + std::string(30, ' '),
      " " + platform::fixed("Outdoor", 50),
      "",
  };
  // Heading block, section title with its blank lines, system table, one blank line, two indoor
  // lines and 70 outdoor lines: 114 in all.
  ASSERT_EQ(lines.size(), 22u + 3u + 16u + 1u + 2u + 70u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), head);
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23], " --------------------SYSTEM RESULTS SUMMARY--------------------");
  EXPECT_EQ(lines[25], platform::fixed("row 1", 80));
  EXPECT_EQ(lines[40], platform::fixed("row 16", 80));
  EXPECT_EQ(lines[41], "");
  EXPECT_EQ(lines[43], platform::fixed("  Total mass 3 kg", 80));
  EXPECT_EQ(lines[44], platform::fixed("out 1", 80));
  EXPECT_EQ(lines.back(), platform::fixed("out 70", 80));
}

}  // namespace
}  // namespace condenser
