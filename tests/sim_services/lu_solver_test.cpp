#include "sim_services/lu_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace condenser {
namespace {

constexpr int kNp = 50;  // the callers' leading dimension

struct Factored {
  std::vector<double> a = std::vector<double>(kNp * kNp, 0.0);
  std::array<int, kNp + 1> indx{};
  double d = 0.0;
  int n = 0;
};

Factored factor(const std::vector<std::vector<double>>& rows) {
  Factored f;
  f.n = static_cast<int>(rows.size());
  for (int i = 0; i < f.n; ++i)
    for (int j = 0; j < f.n; ++j) f.a[static_cast<std::size_t>(i + kNp * j)] = rows[i][j];
  LUFACT(f.a, f.n, kNp, f.indx, f.d);
  return f;
}

std::vector<double> solve(const Factored& f, const std::vector<double>& rhs) {
  std::vector<double> b{0.0};
  b.insert(b.end(), rhs.begin(), rhs.end());
  LUBACK(f.a, f.n, kNp, f.indx, b);
  return std::vector<double>(b.begin() + 1, b.end());
}

std::vector<double> product(const std::vector<std::vector<double>>& rows, const std::vector<double>& x) {
  std::vector<double> b(rows.size(), 0.0);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < x.size(); ++j) b[i] += rows[i][j] * x[j];
  return b;
}

TEST(LuSolver, SolvesKnownSystems) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> rows;
    std::vector<double> x;
  };
  const Case cases[] = {
      {"diagonal", {{2, 0, 0}, {0, 4, 0}, {0, 0, 8}}, {1, -1, 0.5}},
      {"needs interchanges", {{0, 2, 1}, {1, 1, 1}, {3, 0, -1}}, {1, 2, 3}},
      // Branch balance shape: pressure-drop rows and a last row of ones.
      {"branch balance", {{5, -3, 0, 0}, {0, 3, -7, 0}, {0, 0, 7, -2}, {1, 1, 1, 1}}, {0.21, 0.35, 0.15, 0.29}},
      {"badly scaled rows", {{1e-8, 2e-8, 0}, {3e8, 1e8, 2e8}, {0, 1, -1}}, {3, -1, 2}},
  };
  for (const auto& c : cases) {
    const Factored f = factor(c.rows);
    const std::vector<double> x = solve(f, product(c.rows, c.x));
    for (std::size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(x[i], c.x[i], 1e-10 * (1 + std::fabs(c.x[i]))) << c.what << " " << i;
    // The factors serve further right-hand sides.
    const std::vector<double> again = solve(f, product(c.rows, std::vector<double>(c.x.size(), 1.0)));
    for (const double v : again) EXPECT_NEAR(v, 1.0, 1e-9) << c.what;
  }
}

TEST(LuSolver, OneByOne) {
  const Factored f = factor({{4.0}});
  EXPECT_EQ(f.a[0], 4.0);
  EXPECT_EQ(f.indx[1], 1);
  EXPECT_EQ(f.d, 1.0);
  EXPECT_DOUBLE_EQ(solve(f, {3.0})[0], 0.75);
}

TEST(LuSolver, PivotChoiceAndParity) {
  // Scaled figures of column 1: row 1 0.1/1 (its largest is 1), row 2 1/2.
  Factored f = factor({{0.1, 1.0}, {1.0, 2.0}});
  EXPECT_EQ(f.indx[1], 2);
  EXPECT_EQ(f.d, -1.0);
  // Equal figures: the later row becomes the pivot.
  f = factor({{1.0, 0.5}, {2.0, 1.5}});  // figures 1/1 and 2/2
  EXPECT_EQ(f.indx[1], 2);
  EXPECT_EQ(f.d, -1.0);
  // A larger element that is small relative to its own row loses.
  f = factor({{1.0, 0.0}, {10.0, 1000.0}});
  EXPECT_EQ(f.indx[1], 1);
  EXPECT_EQ(f.d, 1.0);
}

TEST(LuSolver, LeadingZerosOfTheRightHandSideAreSkippedWithoutChangingTheSolution) {
  const std::vector<std::vector<double>> rows{{4, 1, 0, 2}, {1, 5, 1, 0}, {0, 1, 6, 1}, {2, 0, 1, 7}};
  const Factored f = factor(rows);
  const std::vector<double> x = solve(f, {0.0, 0.0, 0.0, 1.0});
  // Independent check: A x reproduces the right-hand side.
  const std::vector<double> b = product(rows, x);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], i == 3 ? 1.0 : 0.0, 1e-14) << i;
}

TEST(LuSolver, SingularMatrixUsesTheTinyPivotSilently) {
  const Factored f = factor({{1.0, 2.0}, {2.0, 4.0}});
  const std::vector<double> x = solve(f, {1.0, 1.0});
  EXPECT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]));
  EXPECT_GT(std::fabs(x[1]), 1e15);
}

TEST(LuSolver, ZeroRowHasScaleZeroAndAPivotRowIsAlwaysChosen) {
  Factored f = factor({{0.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {0.0, 1.0, 3.0}});
  for (int j = 1; j <= 3; ++j) {
    EXPECT_GE(f.indx[j], j) << j;
    EXPECT_LE(f.indx[j], 3) << j;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_FALSE(std::isnan(f.a[static_cast<std::size_t>(i + kNp * j)])) << i << j;
  // Consistent right-hand side (zero in the zero row): rows 2 and 3 are solved exactly.
  const std::vector<double> x = solve(f, {0.0, 5.0, 7.0});
  EXPECT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]));
  EXPECT_NEAR(x[0] + 2.0 * x[1], 5.0, 1e-9);
  EXPECT_NEAR(x[1] + 3.0 * x[2], 7.0, 1e-9);
}

TEST(LuSolver, ZeroLastRowKeepsItsOwnPivotRow) {
  // The last column has only the zero row left to choose from.
  const Factored f = factor({{1.0, 2.0}, {0.0, 0.0}});
  EXPECT_EQ(f.indx[1], 1);
  EXPECT_EQ(f.indx[2], 2);
  EXPECT_EQ(f.d, 1.0);
  const std::vector<double> x = solve(f, {3.0, 0.0});
  EXPECT_NEAR(x[0] + 2.0 * x[1], 3.0, 1e-12);
}

TEST(LuSolver, InvalidSizesLeaveEverythingAlone) {
  std::vector<double> a(4, 1.0);
  std::array<int, 3> indx{};
  double d = 0.0;
  LUFACT(a, 0, 2, indx, d);
  EXPECT_EQ(d, 1.0);
  LUFACT(a, 3, 2, indx, d);  // n above np
  EXPECT_EQ(a, std::vector<double>(4, 1.0));
  std::vector<double> b{0.0, 1.0, 1.0};
  std::array<int, 3> bad{0, 7, 1};
  LUBACK(a, 2, 2, bad, b);  // a row outside 1..n
  EXPECT_EQ(b, (std::vector<double>{0.0, 1.0, 1.0}));
}

}  // namespace
}  // namespace condenser
