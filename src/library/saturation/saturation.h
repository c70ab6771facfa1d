#pragma once
// Saturation states of pure fluids (and the hand-over of mixtures to the
// bubble- and dew-point solver): start values, saturation at given
// temperature or pressure, iteration bounds and the density between bounds.
//
// Units: K, kPa, mol/dm3. kph: 1 liquid side (bubble point), 2 vapour side
// (dew point), 3 melting line, 4 sublimation line.
#include <optional>
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// What a saturation call at given temperature or pressure asks for, valued
// as SATT's and SATP's kph. The unchecked kinds (at given temperature only)
// skip the final check of the state; the start estimates, the saturation
// store and the blend solvers also treat them as kinds of their own.
enum class SatKind : int {
  kBubblePoint = 1,           // liquid side
  kDewPoint = 2,              // vapour side
  kMeltingLine = 3,
  kSublimationLine = 4,
  kBubblePointUnchecked = -1,
  kDewPointUnchecked = -2,
  kMeltingLineUnchecked = -3,
};

// A saturation state and its error number: t, p, liquid and vapour densities
// dl, dv, liquid and vapour compositions x, y.
struct SatState {
  double t = 0.0;
  double p = 0.0;
  double dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
};

// Start values of a saturation call at given pressure: temperature, both
// densities and, for a blend, both phase compositions. Start values that are
// none (zero densities, a phase of no composition) are not used.
struct SatStart {
  double t = 0.0;
  double dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
};

// Start values as SATP's callers mark them: a t between -10000 and 0 on entry
// marks |t|, dl, dv, x and y as start values.
inline bool MarksSatStart(double t) { return t > -10000.0 && t < 0.0; }
inline std::optional<SatStart> MarkedSatStart(double t, double dl, double dv, const CompVec& x, const CompVec& y) {
  if (!MarksSatStart(t)) return std::nullopt;
  return SatStart{-t, dl, dv, x, y};
}

// Saturation state of the kind asked for at temperature t for composition z
// (t given, p, dl, dv, x, y found), with its error number; the message goes
// to herr, which the caller's string holds. On failure the state is the
// critical point of z with the error, as SATT returns it.
// `held` is the state the caller holds on entry: a call that is refused (a
// kind outside the set, error 159; a t or z that cannot be used) or not made
// (nested inside a blend's SATTP) returns it unchanged, the melting and
// sublimation lines keep its x, and a blend's store of failed calls matches
// requests on it.
SatState SaturationAtT(double t, const CompVec& z, SatKind kind, std::string& herr, const SatState& held = {});

// Saturation state of the kind asked for at pressure p (p given, t, dl, dv, x,
// y found), as SATP returns it; the unchecked kinds are refused. The search
// starts from `start` when one is given and usable (a positive t and
// densities, for a blend two compositions), else from the estimates. `held`
// as for SaturationAtT (its t is no start value).
SatState SaturationAtP(double p, const CompVec& z, SatKind kind, std::string& herr,
                       const std::optional<SatStart>& start = std::nullopt, const SatState& held = {});

// The library's interface: SaturationAtT and SaturationAtP in and out by the
// arguments (solved on them in place).
//
// Saturation state at temperature t for composition z: pressure p, liquid and
// vapour densities dl, dv, liquid and vapour compositions x, y. On failure the
// critical point of z is returned with the error. kph -1, -2 and -3 are the
// lines of 1, 2 and 3 without the final state check; any other flag than
// those and 1 to 4 is refused with kWrongInputValue, the outputs untouched.
// Returns at once, writing nothing, inside a blend's SATTP. Errors (names of
// services/message_numbers.h):
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kInputNotPositive (t <= 0), kCompositionSumNotOne,
//   kNegativeMoleFraction; kWrongInputValue (kph);
// - kTemperatureAboveCritical: t above the pure fluid's critical temperature
//   or above the blend's envelope;
// - kSaturationAtTNotConverged: no saturation state found;
// - on the melting and sublimation lines (kph 3, 4, and a pure fluid's
//   liquid or vapour side below its triple point): the line's own errors
//   (MELTT, SUBLMX) and the density solver's (kDensityNotConverged and its
//   kin, density_solver.h);
// - a blend solved by SATTP passes on SATTP's error;
// - a failure the store of failed calls kept for the same request is
//   returned again, with its number and message;
// - from the final limit check (outer level, kph 1 to 4 only): as for TPFLSH.
void SATT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);

