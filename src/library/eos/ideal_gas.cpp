// The ideal-gas part of alpha0 and cp0 of components and compositions, with the
// per-component caches (PHI0HF, PHI0MX, PHI0CK, PHI0C1, CP0MIX, CP0CMP).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "library/eos/cp0_params.h"
#include "library/eos/gas_constant.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kSameHelmholtzTemperature = 1e-16;  // K; the Helmholtz-form cache applies
constexpr double kSameHeatCapacityTemperature = 1e-12;  // K; the heat-capacity cache applies
constexpr double kHyperbolicTermLimit = 500.0;  // |b tau| from which cosh and sinh terms are left out
constexpr double kSmallestDensity = 1e-40;      // mol/dm3, for ln delta at zero density
constexpr double kSmallestFraction = 1e-10;     // mole fractions at or below it are left out
constexpr double kLargestFraction = 1.0000000001;

using TauSums = std::array<double, kIdealGasTauOrders>;

std::size_t index(int icomp) { return static_cast<std::size_t>(icomp); }

// delta^idel d^idel ln(delta) / ddelta^idel for idel >= 1 (1 for orders above 3).
double ln_delta_derivative(int idel) { return idel == 2 ? -1.0 : (idel == 3 ? 2.0 : 1.0); }

// Orders in delta: ln(delta) is the only term that depends on delta.
double delta_order_value(int itau, int idel) { return itau == 0 ? ln_delta_derivative(idel) : 0.0; }

// tau^n d^n/dtau^n of the Helmholtz-form terms at tau, n = 0..3, without ln(delta).
TauSums helmholtz_tau_sums(std::size_t k, double tau) {
  const Cp0Parms& p = CP0PARMS;
  const auto& a = p.aph0[k];
  const auto& t = p.tph0[k];
  TauSums r{};
  std::size_t j = 1;
  for (int n = 0; n < p.nph0log[k]; ++n, ++j) {  // a ln(tau^t)
    const double at = a[j] * t[j];
    r[0] += at * std::log(tau);
    r[1] += at;
    r[2] -= at;
    r[3] += 2.0 * at;
  }
  for (int n = 0; n < p.nph0pow[k]; ++n, ++j) {  // a tau^t
    const double v = a[j] * std::pow(tau, t[j]);
    r[0] += v;
    r[1] += t[j] * v;
    r[2] += t[j] * (t[j] - 1.0) * v;
    r[3] += t[j] * (t[j] - 1.0) * (t[j] - 2.0) * v;
  }
  // With u = b tau, tau^n d^n/dtau^n = u^n d^n/du^n.
  for (int n = 0; n < p.nph0pe[k]; ++n, ++j) {  // a ln(1 - exp(u))
    const double u = t[j] * tau;
    const double e = std::exp(u);
    const double one_minus_e = -std::expm1(u);
    r[0] += a[j] * std::log(one_minus_e);
    r[1] += -a[j] * u * e / one_minus_e;
    r[2] += -a[j] * u * u * e / (one_minus_e * one_minus_e);
    r[3] += -a[j] * u * u * u * e * (1.0 + e) / (one_minus_e * one_minus_e * one_minus_e);
  }
  const int ncosh = p.nph0cosh[k];
  for (int n = 0; n < ncosh + p.nph0sinh[k]; ++n, ++j) {  // a ln(cosh u), a ln(sinh u)
    const double u = t[j] * tau;
    if (std::abs(u) >= kHyperbolicTermLimit) continue;
    if (n < ncosh) {
      const double th = std::tanh(u);
      const double sech2 = 1.0 - th * th;
      r[0] += a[j] * LOGP(std::cosh(u));
      r[1] += a[j] * u * th;
      r[2] += a[j] * u * u * sech2;
      r[3] += -2.0 * a[j] * u * u * u * th * sech2;
    } else {
      const double cth = 1.0 / std::tanh(u);
      const double csch2 = cth * cth - 1.0;
      r[0] += a[j] * LOGP(std::sinh(u));
      r[1] += a[j] * u * cth;
      r[2] += -a[j] * u * u * csch2;
      r[3] += 2.0 * a[j] * u * u * u * cth * csch2;
    }
  }
  return r;
}

