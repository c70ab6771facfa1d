// The look-up table file: what the writer puts down the reader gives back,
// and tables the stores or the interpolation cannot hold give an error naming
// the file.
#include "props/access/lookup_table_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/synthetic_table.h"
#include "props/access/table_read.h"

namespace condenser {
namespace {

using testing::read_table;
using testing::SyntheticTable;

// A read of the table with its error pair and what it wrote to the console.
struct ReadOutcome {
  int ierr = 0;
  std::string herr;
  // Stays empty when the reader reports a failure through the error pair alone; the rejection test
  // asserts exactly that.
  std::string console;
};

// Calls LUTRD directly, so a failure comes back as a value the test can inspect. The empty input
// stream means a read from the console finds end of input at once.
ReadOutcome read_captured(int iread) {
  std::istringstream in;
  std::ostringstream out;
  ReadOutcome outcome;
  {
    platform::ConsoleRedirect redirect(in, out);
    LUTRD(iread, outcome.ierr, outcome.herr);
  }
  // Read after the inner block has closed, when the redirection has ended and the console is
  // restored.
  outcome.console = out.str();
  return outcome;
}

// Each test starts with a two-component table in the blocks, the same table on disk, and copies of
// the blocks to compare with. The blocks are globals shared by the whole process, so a test that
// changes them relies on SetUp and TearDown to keep its changes from the next one.
class LookupTableFileTest : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SyntheticTable::install();
    // install() leaves a single-component table. A second component with unequal fractions, 0.3
    // and 0.7, makes a swapped or dropped component show up.
    HOSTNC.NC = 2;
    HOSTNC.ICOMP[2] = 2;
    TABLEGRID.TABFLD[2] = "R125";
    REFCOMP.XMASS[1] = 0.3;
    REFCOMP.XMASS[2] = 0.7;
    // The synthetic rows are uniform in P, 500 kPa apart, so the logarithmic spacing flag must be
    // off.
    TABLEHDR.ILOGP = 0;
    // LUTRD takes no file name: it finds the table through TABFILE, while the writer gets the name
    // as an argument. Both must name the same file, and the helpers below reach it as
    // table/TABLE.VSK.
    TABLEGRID.TABFILE = platform::fixed("table\\TABLE.VSK", kTableFileNameLength);
    std::filesystem::create_directories("table");
    written_ = write_lookup_table("table\\TABLE.VSK");
    // The copies are taken before any test clears the blocks; they are the reference for what a
    // read must restore.
    expected_grid_ = TABLEGRID;
    expected_hdr_ = TABLEHDR;
  }
  void TearDown() override {
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    for (std::string& name : TABLEGRID.TABFLD) name.clear();
    TempFolderTest::TearDown();
  }
  // Wipes what the reader has to fill, so a value found afterwards must come from the file and not
  // from SetUp. TABFILE is carried over because the reader needs it to find the table.
  static void clear_blocks() {
    const std::string file = TABLEGRID.TABFILE;
    TABLEGRID = TableGrid{};
    TABLEGRID.TABFILE = file;
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    REFCOMP.XMASS = {};
  }
  // The written table with line `line` (1-based) replaced by `text`.
  static void replace_line(int line, const std::string& text) {
    std::istringstream in(file_content("table/TABLE.VSK"));
    std::string out, current;
    // A line number past the end of the file leaves the content unchanged. The content is held in
    // memory, so the file can be rewritten under the same name.
    for (int n = 1; std::getline(in, current); ++n) out += (n == line ? text : current) + "\n";
    make_file("table/TABLE.VSK", out);
  }
  // The written table cut after `lines` lines.
  static void truncate_to(int lines) {
    std::istringstream in(file_content("table/TABLE.VSK"));
    std::string out, current;
    // The count is tested before the read, so exactly `lines` lines are kept, or the whole file if
    // it is shorter.
    for (int n = 1; n <= lines && std::getline(in, current); ++n) out += current + "\n";
    make_file("table/TABLE.VSK", out);
  }
  // Reads the file as it is on disk at the call, so a line wanted from the intact table must be
  // fetched before the table is edited. Past the end the result is an empty string.
  static std::string line_of(int line) {
    std::istringstream in(file_content("table/TABLE.VSK"));
    std::string current;
    for (int n = 1; n <= line; ++n) std::getline(in, current);
    return current;
  }
  bool written_ = false;
  TableGrid expected_grid_;
  TableHdr expected_hdr_;
};

