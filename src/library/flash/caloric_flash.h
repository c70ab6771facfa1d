#pragma once
// Flashes with a caloric property (enthalpy h, entropy s or internal energy e)
// and temperature, density or the other caloric property given. Each decides
// the phase itself and returns the bulk state with its property set.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// TBFLSH's root flags kr: which of two states at the same T and b is asked for.
inline constexpr int kLowerRoot = 1;   // the lower-density root (as is any value but kHigherRoot)
inline constexpr int kHigherRoot = 2;  // the higher-density root

// State at temperature T [K] and b (h or e [J/mol], s [J/(mol K)]), hab "TH",
// "TS" or "TE". Two states may share T and b: kr kHigherRoot asks for the
// higher-density root, any other value for the lower-density one; the warnings
// kHigherDensityRootTaken and kLowerDensityRootTaken say that another root may
// exist. A pure fluid's state whose density lies on a saturated end
// (OnSaturatedEnd, saturated_end.h) is that end, q 0 or 1 with the incipient
// phase. Errors (names of services/message_numbers.h):
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kInputNotPositive (T <= 0), kCompositionSumNotOne,
//   kNegativeMoleFraction;
// - kNoLiquidRoot: h or e below the isotherm's minimum;
// - kInputOutsideLimits: b outside what the isotherm attains (neither branch
//   holds a root; an entropy below the minimum);
// - kSinglePhaseFlashNotConverged: the single-phase root not found, or not
//   told from the other root; ABFL1's input error (kInvalidInput);
// - a blend's two-phase state: ABFL2's errors;
// - from the final limit check (outer level only): as for TPFLSH; a
//   higher-density root outside the limits (a range-check sum from
//   kDensityOutOfRange up to kAnyLimitButSolid) is tried again as the lower.
// THFLSH, TSFLSH and TEFLSH are TBFLSH with their code, with its errors.
void TBFLSH(double T, double b, const CompVec& z, int kr, const std::string& hab, double& P, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr);
void THFLSH(double T, double h, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void TSFLSH(double T, double s, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void TEFLSH(double T, double e, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// HSEBOUND's iflag: which bounds it finds.
inline constexpr int kBoundsOfIsotherm = 0;  // the isotherm's bracket and range, and its dew point
inline constexpr int kBoundsBubbleSide = 1;  // the bubble side, which narrows them

// Density bracket and attainable range of the property icode (kLetterEnergy,
// kLetterEnthalpy, kLetterEntropy) along the isotherm T. kBoundsOfIsotherm:
// the bracket [Dlow, Dhigh], the extremum density Dext (0 when none), the
// range [vmin, vmax], and below Tmax the dew point (Psat, Dl, Dv, incipient
// liquid xinc) with its value vsat; a dew point call that finds T above the
// envelope leaves vsat 0 and the bracket as above Tmax, the extremum
// included. kBoundsBubbleSide (below Tmax): the bubble
// side, which narrows the bracket and range and returns the saturated-liquid
// value in vsat.
void HSEBOUND(int iflag, int kr, double T, double Tmax, double b, const CompVec& z, int icode, double& Dlow,
              double& Dhigh, double& Dext, double& vmin, double& vmax, double& vsat, double& Psat, double& Dl,
              double& Dv, CompVec& xinc, int& ierr, std::string& herr);

// State at density D [mol/dm3] and b, hab "DH", "DS" or "DE". The output of
// the given property is b itself. Errors:
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kCompositionSumNotOne, kNegativeMoleFraction;
// - kNonPositiveDensityOrPressure: D < 0, or D = 0 with an entropy given;
// - kInputOutsideLimits: b below the saturated value on a dense liquid's
//   second root;
// - kSinglePhaseFlashNotConverged: the single-phase iteration (ABFL1)
//   failed; ABFL1's kInvalidInput;
// - kTwoPhaseNotConverged: the two-phase state ended outside the dome, or
//   the search on the isochore (a blend without a saturation state at D, a
//   water liquid density saturated at two temperatures) found no state;
//   otherwise ABFL2's errors;
// - from the final limit check (outer level only): as for TPFLSH.
// DHFLSH, DSFLSH and DEFLSH are DBFLSH with their code, with its errors.
void DBFLSH(double D, double b, const CompVec& z, const std::string& hab, double& T, double& P, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr);
void DHFLSH(double D, double h, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void DSFLSH(double D, double s, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void DEFLSH(double D, double e, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// State at enthalpy h [J/mol] and entropy s [J/(mol K)]; while the energy
// switch of FLASHFLAGS is 1, h is the internal energy and the e output holds
// the enthalpy. A pure fluid's single phase on a saturated end at its T
// (OnSaturatedEnd, saturated_end.h) is that end: q 0 or 1 with the incipient
// phase, at the saturation pressure. Errors:
// - a refused argument (tag ESFLSH for the energy), with no output written:
//   kNoFluidSetUp, kInputNotFinite, kCompositionSumNotOne,
//   kNegativeMoleFraction;
// - kSinglePhaseFlashNotConverged, kInvalidInput: the single-phase
//   iteration's (ABFL1);
// - kEnthalpyEntropyUnsolved: the search on the pressure for a two-phase
//   state did not meet h; the pressure flashes it calls (PSFLSH) pass on
//   their errors, as listed in ph_flash.h;
// - from the final limit check (outer level only): as for TPFLSH.
void HSFLSH(double h, double s, const CompVec& z, double& T, double& P, double& D, double& Dl, double& Dv,
            CompVec& x, CompVec& y, double& q, double& e, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
// The same from internal energy e and entropy s; h returns the enthalpy.
// Errors as HSFLSH's; a pure fluid's single phase is refused (kInvalidInput:
// ABFL1 does not solve "SE"), a blend's is answered where its search along
// the isentrope from the first saturation root at e meets it.
void ESFLSH(double e, double s, const CompVec& z, double& T, double& P, double& D, double& Dl, double& Dv,
            CompVec& x, CompVec& y, double& q, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
// Single-phase part alone: T and D from h (or e) and s, the density search
// bounded by start1 and start2.
void HSFL1(double h, double s, const CompVec& z, double start1, double start2, double& T, double& D, int& ierr,
           std::string& herr);

}  // namespace valmeko
