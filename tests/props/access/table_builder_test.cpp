// The table builder writes a complete table that the reader reads back, and
// the configuration dialog's row count rules and enthalpy limits.
#include "props/access/table_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "driver/driver_test_support.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_file.h"
#include "props/access/property_access.h"
#include "props/access/sample_table.h"
#include "props/access/table_read.h"

namespace condenser {
namespace {

class TableBuilderTest : public platform_test::TempFolderTest {
 protected:
  static void SetUpTestSuite() {
    valmeko::FileNameList files;
    files.fill("");
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R134A.FLD";
    int ierr = 0;
    std::string herr;
    valmeko::SETUP(1, files, "", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
  }
  void SetUp() override {
    TempFolderTest::SetUp();
    TABLEHDR = TableHdr{};
    TABLEGRID.TITLE = "R134A built table";
    TABLEGRID.TABFLD[1] = "R134A";
    TABLEGRID.TABFILE = platform::fixed("table\\TABLE.VSK", kTableFileNameLength);
    HOSTNC = HostNc{};
    HOSTNC.NC = 1;
    HOSTNC.ICOMP[1] = 1;
    REFCOMP.XMASS = {};
    REFCOMP.XMASS[1] = 1.0;
    REFCOMP.XMOLE = {};
    REFCOMP.XMOLE[1] = 1.0;
  }
  void TearDown() override {
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    TempFolderTest::TearDown();
  }
  static std::string run_with_input(const std::string& input, void (*body)()) {
    std::istringstream in(input);
    std::ostringstream out;
    platform::ConsoleRedirect redirect(in, out);
    body();
    return out.str();
  }
};

TEST_F(TableBuilderTest, BuiltTableAcrossTheCriticalPressureReadsBack) {
  double Tc = 0, Pc = 0, vc = 0;
  CRITW(REFCOMP.XMOLE, Tc, Pc, vc);
  TableHdr& h = TABLEHDR;
  h.PLOW = 3000.0;
  h.PHIGH = 5000.0;
  h.NP = 5;
  h.DPTAB = 500.0;
  h.NH = 4;
  h.HMIN = 20000.0;
  h.DHTAB = 5000.0;
  h.HMAX = 35000.0;
  h.ISATL = 5;
  h.ISATV = 6;
  run_with_input("", [] { LUTBLD(); });
  EXPECT_EQ(h.NP, 6);  // one row more: the critical pressure
  TABLEHDR = TableHdr{};
  HOSTNC = HostNc{};
  TABLEGRID.TITLE.clear();
  testing::read_table(1);
  ASSERT_EQ(TABLEHDR.NP, 6);
  const double expected[] = {3000.0, 3500.0, 4000.0, Pc, 4500.0, 5000.0};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(TABLEGRID.PTAB[i], expected[i - 1], 1e-9 * expected[i - 1]) << i;
  EXPECT_EQ(HOSTNC.NC, 1);
  EXPECT_EQ(platform::trim(TABLEGRID.TABFLD[1]), "R134A");
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), "R134A built table");
  EXPECT_EQ(TABLEHDR.ISATV, 6);
  // The nodes read back hold the library's states: a temperature at which the
  // library's own flash gives the node enthalpy back (subcooled liquid of the
  // first row, fluid above the critical pressure of the last), and at a
  // two-phase node the saturation temperature of its row.
  const CompVec& z = REFCOMP.XMOLE;
  const struct {
    int j, i;
  } single_phase[] = {{1, 1}, {1, 6}, {4, 6}};
  for (const auto& n : single_phase) {
    SCOPED_TRACE(std::to_string(n.j) + "," + std::to_string(n.i));
    const double T = TABLEGRID.TTAB[n.j][n.i], P = TABLEGRID.PTAB[n.i], hnode = TABLEGRID.HTAB[n.j][n.i];
    ASSERT_LT(TABLEGRID.QTAB[n.j][n.i], kEmptyNode);
    double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, hflash = 0, s = 0, cv = 0, cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    valmeko::TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, hflash, s, cv, cp, w, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(hflash, hnode, 1e-6 * std::abs(hnode));
  }
  EXPECT_LT(TABLEGRID.QTAB[1][1], 0.0);  // below the bubble enthalpy
  const double q2 = TABLEGRID.QTAB[4][1];
  EXPECT_GT(q2, 0.0);
  EXPECT_LT(q2, 1.0);
  CompVec x = z, y{};
  double Psat = 0, vl = 0, vv = 0;
  int ierr = 0;
  SATTW(TABLEGRID.TTAB[4][1], x, y, Psat, vl, vv, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(Psat, 3000.0, 1e-5);
}

// Between the last row below the critical pressure and the critical-pressure
// row, the upper row has no saturation nodes. HPINTB once interpolated the
// saturation enthalpies into that row's grid nodes there and gave quality 0 to
// two-phase and superheated states (an R134a inlet at 4050 kPa read 0.000);
// the table and the library now agree there.
TEST_F(TableBuilderTest, TableAcrossTheCriticalPressureAgreesWithTheLibraryBelowIt) {
  TableHdr& h = TABLEHDR;
  h.PLOW = 3000.0;
  h.PHIGH = 5000.0;
  h.NP = 5;
  h.DPTAB = 500.0;
  h.NH = 6;
  h.HMIN = 30000.0;
  h.DHTAB = 4000.0;
  h.HMAX = 50000.0;
  h.ISATL = 7;
  h.ISATV = 8;
  run_with_input("", [] { LUTBLD(); });
  testing::read_table(1);
  TABLEHDR.IUSETB = 1;
  const CompVec& z = REFCOMP.XMOLE;
  struct HpAnswer {
    double T = 0, Q = 0, VL = 0, VV = 0, HL = 0, HV = 0;
    CompVec X{}, Y{};
  };
  auto hp = [&](double P, double H, int use_table) {
    HpAnswer a;
    TABLEHDR.IUSETB = use_table;
    HPINTB(P, H, z, a.T, a.Q, a.X, a.Y, a.VL, a.VV, a.HL, a.HV);
    TABLEHDR.IUSETB = 1;
    return a;
  };
  // 4030 kPa lies between the row at 4000 kPa and the critical row (4059.28 kPa).
  const double P = 4030.0;
  const HpAnswer sat = hp(P, 40000.0, 0);
  ASSERT_LT(sat.HL, sat.HV);
  const double states[] = {0.5 * (sat.HL + sat.HV), sat.HV + 3000.0, sat.HL - 2000.0};
  for (double H : states) {
    SCOPED_TRACE(H);
    const HpAnswer library = hp(P, H, 0), table = hp(P, H, 1);
    EXPECT_NEAR(table.Q, library.Q, 1e-9);
    EXPECT_NEAR(table.T, library.T, 1e-9);
  }
  // Two-phase, superheated and subcooled states, as the library finds them.
  EXPECT_GT(hp(P, states[0], 1).Q, 0.4);
  EXPECT_EQ(hp(P, states[1], 1).Q, 1.0);
  EXPECT_LT(hp(P, states[2], 1).Q, 0.0);
}

// A run of the builder with its dialog's answers: lower and upper pressure,
// rows, coarse grid.
testing::StopOutcome build_captured(void (*body)()) { return testing::run_captured(body, "1000\n2000\n10\nY\n"); }

// A configuration that cannot give a table the reader reads is refused with
// the error status and nothing written. The builder once wrote a table with
// an enthalpy step not positive (enthalpy limits the library could not give
// for a six-component blend) and ended as if it had succeeded.
TEST_F(TableBuilderTest, UnbuildableConfigurationsStopWithoutWritingATable) {
  const struct {
    const char* what;
    void (*craft)();
    void (*body)();
    const char* message;
  } cases[] = {
      {"enthalpy step not positive", [] { TABLEHDR.HMAX = TABLEHDR.HMIN - 1000.0; TABLEHDR.DHTAB = -250.0; },
       [] { LUTBLD(); }, "The table configuration cannot be built: pressure or enthalpy step not positive."},
      {"saturation column off the grid", [] { TABLEHDR.ISATV = 9; }, [] { LUTBLD(); },
       "The table configuration cannot be built: saturation column 9 outside 1 to 6."},
      {"seven components", [] { HOSTNC.NC = 7; }, [] { LUTBLD(); },
       "The refrigerant has 7 components; a look-up table carries at most 6."},
      {"seven components in the dialog", [] { HOSTNC.NC = 7; }, [] { LUTCFG(); },
       "The refrigerant has 7 components; a look-up table carries at most 6."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TableHdr& h = TABLEHDR;
    h = TableHdr{};
    h.IUSETB = 0;
    h.PLOW = 500.0;
    h.PHIGH = 1000.0;
    h.NP = 2;
    h.DPTAB = 500.0;
    h.NH = 4;
    h.HMIN = 20000.0;
    h.DHTAB = 5000.0;
    h.HMAX = 35000.0;
    h.ISATL = 5;
    h.ISATV = 6;
    HOSTNC.NC = 1;
    c.craft();
    const testing::StopOutcome outcome = build_captured(c.body);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.status, platform::kExitError);
    EXPECT_NE(outcome.console.find(c.message), std::string::npos) << outcome.console;
    EXPECT_EQ(outcome.console.find("Select"), std::string::npos) << outcome.console;  // refused before asking
    EXPECT_FALSE(std::filesystem::exists("table/TABLE.VSK"));
  }
}

TEST_F(TableBuilderTest, DialogRowCountRules) {
  TABLEHDR.NP = 10;
  TABLEHDR.NH = 24;
  TABLEHDR.PLOW = 500.0;
  TABLEHDR.PHIGH = 2000.0;
  const struct {
    const char* input;
    int np;
  } cases[] = {{"N\n0\n", 25}, {"N\n60\n", 49}, {"N\n-3\n1\nx\n12\n", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    run_with_input(c.input, [] { LUTCFG2(1); });
    EXPECT_EQ(TABLEHDR.NP, c.np);
    EXPECT_EQ(TABLEHDR.NH, 24);  // answering N keeps the enthalpy grid
    EXPECT_DOUBLE_EQ(TABLEHDR.DPTAB, 1500.0 / (c.np - 1));
  }
}


// A table built by the dialog and the builder for a pure refrigerant and for a
// mixture, read back by the reader: every header field and every node value
// as built (to the 16 digits the file carries), and written again, the same
// file byte for byte.
struct BuiltFluid {
  const char* name;
  int nc;
  const char* fluids[kMaxTableComponents];
  double mass_fractions[kMaxTableComponents];
  const char* dialog;  // lower and upper pressure, rows, coarse grid
};

void PrintTo(const BuiltFluid& b, std::ostream* os) { *os << b.name; }

class BuiltTableReadBack : public platform_test::TempFolderTest, public ::testing::WithParamInterface<BuiltFluid> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    const BuiltFluid& b = GetParam();
    TABLEHDR = TableHdr{};
    TABLEHDR.IUSETB = 0;  // no table in use: the dialog asks for the whole configuration
    HOSTNC = HostNc{};
    HOSTNC.NC = b.nc;
    REFCOMP = RefComp{};
    for (int k = 1; k <= b.nc; ++k) {
      HOSTNC.ICOMP[k] = k;
      TABLEGRID.TABFLD[k] = platform::fixed(b.fluids[k - 1], kTableFluidNameLength);
      REFCOMP.XMASS[k] = b.mass_fractions[k - 1];
    }
    TABLEGRID.TITLE = std::string(b.name) + " look-up table";
    TABLEGRID.TABFILE = platform::fixed(kBuiltTableFile, kTableFileNameLength);
    testing::load_table_refrigerant();
  }
  void TearDown() override {
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    HOSTCRIT = HostCrit{};
    TempFolderTest::TearDown();
  }
};

// Values read back from a D23.16 field: 16 significant digits.
void expect_as_written(double read, double built, const std::string& what) {
  EXPECT_NEAR(read, built, 1e-15 * std::abs(built)) << what;
}

TEST_P(BuiltTableReadBack, EveryFieldAsBuilt) {
  {
    std::istringstream in(GetParam().dialog);
    std::ostringstream out;
    platform::ConsoleRedirect redirect(in, out);
    LUTCFG();
  }
  const auto built = std::make_unique<TableGrid>(TABLEGRID);
  const TableHdr hdr = TABLEHDR;
  const HostNc nc = HOSTNC;
  const CompVec xmass = REFCOMP.XMASS;
  ASSERT_EQ(hdr.NP, 10);
  ASSERT_EQ(hdr.NH, 24);
  // Nodes of every kind: subcooled, two-phase, superheated.
  bool liquid = false, two_phase = false, vapour = false;
  for (int i = 1; i <= hdr.NP; ++i) {
    for (int j = 1; j <= hdr.NH; ++j) {
      const double q = built->QTAB[j][i];
      liquid = liquid || q < 0.0;
      two_phase = two_phase || (q > 0.0 && q < 1.0);
      vapour = vapour || (q > 1.0 && q < kEmptyNode);
    }
  }
  EXPECT_TRUE(liquid && two_phase && vapour);

  TABLEHDR = TableHdr{};
  HOSTNC = HostNc{};
  REFCOMP.XMASS = {};
  TABLEGRID = *std::make_unique<TableGrid>();
  TABLEGRID.TABFILE = platform::fixed(kBuiltTableFile, kTableFileNameLength);
  testing::read_table(1);

  const TableHdr& r = TABLEHDR;
  EXPECT_EQ(HOSTNC.NC, nc.NC);
  for (int k = 1; k <= kTableHeaderComponents; ++k) EXPECT_EQ(HOSTNC.ICOMP[k], nc.ICOMP[k]) << k;
  for (int k = 1; k <= kTableHeaderComponents; ++k) expect_as_written(REFCOMP.XMASS[k], xmass[k], "XMASS");
  for (int k = 1; k <= nc.NC; ++k) EXPECT_EQ(TABLEGRID.TABFLD[k], built->TABFLD[k]) << k;
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), platform::trim(built->TITLE));
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 5; ++j) {
      EXPECT_EQ(r.TABMAT1[i][j], hdr.TABMAT1[i][j]);
      EXPECT_EQ(r.TABMAT2[i][j], hdr.TABMAT2[i][j]);
    }
  }
  EXPECT_EQ(r.IUNITS, hdr.IUNITS);
  EXPECT_EQ(r.UNITCH, hdr.UNITCH);
  EXPECT_EQ(r.NP, hdr.NP);
  EXPECT_EQ(r.NH, hdr.NH);
  EXPECT_EQ(r.ILOGP, hdr.ILOGP);
  EXPECT_EQ(r.ISATL, hdr.ISATL);
  EXPECT_EQ(r.ISATV, hdr.ISATV);
  const struct {
    const char* what;
    double read, built;
  } reals[] = {{"PHIGH", r.PHIGH, hdr.PHIGH}, {"PLOW", r.PLOW, hdr.PLOW}, {"DPTAB", r.DPTAB, hdr.DPTAB},
               {"T1", r.T1, hdr.T1},          {"T2", r.T2, hdr.T2},       {"HMIN", r.HMIN, hdr.HMIN},
               {"HMAX", r.HMAX, hdr.HMAX},    {"DHTAB", r.DHTAB, hdr.DHTAB}};
  for (const auto& v : reals) expect_as_written(v.read, v.built, v.what);

  const TableGrid& g = TABLEGRID;
  const struct {
    const char* what;
    const TableNodes* read;
    const TableNodes* built;
  } arrays[] = {{"QTAB", &g.QTAB, &built->QTAB},       {"HTAB", &g.HTAB, &built->HTAB},
                {"TTAB", &g.TTAB, &built->TTAB},       {"VLTAB", &g.VLTAB, &built->VLTAB},
                {"VVTAB", &g.VVTAB, &built->VVTAB},    {"VTAB", &g.VTAB, &built->VTAB},
                {"CVTAB", &g.CVTAB, &built->CVTAB},    {"CPTAB", &g.CPTAB, &built->CPTAB},
                {"WTAB", &g.WTAB, &built->WTAB},       {"ETALTAB", &g.ETALTAB, &built->ETALTAB},
                {"TCXLTAB", &g.TCXLTAB, &built->TCXLTAB}, {"ETAVTAB", &g.ETAVTAB, &built->ETAVTAB},
                {"TCXVTAB", &g.TCXVTAB, &built->TCXVTAB}};
  for (int i = 1; i <= hdr.NP; ++i) {
    expect_as_written(g.PTAB[i], built->PTAB[i], "PTAB row " + std::to_string(i));
    for (int j = 1; j <= hdr.NH + 2; ++j) {
      const std::string node = " node " + std::to_string(j) + " of row " + std::to_string(i);
      for (const auto& a : arrays) expect_as_written((*a.read)[j][i], (*a.built)[j][i], a.what + node);
      for (int k = 1; k <= kTablePhaseComponents; ++k) {
        expect_as_written(g.XTAB[j][i][k], built->XTAB[j][i][k], "XTAB" + node);
        expect_as_written(g.YTAB[j][i][k], built->YTAB[j][i][k], "YTAB" + node);
      }
    }
  }
  ASSERT_TRUE(write_lookup_table("again.vsk"));
  EXPECT_EQ(file_content("again.vsk"), file_content("table/TABLE.VSK"));
}

