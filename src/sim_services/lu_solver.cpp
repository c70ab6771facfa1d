/*
 * Factorises a small dense matrix in place, then solves for a right-hand side by substitution.
 * LUFACT works column by column and records its row swaps in indx; LUBACK repeats them on b, so it
 * needs the matrix and indx as LUFACT left them. One factorisation serves several right-hand
 * sides, because LUBACK changes only b.
 */
#include "sim_services/lu_solver.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace condenser {

namespace {

std::size_t at(int np, int i, int j) {
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(np) * static_cast<std::size_t>(j - 1);
}

bool valid_order(int n, int np, std::size_t matrix_size, std::size_t vector_size) {
  // The vectors need n + 1 elements because element 0 is unused: order 3 takes a size of at least
  // 4.
  return n >= 1 && n <= kMaxLuOrder && n <= np && matrix_size > at(np, n, n) &&
         vector_size > static_cast<std::size_t>(n);
}

}  // namespace

void LUFACT(std::span<double> a, int n, int np, std::span<int> indx, double& d) {
  d = 1.0;
  if (!valid_order(n, np, a.size(), indx.size())) return;
  // Implicit pivoting: each row is judged relative to its largest element.
  std::array<double, kMaxLuOrder + 1> scale{};
  for (int i = 1; i <= n; ++i) {
    double largest = 0.0;
    for (int j = 1; j <= n; ++j) largest = std::fmax(largest, std::fabs(a[at(np, i, j)]));
    scale[i] = largest == 0.0 ? 0.0 : 1.0 / largest;
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) {
      double sum = a[at(np, i, j)];
      for (int k = 1; k < i; ++k) sum -= a[at(np, i, k)] * a[at(np, k, j)];
      a[at(np, i, j)] = sum;
    }
    int pivot_row = j;
    double best = 0.0;
    for (int i = j; i <= n; ++i) {
      double sum = a[at(np, i, j)];
      for (int k = 1; k < j; ++k) sum -= a[at(np, i, k)] * a[at(np, k, j)];
      a[at(np, i, j)] = sum;
      const double figure = scale[i] * std::fabs(sum);
      // Since best starts at 0, a column whose figures are all 0 selects row n.
      if (figure >= best) {  // of equal figures the last row wins
        best = figure;
        pivot_row = i;
      }
    }
    if (pivot_row != j) {
      for (int k = 1; k <= n; ++k) std::swap(a[at(np, pivot_row, k)], a[at(np, j, k)]);
      d = -d;
      // Copied one way only, as the scale of row j is not read after step j.
      scale[pivot_row] = scale[j];
    }
    indx[j] = pivot_row;
    double& pivot = a[at(np, j, j)];
    if (pivot == 0.0) pivot = kTinyPivot;
    if (j < n)
      for (int i = j + 1; i <= n; ++i) a[at(np, i, j)] /= pivot;
  }
}

void LUBACK(std::span<const double> a, int n, int np, std::span<const int> indx, std::span<double> b) {
  if (!valid_order(n, np, a.size(), indx.size()) || b.size() <= static_cast<std::size_t>(n)) return;
  // Checked before b is touched, so a bad index leaves b unchanged.
  for (int i = 1; i <= n; ++i)
    if (indx[i] < 1 || indx[i] > n) return;
  int first_nonzero = 0;  // row of the first non-zero entry met, 0 while none
  for (int i = 1; i <= n; ++i) {
    const int row = indx[i];
    double sum = b[row];
    // Undoes the row order step by step; sum must take b[row] before it is overwritten.
    b[row] = b[i];
    if (first_nonzero != 0) {
      for (int k = first_nonzero; k < i; ++k) sum -= a[at(np, i, k)] * b[k];
    } else if (!(sum == 0.0)) {  // a NaN counts as non-zero
      first_nonzero = i;
    }
    b[i] = sum;
  }
  for (int i = n; i >= 1; --i) {
    double sum = b[i];
    for (int k = i + 1; k <= n; ++k) sum -= a[at(np, i, k)] * b[k];
    // Relies on LUFACT having replaced zero pivots.
    b[i] = sum / a[at(np, i, i)];
  }
}

}  // namespace condenser