// The last temperature the caches are keyed by once they hold the results at
// T: none while caching is off, so that results formed then are never taken
// for the temperature kept before (the library's searches switch caching off
// and on again between calls, without a reset).
double kept_temperature(double T) { return LIBFLAGS.lcache2 ? T : 0.0; }

// The tau sums of component k at T, from the cache when T is the last temperature.
const TauSums& cached_helmholtz_sums(std::size_t k, double T) {
  Cp0Parms& p = CP0PARMS;
  const double last = p.tph0last[k];
  if (last > 0.0 && std::abs(T - last) < kSameHelmholtzTemperature) return p.ph0last[k];
  p.ph0last[k] = helmholtz_tau_sums(k, REDPARS.tzred[k] / T);
  p.tph0last[k] = kept_temperature(T);
  return p.ph0last[k];
}

// Reference-state constants h0 and s0 in the Helmholtz form: alpha0 gains
// s0/R - h0/(R T), so that h and s are shifted by -h0 and -s0 as in the
// heat-capacity form.
double helmholtz_reference_offset(int icomp, int itau, int idel, double T) {
  if (idel != 0 || itau > 1) return 0.0;
  const double R = GASCONST.rxgas;
  const double h_term = -REFSTATE.href[index(icomp)] / (R * T);
  return itau == 0 ? h_term + REFSTATE.sref[index(icomp)] / R : h_term;
}

// The CP0SUM results of the last few temperatures of every component, at
// exactly those temperatures and under the set-up epoch and reference
// temperature they were formed with: the flash iterations come back to a
// temperature after a few others, and the results depend on T alone.
constexpr std::size_t kRecentTemperatures = 8;
struct RecentHeatCapacity {
  std::uint64_t epoch = 0;
  double t = 0.0;  // 0: none
  double t0 = 0.0;
  std::int32_t integrals = 0;  // 1 when h and s hold the integrals too
  double cp0 = 0.0, h = 0.0, s = 0.0, tdcp = 0.0;
};
struct RecentHeatCapacities {
  platform::OneBased<std::array<RecentHeatCapacity, kRecentTemperatures>, kMaxComponents> entry{};
  platform::OneBased<std::size_t, kMaxComponents> next{};
};
thread_local constinit RecentHeatCapacities RECENTCP0;

// The cached results of component k become those kept for exactly T (with
// the integrals when they are asked for); false when none are kept (or while
// caching is off).
bool recalled_heat_capacity(std::size_t k, double T, double T0, bool integrals) {
  if (!LIBFLAGS.lcache2) return false;
  for (const RecentHeatCapacity& e : RECENTCP0.entry[k]) {
    if (e.t != T || e.t0 != T0 || e.epoch != CONSTEPOCH.count || (integrals && e.integrals == 0)) continue;
    Cp0Parms& p = CP0PARMS;
    p.cp0last[k] = e.cp0;
    p.tdcp0last[k] = e.tdcp;
    if (e.integrals != 0) {
      p.hcp0last[k] = e.h;
      p.scp0last[k] = e.s;
    }
    p.intcp0last[k] = e.integrals;
    return true;
  }
  return false;
}

// The cached results of component k, formed at T, kept among the recent ones.
void keep_heat_capacity(std::size_t k, double T, double T0) {
  if (!LIBFLAGS.lcache2) return;
  const Cp0Parms& p = CP0PARMS;
  std::size_t& next = RECENTCP0.next[k];
  RECENTCP0.entry[k][next] = {CONSTEPOCH.count, T, T0, p.intcp0last[k], p.cp0last[k], p.hcp0last[k], p.scp0last[k],
                              p.tdcp0last[k]};
  next = (next + 1) % kRecentTemperatures;
}

