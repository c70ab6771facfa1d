#pragma once
// Arrays indexed the way the engineering texts number things: components 1..20,
// slots 1..41, tubes 1..130. Element 0 exists but is never used, so a loop
// "for i = 1 to n" reads the same in the code as in the equations.
#include <array>
#include <cstddef>

namespace platform {

template <class T, std::size_t N>
using OneBased = std::array<T, N + 1>;

template <class T, std::size_t Rows, std::size_t Cols>
using OneBased2 = std::array<std::array<T, Cols + 1>, Rows + 1>;

}  // namespace platform
