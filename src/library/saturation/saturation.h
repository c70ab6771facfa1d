#pragma once
// Saturation states of pure fluids (and the hand-over of mixtures to the
// bubble- and dew-point solver): start values, saturation at given
// temperature or pressure, iteration bounds and the density between bounds.
//
// Units: K, kPa, mol/dm3. kph: 1 liquid side (bubble point), 2 vapour side
// (dew point), 3 melting line, 4 sublimation line.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Saturation state at temperature t for composition z: pressure p, liquid and
// vapour densities dl, dv, liquid and vapour compositions x, y. On failure the
// critical point of z is returned with the error. kph -1, -2 and -3 are the
// lines of 1, 2 and 3 without the final state check; any other flag than
// those and 1 to 4 is refused with kWrongInputValue, the outputs untouched.
void SATT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);

// Saturation state at pressure p. t is an output; a value between -10000 and 0
// on entry marks |t|, dl, dv (and x, y for a mixture) as start values. A kph
// other than 1 to 4 is refused with kWrongInputValue, the outputs untouched.
void SATP(double p, const CompVec& z, int kph, double& t, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);

// Saturation state whose liquid or vapour density equals d (pure fluids also
// on the melting and sublimation lines). kr returns the branch: 1 liquid, 2
// vapour, 3 melting line, 4 sublimation line. kph -1 asks ordinary and heavy
// water for the lower-temperature liquid root, kph 3 keeps a dense liquid on
// the melting line. On failure the critical point (the triple point on the
// melting branch) is returned with the error: 2 density outside the triple-
// point densities without melting or sublimation line, 160 no convergence.
void SATD(double d, const CompVec& z, int kph, int& kr, double& t, double& p, double& dl, double& dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);

// Starting values on the saturation line. ityp names the given variable (1 T,
// 2 P, 3 D, 4 h, 5 s, 6 e passed in h); iopt 0 normal, 11 Rackett liquid
// density, 12 generalised correlations, 13 T from a saturated density. d is
// the density of phase kph, d2 that of the other phase, xinc its composition.
void SATGUESS(int kph, int ityp, int iopt, int unused, const CompVec& z, double& t, double& p, double& d,
              double& h, double& s, double& d2, CompVec& xinc, int& ierr, std::string& herr);

// Critical (code >= 0) or lowest triple-point (code < 0) values of composition
// z; for a mixture codes 2, 3, 4 choose the density average.
void CRITLMIX(int code, const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// Upper bounds of a saturation iteration on z (icomp its pure component, 0 for
// a mixture): the critical point of a pure fluid.
void SATMAXTP(int icomp, const CompVec& z, double& tmax, double& pmax, double& dmax, int& ierr,
              std::string& herr);

// Density d at (t, p) between the bounds d1 and d2 (either order) by
// safeguarded Newton steps; ierr kIterationNotConverged (no text) after 25
// steps.
void DSATTP(double t, double p, double d1, double d2, const CompVec& z, double& d, int& ierr,
            std::string& herr);

// A liquid-like density da (composition xa) and a vapour-like density db
// (composition xb) of nearly equal pressure at t; p their mean pressure.
void SATDINIT(double t, const CompVec& xa, const CompVec& xb, double& p, double& da, double& db, int& ierr,
              std::string& herr);

// One successive-substitution step on the incipient composition y from the
// feed fugacities fa and incipient fugacities fb.
void XINCIP(CompVec& y, const CompVec& fa, const CompVec& fb, double tol, double& dprev, double& s, int& conv,
            int& ierr, std::string& herr);

}  // namespace valmeko
