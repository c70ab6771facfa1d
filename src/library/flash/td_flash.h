#pragma once
// Flashes at given temperature and density (and pressure and density): the
// two-phase worker and the complete flash that decides the phase.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Two-phase state at temperature T [K] and overall density D [mol/dm3]:
// pressure, phase densities and compositions and the molar vapour fraction q.
// For a mixture the pressure is iterated through TPFL2 until the bulk density
// equals D; a pure fluid gives its saturation state at T with q from the lever
// rule on specific volumes. A negative T asks for the results of the last call
// that ended without an error that stops the call as start values; T is then
// set to its magnitude. Errors kInputNotPositive (D <= 0 or T = 0) and
// kTwoPhaseNotConverged (D outside the bubble-dew densities, no convergence);
// the error or warning of the saturation point at T it started from (SATT's).
void TDFL2(double& T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);

// TPDFLSH's modes: which two of T, P and D are given.
inline constexpr int kGivenTD = 1;  // T and D given, P returned
inline constexpr int kGivenTP = 2;  // T and P given (handed to TPFLSH), D returned
inline constexpr int kGivenPD = 3;  // P and D given, T returned

// Complete state from two of T [K], P [kPa] and D [mol/dm3]: mode 1 T and D
// given (P returned), mode 2 T and P (handed to TPFLSH), mode 3 P and D (T
// returned). q is the molar vapour fraction or a quality code; e, h, s, Cv,
// Cp, w are those of the bulk state. A density on a saturated end
// (OnSaturatedEnd, saturated_end.h: within 1e-12 of it, either side, at its
// pressure) is that end: q 0 or 1 with the incipient phase in Dv, y or Dl, x.
// Errors (names of services/message_numbers.h):
// - mode 2: TPFLSH's;
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kInputNotPositive (mode 1: T <= 0, D < 0),
//   kCompositionSumNotOne, kNegativeMoleFraction;
// - kNonPositiveDensityOrPressure (mode 3): D <= 0 or P = 0;
// - kPseudoPureTwoPhase: a pseudo-pure fluid's state inside the two-phase
//   region;
// - kDewPointFailed: a pure fluid's saturation point at T or P failed and its
//   ancillaries do not place the state in one phase, or (mode 3, below the
//   triple-point pressure) the state found is off the vapour's branch (the
//   saturation message as the second text);
// - kDensityNotConverged, kSupercriticalDensityNotConverged (mode 3): no
//   temperature found for P and D below or above the highest saturation
//   pressure;
// - a blend's two-phase split: TDFL2's errors (mode 1) or ABFL2's (mode 3);
//   in mode 1 reported again under the tag TDFLSH when a split at the
//   state's own pressure cannot reach D (kTwoPhaseNotConverged for a split
//   rejected without a message); in mode 3 without a dew point, again when
//   the single phase taken instead is not stable; kTemperatureAboveCritical
//   for a split next to the critical point that the state check keeps
//   two-phase;
// - a pseudo-pure fluid's two-phase temperature (mode 3): QITER2's error;
// - from the final limit check (outer level only): as for TPFLSH.
void TPDFLSH(double& T, double& P, double& D, const CompVec& z, int mode, double& Dl, double& Dv, CompVec& x,
             CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
             std::string& herr);

// TDFLSH and PDFLSH are TPDFLSH's modes 1 and 3, with its errors.
void TDFLSH(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void PDFLSH(double P, double D, const CompVec& z, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

}  // namespace valmeko
