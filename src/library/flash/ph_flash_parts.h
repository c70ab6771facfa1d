#pragma once
// The pressure flash's parts (PHFLSH, PSFLSH, PEFLSH) that its files share:
// the dew and bubble sides, the single-phase finish and the two-phase states.
#include "library/flash/ph_flash_work.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace pbfl {

constexpr double kUnplacedPressure = 1e-12;  // kPa: below it the state is solved without the saturation at P

// kSingleUnlessSplit: the single phase, refused where the tangent-plane test
// splits it (see refuse_split_single_phase).
enum class Phase { kSingle, kTwoPhase, kFinish, kVapourIfStable, kSingleUnlessSplit };

// Quality of the value y between the saturated values yl and yv at (T, D), as a code.
double qfract(const PbWork& w, double T, double D, double y, double yl, double yv);

// Dew side: the dew point at P and the decision it allows; yv its value.
Phase dew_side(PbWork& w, double& yv);

// A pure fluid's decision from its saturated values at P (w.T, w.Dl; yv).
Phase pure_decision(PbWork& w, double yv);

// Bubble side: the bubble point at P and the decision it allows.
Phase bubble_side(PbWork& w, double yv, double& tdew, double& dvdew, double& tbub, double& dlbub, CompVec& ybub,
                  double& ylb);

// True for a pure fluid below the end of its equation's saturation line.
bool below_liquid_range(const PbWork& w);

// The given property against its admissible range.
void range_check(PbWork& w);

// The single-phase flash at P, its quality cleaned or put on a saturated end.
void single_phase(PbWork& w);

// Refuses a single phase above a blend's dew-line top that the tangent-plane test splits.
void refuse_split_single_phase(PbWork& w);

// The single-phase flash's vapour at P, taken (true) when stable.
bool stable_vapour(PbWork& w);

// A blend's stable vapour below its lowest dew pressure (true when taken).
bool vapour_below_range(PbWork& w);

// A blend's stable vapour where its dew point at P is not found.
void vapour_without_dew_point(PbWork& w);

// A vapour next to a blend's dew line, kept (true) unless the tangent-plane test splits it.
bool stable_vapour_near_dew(PbWork& w);

// Below kUnplacedPressure: a blend's answer kept only when stable, else the stable vapour.
void dilute_blend_state(PbWork& w);

// A blend's or pseudo-pure fluid's two-phase state between the saturation points at P.
void mixture_two_phase(PbWork& w, double tbub, double tdew, double dlbub, double dvdew, CompVec& ybub,
                       double ylb, double yv);

// A blend's two-phase state just inside its dew line (true when found).
bool near_dew_two_phase(PbWork& w);

// A blend's two-phase state just above its bubble point (true when found).
bool near_bubble_two_phase(PbWork& w, double tbub, double tdew, double ylb, double yv);

}  // namespace pbfl
}  // namespace valmeko
