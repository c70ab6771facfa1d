#pragma once
// Flashes at given temperature or pressure and vapour quality.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// AQFLSH's iFlag: the variable given with the quality.
inline constexpr int kQualityGivenT = 1;  // T and q given, P returned
inline constexpr int kQualityGivenP = 2;  // P and q given, T returned

// The basis kq of a given quality (AQFLSH, PQFLSH, TQFLSH, ABFL2 and its
// wrappers, SATPRX). Any value other than kQualityMass is read as molar.
inline constexpr int kQualityMolar = 1;  // q: moles of vapour per mole of the whole
inline constexpr int kQualityMass = 2;   // q: mass of vapour per mass of the whole

// Molar vapour fraction of the quality q of basis kq between the liquid x and
// the vapour y (inline: a molar quality, the common case, costs one test).
inline double MolarQuality(double q, int kq, const CompVec& x, const CompVec& y) {
  if (kq != kQualityMass) return q;
  const double wl = WMOLMX(x), wv = WMOLMX(y);
  if (wl <= 0.0 || wv <= 0.0) return q;
  const double sum = q / wv + (1.0 - q) / wl;
  return NONZERO(sum) ? (q / wv) / sum : q;
}

// iFlag kQualityGivenT or kQualityGivenP. kq kQualityMass: q is a mass
// quality. qmol: the molar quality of the result, 999 after a failure.
// Errors (names of services/message_numbers.h):
// - a refused argument: kNoFluidSetUp, kInputNotFinite, kInputNotPositive (T
//   or P <= 0), kCompositionSumNotOne, kNegativeMoleFraction;
// - kTemperatureAboveCritical, kPressureAboveCritical: T or P above the top
//   of the saturation line; kWrongInputValue: another iFlag;
// - kQualityOutOfRange: q outside 0..1;
// - q at 0 or 1, or a pure fluid: the saturation points' errors (SATTP's);
//   a pseudo-pure fluid at given P also QITER2's;
// - a blend inside the dome: the two-phase iteration's (ABFL2's); above the
//   top of the bubble or dew line that the iteration starts from, the
//   saturation point's kTemperatureAboveCritical (T given) or
//   kPressureAboveCritical (P given) with that top instead of the
//   iteration's kBubblePointFailed or kDewPointFailed; next to the critical
//   point, where neither the iteration (a split that closes the balance of z
//   to 1e-9), the TP flash nor Newton's steps on the split continued from a
//   saturated end find a split of the quality, kTwoPhaseNotConverged. At
//   given T between the critical point and the dew line's highest
//   temperature the isotherm crosses the dew line twice: a state of q there
//   (q near 1) is the split next to the lower dew point, of the lower of the
//   two pressures (as PQ above the dew line's top answers the split next to
//   the lower bubble point); where the fraction between the two dew points
//   stays above q, kTemperatureAboveCritical;
// - from the final limit check (outer level only): as for TPFLSH.
// After an error of a search (the inputs accepted; an error of 100 or more)
// the given T or P and q stay; the other outputs are 0 and qmol is 999: a
// failed search has no state to hand back. The limit check's errors (below
// 100) come with the state found and its molar quality, as TPFLSH's do.
void AQFLSH(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w,
            double& qmol, int& ierr, std::string& herr);

// PQFLSH and TQFLSH are AQFLSH given P and given T, with its errors.
void PQFLSH(double P, double q, const CompVec& z, int kq, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void TQFLSH(double T, double q, const CompVec& z, int kq, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

}  // namespace valmeko