// Saturated state of the refrigerant at P and molar quality q from the library's flash.
struct Saturated {
  double T = 0, D = 0, Dl = 0, Dv = 0, h = 0, s = 0;
  CompVec x{}, y{};
};
Saturated saturated_at_pressure(double P, double q) {
  Saturated r;
  double e = 0, cv = 0, cp = 0, w = 0;
  int ierr = 0;
  std::string herr;
  valmeko::PQFLSH(P, q, REFCOMP.XMOLE, valmeko::kQualityMolar, r.T, r.D, r.Dl, r.Dv, r.x, r.y, e, r.h, r.s, cv, cp, w,
                  ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return r;
}

TEST_P(BuiltTableReadBack, DialogDerivesTheEnthalpyLimitsFromTheSaturationStates) {
  std::string dialog = GetParam().dialog;
  dialog[dialog.size() - 2] = 'N';  // keep the fine grid
  {
    std::istringstream in(dialog);
    std::ostringstream out;
    platform::ConsoleRedirect redirect(in, out);
    LUTCFG2(0);
  }
  const TableHdr& h = TABLEHDR;
  ASSERT_EQ(h.NH, 48);
  EXPECT_EQ(h.ISATL, 49);
  EXPECT_EQ(h.ISATV, 50);
  EXPECT_EQ(h.IUSETB, 0);  // the dialog without the build leaves the switch alone
  // The grid starts at the saturated liquid of the lowest pressure; T1 and T2
  // keep the bubble temperature at the highest and the dew temperature at the
  // lowest pressure.
  const Saturated bubble_low = saturated_at_pressure(h.PLOW, 0.0);
  EXPECT_NEAR(h.HMIN, bubble_low.h, 1e-6 * std::abs(bubble_low.h));
  EXPECT_NEAR(h.T1, saturated_at_pressure(h.PHIGH, 0.0).T, 1e-6);
  EXPECT_NEAR(h.T2, saturated_at_pressure(h.PLOW, 1.0).T, 1e-6);
  // It ends at the vapour of the highest pressure whose entropy is 1.2 times
  // (in single precision) that of the vapour 10 K above the lowest bubble
  // temperature, at the dew-point volume of that temperature.
  Saturated dew{};
  {
    CompVec x{}, y{};
    double P = 0, e = 0, hh = 0, ss = 0, cv = 0, cp = 0, w = 0;
    int ierr = 0;
    std::string herr;
    valmeko::TQFLSH(bubble_low.T, 1.0, REFCOMP.XMOLE, valmeko::kQualityMolar, P, dew.D, dew.Dl, dew.Dv, x, y, e, hh, ss,
                    cv, cp, w, ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
  }
  double s_ref = 0.0;
  valmeko::SOFTD(bubble_low.T + 10.0, dew.Dv, REFCOMP.XMOLE, s_ref);
  const double s_star = 1.2000000476837158 * s_ref;
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h_star = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::PSFLSH(h.PHIGH, s_star, REFCOMP.XMOLE, T, D, Dl, Dv, x, y, q, e, h_star, cv, cp, w, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  EXPECT_GT(q, 1.0);  // superheated vapour
  EXPECT_NEAR(h.HMAX, h_star, 1e-3);
  EXPECT_DOUBLE_EQ(h.DHTAB, (h.HMAX - h.HMIN) / 47.0);
}

// Every node's phases hold the whole composition (six mole fractions summing
// to 1), and each row's saturation nodes are the library's bubble and dew
// points of the refrigerant at the row's pressure. For a blend of six
// components the wrappers once passed the library only the first five
// fractions: the dialog's enthalpy limits failed and the table written could
// not be read, and the nodes lost the sixth component.
TEST_P(BuiltTableReadBack, NodesHoldTheLibrarysStatesOfTheWholeComposition) {
  {
    std::istringstream in(GetParam().dialog);
    std::ostringstream out;
    platform::ConsoleRedirect redirect(in, out);
    LUTCFG();
  }
  const TableHdr& h = TABLEHDR;
  const TableGrid& g = TABLEGRID;
  ASSERT_TRUE(table_grid_problem(h).empty()) << table_grid_problem(h);
  for (int i = 1; i <= h.NP; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const double P = g.PTAB[i];
    const Saturated bubble = saturated_at_pressure(P, 0.0), dew = saturated_at_pressure(P, 1.0);
    EXPECT_NEAR(g.TTAB[h.ISATL][i], bubble.T, 1e-6);
    EXPECT_NEAR(g.TTAB[h.ISATV][i], dew.T, 1e-6);
    EXPECT_NEAR(g.HTAB[h.ISATL][i], bubble.h, 1e-6 * std::abs(bubble.h));
    EXPECT_NEAR(g.HTAB[h.ISATV][i], dew.h, 1e-6 * std::abs(dew.h));
    for (int k = 1; k <= kTablePhaseComponents; ++k) {
      EXPECT_NEAR(g.YTAB[h.ISATL][i][k], bubble.y[k], 1e-7) << k;  // the bubble point's incipient vapour
      EXPECT_NEAR(g.XTAB[h.ISATV][i][k], dew.x[k], 1e-7) << k;     // the dew point's incipient liquid
    }
    for (int j = 1; j <= h.NH + 2; ++j) {
      if (g.QTAB[j][i] >= kEmptyNode) continue;
      double sum_x = 0.0, sum_y = 0.0;
      for (int k = 1; k <= kTablePhaseComponents; ++k) {
        sum_x += g.XTAB[j][i][k];
        sum_y += g.YTAB[j][i][k];
      }
      EXPECT_NEAR(sum_x, 1.0, 1e-9) << "node " << j;
      EXPECT_NEAR(sum_y, 1.0, 1e-9) << "node " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refrigerants, BuiltTableReadBack,
    ::testing::Values(BuiltFluid{"R134a", 1, {"R134A"}, {1.0}, "500\n1400\n10\nY\n"},
                      BuiltFluid{"R410A", 2, {"R32", "R125"}, {0.5, 0.5}, "1000\n2800\n10\nY\n"},
                      // a made-up blend of as many components as a table carries
                      BuiltFluid{"SixComponents",
                                 6,
                                 {"R32", "R125", "R134A", "R143A", "R1234YF", "R152A"},
                                 {0.3, 0.2, 0.15, 0.15, 0.12, 0.08},
                                 "800\n2400\n10\nY\n"}),
    [](const ::testing::TestParamInfo<BuiltFluid>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace condenser
