#pragma once
// The temperature-pressure-density flash's state while it places and solves
// the state (TPDFLSH), and its steps: the start (tpd_flash_start.cpp), the
// placing against the saturation (tpd_flash_bounds.cpp), the single phase
// (tpd_flash_single.cpp), the saturated ends (tpd_flash_saturated_end.cpp) and
// the two phases at the given density (tpd_flash_split.cpp).
#include <string>

#include "library/flash/quality_code_values.h"
#include "library/flash/saturated_end.h"
#include "library/flash/td_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace tpdfl {

enum class Go { kSaturationBounds, kSingle, kTwoPhase, kSplit, kQuality, kFinish };

struct TpdWork {
  TpdWork(double& t, double& p, double& d, const CompVec& comp, int m)
      : T(t), P(p), D(d), z(comp), mode(m), code(m == kGivenTD ? "TD" : "PD") {}
  double &T, &P, &D;
  const CompVec& z;
  const int mode;
  const std::string code;
  std::string message = std::string(kMessageLength, ' ');
  int icomp = 0;
  bool pseudo_pure = false, splines = false;
  double Tc = 0.0, Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
  double Tmin = 0.0;  // lowest temperature of the equation's range
  double Tb = 0.0, Pb = 0.0, Td = 0.0, Pd = 0.0, Dinc = 0.0;
  double Dl_dew = 0.0;  // the dew point's incipient liquid density (w.Dl takes the bubble point's)
  CompVec ybub{}, xdew{}, xbub{};
  int ksat = kSatBoundsSupplied;
  double tol = 0.0;
  bool near_critical = false;
  int dew_code = 0, bubble_code = 0, split_code = 0, check_code = 0;
  bool dew_asked = false;
  bool split_tried = false;
  bool unbounded_split = false;  // a split started without the saturation bounds
  bool outside_bounds = false;   // the density lies beyond the bubble or the dew point
  bool no_saturation = false;    // no saturation state at T or P: a pure fluid placed by its ancillaries, a dilute blend
  bool vapour_below_triple = false;  // a pure fluid's state below its triple-point pressure, taken as a vapour
  bool outside_equation_dome = false;  // a pure fluid's single phase kept only outside its equation's dome
  bool stable_single_only = false;   // a blend's single phase taken after a failed split, if stable
  bool dilute_vapour = false;        // a blend's vapour below the lowest dew pressure of its range, solved already
  double Dl = 0.0, Dv = 0.0, q = kQualitySupercritical;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// The first step given T and D: the pressure of a dilute vapour, or where the
// state goes next.
Go start_temperature_density(TpdWork& w);

// The first step given P and D: a start temperature, and where the state goes next.
Go start_pressure_density(TpdWork& w);

// The state placed by the saturation estimates and the dew and bubble points
// at T or P: single phase, two-phase or finished.
Go saturation_bounds(TpdWork& w);

// The single phase at the given pair solved, checked and given its quality.
Go single_phase(TpdWork& w);

// Whether the state's density lies on the bubble (dew) end of the saturation
// points at T or P, at that point's pressure.
bool on_end(const TpdWork& w, SaturatedEnd end);

// A single phase within kSaturatedEndMargin beyond a saturated end takes q 0 or 1.
void onto_saturated_end(TpdWork& w);

// A blend's single phase on a saturated end takes that point's incipient phase.
void blend_end_phases(TpdWork& w);

void report(TpdWork& w, int number, const std::string& tag, const std::string& text2, double value);

// The state check's code at (T, D): 0 for a state whose derivatives are sound.
int state_check(const TpdWork& w);

// A blend's single phase taken after its split failed: true (the split's
// error stands) unless the tangent-plane test finds it stable.
bool unstable_single(TpdWork& w);

// The general two-phase flash of a mixture from the start densities in Dl, Dv.
Go split(TpdWork& w);

// A saturated end's pressure at its density D (see the definition).
void saturated_end_pressure(TpdWork& w, double D);

// A blend's liquid that the stability test calls two-phase after a failed
// split: two liquids at the given density. kQuality when single phase.
Go liquid_liquid(TpdWork& w);

// A blend's state whose split failed, found instead as the TP flash's state
// of bulk density D along the isotherm of the given T (the pressure searched
// from start) or along the isobar of the given P (the temperature searched
// from start): near the top of the envelope the saturation points that bound
// the split may not exist at T or P (above the critical point the envelope
// has two dew points at T, and two bubble points at P below the highest
// pressure), or the split between them may not converge. True with the state
// in w (a single phase with quality kNoQuality); false, w untouched, when
// the TP flash fails or no state of density D is found.
bool state_by_tp_flash(TpdWork& w, double start);

// A blend's split in w at the given T and D (the TP flash's split at a
// searched pressure) settled next to the critical point, where those splits
// miss their fugacities by up to some 5e-7 (near_critical_split.h): true
// with w unchanged or the settled split in it, false where it cannot be
// settled. A single phase in w stays.
bool settled_near_critical_point(TpdWork& w);

// A blend with a dew point but no bubble point at T whose split failed.
// kQuality when the single phase stays.
Go split_without_bubble_point(TpdWork& w);

}  // namespace tpdfl
}  // namespace valmeko
