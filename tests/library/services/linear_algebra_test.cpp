/*
 * Checks the linear equation solver LUDCMP, its pivot search PIVROW and the eigenvalue iteration
 * MINEIGEN on small matrices with known answers. Matrices are written by rows and turned by
 * by_columns into column storage; right-hand sides and vectors count from 1. LUDCMP leaves its
 * factors in the matrix and its row order in the shared LUROWORDER, so a later call can reuse
 * both. PIVROW works on that same order, which a test must therefore set before calling it
 * directly.
 */
#include "library/services/linear_algebra.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "library/services/errors.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// An n by n matrix stored by columns with leading dimension ndim, from rows.
std::vector<double> by_columns(const std::vector<std::vector<double>>& rows, int ndim) {
  const int n = static_cast<int>(rows.size());
  // Elements beyond row n in a column stay zero as padding. With ndim 20, the second element of
  // the second row is at 1 + 20 * 1 = 21.
  std::vector<double> a(static_cast<std::size_t>(ndim * n), 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i + ndim * j)] = rows[i][j];
  return a;
}

// Puts an unused zero in front, so that v[0] becomes element 1.
std::vector<double> one_based(const std::vector<double>& v) {
  std::vector<double> out{0.0};
  out.insert(out.end(), v.begin(), v.end());
  return out;
}

// Holds no right-hand side: the test multiplies rows by solution to get one, so the two cannot
// disagree.
struct SystemCase {
  const char* what;
  std::vector<std::vector<double>> rows;
  std::vector<double> solution;
};

TEST(Ludcmp, SolvesKnownSystems) {
  const SystemCase cases[] = {
      {"permutation", {{0, 1}, {1, 0}}, {2, 3}},
      {"1 by 1", {{4}}, {0.25}},
      {"tiny first pivot", {{1e-12, 1}, {1, 1}}, {1, -2}},
      {"badly scaled rows", {{1e-8, 2e-8, 0}, {3e8, 1e8, 2e8}, {0, 1, -1}}, {1, -2, 0.5}},
      {"3 by 3", {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}}, {1, 1, 2}},
      {"zero in the second pivot", {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, {1, 2, 3}},
      {"4 by 4 Hilbert-like", {{1, 0.5, 1. / 3, 0.25}, {0.5, 1. / 3, 0.25, 0.2},
                               {1. / 3, 0.25, 0.2, 1. / 6}, {0.25, 0.2, 1. / 6, 1. / 7}}, {1, -1, 2, -2}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.rows.size());
    // A leading dimension of 50 leaves gaps between the columns, which shows up any index that
    // steps by n instead of ndim.
    for (const int ndim : {n, 50}) {
      // Built anew on each pass, because LUDCMP overwrites the matrix with its factors.
      std::vector<double> a = by_columns(c.rows, ndim);
      std::vector<double> b(static_cast<std::size_t>(n) + 1, 0.0);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b[i + 1] += c.rows[i][j] * c.solution[j];
      // ierr is an input too: 0 leads to a new factorisation here, kReuseFactors to a solution
      // with the kept factors.
      int ierr = 0;
      std::string herr;
      LUDCMP(n, ndim, a, b, ierr, herr);
      ASSERT_EQ(ierr, 0) << c.what;
      for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i + 1], c.solution[i], 1e-9 * (1 + std::fabs(c.solution[i]))) << c.what;
    }
  }
}

