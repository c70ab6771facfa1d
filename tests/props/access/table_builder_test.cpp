// The table builder writes a complete table that the reader reads back, and
// the configuration dialog's row count rules.
#include "props/access/table_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "library/flash/tp_flash.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_file.h"
#include "props/access/property_access.h"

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
  LUTRD(1);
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
    ASSERT_LT(TABLEGRID.QTAB[n.j][n.i], 998.0);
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

}  // namespace
}  // namespace condenser
