#include "library/services/linear_algebra.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "library/services/errors.h"

namespace valmeko {

thread_local constinit LuRowOrder LUROWORDER;

namespace {

// Position of element (i, j) in a matrix stored by columns.
std::size_t at(int ndim, int i, int j) {
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(ndim) * static_cast<std::size_t>(j - 1);
}

bool valid_system(int n, int ndim, std::size_t matrix_size, std::size_t vector_size) {
  return n >= 1 && n <= kMaxSolverRows && ndim >= n && matrix_size > at(ndim, n, n) &&
         vector_size > static_cast<std::size_t>(n);
}

// Crout factorisation through the row order; false for an all-zero row or an
// all-zero first column.
bool factorise(int n, int ndim, std::span<double> a) {
  auto& order = LUROWORDER.row;
  platform::OneBased<double, kMaxSolverRows> scale{};
  for (int i = 1; i <= n; ++i) {
    order[i] = i;
    double largest = 0.0;
    for (int j = 1; j <= n; ++j) largest = std::fmax(largest, std::fabs(a[at(ndim, i, j)]));
    if (largest == 0.0) return false;
    scale[i] = largest;
  }
  const std::span<const double> scale_view(scale);
  for (int j = 1; j <= n; ++j) {
    // Upper factor above the diagonal, then the candidates for the pivot.
    for (int k = 1; k <= n; ++k) {
      const int row = order[k];
      const int terms = (k < j) ? k - 1 : j - 1;
      double sum = a[at(ndim, row, j)];
      for (int m = 1; m <= terms; ++m) sum -= a[at(ndim, row, m)] * a[at(ndim, order[m], j)];
      a[at(ndim, row, j)] = sum;
    }
    PIVROW(n, ndim, j, a, scale_view);
    double& pivot = a[at(ndim, order[j], j)];
    if (pivot == 0.0) {
      if (j == 1) return false;
      pivot = kZeroPivotReplacement;
    }
    for (int k = j + 1; k <= n; ++k) a[at(ndim, order[k], j)] /= pivot;
  }
  return true;
}

// Forward substitution with the unit lower factor and back substitution with
// the upper one; b receives the solution in the natural order.
void solve_with_factors(int n, int ndim, std::span<const double> a, std::span<double> b) {
  const auto& order = LUROWORDER.row;
  platform::OneBased<double, kMaxSolverRows> y;  // entries 1..n are written before they are read
  for (int k = 1; k <= n; ++k) {
    const int row = order[k];
    double sum = b[row];
    for (int m = 1; m < k; ++m) sum -= a[at(ndim, row, m)] * y[m];
    y[k] = sum;
  }
  for (int k = n; k >= 1; --k) {
    const int row = order[k];
    double sum = y[k];
    for (int m = k + 1; m <= n; ++m) sum -= a[at(ndim, row, m)] * y[m];
    y[k] = sum / a[at(ndim, row, k)];
  }
  for (int k = 1; k <= n; ++k) b[k] = y[k];
}

}  // namespace

void PIVROW(int n, int ndim, int k, std::span<const double> amat, std::span<const double> scale) {
  auto& order = LUROWORDER.row;
  int best = k;
  double best_figure = -1.0;
  for (int p = k; p <= n; ++p) {
    const int row = order[p];
    const double figure = std::fabs(amat[at(ndim, row, k)]) / scale[row];
    if (figure > best_figure) {
      best_figure = figure;
      best = p;
    }
  }
  std::swap(order[k], order[best]);
}

void LUDCMP(int n, int ndim, std::span<double> amat, std::span<double> b, int& ierr, std::string& herr) {
  if (!valid_system(n, ndim, amat.size(), b.size())) {
    ierr = kLinearSystemFailed;
    return;
  }
  if (ierr != kReuseFactors) {
    ierr = 0;
    herr.assign(kMessageLength, ' ');
    LUROWORDER.rows = 0;
    if (!factorise(n, ndim, amat)) {
      ierr = kLinearSystemFailed;
      return;
    }
    LUROWORDER.rows = n;
  } else if (LUROWORDER.rows != n) {
    // No factorisation of this size is kept: the row order would be stale.
    ierr = kLinearSystemFailed;
    return;
  }
  ierr = 0;
  solve_with_factors(n, ndim, amat, b);
}

void MINEIGEN(int n, std::span<const double> amat, std::span<double> vec, double& lambda, int& ierr,
              std::string& herr) {
  constexpr int kDim = kEigenDimension;
  if (!valid_system(n, kDim, amat.size(), vec.size()) || n > kDim) {
    ierr = kLinearSystemFailed;
    return;
  }
  // Shifted matrix amat - lambda I, factorised once and reused in every pass.
  std::array<double, kDim * kDim> shifted{};
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) shifted[at(kDim, i, j)] = amat[at(kDim, i, j)] - (i == j ? lambda : 0.0);
  platform::OneBased<double, kDim> y{};
  ierr = 0;  // a fresh shifted matrix always needs its own factorisation
  LUDCMP(n, kDim, shifted, y, ierr, herr);
  if (ierr > 0) return;

  // Start vector with every component non-zero and unequal, so that it is not
  // an eigenvector of a diagonal (or any simply structured) matrix.
  platform::OneBased<double, kDim> v{};
  for (int i = 1; i <= n; ++i) v[i] = 1.0 / i;

  bool converged = false;
  for (int pass = 1; pass <= 21; ++pass) {
    const double previous = lambda;
    double norm = 0.0;
    for (int i = 1; i <= n; ++i) norm += v[i] * v[i];
    norm = std::sqrt(norm);
    for (int i = 1; i <= n; ++i) y[i] = vec[i] = v[i] / norm;

    ierr = kReuseFactors;
    LUDCMP(n, kDim, shifted, y, ierr, herr);
    if (ierr > 0) return;

    // Rayleigh quotient of the unshifted matrix at y.
    double y_a_y = 0.0;
    double y_y = 0.0;
    for (int i = 1; i <= n; ++i) {
      double a_y = 0.0;
      for (int j = 1; j <= n; ++j) a_y += amat[at(kDim, i, j)] * y[j];
      y_a_y += y[i] * a_y;
      y_y += y[i] * y[i];
    }
    lambda = y_a_y / y_y;
    const double change = previous == 0.0 ? 1.0 : (1.0 - lambda / previous) * (1.0 - lambda / previous);
    v = y;
    if (change <= 1e-12) {
      converged = true;
      break;
    }
  }
  if (vec[1] < 0.0)
    for (int i = 1; i <= n; ++i) vec[i] = -vec[i];
  if (converged) {
    ierr = 0;
    return;
  }
  ERRSET(kIterationNotConverged, 0, "MINEIGEN", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