// The first column is (0, 1), so row 2 must be the first pivot row. The equations then read x2 = 5
// and x1 = 7, and with the second right-hand side x2 = -1 and x1 = 4.
TEST(Ludcmp, PicksTheLargerScaledRowFirstAndReusesItsFactors) {
  std::vector<double> a = by_columns({{0, 1}, {1, 0}}, 2);
  std::vector<double> b = one_based({5, 7});
  int ierr = 0;
  std::string herr;
  LUDCMP(2, 2, a, b, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(LUROWORDER.row[1], 2);
  EXPECT_EQ(b[1], 7.0);
  EXPECT_EQ(b[2], 5.0);
  // A new right-hand side with the kept factors: the matrix is not touched.
  const std::vector<double> factors = a;
  b = one_based({-1, 4});
  ierr = kReuseFactors;
  LUDCMP(2, 2, a, b, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(b[1], 4.0);
  EXPECT_EQ(b[2], -1.0);
  EXPECT_EQ(a, factors);
}

TEST(Ludcmp, InvalidSystemsGive621AndLeaveTheRightHandSide) {
  struct Case {
    const char* what;
    int n;
    int ndim;
    std::vector<std::vector<double>> rows;
  };
  const Case cases[] = {
      {"zero row", 2, 2, {{1, 2}, {0, 0}}},
      {"zero first column", 2, 2, {{0, 1}, {0, 2}}},
      {"n below 1", 0, 2, {{1, 0}, {0, 1}}},
      {"leading dimension below n", 2, 1, {{1, 0}, {0, 1}}},
  };
  for (const auto& c : cases) {
    // The storage has leading dimension 2 in each case; only the arguments n and ndim passed to
    // LUDCMP are out of range.
    std::vector<double> a = by_columns(c.rows, 2);
    std::vector<double> b = one_based({1, 2});
    int ierr = 0;
    std::string herr = "untouched";
    LUDCMP(c.n, c.ndim, a, b, ierr, herr);
    EXPECT_EQ(ierr, kLinearSystemFailed) << c.what;
    EXPECT_EQ(b, one_based({1, 2})) << c.what;
    EXPECT_TRUE(platform::is_blank(herr) || herr == "untouched") << c.what;
  }
}

TEST(Ludcmp, MoreThanFiftyRowsOrAReuseWithoutFactorsGive621) {
  std::vector<double> a(51 * 51, 0.0);
  // An identity matrix is easily solved, so its size alone is the reason for the refusal.
  for (int i = 0; i < 51; ++i) a[static_cast<std::size_t>(i + 51 * i)] = 1.0;
  std::vector<double> b(52, 1.0);
  int ierr = 0;
  std::string herr;
  LUDCMP(51, 51, a, b, ierr, herr);
  EXPECT_EQ(ierr, kLinearSystemFailed);

  // A failed factorisation keeps no factors, so a reuse cannot pick up a stale order.
  std::vector<double> zero_row = by_columns({{1, 2}, {0, 0}}, 2);
  std::vector<double> rhs = one_based({1, 1});
  ierr = 0;
  LUDCMP(2, 2, zero_row, rhs, ierr, herr);
  ASSERT_EQ(ierr, kLinearSystemFailed);
  ierr = kReuseFactors;
  LUDCMP(2, 2, zero_row, rhs, ierr, herr);
  EXPECT_EQ(ierr, kLinearSystemFailed);

  // Factors of a 2 by 2 system cannot serve a 3 by 3 one.
  std::vector<double> two = by_columns({{2, 0}, {0, 2}}, 3);
  std::vector<double> b3 = one_based({1, 1, 1});
  ierr = 0;
  LUDCMP(2, 3, two, b3, ierr, herr);
  ASSERT_EQ(ierr, 0);
  ierr = kReuseFactors;
  LUDCMP(3, 3, two, b3, ierr, herr);
  EXPECT_EQ(ierr, kLinearSystemFailed);
}

TEST(Ludcmp, ZeroPivotAfterTheFirstColumnIsReplacedNotReported) {
  // Singular: the second column repeats the first.
  std::vector<double> a = by_columns({{1, 1}, {2, 2}}, 2);
  std::vector<double> b = one_based({1, 2});
  int ierr = 0;
  std::string herr;
  LUDCMP(2, 2, a, b, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // Factors stay in their original rows, and row[2] tells which row holds the second pivot.
  // Subtracting 1 makes it count from 0, and adding 2 steps over the first column.
  EXPECT_EQ(a[static_cast<std::size_t>(LUROWORDER.row[2] - 1 + 2)], kZeroPivotReplacement);
  EXPECT_TRUE(std::isfinite(b[1]) && std::isfinite(b[2]));
}

// A row's figure is its element in the pivot column divided by its scale, here 1/1, 2/2 and 2/1.
// Only a strictly larger figure displaces the current row.
TEST(Pivrow, TakesTheFirstOfEqualScaledMagnitudes) {
  const std::vector<double> a = by_columns({{1, 0, 0}, {2, 0, 0}, {2, 0, 0}}, 3);
  const std::vector<double> scale = one_based({1, 2, 1});
  LUROWORDER.row[1] = 1;
  LUROWORDER.row[2] = 2;
  LUROWORDER.row[3] = 3;
  PIVROW(3, 3, 1, a, scale);  // figures 1, 1, 2
  EXPECT_EQ(LUROWORDER.row[1], 3);
  const std::vector<double> equal = one_based({1, 2, 2});
  // The first call moved row 3 to the front, so the order has to be put back before the tie is
  // tried.
  LUROWORDER.row = {0, 1, 2, 3};
  PIVROW(3, 3, 1, a, equal);  // figures 1, 1, 1: the first stays
  EXPECT_EQ(LUROWORDER.row[1], 1);
}

// Matrix of leading dimension 20.
std::vector<double> eigen_matrix(const std::vector<std::vector<double>>& rows) { return by_columns(rows, 20); }

TEST(Mineigen, DiagonalMatrixYieldsItsSmallestEigenvalue) {
  const std::vector<double> a = eigen_matrix({{3, 0}, {0, 1}});
  std::vector<double> vec(3, 0.0);
  // lambda carries the start value in and the eigenvalue out; the one found is the nearest to the
  // start.
  double lambda = 0.0;
  int ierr = 0;
  std::string herr;
  MINEIGEN(2, a, vec, lambda, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // The iteration stops when the eigenvalue changes by at most 1e-6 relative:
  // the eigenvalue is then good to about 1e-7, the vector to about 1e-3.
  EXPECT_NEAR(lambda, 1.0, 1e-7);
  EXPECT_NEAR(vec[1], 0.0, 1e-3);
  // Tighter than for the other element, because in a vector of length 1 an error of 1e-3 there
  // lowers this one by only about 1e-3 squared over 2, or 5e-7.
  EXPECT_NEAR(vec[2], 1.0, 1e-6);
}

TEST(Mineigen, SymmetricMatricesAgainstKnownEigenpairs) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> rows;
    double start;
    double lambda;
    // An eigenvector is fixed only up to its sign, so the comparison relies on this convention.
    std::vector<double> vector;  // normalised, first element not negative
  };
  const double r2 = std::sqrt(0.5);
  const Case cases[] = {
      // Eigenvalues 1 and 3; (1, 1) would be an eigenvector of the larger one.
      {"2 by 2", {{2, 1}, {1, 2}}, 0.0, 1.0, {r2, -r2}},
      // Tridiagonal (2, -1): eigenvalues 2 - sqrt(2), 2, 2 + sqrt(2).
      {"3 by 3 smallest", {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, 0.0, 2.0 - std::sqrt(2.0), {0.5, r2, 0.5}},
      {"3 by 3 nearest 2.1", {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, 2.1, 2.0, {r2, 0.0, -r2}},
      // Negative eigenvalue of smallest magnitude.
      {"indefinite", {{-1, 0}, {0, 5}}, 0.0, -1.0, {1.0, 0.0}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.rows.size());
    const std::vector<double> a = eigen_matrix(c.rows);
    std::vector<double> vec(static_cast<std::size_t>(n) + 1, 0.0);
    double lambda = c.start;
    int ierr = 0;
    std::string herr;
    MINEIGEN(n, a, vec, lambda, ierr, herr);
    EXPECT_EQ(ierr, 0) << c.what;
    EXPECT_NEAR(lambda, c.lambda, 1e-7) << c.what;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(vec[i + 1], c.vector[i], 1e-3) << c.what << " " << i;
  }
}

// A quarter turn has the eigenvalues i and -i and no real eigenvector, so no real iteration can
// settle. The vector returned with the error still has length 1 and a first element that is not
// negative.
TEST(Mineigen, ARotationNeverSettlesAndReports151) {
  const std::vector<double> a = eigen_matrix({{0, -1}, {1, 0}});
  std::vector<double> vec(3, 0.0);
  double lambda = 0.0;
  int ierr = 0;
  std::string herr;
  MINEIGEN(2, a, vec, lambda, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_EQ(platform::trim_right(herr), "[MINEIGEN error 151] Iteration failed to converge.");
  EXPECT_GE(vec[1], 0.0);
  EXPECT_NEAR(vec[1] * vec[1] + vec[2] * vec[2], 1.0, 1e-12);
}

// With a start of 0 the shift leaves the zero row as it is; LUDCMP refuses such a matrix, and its
// error number reaches the caller of MINEIGEN.
TEST(Mineigen, SingularShiftedMatrixIsReportedBySolver) {
  const std::vector<double> a = eigen_matrix({{0, 0}, {0, 1}});  // zero first row
  std::vector<double> vec(3, 0.0);
  double lambda = 0.0;
  int ierr = 0;
  std::string herr;
  MINEIGEN(2, a, vec, lambda, ierr, herr);
  EXPECT_EQ(ierr, kLinearSystemFailed);
}

}  // namespace
}  // namespace valmeko
