#pragma once
// Extended corresponding states: a component (model number 60) whose residual
// Helmholtz energy is that of its reference fluid in slot icomp + 20 (on the
// Helmholtz-term model) at a conformal state given by two shape factors,
//   alpha_r(tau, delta) = alpha_r0(tau0, delta0), tau0 = Tr0 f / T, delta0 = D h / Dr0,
// with Tr0 and Dr0 the reference fluid's reducing temperature and density.
#include <cstdint>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kMaxShapeTerms = 4;  // terms of each shape-factor polynomial

// One polynomial of a shape factor: coefficients c and exponents e.
struct ShapePolynomial {
  std::int32_t n = 0;
  platform::OneBased<double, kMaxShapeTerms> c{};
  platform::OneBased<double, kMaxShapeTerms> e{};
};

// Shape-factor coefficients of components 1..20. Polynomials 1 and 3 are the
// temperature parts of f and h: their first two coefficients are the constant
// and logarithmic coefficients of the acentric-factor term (exponents unused);
// polynomials 2 and 4 are the density parts.
struct EcsParms {
  platform::OneBased<double, kMaxComponents> w0{};   // acentric factor of the reference fluid
  platform::OneBased<double, kMaxComponents> zc0{};  // critical compressibility factor of the reference fluid
  platform::OneBased<double, kMaxComponents> w{};    // acentric factor of the component
  platform::OneBased2<ShapePolynomial, kMaxComponents, 4> poly{};  // polynomials 1..4
};
extern thread_local constinit EcsParms ECSPARMS;

// tau^itau delta^idel d^(itau+idel) alpha_r / dtau^itau ddelta^idel of component
// icomp at tau = Tc/T and delta = D/Dc (its own critical values); orders with
// itau + idel <= 2 only. 0 for delta <= 1e-10, tau > 1000, a degenerate shape
// factor, a reference fluid not on the Helmholtz-term model, or an index out of range.
double PHIECS(int icomp, int itau, int idel, double tau, double delta);

// The shape factors f and h with their first and second derivatives in T (K)
// and D (mol/dm3); the mixed derivatives are 0. All 0 for T <= 0 or D < 0.
void ECSSHP1(int icomp, double T, double D, double& f, double& fT, double& fTT, double& fD, double& fDD,
             double& fTD);
void ECSSHP2(int icomp, double T, double D, double& h, double& hT, double& hTT, double& hD, double& hDD,
             double& hTD);

}  // namespace valmeko
