#pragma once
// One phase of SATTP's Newton iteration: the rows of its fugacity equations
// and its density next to a start value.
#include <array>
#include <cstddef>

#include "library/saturation/mixture_saturation_newton.h"
#include "library/setup/compositions.h"

namespace valmeko::sattp {

inline constexpr int kDim = 50;  // declared size of the Newton system
using Vector = std::array<double, kDim + 1>;  // one-based
using Matrix = std::array<double, static_cast<std::size_t>(kDim) * kDim>;

inline std::size_t at(int i, int j) { return static_cast<std::size_t>((i - 1) + kDim * (j - 1)); }

// ln f, its T and P derivatives and the composition rows of one phase, in the component order.
struct PhaseRows {
  Vector lnf{}, dt{}, dp{};
  double own_pressure = 0.0;  // ln(P(T, D)/P)
  std::array<Vector, kMaxComponents + 1> rows;  // rows[k][c], filled before every read (zeroing it cost 4 % of a flash)
};

// The rows of the phase of composition comp at T, D and P, from the derivatives
// MIXDERIV holds for it (ln f at the phase's own pressure).
void phase_rows(const Problem& pb, const CompVec& comp, double T, double D, double P, const CompVec& dnadn,
                PhaseRows& r);

// The root of P(T, D) = P next to the start D; false leaves D as it was.
bool root_nearby(double T, double P, const CompVec& comp, double& D);

}  // namespace valmeko::sattp
