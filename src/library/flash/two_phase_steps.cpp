#include "library/flash/two_phase_steps.h"

#include <algorithm>
#include <cmath>

#include "library/flash/balance_miss.h"

namespace valmeko {
namespace two_phase {
namespace {

constexpr double kLoosestQuality = 1e-6;  // the largest quality residual at all
constexpr double kSplitBalance = 1e-9;    // miss of the balance of z a single split's residual may leave
constexpr double kCaloricMiss = 1e-7;     // relative miss of h, s or e a caloric residual may leave
// Given the density, T follows h, s or e only through the slope of the
// two-phase state along its isochore and P through the saturation pressure's
// steep rise with T: a miss of 1e-12 keeps both within some 1e-11.
constexpr double kCaloricMissAtDensity = 1e-12;
// At given P the miss shows in T through the glide: 1e-7 of h is up to 2e-6 K
// across a glide of 5 K; 3e-8 keeps T within 1e-6 K (above kLowPressure,
// where the splits resolve the vapour fraction well enough).
constexpr double kCaloricMissAtPressure = 3e-8;
// A pass accepted at given P leaves h, s or e off by up to
// kCaloricMissAtPressure (kCaloricMiss below kLowPressure): one step more on
// the isobar brings a larger miss within this, where the answer reproduces
// its input to 1e-9.
constexpr double kCaloricMissFinal = 2e-10;
constexpr double kCaloricMissAnswer = 1e-9;  // the most an answer may miss h, s or e by
constexpr double kTemperatureMiss = 1e-7;  // K, the largest miss in T a caloric residual at given P may leave
constexpr double kGasConstantMolar = 8.314462618;  // J/(mol K), sets the scale of small h and s
constexpr double kSecantZone = 0.05;  // residual below which the iteration takes full secant steps
// Given T, a caloric residual f leaves q off by about f, and the bulk density
// 1/D = q/Dv + (1-q)/Dl off by f D |1/Dv - 1/Dl|: near the bubble line that is
// some Dl/Dv (hundreds) times f. The residual is brought down until D is
// within kDensityMiss, but not below what h, s or e resolve in double precision.
constexpr double kDensityMiss = 1e-10;
constexpr double kResolvedResidual = 1e-12;
// Given the density, the split's pressure follows T along the isochore
// whatever the glide: it is held to this relative miss of the given pressure
// (the split resolves some 3e-13), which holds T to some 1e-13 where a
// near-azeotrope's quality moves a million times faster than T.
constexpr double kPressureMiss = 1e-12;

}  // namespace

double density_bound(const State& s) {
  if (!(s.Dl > 0.0) || !(s.Dv > 0.0)) return kLoosestQuality;
  const double D = 1.0 / (s.q / s.Dv + (1.0 - s.q) / s.Dl);
  const double sensitivity = D * std::abs(1.0 / s.Dv - 1.0 / s.Dl);
  return sensitivity > 0.0 ? std::max(kResolvedResidual, kDensityMiss / sensitivity) : kLoosestQuality;
}

namespace {

// The scale of a miss of h, s or e: the value itself, or R T (R for s)
// where the value is small.
double caloric_size(const Ab2& a, const State& s) {
  return std::max(std::abs(a.b2), a.c2 == 'S' ? kGasConstantMolar : kGasConstantMolar * s.T);
}

}  // namespace

double accepted_residual(const Ab2& a, const State& s) {
  if (a.c2 == 'P') return std::min(a.tol, kPressureMiss);
  if (a.c2 != 'Q') {
    // h, s or e over the span of the bounds: a miss of kCaloricMiss of the
    // value itself (or of R T, R) is well inside what the state must reproduce.
    const double size = caloric_size(a, s);
    double miss = a.c1 == 'P' && !a.low_pressure ? kCaloricMissAtPressure : kCaloricMiss;
    if (a.caloric_at_density) miss = kCaloricMissAtDensity;
    double accepted = std::min(kLoosestQuality, miss * size / std::abs(a.scale));
    // The residual is a fraction of the span between the saturated ends, over
    // which T moves by the glide: near the critical point that span is a few
    // per cent of h or s itself, and a miss relative to the value alone would
    // leave T further off than kTemperatureMiss.
    if (a.c1 == 'P' && !a.low_pressure) accepted = std::min(accepted, kTemperatureMiss / (a.bounds_span * s.T));
    return std::max(a.tol, accepted);
  }
  const double gap = CompositionGap(s.y, s.x);
  return gap > 0.0 ? std::min(kLoosestQuality, a.balance / gap) : a.tol;
}

double single_split_residual(const Ab2& a, const State& s) {
  const double gap = CompositionGap(s.y, s.x);
  return gap > 0.0 ? std::max(a.tol, std::min(kLoosestQuality, kSplitBalance / gap)) : a.tol;
}

namespace {

bool caloric_miss_beyond(const Ab2& a, const State& s, double f, double miss) {
  return caloric_at_pressure(a) && std::abs(f * a.scale) > miss * caloric_size(a, s);
}

}  // namespace

bool wants_final_step(const Ab2& a, const State& s, double f) {
  return caloric_miss_beyond(a, s, f, kCaloricMissFinal);
}

bool misses_value(const Ab2& a, const State& s, double f) { return caloric_miss_beyond(a, s, f, kCaloricMissAnswer); }

void full_secant(const Pass& last, const IterState& it, double current, double f, double& next) {
  if (!last.set || !(std::abs(f) < kSecantZone) || f == last.f) return;
  const double x = current - f * (current - last.x) / (f - last.f);
  if (!std::isfinite(x) || x <= 0.0 || std::abs(x - current) > 2.0 * std::abs(current - last.x)) return;
  if (it.haveNeg && it.havePos) {
    const double lo = std::min(it.xh[hist::kNegBest], it.xh[hist::kPosBest]);
    const double hi = std::max(it.xh[hist::kNegBest], it.xh[hist::kPosBest]);
    if (x <= lo || x >= hi) return;
  }
  next = x;
}

void quadratic_step(const Ab2& a, const Pass& last, double current, double f, double& next) {
  if (!a.ends_known || f == 0.0 || (a.r_bubble > 0.0) == (a.r_dew > 0.0)) return;
  if (last.set && !(std::abs(f) < kSecantZone)) return;
  const bool bubble_opposite = (a.r_bubble > 0.0) != (f > 0.0);
  const double x_end = bubble_opposite ? a.x_bubble : a.x_dew, f_end = bubble_opposite ? a.r_bubble : a.r_dew;
  const double x_near = last.set ? last.x : (bubble_opposite ? a.x_dew : a.x_bubble);
  const double f_near = last.set ? last.f : (bubble_opposite ? a.r_dew : a.r_bubble);
  const double x = inverse_quadratic(x_end, f_end, x_near, f_near, current, f);
  double other = x_end;  // nearest iterate of opposite residual
  if (last.set && (last.f > 0.0) != (f > 0.0)) other = last.x;
  if (std::isfinite(x) && x > std::min(current, other) && x < std::max(current, other)) next = x;
}

}  // namespace two_phase
}  // namespace valmeko