// The CP0SUM results of component k at T, from the cache when T and T0 are the
// last ones. A caller that needs no integrals (only cp0 and Tdcp: the heat
// capacities) leaves them out of a new entry; a later call at the kept
// temperature that needs them forms them there, so every answer is the one a
// cache of the full CP0SUM would give.
struct HeatCapacityState {
  double cp0, h, s, tdcp;
};
HeatCapacityState cached_heat_capacity(int icomp, double T, bool integrals) {
  Cp0Parms& p = CP0PARMS;
  const std::size_t k = index(icomp);
  const double T0 = IdealGasReferenceTemperature(icomp);
  const double last = p.tcp0last[k];
  if (!(last > 0.0) || std::abs(T - last) > kSameHeatCapacityTemperature || p.t0cp0last[k] != T0) {
    if (!recalled_heat_capacity(k, T, T0, integrals)) {
      if (integrals) {
        CP0SUM(icomp, T, p.cp0last[k], p.hcp0last[k], p.scp0last[k], p.tdcp0last[k]);
      } else {
        HeatCapacityTerms(icomp, T, p.cp0last[k], p.tdcp0last[k]);
      }
      p.intcp0last[k] = integrals ? 1 : 0;
      keep_heat_capacity(k, T, T0);
    }
    p.t0cp0last[k] = T0;
    p.tcp0last[k] = kept_temperature(T);
  } else if (integrals && p.intcp0last[k] == 0) {
    CP0SUM(icomp, last, p.cp0last[k], p.hcp0last[k], p.scp0last[k], p.tdcp0last[k]);
    p.intcp0last[k] = 1;
    keep_heat_capacity(k, last, T0);
  }
  return {p.cp0last[k], p.hcp0last[k], p.scp0last[k], p.tdcp0last[k]};
}

// Heat-capacity form of a component in range; T > 0 and D >= 0.
double heat_capacity_value(int icomp, int itau, int idel, double T, double D) {
  const std::size_t k = index(icomp);
  const int terms = HeatCapacityTermCount(k);
  if (terms <= 0 || !TermCountFits(terms)) return 0.0;
  if (idel >= 1) return delta_order_value(itau, idel);
  const HeatCapacityState c = cached_heat_capacity(icomp, T, itau <= 1);
  const double R = GASCONST.rxgas;
  const double h0 = REFSTATE.href[k];
  const double s0 = REFSTATE.sref[k];
  switch (itau) {
    case 0: {
      if (D <= 0.0) return kUndefinedAtZeroDensity;
      const double T0 = IdealGasReferenceTemperature(icomp);
      const double D0 = IdealGasReferenceDensity(icomp);
      return (c.h - h0) / (R * T) - 1.0 + std::log(T * D / (T0 * D0)) - (c.s - s0) / R;
    }
    case 1:
      return (c.h - h0) / (R * T) - 1.0;
    case 2:
      return 1.0 - c.cp0 / R;
    case 3:
      return 2.0 * c.cp0 / R - 2.0 + c.tdcp / R;
    default:
      return 0.0;
  }
}

// alpha0 derivative of component icomp by its ideal-gas form; T > 0 and D >= 0.
double component_value(int icomp, int itau, int idel, double T, double D) {
  if (!IsIdealGasComponent(icomp) || itau < 0 || idel < 0) return 0.0;
  switch (CP0PARMS.icp0mod[index(icomp)]) {
    case kIdealGasHelmholtzForm:
      return PHI0HF(icomp, itau, idel, T, D) + helmholtz_reference_offset(icomp, itau, idel, T);
    case kIdealGasHeatCapacityForm:
      return heat_capacity_value(icomp, itau, idel, T, D);
    default:
      return 0.0;
  }
}

// cp0 of a component of the heat-capacity form at T: the cached one when the
// cache's last temperature is exactly T (the heat capacities of a state at T
// leave it there), otherwise the sum without its integrals.
double heat_capacity_cp0(int icomp, double T) {
  const Cp0Parms& p = CP0PARMS;
  const std::size_t k = index(icomp);
  if (LIBFLAGS.lcache2 && p.tcp0last[k] == T) return p.cp0last[k];
  double cp0 = 0.0, tdcp = 0.0;
  HeatCapacityTerms(icomp, T, cp0, tdcp);
  return cp0;
}

