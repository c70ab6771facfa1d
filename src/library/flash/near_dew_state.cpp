#include "library/flash/near_dew_state.h"

#include "library/properties/caloric.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

// A state that holds its value to this is resolved; one that holds it only to
// the looser one is taken after the last pass.
constexpr double kResolved = 1e-12;
constexpr double kReproduced = 1e-9;

}  // namespace

bool NearDewTwoPhase(double P, char letter, double b, const CompVec& z, QualityState& state) {
  const QualityState dew = StateAtQuality(P, 1.0, z);
  if (StopsTheCall(dew.ierr)) return false;
  const CaloricValue given[] = {{letter, b}};
  if (HoldsValues(dew, given, kResolved)) {
    state = dew;
    return true;
  }
  const double v = CaloricOf(dew, letter);
  if (!(b < v)) return false;
  // The first slope: the difference between the vapour and the incipient liquid.
  const double slope = CaloricProperty(letter, dew.T, dew.Dv, dew.y) - CaloricProperty(letter, dew.T, dew.Dl, dew.x);
  bool taken = false;
  return QualitySecant(P, z, given, 1.0, v, slope, kResolved, kReproduced, state, taken);
}

}  // namespace valmeko