// Relative agreement of the 16-decimal exponent fields.
void expect_close(double expected, double actual) { EXPECT_NEAR(actual, expected, 1e-15 * std::abs(expected) + 1e-300); }

TEST_F(LookupTableFileTest, WrittenTableReadsBackFieldByField) {
  ASSERT_TRUE(written_);
  clear_blocks();
  read_table(1);
  const TableHdr& h = TABLEHDR;
  const TableHdr& e = expected_hdr_;
  EXPECT_EQ(h.NP, e.NP);
  EXPECT_EQ(h.NH, e.NH);
  EXPECT_EQ(h.ISATL, e.ISATL);
  EXPECT_EQ(h.ISATV, e.ISATV);
  EXPECT_EQ(h.IUNITS, e.IUNITS);
  EXPECT_EQ(h.UNITCH, e.UNITCH);
  EXPECT_EQ(h.ILOGP, 0);
  for (double TableHdr::*field : {&TableHdr::PHIGH, &TableHdr::PLOW, &TableHdr::DPTAB, &TableHdr::T1, &TableHdr::T2,
                                  &TableHdr::HMIN, &TableHdr::HMAX, &TableHdr::DHTAB})
    expect_close(e.*field, h.*field);
  // The two indices weigh differently in the matrix entries, so a transposed read fails:
  // TABMAT1[2][3] is 2.3 while TABMAT1[3][2] is 3.2.
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 5; ++c) {
      expect_close(e.TABMAT1[r][c], h.TABMAT1[r][c]);
      expect_close(e.TABMAT2[r][c], h.TABMAT2[r][c]);
    }
  }
  EXPECT_EQ(HOSTNC.NC, 2);
  EXPECT_EQ(HOSTNC.ICOMP[1], 1);
  EXPECT_EQ(HOSTNC.ICOMP[2], 2);
  EXPECT_EQ(platform::trim(TABLEGRID.TABFLD[1]), "R134A");
  EXPECT_EQ(platform::trim(TABLEGRID.TABFLD[2]), "R125");
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), "Synthetic table");
  expect_close(0.3, REFCOMP.XMASS[1]);
  expect_close(0.7, REFCOMP.XMASS[2]);
  const TableGrid& g = TABLEGRID;
  const TableGrid& x = expected_grid_;
  for (int i = 1; i <= h.NP; ++i) {
    expect_close(x.PTAB[i], g.PTAB[i]);
    // The two columns past NH are the saturation nodes, 11 and 12 here, which gives 5 x 12 = 60
    // nodes to compare.
    for (int j = 1; j <= h.NH + 2; ++j) {
      for (TableNodes TableGrid::*a : {&TableGrid::QTAB, &TableGrid::HTAB, &TableGrid::TTAB, &TableGrid::VLTAB,
                                       &TableGrid::VVTAB, &TableGrid::VTAB, &TableGrid::CVTAB, &TableGrid::CPTAB,
                                       &TableGrid::WTAB, &TableGrid::ETALTAB, &TableGrid::TCXLTAB, &TableGrid::ETAVTAB,
                                       &TableGrid::TCXVTAB})
        expect_close((x.*a)[j][i], (g.*a)[j][i]);
      // Components 3 and up are zero in the synthetic table. There the relative part of the
      // tolerance vanishes, so the value read must be zero too.
      for (int k = 1; k <= kTablePhaseComponents; ++k) {
        expect_close(x.XTAB[j][i][k], g.XTAB[j][i][k]);
        expect_close(x.YTAB[j][i][k], g.YTAB[j][i][k]);
      }
    }
  }
}

// A hand-made file checks the reader independently of the writer: an error made alike in both
// would pass the round trip above. With NH = 2 the saturation columns are 3 and 4.
TEST_F(LookupTableFileTest, CraftedFixtureTableReads) {
  make_file("table/TABLE.VSK", file_content(std::string(TEST_DATA_DIR) + "/access/small_table.vsk"));
  clear_blocks();
  read_table(1);
  EXPECT_EQ(TABLEHDR.NP, 2);
  EXPECT_EQ(TABLEHDR.NH, 2);
  EXPECT_EQ(TABLEHDR.ILOGP, 1);
  EXPECT_EQ(HOSTNC.NC, 1);
  EXPECT_EQ(platform::trim(TABLEGRID.TABFLD[1]), "R134A");
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), "R134A two-row table");
  EXPECT_DOUBLE_EQ(TABLEGRID.PTAB[2], 1000.0);
  EXPECT_DOUBLE_EQ(TABLEGRID.TTAB[3][1], 288.5);   // saturated liquid of row 1 (E exponent)
  EXPECT_DOUBLE_EQ(TABLEGRID.TCXVTAB[4][2], 0.0);  // a short second line reads as zeros
  EXPECT_DOUBLE_EQ(REFCOMP.XMASS[1], 1.0);
}

