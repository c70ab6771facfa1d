#pragma once
// Pieces of the envelope tracer shared between its march and its finishing
// steps (not for other subsystems).
#include "library/setup/compositions.h"

namespace valmeko {

// A point of the envelope: T, the density of the feed-composition phase, P,
// the density and composition of the incipient phase.
struct EnvPoint {
  double t = 0.0, d = 0.0, p = 0.0, dinc = 0.0;
  CompVec xinc{};
};

// Writes pt into node row `row` (every column, h and s from the equation of state).
void WriteEnvelopeRow(int row, const EnvPoint& pt, const CompVec& z);

// The finishing steps of a trace whose first traced point is row first_row:
// the low-density rows, removal of pressure outliers near the dense end, the
// splines, the temperature extremes, the mixture type and the critical,
// maximum-temperature and maximum-pressure points. dc is the critical
// density estimate of z.
void FinishEnvelope(int first_row, const CompVec& z, double dc);

}  // namespace valmeko

namespace valmeko {

// Start values of a mixture saturation state from the envelope splines: ityp
// (phase_codes.h) kGuessGivenT, kGuessGivenP, kGuessGivenD (the feed-phase
// density), kGuessGivenH or kGuessGivenS given, a negative ityp the point
// where the variable -ityp is stationary, kGuessFirstDerivative or
// kGuessSecondDerivative plus a variable's ityp its first or second
// derivative at D (into d2). The other
// values of the state come from the splines; ierr kFailedWithoutMessage when no
// root is found.
void EnvelopeGuess(int kph, int ityp, const CompVec& z, double dc, double& t, double& p, double& d, double& h,
                   double& s, double& d2, CompVec& xinc, int& ierr);

}  // namespace valmeko