// cp0 of component icomp by its ideal-gas form [J/(mol K)]; T > 0.
double component_cp0(int icomp, double T) {
  if (!IsIdealGasComponent(icomp)) return 0.0;
  switch (CP0PARMS.icp0mod[index(icomp)]) {
    case kIdealGasHeatCapacityForm:
      return heat_capacity_cp0(icomp, T);
    case kIdealGasHelmholtzForm:
      return (1.0 - PHI0HF(icomp, 2, 0, T, 0.0)) * GASCONST.rxgas;
    default:
      return 0.0;
  }
}

// R becomes the gas constant of x unless the standard gas constant holds for every fluid.
void use_gas_constant_of(const CompVec& x) {
  if (!(LIBFLAGS.rstandard && LIBFLAGS.runiform)) SETRGAS(x);
}

int loaded_components() { return std::clamp(FLDCONST.nc, 0, static_cast<int>(kMaxComponents)); }

// The composition of component icomp alone.
CompVec pure_composition(int icomp) {
  CompVec x{};
  x[index(icomp)] = 1.0;
  return x;
}

}  // namespace

double PHI0HF(int icomp, int itau, int idel, double T, double D) {
  if (!IsIdealGasComponent(icomp) || !(T > 0.0) || D < 0.0 || itau < 0 || idel < 0) return 0.0;
  const std::size_t k = index(icomp);
  const int terms = HelmholtzTermCount(k);
  if (terms <= 0 || !TermCountFits(terms)) return 0.0;
  if (idel >= 1) return delta_order_value(itau, idel);
  const TauSums& sums = cached_helmholtz_sums(k, T);
  if (itau >= static_cast<int>(kIdealGasTauOrders)) return 0.0;
  if (itau > 0) return sums[static_cast<std::size_t>(itau)];
  return sums[0] + std::log(std::max(D, kSmallestDensity) / REDPARS.rhoz[k]);
}

double PHI0MX(int itau, int idel, double T, double D, const CompVec& x) {
  if (!(T > 0.0) || D < 0.0) return 0.0;
  int icomp = 0;
  PURECMP(x, icomp);
  use_gas_constant_of(x);
  if (icomp > 0) return component_value(icomp, itau, idel, T, D);
  const bool with_mixing_term = itau == 0 && idel == 0;
  double sum = 0.0;
  for (int i = 1; i <= loaded_components(); ++i) {
    const double xi = x[index(i)];
    if (xi <= kSmallestFraction || xi > kLargestFraction) continue;
    sum += xi * component_value(i, itau, idel, T, D);
    if (with_mixing_term) sum += xi * LOGP(xi);
  }
  return sum;
}

double PHI0CK(int icomp, int itau, int idel, double T, double D) {
  if (!IsIdealGasComponent(icomp) || !(T > 0.0) || D < 0.0) return 0.0;
  use_gas_constant_of(pure_composition(icomp));
  return component_value(icomp, itau, idel, T, D);
}

double PHI0C1(int icomp, int itau, int idel, double T, double D) {
  if (!IsIdealGasComponent(icomp) || !(T > 0.0) || D < 0.0 || itau < 0 || idel < 0) return 0.0;
  return heat_capacity_value(icomp, itau, idel, T, D);
}

double CP0MIX(double T, const CompVec& x) {
  if (!(T > 0.0)) return 0.0;
  int icomp = 0;
  PURECMP(x, icomp);
  use_gas_constant_of(x);
  if (icomp > 0) return component_cp0(icomp, T);
  double sum = 0.0;
  for (int i = 1; i <= loaded_components(); ++i) {
    const double xi = x[index(i)];
    if (xi > kSmallestFraction) sum += xi * component_cp0(i, T);
  }
  return sum;
}

double CP0CMP(int icomp, double T) {
  if (!IsIdealGasComponent(icomp) || !(T > 0.0)) return 0.0;
  use_gas_constant_of(pure_composition(icomp));
  return component_cp0(icomp, T);
}

}  // namespace valmeko
