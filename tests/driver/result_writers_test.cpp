// Result files: the expected lines are built from the documented fixed-column
// layouts, field by field, with the values worked out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "driver/driver_test_support.h"
#include "driver/result_table.h"
#include "driver/summary.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

// Index of the coil in the per-coil arrays; the writers get the same number as an argument.
constexpr int kSlot = 2;

// Blanks that stand for column skips in the expected lines.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Drops the line ends, so an empty line in a file comes back as "" and differs from a line holding
// one blank, which the expected lists keep apart.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Fixture for the writers, which take their figures from global blocks. A test fills the blocks by
// hand, runs one writer through written() and compares lines. Some writers also change the blocks,
// which is why SetUp clears the result blocks before a test.
class ResultWritersTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    COILRES = CoilRes{};
    TUBET = TubeT{};
    TUBEP = TubeP{};
    TUBEX = TubeX{};
    TUBEH = TubeH{};
    TUBEQ = TubeQ{};
    TUBEAIR = TubeAir{};
    CIRCUIT.reset();
    HOSTNC.NC = 1;
    TABLEHDR = TableHdr{};
    // The summary prints this title padded to 80 characters while the table is in use.
    TABLEGRID.TITLE = "R134A table";
    // No refrigerant is loaded, so its critical pressure is unknown: the
    // saturation lookups of the summary report and go on rather than stop.
    RUNMODE.IRUN = 1;
  }
  void TearDown() override {
    // RUNMODE is global and outlives the fixture, so the value set in SetUp is taken back for the
    // tests that follow.
    RUNMODE.IRUN = 0;
    DriverFolderTest::TearDown();
  }
  template <class Writer>
  std::vector<std::string> written(Writer write) {
    {
      // The inner block ends the writer's life before the file is read, so that buffered lines are
      // on disk by then.
      platform::LineWriter out("out.res", platform::WriteMode::kOpenOrCreate);
      write(out);
    }
    return lines_of(file_content("out.res"));
  }
  // A three-tube coil of one slab: tubes 1 and 3 end at the coil outlet.
  static void three_tube_coil() {
    CoilGeo& g = COILGEO;
    g.TITLE[kSlot] = platform::fixed("Test coil", 50);
    g.NSECT[kSlot] = 1;
    // Two rows of 2 and 1 tubes make up the 3 tubes. The summary then prints three air
    // temperatures: the entering air and the air behind each row.
    g.NROW[kSlot] = 2;
    g.NTUBE[kSlot] = 3;
    g.NTROW[kSlot][1] = 2;
    g.NTROW[kSlot][2] = 1;
    g.NTPR[kSlot] = 2;
    // A 0 marks a tube that ends at the coil outlet. Tube 2 is linked to tube 1, so it must not
    // appear in the outlet table of the summary.
    g.CONN[kSlot][1] = 0;
    g.CONN[kSlot][2] = 1;
    g.CONN[kSlot][3] = 0;
    g.AIRM[kSlot] = 0.5;
    g.FANPWR[kSlot] = 90.0;
    g.DI[kSlot] = 0.00892;
    g.DO[kSlot] = 0.00952;
    g.PT[kSlot] = 0.0254;
    g.PR[kSlot] = 0.022;
    g.TLEN[kSlot] = 0.6;
    g.HFACE[kSlot] = 0.0508;
    g.FPITCH[kSlot] = 0.0018;
    g.FTHK[kSlot] = 0.000115;
    // In kW/(m K). The materials are named from these conductivities: 0.386 must come out as
    // copper and 0.237 as aluminum, and material_lines() relies on both.
    g.KTUBE[kSlot] = 0.386;
    g.KFIN[kSlot] = 0.237;
    HXMULT.HMULTR[kSlot] = 1.0;
    HXMULT.DPMULT[kSlot] = 1.1;
    HXMULT.HMULTA[kSlot] = 0.9;
    // The coil pressures below, 1200 and 1190.5 kPa, lie under this critical pressure, so
    // saturation values and qualities are printed; a test that wants "n/a" raises them above it.
    HOSTCRIT.PCRIT = 4059.28;
    CoilRes& c = COILRES;
    c.RMASS = 0.01;
    c.QCOIL = 1.5;
    c.TRIN = 348.15;
    c.TROUT = 313.15;
    c.PRIN = 1200.0;
    c.PROUT = 1190.5;
    c.X1 = 1.0;
    c.X2 = -0.01;
    c.TSUP = 28.5;
    c.TSUB = 4.2;
    c.TAROW[1][0] = 308.15;
    c.TAROW[1][1] = 315.15;
    c.TAROW[1][2] = 318.15;
    c.TAFAN = 318.65;
    c.FCORR = 0.987;
    // The second index is 1 for the inlet and 2 for the outlet end of a tube; the outlet table
    // needs just the outlet ends of tubes 1 and 3.
    TUBET.TREF[kSlot][2][1] = 313.15;
    TUBET.TREF[kSlot][2][3] = 314.15;
    // A negative quality stands for subcooled liquid. Tube 1 is subcooled and tube 3 two-phase, so
    // both kinds of row in the outlet table are covered.
    TUBEX.XREF[kSlot][2][1] = -0.1;
    TUBEX.XREF[kSlot][2][3] = 0.2;
    // The shares of the two outlet tubes add up to 1.
    CIRCUIT->FRAC[kSlot][1] = 0.6;
    CIRCUIT->FRAC[kSlot][3] = 0.4;
  }
  // Builds the five closing lines on materials. The volumes and masses come from COILMASS itself,
  // so the comparison is about layout, material names and unit factors. The coil must be set up
  // first, and the factors turn m^3 and kg into the units named by vunit and munit; SI passes 1.0
  // for both.
  static std::vector<std::string> material_lines(double volume_factor, double mass_factor, const char* vunit,
                                                 const char* munit) {
    double vfin = 0, mfin = 0, vtube = 0, mtube = 0;
    std::string finmat, tubemat;
    COILMASS(kSlot, vfin, mfin, vtube, mtube, finmat, tubemat);
    // Names are padded to 8 characters, which keeps the colons of the two lines in step.
    EXPECT_EQ(tubemat, "copper  ");
    EXPECT_EQ(finmat, "aluminum");
    return {" ",
            "  " + std::string(75, '-'),
            "  QUANTITY OF HEAT EXCHANGER MATERIAL (volume and mass)",
            "  Tubes & return bends, copper  : " + platform::format_e(vtube * volume_factor, 10, 3) + " " + vunit +
                platform::format_f(mtube * mass_factor, 5, 1) + " " + munit,
            "  Fins," + sp(17) + "aluminum: " + platform::format_e(vfin * volume_factor, 10, 3) + " " + vunit +
                platform::format_f(mfin * mass_factor, 5, 1) + " " + munit};
  }
};

