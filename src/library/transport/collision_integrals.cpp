// Collision integrals: COLINT, OMEGAS and the reader RDCI.
#include "library/transport/collision_integrals.h"

#include <algorithm>
#include <cmath>

#include "library/services/arithmetic.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_text.h"

namespace valmeko {

// Turns a reduced temperature into the collision integral that dilute-gas transport formulas
// divide by. RDCI reads one section of a fluid file into the thread-local block CIPARMS, and
// COLINT later picks a form by model code and reads that same block, so a slot has to be read
// first on the same thread. A slot without terms yields 1 from the stored forms. The Lennard-Jones
// formulas behind "CI0" and OMEGAS need no stored data.
thread_local constinit platform::LazyBlock<CiParms> CIPARMS;

namespace {

constexpr double kTiny = 1e-20;

// Omega(2,2)* of the Lennard-Jones 12-6 potential (Neufeld, Janzen and Aziz), T* >= 1e-20.
double omega22(double tstar) {
  return 1.16145 * std::pow(tstar, -0.14874) + 0.52487 * EXP9(-0.7732 * tstar) +
         2.16178 * EXP9(-2.43787 * tstar);
}

// ln x for x > 0, otherwise x itself (the library's guarded logarithm).
double log_or_self(double x) { return x > 0.0 ? std::log(x) : x; }

bool has_slot(int icomp) { return icomp >= 0 && icomp <= static_cast<int>(kComponentSlots); }

// exp(sum b_k y^n_k) of the "CI1" and "CI3" forms.
double power_series_form(int icomp, double y) {
  // A zero argument occurs in "CI1" at T = epsk, where ln T* = 0; the tiny positive value keeps a
  // negative exponent from dividing by zero.
  if (std::fabs(y) < kTiny) y = kTiny;
  double sum = 0.0;
  if (has_slot(icomp)) {
    const auto i = static_cast<std::size_t>(icomp);
    const CiParms& ci = *CIPARMS;
    const int n = std::min<int>(ci.ciTerms[i], static_cast<int>(kMaxCollisionTerms));
    for (std::size_t k = 1; k <= static_cast<std::size_t>(std::max(n, 0)); ++k) {
      sum += ci.ciCoef[i][k] * PowerOf(y, ci.ciExp[i][k]);
    }
  }
  return EXP9(sum);
}

// 1/sum c_k d^(4-k) of the "CI2" form, d = (epsk/T)^(1/3).
double cube_root_form(int icomp, double T, double epsk) {
  // The k-th term carries d^(4-k): at T = 8 epsk, d is 0.5 and the terms weigh 0.125, 0.25, 0.5,
  // 1, 2 and so on. T = 0 takes d = 1 to avoid the division.
  const double d = T > 0.0 ? std::cbrt(epsk / T) : 1.0;
  double sum = 0.0;
  if (has_slot(icomp)) {
    const auto i = static_cast<std::size_t>(icomp);
    const CiParms& ci = *CIPARMS;
    const int n = std::min<int>(ci.ci2Terms[i], static_cast<int>(kMaxCollisionTerms));
    for (int k = 1; k <= n; ++k) sum += ci.ci2Coef[i][static_cast<std::size_t>(k)] * std::pow(d, 4 - k);
  }
  // A vanishing sum, which includes a slot with no terms, gives the neutral value 1 instead of a
  // division by zero.
  return std::fabs(sum) > kTiny ? 1.0 / sum : 1.0;
}

}  // namespace

double COLINT(int icomp, double T, double epsk, const std::string& code) {
  if (T < 0.0) return 1.0;
  const bool small_epsk = std::fabs(epsk) <= kTiny;
  // With epsk near zero T* cannot be formed, so the series gets the tiny argument and in effect
  // keeps just its constant terms if no exponent is negative.
  if (same_code(code, "CI1")) return power_series_form(icomp, small_epsk ? kTiny : log_or_self(T / epsk));
  if (same_code(code, "CI2")) return cube_root_form(icomp, T, epsk);
  if (same_code(code, "CI3")) return power_series_form(icomp, small_epsk ? kTiny : T / epsk);
  if (same_code(code, "CI0")) {
    if (small_epsk) return 1.0;
    const double tstar = T / epsk;
    return tstar < kTiny ? 0.0 : omega22(tstar);
  }
  return 1.0;
}

double OMEGAS(int l, int s, double tstar) {
  if (tstar < kTiny) return 0.0;
  if (l == 1 && s == 1) {
    return 1.06036 * std::pow(tstar, -0.1561) + 0.193 * EXP9(-0.47635 * tstar) +
           1.03587 * EXP9(-1.52996 * tstar) + 1.76474 * EXP9(-3.89411 * tstar);
  }
  return omega22(tstar);
}

void RDCI(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!in.check_slot(1, static_cast<int>(kComponentSlots), "a collision integral") || !in.skip_lines(4)) return;
  const auto i = static_cast<std::size_t>(icomp);
  int n = 0;
  if (!in.read(n)) return;
  if (same_code(model, "CI2")) {
    // A negative count passes as zero here and is stored unchanged; the loops that use it then run
    // no term.
    if (!in.check_count(std::max(n, 0), 0, kMaxCollisionTerms, "collision-integral term")) return;
    CIPARMS->ci2Terms[i] = n;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(std::max(n, 0)); ++k) {
      if (!in.read(CIPARMS->ci2Coef[i][k])) return;
    }
    return;
  }
  if (!in.check_count(std::max(n, 0), 0, kMaxCollisionTerms, "collision-integral term")) return;
  CIPARMS->ciTerms[i] = n;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(std::max(n, 0)); ++k) {
    // These forms take a coefficient and an integer exponent per term, while "CI2" above takes a
    // coefficient alone because its exponents follow from the term's position.
    if (!in.read(CIPARMS->ciCoef[i][k], CIPARMS->ciExp[i][k])) return;
  }
}

}  // namespace valmeko
