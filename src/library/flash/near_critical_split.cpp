// A blend's split at T next to its critical point, settled at the bulk
// density D. There the phases hardly differ and a small miss of the pressure
// moves the split's vapour fraction by much: the pressure iterations meet D
// with splits whose fugacities miss by up to some 1e-7 and whose fraction
// lies far from the split's own (R407C 359.274 K: 0.0176 for 0.001). Such a
// state is settled by Newton steps on the split at T and its fraction, the
// fraction moved until the split's bulk density is D.
#include "library/flash/near_critical_split.h"

#include <algorithm>
#include <cmath>

#include "library/flash/quality_flash.h"
#include "library/flash/td_flash_two_phase_work.h"
#include "library/services/errors.h"

namespace valmeko {
namespace {

// Splits whose vapour is denser than this share of the liquid are checked
// against their own equations (farther from the critical point the pressure
// iterations meet them by far).
constexpr double kCheckedDensities = 0.5;
// Secant steps on the fraction (a halved step counts as one).
constexpr int kFractionPasses = 12;
// The steps end when the bulk density meets D to this (relative) or the
// fraction moves by less than kFractionSettled. Next to the critical point
// the bulk density of the split at a fraction scatters by up to some 1e-8
// from one start to the next (its pressure by some 1e-10): of the splits
// found the one nearest D is taken, if within the loosest density tolerance
// of the TD flash's pressure iteration.
constexpr double kSettledDensity = 1e-13;
constexpr double kFractionSettled = 1e-14;
// Fractions the secant steps may reach: the split at an end is the
// saturation point, which the flashes finish otherwise.
constexpr double kInnerFraction = 1e-12;

// ln of the split's bulk density over D.
double density_miss(double D, const NewtonSplit& s) { return -std::log(D * ((1.0 - s.q) / s.Dl + s.q / s.Dv)); }

// The split at T of fraction q from s, solved once more from itself: the
// solver stops on a step of 1e-6 in its unknowns, and next to the critical
// point, where its matrix is all but singular, that leaves the phases'
// densities some 1e-8 off.
bool refined_at(const CompVec& z, double q, NewtonSplit& s) {
  if (!NewtonSplitAtFraction(z, q, true, s)) return false;
  NewtonSplitAtFraction(z, q, true, s);
  return true;
}

// The split at T of s's fraction: from s's phases, or where that fails
// continued from a saturated end at T as the quality flash does.
bool split_at_fraction(const CompVec& z, NewtonSplit& s) {
  return refined_at(z, s.q, s) ||
         NewtonQualitySplit(s.T, s.P, s.q, z, kQualityGivenT, kQualityMolar, s.Dl, s.Dv, s.x, s.y);
}

// The split at T whose bulk density is D, by secant steps on its fraction
// from s's, each split solved from the last (a step that fails is halved);
// the first step takes the lever rule's fraction of the phases at s's. True
// with s the split nearest D.
bool split_at_density(double D, const CompVec& z, NewtonSplit& s) {
  if (!split_at_fraction(z, s)) return false;
  double q0 = s.q, g0 = density_miss(D, s);
  double q1 = td_two_phase::lever_quality(D, s.Dl, s.Dv);
  NewtonSplit best = s;
  double best_miss = std::abs(g0);
  for (int pass = 0; pass < kFractionPasses && best_miss > kSettledDensity; ++pass) {
    q1 = std::clamp(q1, kInnerFraction, 1.0 - kInnerFraction);
    if (!refined_at(z, q1, s)) {
      q1 = 0.5 * (q1 + s.q);  // halfway back to the last split found
      continue;
    }
    const double g1 = density_miss(D, s);
    if (std::abs(g1) < best_miss) best = s, best_miss = std::abs(g1);
    if (std::abs(q1 - q0) <= kFractionSettled || g1 == g0) break;
    const double next = q1 - g1 * (q1 - q0) / (g1 - g0);
    q0 = q1, g0 = g1, q1 = next;
  }
  s = best;
  return best_miss <= td_two_phase::kLoosestDensityTolerance;
}

}  // namespace

bool SplitSettledAtDensity(double D, const CompVec& z, NewtonSplit& s) {
  if (!(s.q > 0.0 && s.q < 1.0) || !(s.Dv > kCheckedDensities * s.Dl) || NewtonSplitMeetsEquations(z, s)) return true;
  const ErrCmn record = ERRCMN;
  const ErrTxt text = ERRTXT;
  const bool settled = split_at_density(D, z, s) && SoundNewtonSplit(z, s);
  ERRCMN = record, ERRTXT = text;  // the solver's errors are no part of the answer
  return settled;
}

}  // namespace valmeko
