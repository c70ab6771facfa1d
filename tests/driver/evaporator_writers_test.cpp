// Writers of the whole-system variant's indoor coil: the evaporator summary
// and the table with heat-transfer resistances. Expected lines are built from
// the fixed-column layouts with values worked out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "coil/coil_blocks.h"
#include "correlations/resistances.h"
#include "driver/driver_test_support.h"
#include "driver/result_table.h"
#include "driver/summary.h"
#include "driver/system_blocks.h"
#include "platform/fixed_text.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {
namespace {

constexpr int kIndoor = 1;

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Each test starts from the same two-tube, two-slab coil and sets just the fields it needs beyond
// that, then compares the text a writer leaves in a file.
class EvaporatorWritersTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    // The base class does not clear these blocks. They are global, so without this a unit choice
    // or row count set by one test would reach the next.
    INDRES = IndRes{};
    TUBET = TubeT{};
    TUBEP = TubeP{};
    TUBEX = TubeX{};
    CIRCUIT.reset();
    TUBERES = TubeRes{};
    TABLEHDR = TableHdr{};
    TABLEGRID.TITLE = "R410A table";
    CoilGeo& g = COILGEO;
    g.TITLE[kIndoor] = platform::fixed("Indoor coil", 50);
    // Capacities in INDRES are for one slab, so the writers double them: 1.5 kW sensible prints as
    // 3.000.
    g.NSECT[kIndoor] = 2;
    g.NTUBE[kIndoor] = 2;
    // In W, while the summary prints kW: 100 W becomes 0.100, which is taken off the sensible and
    // total capacities as fan heat.
    g.FANPWR[kIndoor] = 100.0;
    g.CONN[kIndoor][1] = 999;  // positions without a tube: no state is computed there
    g.CONN[kIndoor][2] = 999;
    IndRes& r = INDRES;
    r.QSEN = 1.5;
    r.QLAT = 0.25;
    r.QTOT = 1.75;
    r.TROUT = 285.0;
    r.TSUP = 5.0;
    for (int i = 1; i <= 2; ++i) {
      // With the middle index 1 the value goes to the first column of a pair, with 2 to the
      // second: 280.15 K prints as 7.0 C and 279.15 K as 6.0 C.
      TUBET.TREF[kIndoor][1][i] = 280.15;
      TUBET.TREF[kIndoor][2][i] = 279.15;
      TUBEX.XREF[kIndoor][1][i] = 0.2;
      TUBEX.XREF[kIndoor][2][i] = 0.35;
      // The table prints the first pressure and then the drop, 600.0 - 598.5 = 1.50, not the
      // second pressure.
      TUBEP.PREF[kIndoor][1][i] = 600.0;
      TUBEP.PREF[kIndoor][2][i] = 598.5;
      r.HREF[kIndoor][i] = 250.0;
      r.TUBEV[kIndoor][i] = 0.125;
      r.TAIRT[1][i] = 300.15;
      r.TAIRT[2][i] = 295.15;
      CIRCUIT->FRAC[kIndoor][i] = 0.5;
      TUBERES.RREF[i] = 1.5;
      TUBERES.RTUBE[i] = 0.01;
      TUBERES.RCONT[i] = 0.02;
      // The last column of the table adds this to RAIR: 0.3 + 2.0 = 2.3.
      TUBERES.RCOND[i] = 0.3;
      TUBERES.RAIR[i] = 2.0;
    }
  }
  template <class Writer>
  std::vector<std::string> written(Writer write) {
    {
      // The block around the writer ends its life before the file is read back; lines still held
      // by an open writer could be absent from the text.
      platform::LineWriter out("out.res", platform::WriteMode::kOpenOrCreate);
      write(out);
    }
    std::vector<std::string> lines;
    std::istringstream in(file_content("out.res"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(EvaporatorWritersTest, ResistanceTable) {
  // Two slabs, 100 W fan: sensible 2 x 1.5 - 0.1 = 2.9 kW, latent 0.5 kW, total
  // 3.4 kW, 3600 x 0.01 x 2 = 72 kg/h; T2sat = 285 - 273.15 (single) - 5.
  const std::vector<std::string> expected{
      " CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup (kW,kW,kW,kg/h,C,C)",
      sp(4) + "  3.400000  2.900000  0.500000    72.0000    6.85    5.00",
      "",
      "  REFRIGERANT SIDE DATA",
      "    1   7.0   6.0 0.20 0.35  600.0  1.50  250.0 0.125 0.0000  0.250",
      "    2   7.0   6.0 0.20 0.35  600.0  1.50  250.0 0.125 0.0000  0.250",
      "",
      "  AIR SIDE DATA",
      "    1  27.0  22.0",
      "    2  27.0  22.0",
      "",
      "  HEAT TRANSFER RESISTANCES (K/kW)",
      "  refrigerant, tube material, tube-to-fin contact,condensate, air, condensate+air",
      "    1    1.5000    0.0100    0.0200    0.3000    2.0000    2.3000",
      "    2    1.5000    0.0100    0.0200    0.3000    2.0000    2.3000",
  };
  // The flow is that of one slab, 0.01 kg/s. EVSUMM takes the flow of the entire coil, 0.02 kg/s
  // for the same 72 kg/h, so the two arguments are not interchangeable.
  EXPECT_EQ(written([](auto& out) { HXTABR(out, kIndoor, 0.01); }), expected);
}

TEST_F(EvaporatorWritersTest, SummaryHeadAndRefrigerantSideInSi) {
  TABLEHDR.IUNITS = 1;
  INDRES.TRIN = 278.15;
  INDRES.PRIN = 900.0;
  INDRES.PROUT = 880.0;
  INDRES.X1 = 0.25;
  INDRES.X2 = 1.0;
  const auto lines = written([](auto& out) { EVSUMM(out, kIndoor, 0.02); });
  // Index 18 is the highest read below; a shorter file ends the test here instead of indexing past
  // the vector.
  ASSERT_GE(lines.size(), 19u);
  EXPECT_EQ(lines[1], "  -----------------------EVAPORATOR SIMULATION SUMMARY------------------------");
  EXPECT_EQ(lines[3], "  Coil: " + platform::fixed("Indoor coil", 50) + "  Number of slabs: 2");
  EXPECT_EQ(lines[5], "  REFRIGERANT: " + platform::fixed("R410A table", 80));
  EXPECT_EQ(lines[8], "  Refrigerant mass flow rate:" + sp(7) + "     72.0" + sp(3) + " [kg/h]");
  EXPECT_EQ(lines[9], "  HX sensible capacity:" + sp(13) + "      3.000 [kW]");
  EXPECT_EQ(lines[10], "  HX latent capacity:" + sp(15) + "      0.500 [kW]");
  EXPECT_EQ(lines[11], "  HX total capacity:" + sp(16) + "      3.500 [kW]");
  EXPECT_EQ(lines[12], "  Fan power:" + sp(24) + "      0.100 [kW]");
  EXPECT_EQ(lines[13], "  Sensible capacity with fan heat:" + sp(2) + "      2.900 [kW]");
  EXPECT_EQ(lines[14], "  Total capacity with fan heat:" + sp(5) + "      3.400 [kW]");
  // Outlet 285 K = 11.85 C less 5 K superheat.
  EXPECT_EQ(lines[15], "  Outlet saturated temp. and superheat:   6.9      5.0     [C]");
  EXPECT_EQ(lines[16], "  Inlet and outlet temperatures:" + sp(4) + "      5.0     11.9" + sp(5) + "[C]");
  EXPECT_EQ(lines[17], "  Inlet and outlet pressures:" + sp(7) + "    900.0    880.0   [kPa]");
  EXPECT_EQ(lines[18], "  Inlet and outlet qualities:" + sp(9) + "    0.250    1.000");
  // EVSUMM leaves the unit letter in the shared header: 'C' here, 'F' in the inch-pound test.
  EXPECT_EQ(TABLEHDR.UNITCH, 'C');
}

TEST_F(EvaporatorWritersTest, InchPoundFlowAndCapacities) {
  TABLEHDR.IUNITS = 0;
  const auto lines = written([](auto& out) { EVSUMM(out, kIndoor, 0.02); });
  ASSERT_GE(lines.size(), 15u);
  // 0.02 kg/s x 7936.639308929443 = 158.73 lb/h; 3 kW / 0.0002930711 = 10236.4 Btu/h.
  EXPECT_EQ(lines[8], "  Refrigerant mass flow rate:" + sp(7) + "    158.7" + sp(3) + "[lb/h] ");
  EXPECT_EQ(lines[9], "  HX sensible capacity:" + sp(13) + "  10236.4   [Btu/h]");
  EXPECT_EQ(TABLEHDR.UNITCH, 'F');
}

TEST_F(EvaporatorWritersTest, HumidityDistributionFourToALine) {
  TABLEHDR.IUNITS = 1;
  INDRES.NROW = 5;  // six row boundaries
  INDRES.PAIR = 101.325;
  // Constant moisture with air cooling from 299 K to 294 K gives each boundary its own relative
  // humidity; the test looks at the layout, not at the values.
  for (int b = 1; b <= 6; ++b) {
    INDRES.TAROW[b] = 300.0 - b;
    INDRES.WAROW[b] = 0.008;
  }
  const auto lines = written([](auto& out) { EVSUMM(out, kIndoor, 0.02); });
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind("  Air rel. humidity distribution [%]:", 0) != 0) ++at;
  ASSERT_LT(at + 2, lines.size());
  const std::string head = "  Air rel. humidity distribution [%]:" + sp(5);
  EXPECT_EQ(lines[at].size(), head.size() + 4 * 5);  // four values of 1X,F4.3
  // The fifth and sixth values wrap to a second line without the heading: 2 x 5 = 10 characters.
  EXPECT_EQ(lines[at + 1].size(), 2u * 5);
  EXPECT_EQ(lines[at + 2].rfind("  Air temperature downstream fan [C]:", 0), 0u);
}

}  // namespace
}  // namespace condenser
