// The table builder writes a complete table that the reader reads back, and
// the configuration dialog's row count rules.
#include "props/access/table_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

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
  // Until the library's flashes are in the build every grid node is marked empty.
  EXPECT_GE(TABLEGRID.QTAB[1][1], 998.0);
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