// Saturation state at pressure p. t is an output; a value between -10000 and 0
// on entry marks |t|, dl, dv (and x, y for a mixture) as start values. A kph
// other than 1 to 4 is refused with kWrongInputValue, the outputs untouched.
// Returns at once, writing nothing, inside a blend's SATTP. Errors:
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kInputNotPositive (p <= 0), kCompositionSumNotOne,
//   kNegativeMoleFraction; kWrongInputValue (kph);
// - kPressureAboveCritical: p above the top of the saturation line (the
//   pure fluid's critical pressure, the blend's highest envelope pressure);
// - kSaturationAtPNotConverged: no saturation state found;
// - kph 3, 4: the melting or sublimation line's own errors (MELTP, SUBLP)
//   and the density solver's; below the triple point of a fluid without a
//   sublimation line SUBLP's error comes back as a warning, with the
//   triple-point vapour;
// - a blend passes on SATTP's error;
// - a failure kept by the store of failed calls, returned again;
// - from the final limit check (outer level only): as for TPFLSH.
void SATP(double p, const CompVec& z, int kph, double& t, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);

// Saturation state whose liquid or vapour density equals d (pure fluids also
// on the melting and sublimation lines). kr returns the branch as a phase
// code (phase_codes.h): kPhaseLiquid, kPhaseVapour, kPhaseMelting (a liquid
// denser than at the triple point) or kPhaseSublimation. kph -1 asks ordinary
// and heavy water for the lower-temperature liquid root, kph 3 keeps a dense
// liquid on the melting line. On failure the critical point (the triple point on the
// melting branch) is returned with the error. Errors:
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kInputNotPositive (d < 0), kCompositionSumNotOne,
//   kNegativeMoleFraction;
// - kDensityOutOfRange: d above the triple-point liquid or below the
//   triple-point vapour of a pure fluid without a melting or sublimation
//   line;
// - kSaturationAtDNotConverged: no convergence;
// - from the final limit check (outer level only): as for TPFLSH.
void SATD(double d, const CompVec& z, int kph, int& kr, double& t, double& p, double& dl, double& dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);

// Starting values on the saturation line. ityp names the given variable (1 T,
// 2 P, 3 D, 4 h, 5 s, 6 e passed in h); iopt 0 normal, 11 Rackett liquid
// density, 12 generalised correlations, 13 T from a saturated density. d is
// the density of phase kph, d2 that of the other phase, xinc its composition.
void SATGUESS(int kph, int ityp, int iopt, int unused, const CompVec& z, double& t, double& p, double& d,
              double& h, double& s, double& d2, CompVec& xinc, int& ierr, std::string& herr);

// CRITLMIX's code: which point, and for a mixture how Dc is averaged.
inline constexpr int kTriplePointValues = -1;    // the triple point (any code below 0)
inline constexpr int kCriticalByMoles = 1;       // Dc averaged by mole fractions (any other code from 0)
inline constexpr int kCriticalByMass = 2;        // Dc averaged by mass fractions
inline constexpr int kCriticalByVolume = 3;      // the molar volumes averaged
inline constexpr int kCriticalByMassVolume = 4;  // the specific volumes averaged by mass
inline constexpr bool IsTriplePointCode(int code) { return code < 0; }

// Critical or lowest triple-point values of composition z, as code asks.
void CRITLMIX(int code, const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// Upper bounds of a saturation iteration on z (icomp its pure component, 0 for
// a mixture): the critical point of a pure fluid; for a mixture without
// envelope splines the estimated top of its envelope (maximum temperature and
// pressure) widened by kMixtureBoundWidening.
inline constexpr double kMixtureBoundWidening = 1.5;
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
