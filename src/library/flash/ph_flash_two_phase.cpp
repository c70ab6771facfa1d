// The pressure flash's two-phase states of a blend or a pseudo-pure fluid:
// next to the dew or the bubble point from that point, elsewhere the two-phase
// iteration between the saturation points at P.
#include "library/flash/input_codes.h"
#include "library/flash/near_bubble_state.h"
#include "library/flash/near_dew_state.h"
#include "library/flash/ph_flash.h"
#include "library/flash/ph_flash_parts.h"
#include "library/flash/quality_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace pbfl {
namespace {

int property_code(char letter) {
  return letter == 'H' ? kLetterEnthalpy : (letter == 'S' ? kLetterEntropy : kLetterEnergy);
}

}  // namespace

void mixture_two_phase(PbWork& w, double tbub, double tdew, double dlbub, double dvdew, CompVec& ybub,
                       double ylb, double yv) {
  if (w.pseudo_pure) {
    w.q = qfract(w, w.T, w.D, w.b, ylb, yv);
    w.T = w.q * tdew + (1.0 - w.q) * tbub;
    QITER2(w.T, w.P, w.q, w.b, property_code(w.letter), w.Dl, w.Dv, w.ierr, w.herr);
  } else {
    double pbub = 0.0, pdew = 0.0, P = w.P;
    CompVec xdew = w.x;
    ABFL2(w.code, w.P, w.b, *w.z, kQualityMolar, kSatBoundsSupplied, tbub, tdew, pbub, pdew, dlbub, dvdew, ybub, xdew,
          w.T, P, w.Dl, w.Dv, w.x, w.y, w.q, w.ierr, w.herr);
  }
  range_check(w);
}

namespace {

// The pressure flash's state from one of the quality flash's form.
void take_state(PbWork& w, const QualityState& r) {
  w.T = r.T, w.D = r.D, w.Dl = r.Dl, w.Dv = r.Dv, w.x = r.x, w.y = r.y, w.q = r.q, w.ierr = r.ierr;
  w.herr.clear();
  range_check(w);
}

}  // namespace

// A blend's state just inside its dew line: the two-phase state from the dew
// point, as the single-phase flash would find a supersaturated vapour there.
bool near_dew_two_phase(PbWork& w) {
  QualityState r;
  if (!NearDewTwoPhase(w.P, w.letter, w.b, *w.z, r)) return false;
  take_state(w, r);
  return true;
}

// A blend's value above the bubble point's (ylb at tbub) by at most
// kNearBubble of the span to the dew point's (yv at tdew), both points found:
// the two-phase state from the bubble point, as the single-phase flash would
// find a superheated liquid there. True when found, the state in w. Not for
// a glide below kLeastGlide: a near-azeotrope's splits at given T scatter in
// q next to the bubble point (R507A at 103 kPa, glide 6e-4 K: q 2.4e-3 at
// 1.6e-9 K above it, the TP flash's liquid below).
bool near_bubble_two_phase(PbWork& w, double tbub, double tdew, double ylb, double yv) {
  if (w.icomp != 0 || w.pseudo_pure || StopsTheCall(w.bubble_error) || StopsTheCall(w.dew_error)) return false;
  if (!(w.b > ylb && w.b - ylb <= kNearBubble * (yv - ylb) && tdew - tbub >= kLeastGlide)) return false;
  QualityState r;
  if (!NearBubbleTwoPhase(w.P, w.letter, w.b, *w.z, {tbub, ylb}, (yv - ylb) / (tdew - tbub), r)) return false;
  take_state(w, r);
  return true;
}

}  // namespace pbfl
}  // namespace valmeko
