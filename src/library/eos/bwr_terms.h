#pragma once
// The 32-term modified Benedict-Webb-Rubin (BWR) pressure equation and its
// conversion into Helmholtz terms of the first block of FEQTERMS->
//
// Term k of the residual pressure is b_k T^(-e1_k) rho^(e2_k), times
// exp(-(rho/rho_g)^2) for k = 20 .. 32 (T in K, rho in mol/dm3, P in kPa).
#include <array>
#include <cstddef>

#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kBwrTerms = 32;
// The first pressure term that carries the exponential factor.
inline constexpr std::size_t kBwrFirstExponential = 20;
// Helmholtz terms the conversion makes: 19 power terms, 18 exponential terms
// and 3 constants (one per distinct exponent of tau of the exponential rows).
inline constexpr int kBwrHelmholtzTerms = 40;

struct BwrExponents {
  double e1;  // T^(-e1)
  double e2;  // rho^(e2)
};
extern const platform::OneBased<BwrExponents, kBwrTerms> kBwrExponents;

using BwrCoefficients = platform::OneBased<double, kBwrTerms>;

// Replaces the terms of slot icomp (1..41) by the Helmholtz form of the BWR
// equation with coefficients b (pressure in kPa), density rho_g of the
// exponential factor, critical temperature tc and density dc (the reducing
// values) and gas constant r. Sets the first-block counts, clears the other
// families and prepares the slot for the term sum. The caller checks that
// tc, dc and rho_g are positive.
void BwrToHelmholtz(int icomp, const BwrCoefficients& b, double rho_g, double tc, double dc, double r);

}  // namespace valmeko
