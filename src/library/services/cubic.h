#pragma once
// Real roots of a cubic; the Peng-Robinson density solver takes its
// compressibility roots from here.
#include "platform/one_based.h"

namespace valmeko {

using Cubic3 = platform::OneBased<double, 3>;

// Real roots of x^3 + a(3) x^2 + a(2) x + a(1) = 0. r(2) is the largest root;
// r(1) the smallest, or the largest when the smallest is negative (so r(1) is
// never negative while a non-negative root exists); r(3) the third root of the
// trigonometric form as computed. With one real root all three hold it.
void CUBICRT(const Cubic3& a, Cubic3& r);

}  // namespace valmeko
