#pragma once
// Saturation states at given enthalpy, internal energy or entropy, the
// extremes of those properties along the saturation line that the searches
// need, and the store SATEXTCMN that keeps the extremes together with the
// points of the phase envelope.
//
// Units: K, kPa, mol/dm3, J/mol, J/(mol K). Root slots without a root hold 0.
// Branch flag of a root: 1 liquid side (density at least that of the upper
// bound), 2 vapour side, 3 melting line, 4 sublimation line.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// A point of the phase envelope.
struct EnvelopePoint {
  double t = 0.0, p = 0.0, d = 0.0;
};

// An extreme along the saturation line: temperature, density, value, and the
// composition it was found for (the entropy rows: searched for). Known when
// its value is not zero (enthalpy, energy) or its temperature positive
// (entropy), and then only for that composition.
struct SaturationExtreme {
  double t = -1.0, d = 0.0, value = 0.0;
  CompVec z{};
};

// The extreme e was found for composition z (every mole fraction within 1e-9).
bool ExtremeOf(const SaturationExtreme& e, const CompVec& z);

struct SatExtCmn {
  EnvelopePoint envcritical;  // critical point found on the envelope splines
  EnvelopePoint envtmaxpt;    // maximum-temperature point (cricondentherm)
  EnvelopePoint envpmaxpt;    // maximum-pressure point (cricondenbar)
  SaturationExtreme hmax;     // enthalpy maximum on the saturated-vapour line
  SaturationExtreme emax;     // internal-energy maximum on the saturated-vapour line
  // Entropy extremes: [1] maximum of the saturated-vapour entropy near the
  // critical point, [2] minimum of the saturated-vapour entropy at lower
  // temperature, [0] extreme of the saturated-liquid entropy on the melting line.
  SaturationExtreme sext[3];
  int mixtyp = 0;    // mixture type guessed by the envelope tracer (-1, 1..6, 111)
  int envcrit = 0;   // 0 critical point from the splines, 999 estimated
  int envtmax = 0;   // 0 maximum temperature from the splines, 992 estimated
  int envtype = 0;   // 0 maximum pressure from the splines, 993 estimated
};
extern thread_local constinit SatExtCmn SATEXTCMN;

// Forgets the extremes and the mixture type; level 1 and above also the
// envelope points and the critical-point status.
void ResetSaturationExtremes(int level);

// Saturation states with enthalpy h (internal energy while the energy switch
// of FLASHFLAGS is 1). kph below 3: every root on the liquid-vapour boundary;
// 3 melting line, 4 sublimation line (pure fluids). nroot 0..2. Errors:
// - a refused argument (tag SATE while the energy switch is 1), with no
//   output written: kNoFluidSetUp, kInputNotFinite, kCompositionSumNotOne,
//   kNegativeMoleFraction;
// - kEnthalpyBelowTriplePoint h below the triple-point liquid,
//   kEnthalpyAboveMaximum above the maximum, kEnthalpyAboveTriplePoint above
//   the triple-point vapour on the sublimation line;
// - kSaturationAtHNotConverged: a root search did not converge, or the
//   maximum is unknown; the maximum's search may instead hand back its own
//   error (SATHMAX's, below), without a message of SATH's;
// - from the final limit check on the last root (outer level only): as for
//   TPFLSH.
void SATH(double h, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& ierr, std::string& herr);

// SATH for internal energy e; messages carry the tag SATE. Errors as SATH's.
void SATE(double e, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& ierr, std::string& herr);

// Saturation states with entropy s: up to three roots. Errors:
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kCompositionSumNotOne, kNegativeMoleFraction;
// - kEntropyBelowMinimum, kEntropyAboveMaximum, kEntropyBelowTriplePoint: s
//   outside the reachable range;
// - kSaturationAtSNotConverged: a root search did not converge on a part
//   of the line that holds the value, or no root was found at all;
// - from the final limit check on the last root (outer level only): as for
//   TPFLSH.
void SATS(double s, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& k3, double& t3, double& p3, double& d3, int& ierr,
          std::string& herr);

// Maximum vmax of the saturated-vapour enthalpy (iflag kCaloricEnthalpy) or
// energy (kCaloricEnergy; names in services/flash_flags.h) with its
// temperature t (300 when not found) and vapour density d. A search
// that does not find it reports kIterationNotConverged (or the error of its
// saturation calls).
void SATHMAX(const CompVec& z, int iflag, double& vmax, double& t, double& d, int& ierr, std::string& herr);

// Searches the entropy extremes along the saturation line of z into SATEXTCMN
// (a mixture's vapour maximum from below the top of its envelope, not from
// its widened Tmax). Every entropy row then carries z, found or not: SATS
// searches again only for another composition or after a reset.
void SATSMAX(const CompVec& z, int& ierr, std::string& herr);

}  // namespace valmeko
