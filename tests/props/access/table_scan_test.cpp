// The column search of the table look-ups: while a TableScanIndex lives, the
// rows whose grid temperatures rise are searched by bisection, which must give
// every bracket the scan gives; rows that fall somewhere, or hold a NaN, are
// still scanned, and no mark outlives the index.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "props/access/table_lookup.h"
#include "synthetic_table.h"

namespace condenser {
namespace {

using testing::SyntheticTable;

struct Bracket {
  bool found = false;
  ColumnBracket b;
};

Bracket bracket(int i, double T, int first) {
  Bracket r;
  r.found = temperature_bracket(i, T, first, r.b);
  return r;
}

// Temperatures below, at and between the nodes of every row, above them, and NaN.
std::vector<double> probe_temperatures() {
  std::vector<double> ts = {0.0, 100.0, 1e9, std::numeric_limits<double>::quiet_NaN()};
  for (int i = 1; i <= SyntheticTable::kRows; ++i) {
    for (int j = 1; j <= SyntheticTable::kGrid; ++j) {
      const double t = TABLEGRID.TTAB[j][i];
      ts.insert(ts.end(), {t, t - 1e-9, t + 1e-9, t + 0.37});
    }
  }
  return ts;
}

// Every bracket with the index equals the scan's (taken without it).
void expect_same_brackets() {
  const std::vector<double> ts = probe_temperatures();
  std::vector<Bracket> scanned;
  for (int i = 1; i <= SyntheticTable::kRows; ++i)
    for (double T : ts)
      for (int first : {1, 2}) scanned.push_back(bracket(i, T, first));
  const TableScanIndex index;
  std::size_t k = 0;
  for (int i = 1; i <= SyntheticTable::kRows; ++i) {
    for (double T : ts) {
      for (int first : {1, 2}) {
        const Bracket& s = scanned[k++];
        const Bracket b = bracket(i, T, first);
        SCOPED_TRACE(::testing::Message() << "row " << i << " T " << T << " first " << first);
        ASSERT_EQ(b.found, s.found);
        if (!s.found) continue;
        EXPECT_EQ(b.b.lo, s.b.lo);
        EXPECT_EQ(b.b.up, s.b.up);
        EXPECT_TRUE(b.b.g == s.b.g || (std::isnan(b.b.g) && std::isnan(s.b.g))) << b.b.g << " " << s.b.g;
      }
    }
  }
}

class TableScanTest : public ::testing::Test {
 protected:
  void SetUp() override { SyntheticTable::install(); }
  void TearDown() override { TABLESCAN = TableScan{}; }
};

TEST_F(TableScanTest, RisingRowsAreMarkedOnlyWhileTheIndexLives) {
  TableNodes& t = TABLEGRID.TTAB;
  t[4][2] = t[6][2];                                       // row 2 falls after column 4
  t[7][3] = std::numeric_limits<double>::quiet_NaN();      // row 3 holds a NaN
  t[1][4] = t[2][4] = 0.0;                                 // row 4: empty low nodes at 0 K, still rising
  t[5][5] = t[6][5];                                       // row 5: two equal nodes, still rising
  {
    const TableScanIndex index;
    EXPECT_TRUE(TABLESCAN.rising[1]);
    EXPECT_FALSE(TABLESCAN.rising[2]);
    EXPECT_FALSE(TABLESCAN.rising[3]);
    EXPECT_TRUE(TABLESCAN.rising[4]);
    EXPECT_TRUE(TABLESCAN.rising[5]);
    {
      const TableScanIndex inner;  // a second holder changes nothing
      EXPECT_TRUE(TABLESCAN.rising[1]);
    }
    EXPECT_EQ(TABLESCAN.holders, 1);
    EXPECT_TRUE(TABLESCAN.rising[1]);
  }
  EXPECT_EQ(TABLESCAN.holders, 0);
  for (bool marked : TABLESCAN.rising) EXPECT_FALSE(marked);
}

TEST_F(TableScanTest, BisectionGivesTheScansBrackets) {
  expect_same_brackets();
  // The same with rows that fall, hold a NaN, begin with empty nodes or repeat a temperature.
  TableNodes& t = TABLEGRID.TTAB;
  t[4][2] = t[6][2];
  t[7][3] = std::numeric_limits<double>::quiet_NaN();
  t[1][4] = t[2][4] = 0.0;
  t[5][5] = t[6][5];
  t[8][1] = t[9][1] = t[10][1];
  expect_same_brackets();
}

}  // namespace
}  // namespace condenser