TEST_F(ResultWritersTest, NotDoneNotice) {
  EXPECT_EQ(written([](auto& out) { NOTDONE(out); }),
            (std::vector<std::string>{" ", "  --- Simulation has not been completed succesfully ---"}));
}

TEST_F(ResultWritersTest, ZeroFrame) {
  COILGEO.NTUBE[kSlot] = 2;
  // One refrigerant row without its tube number; the row is the same for both tubes because the
  // frame holds zeros.
  const std::string ref0 = "   0.0   0.0 0.00 0.00    0.0  0.00    0.0 0.000 0.0000  0.000";
  const std::vector<std::string> expected = {
      " CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup (kW,kW,kW,kg/h,C,C)",
      sp(4) + "  0.000000  0.000000  0.000000     0.0000    0.00    0.00",
      "",
      "  REFRIGERANT SIDE DATA",
      "    1" + ref0,
      "    2" + ref0,
      "",
      "  AIR SIDE DATA",
      "    1   0.0   0.0",
      "    2   0.0   0.0",
      "",
      "  HEAT TRANSFER RESISTANCES (K/kW)",
      "  refrigerant, tube material, tube-to-fin contact,condensate, air, condensate+air",
      "    1    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000",
      "    2    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000",
  };
  // HXTAB0 prints one row per tube in each of its three sections; the resistance section is absent
  // from the tables that VSKTAB and VSKTB2 print below.
  EXPECT_EQ(written([](auto& out) { HXTAB0(out, kSlot); }), expected);
}