// The older layout: one short header line in place of the two title lines,
// and no tail. The reader of that layout once took the component count line
// for a second title line and read every later record one line off.
TEST_F(LookupTableFileTest, OlderLayoutReads) {
  ASSERT_TRUE(written_);
  // Two lines per node, 5 rows of 12 nodes: 120 lines.
  const int node_lines = 2 * SyntheticTable::kRows * (SyntheticTable::kGrid + 2);
  std::istringstream in(file_content("table/TABLE.VSK"));
  std::string older = "OLDTAB\n", line;
  for (int n = 1; n <= 19 + node_lines && std::getline(in, line); ++n) {
    if (n > 2) older += line + "\n";
  }
  make_file("table/TABLE.VSK", older);
  clear_blocks();
  int ierr = 0;
  std::string herr;
  LUTRD2(1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(HOSTNC.NC, 2);
  EXPECT_EQ(HOSTNC.ICOMP[2], 2);
  EXPECT_EQ(TABLEHDR.NP, expected_hdr_.NP);
  EXPECT_EQ(TABLEHDR.NH, expected_hdr_.NH);
  EXPECT_EQ(TABLEHDR.ISATV, expected_hdr_.ISATV);
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), "OLDTAB");
  // With the tail gone, the fractions can come only from the header.
  expect_close(0.7, REFCOMP.XMASS[2]);
  // The last node of the last row is the most telling one for a shifted read: its temperature is
  // the dew point at 2500 kPa, 255 + 0.02 x 2500 = 305 K.
  const int last = SyntheticTable::kGrid + 2;
  expect_close(expected_grid_.TTAB[last][SyntheticTable::kRows], TABLEGRID.TTAB[last][SyntheticTable::kRows]);
}

// With 0 as argument the reader stops at the header: NP is known, but pressures and nodes keep the
// zeros of the cleared blocks. The title must then come from the head, as the tail is not reached.
TEST_F(LookupTableFileTest, HeaderOnlyReadLeavesNodesZero) {
  clear_blocks();
  read_table(0);
  EXPECT_EQ(TABLEHDR.NP, SyntheticTable::kRows);
  EXPECT_EQ(TABLEGRID.PTAB[1], 0.0);
  EXPECT_EQ(TABLEGRID.TTAB[1][1], 0.0);
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), "Synthetic table");  // the head title
}

struct Rejection {
  const char* what;
  // Damages the freshly written table on disk; it runs just before the read.
  std::function<void()> craft;
  // A part of the expected error text, searched for within the whole message.
  std::string message;
};

