#pragma once
// The two-phase state of a mixture at given pressure whose caloric properties
// are given: a secant on the vapour fraction through the pressure-quality
// flash. Along an isobar h, s and e are near linear in q, and the states of
// given q hold them to some 1e-13 also next to a bubble or dew line and for a
// near-azeotrope, where a step in T does not: there the split at (T, P)
// leaves q some 1e-8 uncertain (a glide of some 1e-3 K), and the
// temperature-pressure flash takes a state within 1e-7 of the bubble or dew
// pressure for the single phase.
#include <span>

#include "library/setup/compositions.h"

namespace valmeko {

// A state of the pressure-quality flash.
struct QualityState {
  double q = 0.0, T = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, h = 0.0, s = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
};

// PQFLSH at P [kPa] and the molar vapour fraction q (its message dropped).
QualityState StateAtQuality(double P, double q, const CompVec& z);

// A given caloric property: its letter ('H', 'S' or 'E') and value.
struct CaloricValue {
  char letter = 'S';
  double value = 0.0;
};

// The state's value of the property named by letter.
double CaloricOf(const QualityState& r, char letter);

// True when the state holds every given value to tolerance: relative to
// max(|value|, R T) for h and e, to max(|value|, R) for s.
bool HoldsValues(const QualityState& r, std::span<const CaloricValue> given, double tolerance);

// Secant passes: two reach 1e-12 of the value.
inline constexpr int kQualitySecantPasses = 6;

// From the state at q whose value of given[0] is v, with the first slope
// dv/dq (the phases' difference in that property), each pass flashes at the
// q (within 0..1) where the line through the last two states meets
// given[0]. True when a pass holds every given value to `resolved`, or the
// last pass to `reproduced`; false on a failed flash or a slope of zero.
// `last` is the last state found, `taken` true when there is one.
bool QualitySecant(double P, const CompVec& z, std::span<const CaloricValue> given, double q, double v, double slope,
                   double resolved, double reproduced, QualityState& last, bool& taken);

}  // namespace valmeko