TEST_F(ResultWritersTest, FinalTableOfTwoSlabs) {
  COILGEO.NTUBE[kSlot] = 1;
  COILGEO.NSECT[kSlot] = 2;
  COILGEO.FANPWR[kSlot] = 90.0;
  COILRES.QCOIL = 1.5;
  COILRES.RMASS = 0.01;
  COILRES.X2 = 0.0;
  COILRES.TSUB = 4.5;
  COILRES.TROUT = 313.15;
  // Temperatures are stored in K and printed in C: 353.15 and 333.15 become 80.0 and 60.0.
  TUBET.TREF[kSlot][1][1] = 353.15;
  TUBET.TREF[kSlot][2][1] = 333.15;
  TUBEX.XREF[kSlot][1][1] = 1.0;
  TUBEX.XREF[kSlot][2][1] = -0.2;  // subcooled outlet: printed and kept as 0
  TUBEP.PREF[kSlot][1][1] = 1200.0;
  // The table prints the inlet pressure and the drop, not the outlet pressure: 1200.0 - 1195.5 =
  // 4.50 kPa.
  TUBEP.PREF[kSlot][2][1] = 1195.5;
  TUBEQ.HINTB[1][1] = 430.26;
  TUBEQ.QTUBE[1] = 0.1254;
  TUBEQ.SREF[1] = 1.7321;
  // The share within one slab is printed as a share of the whole coil: 0.5 / 2 slabs = 0.250.
  CIRCUIT->FRAC[kSlot][1] = 0.5;
  TUBEAIR.TAIRT[kSlot][1][1] = 308.15;
  TUBEAIR.TAIRT[kSlot][2][1] = 318.65;
  // Total and sensible 0.09 + 2 x 1.5 kW; Mref 3600 x 0.01 x 2 kg/h; Tsatout 40 + 4.5 C.
  const std::vector<std::string> expected = {
      " CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,X2,Tsub,Tsatout (kW,kW,kW,kg/h,-,C,C)",
      sp(3) + "    3.09000    3.09000    0.00000   72.00000    0.000    4.500   44.500",
      "",
      "  REFRIGERANT SIDE DATA",
      "    1  80.0  60.0 1.00 0.00   1200.0   4.50   430.3  0.125 1.7321  0.250",
      "",
      "  AIR SIDE DATA",
      "    1  35.0  45.5",
  };
  EXPECT_EQ(written([](auto& out) { VSKTAB(out, kSlot); }), expected);
  // The cut to 0 is written back to the block, so whatever reads the outlet quality after VSKTAB
  // sees 0 and not -0.2; the inlet quality is left as it was.
  EXPECT_EQ(TUBEX.XREF[kSlot][2][1], 0.0);
  EXPECT_EQ(TUBEX.XREF[kSlot][1][1], 1.0);
}

TEST_F(ResultWritersTest, VariantTableKeepsTheSlabShare) {
  // The same two slabs as in the final table, but the qualities, the heat and the surface stay at
  // the zeros of SetUp, and so do their columns.
  COILGEO.NTUBE[kSlot] = 1;
  COILGEO.NSECT[kSlot] = 2;
  COILGEO.FANPWR[kSlot] = 90.0;
  COILRES.QCOIL = 1.5;
  COILRES.RMASS = 0.01;
  COILRES.TSUB = 4.5;
  COILRES.TROUT = 313.15;
  TUBET.TREF[kSlot][1][1] = 353.15;
  TUBET.TREF[kSlot][2][1] = 333.15;
  TUBEP.PREF[kSlot][1][1] = 1200.0;
  TUBEP.PREF[kSlot][2][1] = 1195.5;
  CIRCUIT->FRAC[kSlot][1] = 0.5;
  TUBEAIR.TAIRT[kSlot][1][1] = 308.15;
  TUBEAIR.TAIRT[kSlot][2][1] = 318.65;
  // VSKTB2 puts the saturated outlet temperature before the subcooling and has no quality in its
  // capacity line. The last refrigerant column is the stored share, 0.500, where VSKTAB prints
  // 0.250.
  const std::vector<std::string> expected = {
      " CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,Tsatout,Tsub",
      sp(3) + "    3.09000    3.09000    0.00000   72.00000   44.500    4.500",
      "",
      "  REFRIGERANT SIDE DATA",
      "    1  80.0  60.0 0.00 0.00   1200.0   4.50     0.0  0.000 0.0000  0.500",
      "",
      "  AIR SIDE DATA",
      "    1  35.0  45.5",
  };
  EXPECT_EQ(written([](auto& out) { VSKTB2(out, kSlot); }), expected);
}

