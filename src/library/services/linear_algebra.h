#pragma once
// Linear systems with scaled partial pivoting (LUDCMP, PIVROW) and the
// eigenvalue nearest an estimate by inverse iteration (MINEIGEN).
//
// Matrices are stored by columns: element (i, j), both counted from 1, lies at
// position (i - 1) + ndim (j - 1) of the span. Vectors are indexed from 1
// (element 0 unused), as platform::OneBased arrays are.
#include <span>
#include <string>

#include "library/services/message_numbers.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr int kMaxSolverRows = 50;      // largest system any caller solves
inline constexpr int kEigenDimension = 20;     // leading dimension of MINEIGEN's matrix
inline constexpr int kReuseFactors = -191;     // ierr on entry: solve with the kept factors
// A diagonal element that comes out exactly 0 is replaced by this value
// (1e20 as a single-precision value).
inline constexpr double kZeroPivotReplacement = 1.0000000200408773e20;

// Row order of the last factorisation: position k of the elimination holds
// matrix row `row[k]`. A solve with kReuseFactors works with it, so nothing may
// factorise between a factorisation and its reuse. `rows` is the order of the
// factorised system, 0 when no valid factorisation is kept.
struct LuRowOrder {
  platform::OneBased<int, kMaxSolverRows> row{};
  int rows = 0;
};
extern thread_local constinit LuRowOrder LUROWORDER;

// Solves amat x = b (n equations, leading dimension ndim); amat is replaced by
// its factors (through the row order; rows are never moved) and b by x. With
// ierr == kReuseFactors on entry the factorisation is skipped and the factors
// and row order of the previous call are used. kLinearSystemFailed: n below 1 or above
// 50, ndim below n, a span too short, an all-zero row, an all-zero first
// column, or a reuse without a kept factorisation of n rows; b is then
// unchanged and herr is not given a text.
void LUDCMP(int n, int ndim, std::span<double> amat, std::span<double> b, int& ierr, std::string& herr);

// Pivot step of LUDCMP: among positions k..n of the row order, the row with the
// largest |amat(row, k)| / scale(row) (the first on ties) is exchanged into
// position k.
void PIVROW(int n, int ndim, int k, std::span<const double> amat, std::span<const double> scale);

// The eigenvalue of amat (n by n, leading dimension 20) nearest the starting
// estimate lambda, with its eigenvector normalised to unit length and a first
// element that is not negative. kIterationNotConverged (tag MINEIGEN) after 21 passes
// without convergence, with the last estimate and vector left in lambda and vec.
void MINEIGEN(int n, std::span<const double> amat, std::span<double> vec, double& lambda, int& ierr,
              std::string& herr);

}  // namespace valmeko
