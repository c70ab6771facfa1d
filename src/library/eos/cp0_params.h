#pragma once
// Ideal-gas coefficients of each component (CP0PARMS), read from the fluid
// file's ideal-gas section by RDIDG, and the per-component caches of the
// ideal-gas routines.
//
// Two forms per component, chosen by `icp0mod`:
//   101 heat-capacity form: cp0 = credCp0 * sum of
//       power terms           c (T/Tr)^n
//       Planck-Einstein terms c x^2 e^x / (e^x - 1)^2,  x = theta/T
//       cosh terms            c (T/Tr)^n cosh(theta (T/Tr)^k)^p
//       sinh terms            c (T/Tr)^n sinh(theta (T/Tr)^k)^p
//     stored in that order in acp0/ticp0 (and thcp0/kcp0/pcp0 for the
//     hyperbolic terms);
//   102 Helmholtz form: alpha0 = ln(delta) + sum of
//       logarithmic terms a ln(tau^t), power terms a tau^t,
//       Planck-Einstein terms a ln(1 - exp(b tau)),
//       a ln(cosh(b tau)), a ln(sinh(b tau))
//     stored in that order in aph0/tph0.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr int kIdealGasHeatCapacityForm = 101;
inline constexpr int kIdealGasHelmholtzForm = 102;

// Modes of RDIDG: which section form is read.
inline constexpr int kReadHeatCapacityForm = 1;
inline constexpr int kReadHelmholtzForm = 2;
inline constexpr int kReadPx0Form = 3;  // read like the Helmholtz form, then converted to it

// Derivatives of alpha0 in tau that the Helmholtz-form cache keeps (orders 0..3).
inline constexpr std::size_t kIdealGasTauOrders = 4;

template <class T>
using Cp0Array = platform::OneBased<T, kMaxComponents>;
using Cp0Terms = platform::OneBased2<double, kMaxComponents, kMaxIdealGasTerms>;

// The parts of a heat-capacity term's integrals that depend on the reference
// temperature alone (which, see CP0SUM).
struct Cp0ReferencePart {
  double first = 0.0, second = 0.0;
};

struct Cp0Parms {
  Cp0Array<std::int32_t> icp0mod{};  // 101 heat-capacity form, 102 Helmholtz form, other: none

  // Heat-capacity form.
  Cp0Array<double> tredcp0{};     // reducing temperature Tr [K]
  Cp0Array<double> credCp0{};     // multiplier of the sums in use [J/(mol K)]
  Cp0Array<double> credcp0fil{};  // reducing heat capacity as read
  Cp0Array<double> credcp0std{};  // multiplier for the standard gas constant
  Cp0Array<double> credcp0def{};  // multiplier as set at reading
  Cp0Array<std::int32_t> ncp0poly{}, ncp0exp{}, ncp0cosh{}, ncp0sinh{};
  Cp0Terms acp0{};   // coefficient c
  Cp0Terms ticp0{};  // exponent n (power, hyperbolic) or theta [K] (Planck-Einstein)
  Cp0Terms thcp0{};  // theta of a hyperbolic term [K]
  Cp0Terms kcp0{};   // exponent k of a hyperbolic term
  Cp0Terms pcp0{};   // power p of a hyperbolic term

  // Helmholtz form.
  Cp0Array<std::int32_t> nph0log{}, nph0pow{}, nph0pe{}, nph0cosh{}, nph0sinh{};
  Cp0Terms aph0{};  // coefficient a
  Cp0Terms tph0{};  // exponent t or parameter b

  // Caches of the ideal-gas routines, cleared by RDIDG, the library reset and
  // ResetIdealGasCaches. Heat-capacity form: the integrals of CP0SUM at the
  // last temperature, and the reference temperature they were integrated from.
  Cp0Array<double> tcp0last{};    // last temperature [K], 0: none
  Cp0Array<double> t0cp0last{};   // reference temperature of the cached integrals [K]
  Cp0Array<double> cp0last{};     // cp0 [J/(mol K)]
  Cp0Array<double> hcp0last{};    // integral of cp0 dT from T0 [J/mol]
  Cp0Array<double> scp0last{};    // integral of cp0/T dT from T0 [J/(mol K)]
  Cp0Array<double> tdcp0last{};   // T dcp0/dT [J/(mol K)]
  Cp0Array<std::int32_t> intcp0last{};  // 1 when hcp0last and scp0last hold the integrals too
  // Per term the reference parts of the integrals at the reference temperature t0cp0ref [K] (0: none).
  Cp0Array<double> t0cp0ref{};
  platform::OneBased2<Cp0ReferencePart, kMaxComponents, kMaxIdealGasTerms> cp0ref{};
  // Helmholtz form: the last temperature and tau^n d^n alpha0/dtau^n there,
  // n = 0..3, without ln(delta), the one term that depends on density.
  Cp0Array<double> tph0last{};
  Cp0Array<std::array<double, kIdealGasTauOrders>> ph0last{};
};
extern thread_local constinit Cp0Parms CP0PARMS;

// True for a component index that addresses the store (1..20).
inline bool IsIdealGasComponent(int icomp) {
  return icomp >= 1 && icomp <= static_cast<int>(kMaxComponents);
}

// Sum of term counts, -1 when one of them is negative.
inline int TermCountSum(std::initializer_list<std::int32_t> counts) {
  int sum = 0;
  for (std::int32_t n : counts) {
    if (n < 0) return -1;
    sum += n;
  }
  return sum;
}
// Number of terms of each form of component k (1..20); -1 for a negative count.
inline int HeatCapacityTermCount(std::size_t k) {
  const Cp0Parms& p = CP0PARMS;
  return TermCountSum({p.ncp0poly[k], p.ncp0exp[k], p.ncp0cosh[k], p.ncp0sinh[k]});
}
inline int HelmholtzTermCount(std::size_t k) {
  const Cp0Parms& p = CP0PARMS;
  return TermCountSum({p.nph0log[k], p.nph0pow[k], p.nph0pe[k], p.nph0cosh[k], p.nph0sinh[k]});
}
// True when a form's term count describes terms that the store holds.
inline bool TermCountFits(int count) { return count >= 0 && count <= static_cast<int>(kMaxIdealGasTerms); }

// Term counts of both forms of every component set to 0 (a reload of the fluids).
void EmptyIdealGasTerms();

// ResetIdealGasCaches() (declared with the set-up's hooks) clears the caches of
// every component. Whoever changes the reference state (REFSTATE: T0, D0, h0,
// s0) calls it afterwards; the heat-capacity cache also recognises a changed
// T0 on its own, and h0, s0 and D0 are never cached.

}  // namespace valmeko