TEST_F(ResultWritersTest, SummaryInSiUnits) {
  three_tube_coil();
  // 1 selects SI units and 0 inch-pound units.
  TABLEHDR.IUNITS = 1;
  // By hand: 0.01 kg/s x 3600 = 36.0 kg/h; 1.5 + 0.09 = 1.590 kW with the fan; the saturated inlet
  // is 75.0 - 28.5 = 46.5 C and the saturated outlet 40.0 + 4.2 = 44.2 C. The coil outlet quality
  // keeps its sign, -0.010, while the outlet table prints the -0.1 of tube 1 as 0.000.
  std::vector<std::string> expected = {
      " ",
      "  -----------------------CONDENSER SIMULATION SUMMARY------------------------",
      " ",
      "  Coil: " + platform::fixed("Test coil", 50) + "  Number of slabs: 1",
      " ",
      "  REFRIGERANT: " + platform::fixed("R134A table", 80),
      "",
      "  REFRIGERANT SIDE",
      // label to column 37 (36 characters), then the fields
      platform::fixed("  Refrigerant mass flow rate:", 36) + "     36.0" + sp(10) + " [kg/h]",
      platform::fixed("  HX heating capacity:", 36) + "      1.500" + sp(11) + "[kW]",
      platform::fixed("  Fan power:", 36) + "      0.090 [kW]",
      platform::fixed("  Heating capacity with fan heat:", 36) + "      1.590 [kW]",
      platform::fixed("  Inlet and outlet temperatures:", 36) + "     75.0     40.0" + sp(5) + "[C]",
      platform::fixed("  Saturated inlet temp. and superheat:", 39) + "  46.5     28.5     [C]",
      platform::fixed("  Sat. outlet temp. and subcooling:", 39) + "  44.2      4.2     [C]",
      platform::fixed("  Inlet and outlet pressures:", 36) + "   1200.0   1190.5   [kPa]",
      platform::fixed("  Inlet and outlet qualities:", 36) + "    1.000   -0.010",
      " ",
      "  AIR SIDE",
      platform::fixed("  Air vol. flow rate (std. air):", 36) + "     24.9" + sp(8) + "[m^3/min] ",
      "  Air temperature distribution [C]:" + sp(4) + "  35.0  42.0  45.0",
      platform::fixed("  Air temperature downstream the fan:", 39) + "  45.5   [C]",
      "  Flow rate correction multiplier (temp. & pressure):  0.987",
      " ",
      "  CONDITION OF REFRIGERANT LEAVING OUTLET TUBES",
      "  Tube     Quality    Temperature    Subcooling   Ref. M. Fract.",
      "    #        (-)          (C)           (C)          (-)",
      "",
      // tube 1 subcooled 44.2 - 40.0 K; tube 3 two-phase: no subcooling
      "    1" + sp(7) + "0.000" + sp(8) + " 40.0" + sp(8) + "  4.2" + sp(5) + "    0.600",
      "    3" + sp(7) + "0.200" + sp(8) + " 41.0" + sp(8) + "  0.0" + sp(5) + "    0.400",
      "",
      "  Multiplier for refrig. heat transfer coeff: 1.00",
      "  Multiplier for refrigerant pressure drop..: 1.10",
      "  Multiplier for air-side heat trans. coeff.: 0.90",
  };
  const auto materials = material_lines(1.0, 1.0, "m^3; ", "kg");
  expected.insert(expected.end(), materials.begin(), materials.end());
  EXPECT_EQ(written([](auto& out) { CNSUMM(kSlot, out); }), expected);
  // The summary leaves the letter of its temperature unit in the block.
  EXPECT_EQ(TABLEHDR.UNITCH, 'C');
}

TEST_F(ResultWritersTest, SummaryInInchPoundUnitsLimitsTheOutletQuality) {
  three_tube_coil();
  COILRES.X2 = 1.2;  // printed and stored back as 1
  COILRES.TSUB = 0.0;
  TABLEHDR.IUNITS = 0;
  const auto lines = written([](auto& out) { CNSUMM(kSlot, out); });
  // Stops before the fixed indices below could run past the end of a short summary.
  ASSERT_GE(lines.size(), 30u);
  // 0.01 kg/s = 79.366 lb/h; 1.5 kW = 5118.2 Btu/h, with 90 W of fan 5425.3 Btu/h.
  EXPECT_EQ(lines[8], platform::fixed("  Refrigerant mass flow rate:", 36) + "     79.4" + sp(10) + "[lb/h] ");
  EXPECT_EQ(lines[9], platform::fixed("  Refrigerant-side capacity:", 32) + "       5118.2" + sp(10) + "[Btu/h]");
  EXPECT_EQ(lines[11], platform::fixed("  Heating capacity with fan heat:", 34) + "     5425.3   [Btu/h]");
  // 348.15 K = 167.0 F, 313.15 K = 104.0 F; saturated inlet 167.0 - 51.3 F.
  EXPECT_EQ(lines[12], platform::fixed("  Inlet and outlet temperatures:", 36) + "    167.0    104.0" + sp(5) + "[F]");
  // A superheat is a difference, so it is scaled without the offset of 32: 28.5 K x 1.8 = 51.3 F.
  EXPECT_EQ(lines[13], platform::fixed("  Saturated inlet temp. and superheat:", 39) + " 115.7     51.3     [F]");
  EXPECT_EQ(lines[15], platform::fixed("  Inlet and outlet pressures:", 36) + "    174.0    172.7  [psia]");
  EXPECT_EQ(lines[16], platform::fixed("  Inlet and outlet qualities:", 36) + "    1.000    1.000");
  EXPECT_EQ(lines[19], platform::fixed("  Air vol. flow rate (std. air):", 36) + "    880.0" + sp(8) + "[ft^3/min]");
  // 35, 42 and 45 C x 1.8 + 32 give 95.0, 107.6 and 113.0 F.
  EXPECT_EQ(lines[20], "  Air temperature distribution [F]:" + sp(4) + "  95.0 107.6 113.0");
  EXPECT_EQ(lines[21], platform::fixed("  Air temperature downstream the fan:", 39) + " 113.9   [F]");
  EXPECT_EQ(lines[26], "    #        (-)          (F)           (F)          (-)");
  // The limit of 1 is stored as well as printed, so the block no longer holds 1.2 after the
  // summary.
  EXPECT_EQ(COILRES.X2, 1.0);
  EXPECT_EQ(TABLEHDR.UNITCH, 'F');
  // Both factors are single-precision values written out as doubles; rounder figures could change
  // the last printed digit.
  const auto materials = material_lines(35.310733795166016, 2.204619884490967, "ft^3;", "lb");
  // Below the critical pressure and with known materials no note follows, so the material block is
  // the last five lines.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), materials);
}

