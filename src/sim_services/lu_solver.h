#pragma once
// LU factorisation with scaled (implicit) partial pivoting, Crout's method,
// and the solution for one right-hand side. The refrigerant flow balancing of
// the coil model solves its branch equations with them.
//
// The matrix a is stored by columns: element (i, j), both counted from 1, lies
// at position (i - 1) + np (j - 1). indx and b are indexed from 1 (element 0
// unused), as platform::OneBased arrays are.
#include <span>

namespace condenser {

inline constexpr int kMaxLuOrder = 50;  // one equation per parallel branch plus one
// A zero pivot is replaced by this value (1e-20 as a single-precision value).
inline constexpr double kTinyPivot = 9.999999682655225e-21;

// Factorises a (n by n, leading dimension np) in place: the unit diagonal of
// the lower factor is not stored. indx(j) is the row swapped with row j at
// step j and d the parity of the swaps (+1 or -1). A row of zeros gets scale
// 0 and never wins the pivot unless nothing else can; a zero pivot becomes
// kTinyPivot, so a singular matrix gives very large solutions and no message.
// Nothing happens (d = 1) for n < 1, n above 50 or above np, or spans too short.
void LUFACT(std::span<double> a, int n, int np, std::span<int> indx, double& d);

// Solves with the factors and indx of LUFACT; b holds the right-hand side on
// entry and the solution on return. Leading zeros of b are skipped. Nothing
// happens when the sizes are invalid or indx holds a row outside 1..n.
void LUBACK(std::span<const double> a, int n, int np, std::span<const int> indx, std::span<double> b);

}  // namespace condenser
