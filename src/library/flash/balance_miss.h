#pragma once
// How far two phases close a blend's material balance, and how far apart
// their compositions are.
#include "library/setup/compositions.h"

namespace valmeko {

// Largest miss of the balance of z that a quality flash's answer may leave.
inline constexpr double kAnswerBalance = 1e-9;

// Largest miss of the balance of z, max|z - (1 - q) x - q y|, by the liquid x
// and the vapour y at vapour fraction q.
double BalanceMiss(const CompVec& z, const CompVec& x, const CompVec& y, double q);

// Largest difference of the mole fractions of two compositions, max|a - b|:
// how far apart two phases are (a split with a gap below kSameComposition is
// the trivial x = y).
double CompositionGap(const CompVec& a, const CompVec& b);

}  // namespace valmeko