// With the table switched off the summary names the refrigerant and where its
// properties came from, not a look-up table the run never used.
TEST_F(ResultWritersTest, SummaryNamesTheRefrigerantWhenTheTableIsOff) {
  three_tube_coil();
  TABLEHDR.IUNITS = 1;
  // After the reset in SetUp the summary prints the table title, as the SI test expects; 0
  // switches the table off, and the name must then come from TABFLD and not from TITLE.
  TABLEHDR.IUSETB = 0;
  TABLEGRID.TABFLD[1] = platform::fixed("R134A", 10);
  const auto lines = written([](auto& out) { CNSUMM(kSlot, out); });
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[5], "  REFRIGERANT: " +
                          platform::fixed("R134A, all properties from the property library (look-up table off)", 80));
}

TEST_F(ResultWritersTest, SupercriticalSummaryAndCustomMaterial) {
  three_tube_coil();
  // Both pressures are above the 4059.28 kPa set by three_tube_coil(), so no saturation
  // temperature exists and superheat, subcooling and quality have no meaning.
  COILRES.PRIN = 4100.0;
  COILRES.PROUT = 4080.0;
  COILGEO.KFIN[kSlot] = 0.2;  // neither copper nor aluminium
  TABLEHDR.IUNITS = 1;
  const auto lines = written([](auto& out) { CNSUMM(kSlot, out); });
  ASSERT_GE(lines.size(), 40u);
  EXPECT_EQ(lines[13], platform::fixed("  Saturated inlet temp. and superheat:", 42) + "n/a" + sp(6) + "n/a ");
  EXPECT_EQ(lines[14], platform::fixed("  Sat. outlet temp. and subcooling:", 42) + "n/a" + sp(6) + "n/a ");
  EXPECT_EQ(lines[16], platform::fixed("  Inlet and outlet qualities:", 42) + "n/a" + sp(6) + "n/a");
  // The temperature and the share of an outlet tube are still printed; its quality and subcooling
  // give way to "n/a".
  EXPECT_EQ(lines[28], "    1" + sp(7) + " n/a " + sp(8) + " 40.0" + sp(9) + " n/a " + sp(5) + "    0.600");
  EXPECT_EQ(lines[33], "  Multiplier for air-side heat trans. coeff.: 0.90");
  EXPECT_EQ(lines[34], " ");
  EXPECT_EQ(lines[35], "");
  // The note stands between the multipliers and the material block, which is why the material
  // lines are counted from the end below.
  EXPECT_EQ(lines[36], "  NOTE: supercritical condenser operation");
  double vfin = 0, mfin = 0, vtube = 0, mtube = 0;
  std::string finmat, tubemat;
  COILMASS(kSlot, vfin, mfin, vtube, mtube, finmat, tubemat);
  const std::size_t n = lines.size();
  // The fin volume follows from the geometry and is still printed, but the line stops after its
  // unit: without a known density there is no mass, as the two closing lines say.
  EXPECT_EQ(lines[n - 3], "  Fins," + sp(17) + "custom  : " + platform::format_e(vfin, 10, 3) + " m^3; ");
  EXPECT_EQ(lines[n - 2], "  Mass calculation for the custom material is not available because of unknown");
  EXPECT_EQ(lines[n - 1], "  density.");
}

}  // namespace
}  // namespace condenser
