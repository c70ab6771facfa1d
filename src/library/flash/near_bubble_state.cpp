#include "library/flash/near_bubble_state.h"

#include <cmath>
#include <string>

#include "library/flash/tp_flash.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

// A state that holds its value to this is resolved; one that holds it only to
// the looser one is taken after the last pass.
constexpr double kResolved = 1e-12;
constexpr double kReproduced = 1e-9;
constexpr int kPasses = 8;  // secant passes: two to four reach kResolved

// The temperature-pressure flash at T and P as a state of the quality flash's form.
QualityState split_at(double T, double P, const CompVec& z) {
  QualityState r;
  r.T = T;
  double cv = 0.0, cp = 0.0, sound = 0.0;
  std::string herr;
  TPFLSH(T, P, z, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, cv, cp, sound, r.ierr, herr);
  return r;
}

bool two_phase(const QualityState& r) { return !StopsTheCall(r.ierr) && r.q > 0.0 && r.q < 1.0; }

}  // namespace

bool NearBubbleTwoPhase(double P, char letter, double b, const CompVec& z, const BubbleValue& bubble, double slope,
                        QualityState& state) {
  const CaloricValue given[] = {{letter, b}};
  QualityState at_bubble;  // the bubble point's value, whichever letter
  at_bubble.T = bubble.T;
  at_bubble.h = at_bubble.s = at_bubble.e = bubble.value;
  const bool on_bubble = HoldsValues(at_bubble, given, kResolved);
  if (!(b > bubble.value) && !on_bubble) return false;
  double T = bubble.T, v = bubble.value;
  for (int pass = 1; pass <= kPasses && !on_bubble; ++pass) {
    if (!(std::abs(slope) > 0.0)) return false;
    const QualityState r = split_at(T + (b - v) / slope, P, z);
    if (StopsTheCall(r.ierr)) return false;
    // A temperature the TP flash still finds single phase lies within the
    // resolution of its bubble point (1e-10 in P): a value that the bubble
    // point holds to kReproduced is that point's.
    if (!two_phase(r)) {
      if (!HoldsValues(at_bubble, given, kReproduced)) return false;
      break;
    }
    const double value = CaloricOf(r, letter);
    if (HoldsValues(r, given, pass == kPasses ? kReproduced : kResolved)) {
      state = r;
      return true;
    }
    if (r.T != T && value != v) slope = (value - v) / (r.T - T);
    T = r.T, v = value;
  }
  // On the bubble point: the quality flash's saturated liquid (q 0).
  state = StateAtQuality(P, 0.0, z);
  return !StopsTheCall(state.ierr) && HoldsValues(at_bubble, given, kReproduced);
}

}  // namespace valmeko
