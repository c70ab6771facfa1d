// What the parts of the two-phase temperature-density flash share: its
// tolerances, the state of one call (TdWork), the outputs it writes, and the
// last call's results and bracket ends.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "library/flash/balance_miss.h"
#include "library/flash/iteration_history.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_split.h"
#include "library/flash/quality_codes.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace td_two_phase {

constexpr int kMaxPasses = 40;
constexpr int kBracketedPasses = 12;  // passes of the iteration between exact ends
// Tolerance on ln(bulk density) - ln(D): the first passes hold the split to a
// tenth of the density the state must reproduce (1e-8), later ones relax it
// towards that, never beyond.
constexpr double kDensityTolerance = 1e-9;
constexpr double kLoosestDensityTolerance = 8e-9;
// Largest miss of the balance of z a state may leave. Near an azeotrope the
// vapour fraction of a split at given T and P is only fixed to some 1e-8,
// since the phases hardly differ; it then takes the lever rule's value at the
// given density, which moves the balance by that miss times |y - x|. A
// split's phases close the balance at its own fraction to some 1e-14: the
// first passes ask for kBalance, later ones relax it towards
// kLoosestBalance, as they relax the density tolerance.
constexpr double kBalance = 1e-12;
constexpr double kLoosestBalance = 1e-9;
// Bubble and dew pressures closer than this (relative) are one point: the
// pressure then has no bracket. A near-azeotrope's glide of 1e-8 still
// brackets it.
constexpr double kSameEndPressure = 1e-13;

// Source of a bubble- or dew-point value.
enum Source { kEstimate = 0, kExactDemanded = 1, kExact = 2 };

// Results of the last call that ended without an error that stops the call,
// and the end points of the last bracket (rewritten by every call, whatever
// its outcome).
struct LastCall {
  double P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  double Pb = 0.0, Pd = 0.0;
  CompVec yb{};  // incipient vapour at the bubble point
  CompVec xd{};  // incipient liquid at the dew point
};
extern thread_local LastCall last_call;

struct Outputs {
  double& P;
  double& Dl;
  double& Dv;
  CompVec& x;
  CompVec& y;
  double& q;
  int& ierr;
  std::string& herr;
};

struct TdWork {
  double T = 0.0, D = 0.0;
  const CompVec* z = nullptr;
  int icomp = 0;
  bool pseudo_pure = false;
  bool reuse = false;
  double Tm = 0.0, Pm = 0.0, Dm = 0.0;
  Source bubble = kEstimate, dew = kEstimate;
  double Dv_bubble = 0.0, Dl_dew = 0.0;  // incipient phases' densities of the exact ends
  int c = 1, n = 0;
  double tol = kDensityTolerance;
  double balance = kBalance;
  IterState it;
};

enum class Step { kFinish, kContinue, kRestart };

double density_quality(const TdWork& w, double P, double Dl, double Dv);
double lever_quality(double D, double Dl, double Dv);
void order_densities(const TdWork& w, double& Dl, double& Dv);
void report(int number, double value, Outputs& o);
bool converged(const TdWork& w, Outputs& o, double f);
double density_residual(const TdWork& w, const Outputs& o);

// The saturated ends at T (td_flash_ends.cpp).
void exact_bubble_point(TdWork& w, Outputs& o);
void exact_dew_point(TdWork& w, Outputs& o);
Step bubble_point(TdWork& w, Outputs& o);
Step dew_point(TdWork& w, Outputs& o);
bool on_bubble_end(const TdWork& w, const Outputs& o);
bool on_dew_end(const TdWork& w, const Outputs& o);
void finish_on_bubble_point(TdWork& w, Outputs& o);
void finish_on_dew_point(TdWork& w, Outputs& o);

// The pressure between exact ends (td_flash_between_ends.cpp).
bool model_start(const TdWork& w, Outputs& o);
bool pressure_between_ends(TdWork& w, Outputs& o);

// A blend's split next to the critical point that misses its own equations
// (balance of z, phase pressures, fugacities) by more than 1e-9 is replaced
// by the split at T of bulk density D solved by Newton steps, or refused
// (kTwoPhaseNotConverged) where that fails or is not sound
// (td_flash_near_critical.cpp).
void settle_next_to_critical_point(const TdWork& w, Outputs& o);

}  // namespace td_two_phase
}  // namespace valmeko