// The reader returns the failure to its caller (the programs stop the run):
// nothing on the console, the process goes on.
TEST_F(LookupTableFileTest, UnusableTablesGiveAnErrorNamingTheFile) {
  // Both header lines are taken from the intact table before any case edits it, since the crafted
  // lines are built from them.
  const std::string header16 = line_of(16);
  const std::string header17 = line_of(17);
  auto np_line = [&](int np) {
    std::string n = std::to_string(np);
    // Keeps the first 120 characters and puts the count right-aligned in the five columns after
    // them, so 151 becomes two blanks and 151. A count of more than five digits would wrap the
    // unsigned padding length.
    return header16.substr(0, 120) + std::string(5 - n.size(), ' ') + n;
  };
  auto nh_line = [&](int nh) {
    std::string n = std::to_string(nh);
    return header17.substr(0, 72) + std::string(5 - n.size(), ' ') + n;
  };
  const int first_node_line = 20;
  const int node_lines = 2 * SyntheticTable::kRows * (SyntheticTable::kGrid + 2);
  const std::string second_row_pressure = line_of(first_node_line + 2 * (SyntheticTable::kGrid + 2));
  const Rejection cases[] = {
      {"one row", [&] { replace_line(16, np_line(1)); }, "number of pressure rows 1 outside 2 to 150"},
      {"too many rows", [&] { replace_line(16, np_line(151)); }, "number of pressure rows 151 outside 2 to 150"},
      {"too many columns", [&] { replace_line(17, nh_line(101)); }, "number of enthalpy columns 101 outside 1 to 100"},
      {"saturation column", [&] { replace_line(18, "   11   103 "); }, "saturation column 103 outside 1 to 12"},
      {"pressures not increasing",
       // the last node of row 3 carries the row's pressure into PTAB(3)
       [&] { replace_line(first_node_line + 2 * (3 * (SyntheticTable::kGrid + 2) - 1), second_row_pressure); },
       "row pressures not increasing at row 3"},
      {"upper limit above the last row",
       [&] {
         // Swaps the 22-character first number, the upper pressure limit, for 3000 kPa, above the
         // last row at 2500 kPa; the rest of the line is kept.
         replace_line(16, header16.substr(0, 1) + "0.3000000000000000D+04" + header16.substr(23));
       },
       "upper pressure limit above the last row"},
      // The names and fractions of six components after a head still counting
      // two were read as a blend of the first two.
      {"more fractions than components",
       [&] {
         replace_line(first_node_line + node_lines + 3,
                      " 0.3000000000000000D+00  0.7000000000000000D+00  0.1000000000000000D+00 ");
       },
       "More mass fractions than the component count 2 in file table\\TABLE.VSK, line " +
           std::to_string(first_node_line + node_lines + 3)},
      {"fluid name with a folder", [&] { replace_line(first_node_line + node_lines + 2, " '../R134A' 'R125'"); },
       "Fluid name \"../R134A\""},
      {"end inside the nodes", [&] { truncate_to(first_node_line + 7); },
       "End of table\\TABLE.VSK reached.  Execution terminated."},
      {"malformed node", [&] { replace_line(first_node_line + 1, "  0.1D+01 xyz"); },
       "Error reading table\\TABLE.VSK.  Execution terminated."},
      {"malformed header", [&] { replace_line(3, "  two"); }, "Malformed component count"},
      // A node holds six mole fractions per phase: a table of seven components
      // was read and run with the seventh component's fractions missing.
      {"seven components", [&] { replace_line(3, "    7 "); },
       "Component count 7 outside 0 to 6 (the mole fractions a table node holds per phase) in file "
       "table\\TABLE.VSK, line 3.  Execution terminated."},
      {"missing file", [&] { std::filesystem::remove("table/TABLE.VSK"); },
       "File table\\TABLE.VSK does not exist. Execution terminated."},
  };
  for (const Rejection& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left its damage on disk, so each case starts by writing the table anew
    // from the blocks.
    ASSERT_TRUE(write_lookup_table("table\\TABLE.VSK"));
    c.craft();
    const ReadOutcome outcome = read_captured(1);
    EXPECT_EQ(outcome.ierr, kTableUnreadable);
    EXPECT_NE(outcome.herr.find(c.message), std::string::npos) << outcome.herr;
    EXPECT_EQ(outcome.console, "");
    // A failed read may have overwritten part of the blocks the next write takes its table from.
    // install() sets one component and does not touch TABFILE, so the second component and the
    // file name are put back after it.
    SyntheticTable::install();
    HOSTNC.NC = 2;
    TABLEGRID.TABFLD[2] = "R125";
    TABLEGRID.TABFILE = platform::fixed("table\\TABLE.VSK", kTableFileNameLength);
  }
}

