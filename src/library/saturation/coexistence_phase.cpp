/*
 * Turns the scaled delta derivatives of alpha_r at one state into z, g and their slopes in ln D,
 * once for the whole equation and once for its nonanalytic terms alone, so that the two results
 * can be subtracted field by field.
 */
#include "library/saturation/coexistence_phase.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "library/eos/residual_dispatch.h"

namespace valmeko {
namespace {

// The orders each evaluation asks besides the density orders, in one call per
// phase: alpha_r and, at given pressure, the tau derivatives a10 and a11.
constexpr std::array<std::array<int, 2>, 3> kOtherOrders{{{0, 0}, {1, 0}, {1, 1}}};

}  // namespace

// q follows from s because d a01/du = a01 + a02 and d a02/du = 2 a02 + a03. Without with_t only
// alpha_r is asked for, and a10 and a11 are set to 0. A density of 0 makes ln d infinite and
// returns false, with st already overwritten.
bool EvaluatePhase(double tau, double dred, double d, const CompVec& x, bool with_t, PhaseState& st) {
  const double delta = d / dred;
  std::array<double, 3> phi{};
  PHIRXS({{{0, 1}, {0, 2}, {0, 3}}}, tau, delta, x, phi);
  std::array<double, kOtherOrders.size()> a{};
  const std::size_t n = with_t ? kOtherOrders.size() : 1;
  ResidualDerivatives(std::span(kOtherOrders).first(n), tau, delta, x, std::span(a).first(n));
  const double a00 = a[0], a01 = phi[0], a02 = phi[1], a03 = phi[2];
  st.d = d;
  st.z = d * (1.0 + a01);
  st.g = std::log(d) + a00 + a01;
  st.s = 1.0 + 2.0 * a01 + a02;
  st.q = 2.0 * a01 + 4.0 * a02 + a03;
  st.a10 = a[1];
  st.a11 = a[2];
  return std::isfinite(st.z) && std::isfinite(st.g) && std::isfinite(st.q) && std::isfinite(st.s) &&
         std::isfinite(st.a10) && std::isfinite(st.a11);
}

// The 1 in z and s and the ln d in g are left out, as they belong to no term. share is cleared
// first, so q, a10 and a11 stay 0.
bool EvaluateNonanalyticShare(double tau, double dred, double d, const CompVec& x, PhaseState& share) {
  std::array<double, 3> a{};
  share = PhaseState{};
  if (!NonanalyticShare(tau, d / dred, x, a)) return false;
  share.d = d;
  share.z = d * a[1];
  share.g = a[0] + a[1];
  share.s = 2.0 * a[1] + a[2];
  return std::isfinite(share.z) && std::isfinite(share.g) && std::isfinite(share.s);
}

}  // namespace valmeko
