/*
 * Steps the vapour fraction at fixed pressure until the flashed state carries the given caloric
 * values. StateAtQuality supplies a state, CaloricOf reads one property from it, and HoldsValues
 * tests the given ones together. The first given value alone steers the secant, so the span must
 * not be empty.
 */
#include "library/flash/quality_secant.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/flash/quality_flash.h"
#include "library/properties/evaluation.h"
#include "library/services/message_numbers.h"

namespace valmeko {

QualityState StateAtQuality(double P, double q, const CompVec& z) {
  QualityState r;
  r.q = q;
  double cv = 0.0, cp = 0.0, sound = 0.0;
  std::string herr;
  PQFLSH(P, q, z, kQualityMolar, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, cv, cp, sound, r.ierr, herr);
  return r;
}

double CaloricOf(const QualityState& r, char letter) { return letter == 'S' ? r.s : (letter == 'E' ? r.e : r.h); }

bool HoldsValues(const QualityState& r, std::span<const CaloricValue> given, double tolerance) {
  return std::all_of(given.begin(), given.end(), [&](const CaloricValue& g) {
    const double scale = g.letter == 'S' ? GasConstant() : GasConstant() * r.T;
    return std::abs(CaloricOf(r, g.letter) - g.value) <= tolerance * std::max(std::abs(g.value), scale);
  });
}

bool QualitySecant(double P, const CompVec& z, std::span<const CaloricValue> given, double q, double v, double slope,
                   double resolved, double reproduced, QualityState& last, bool& taken) {
  taken = false;
  const char letter = given.front().letter;
  const double target = given.front().value;
  for (int pass = 1; pass <= kQualitySecantPasses; ++pass) {
    if (!(std::abs(slope) > 0.0)) return false;
    // From q 0.4 with v 100, target 130 and slope 200 the next fraction is 0.4 + 30/200 = 0.55.
    const QualityState r = StateAtQuality(P, std::clamp(q - (v - target) / slope, 0.0, 1.0), z);
    if (StopsTheCall(r.ierr)) return false;
    last = r, taken = true;
    if (HoldsValues(r, given, resolved)) return true;
    if (pass == kQualitySecantPasses) return HoldsValues(r, given, reproduced);
    const double value = CaloricOf(r, letter);
    // A clamped step may repeat q; the old slope then stays, which avoids dividing by zero. Equal
    // values keep it too, as a slope of zero would end the search.
    if (r.q != q && value != v) slope = (value - v) / (r.q - q);
    q = r.q, v = value;
  }
  return false;
}

}  // namespace valmeko