// A table of six components, the most a node holds: two rows of two grid
// nodes and the two saturation nodes, every component's fraction distinct.
void install_six_component_table() {
  TABLEHDR = TableHdr{};
  TableHdr& h = TABLEHDR;
  h.NP = 2;
  h.NH = 2;
  h.ISATL = 3;
  h.ISATV = 4;
  h.PLOW = 800.0;
  h.PHIGH = 1600.0;
  h.DPTAB = 800.0;
  h.HMIN = 20000.0;
  h.DHTAB = 15000.0;
  h.HMAX = 35000.0;
  // The nodes are shaped for NP rows before the first one is written, the same order as in
  // SyntheticTable::install.
  ShapeTableNodes(h.NP);
  TableGrid& g = TABLEGRID;
  for (int i = 1; i <= h.NP; ++i) {
    g.PTAB[i] = h.PLOW + (i - 1) * h.DPTAB;
    for (int j = 1; j <= h.NH + 2; ++j) {
      g.QTAB[j][i] = 0.25 * j;
      // The saturation columns simply continue the grid, 50000 and 65000 J/mol in columns 3 and 4.
      // The values need not be physical, as they are only written and read back.
      g.HTAB[j][i] = h.HMIN + (j - 1) * h.DHTAB;
      g.TTAB[j][i] = 260.0 + 10.0 * i + j;
      for (int k = 1; k <= kTablePhaseComponents; ++k) {
        // The parts k/21 add up to 1 over six components, and liquid and vapour run in opposite
        // order, so swapped phases or components are noticed. The small shift tells neighbouring
        // nodes apart: component 1 at column 3, row 1 holds 1/21 + 0.002.
        g.XTAB[j][i][k] = k / 21.0 + 1e-3 * (j - i);
        g.YTAB[j][i][k] = (7 - k) / 21.0 + 1e-3 * (i - j);
      }
    }
  }
  const char* names[] = {"R32", "R125", "R134A", "R143A", "R1234YF", "R152A"};
  const double mass[] = {0.3, 0.2, 0.15, 0.15, 0.12, 0.08};
  HOSTNC = HostNc{};
  HOSTNC.NC = 6;
  REFCOMP.XMASS = {};
  for (int k = 1; k <= 6; ++k) {
    HOSTNC.ICOMP[k] = k;
    // Padded to the field length, so that the names can be compared untrimmed after the read.
    TABLEGRID.TABFLD[k] = platform::fixed(names[k - 1], kTableFluidNameLength);
    REFCOMP.XMASS[k] = mass[k - 1];
  }
  TABLEGRID.TITLE = "Six-component blend";
}

TEST_F(LookupTableFileTest, SixComponentTableReadsBack) {
  install_six_component_table();
  ASSERT_TRUE(write_lookup_table("table\\TABLE.VSK"));
  // expected_grid_ still holds the synthetic table of SetUp, so this test keeps its own copy, on
  // the heap, before the blocks are cleared.
  const auto built = std::make_unique<TableGrid>(TABLEGRID);
  const CompVec xmass = REFCOMP.XMASS;
  clear_blocks();
  read_table(1);
  ASSERT_EQ(HOSTNC.NC, 6);
  EXPECT_EQ(TABLEHDR.NP, 2);
  EXPECT_EQ(TABLEHDR.NH, 2);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(HOSTNC.ICOMP[k], k);
    EXPECT_EQ(TABLEGRID.TABFLD[k], built->TABFLD[k]);
    expect_close(xmass[k], REFCOMP.XMASS[k]);  // the sixth from the tail only
  }
  EXPECT_EQ(platform::trim(TABLEGRID.TITLE), "Six-component blend");
  for (int i = 1; i <= 2; ++i) {
    expect_close(built->PTAB[i], TABLEGRID.PTAB[i]);
    for (int j = 1; j <= 4; ++j) {
      expect_close(built->TTAB[j][i], TABLEGRID.TTAB[j][i]);
      for (int k = 1; k <= kTablePhaseComponents; ++k) {
        expect_close(built->XTAB[j][i][k], TABLEGRID.XTAB[j][i][k]);
        expect_close(built->YTAB[j][i][k], TABLEGRID.YTAB[j][i][k]);
      }
    }
  }
}

TEST_F(LookupTableFileTest, SevenComponentTableIsNotWritten) {
  // SetUp has already written a table here. Without removing it, the final check could not tell
  // that file from one written by the refused call.
  std::filesystem::remove("table/TABLE.VSK");
  install_six_component_table();
  HOSTNC.NC = 7;
  HOSTNC.ICOMP[7] = 7;
  TABLEGRID.TABFLD[7] = "R152A";
  EXPECT_FALSE(write_lookup_table("table\\TABLE.VSK"));
  EXPECT_FALSE(std::filesystem::exists("table/TABLE.VSK"));
}

TEST(LookupTableSaturationColumns, FollowTheGridSize) {
  // Grids of 24 and 48 columns get their saturation nodes right after the grid, at NH + 1 and NH +
  // 2. For 30 columns the preset 7 and 8 must survive the call.
  const struct {
    int nh, isatl, isatv;
  } cases[] = {{24, 25, 26}, {48, 49, 50}, {30, 7, 8}};
  for (const auto& c : cases) {
    TABLEHDR.NH = c.nh;
    TABLEHDR.ISATL = 7;
    TABLEHDR.ISATV = 8;
    LUTSAT();
    EXPECT_EQ(TABLEHDR.ISATL, c.isatl);
    EXPECT_EQ(TABLEHDR.ISATV, c.isatv);
  }
  // There is no fixture here to restore the shared header block, so the test resets it itself.
  TABLEHDR = TableHdr{};
}

}  // namespace
}  // namespace condenser
