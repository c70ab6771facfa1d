#pragma once
// Logarithm that passes non-positive arguments through: ln x for x > 0, else x
// itself. Used where a vanishing argument must not turn a sum into -inf or NaN
// (the mixing term x ln x of a composition, ln cosh and ln sinh terms).
#include <cmath>

namespace valmeko {

inline double LOGP(double x) { return x > 0.0 ? std::log(x) : x; }

}  // namespace valmeko
