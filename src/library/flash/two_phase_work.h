#pragma once
// The working state of one general two-phase flash (ABFL2), shared by its
// steps: the saturation bounds and outputs of the call, the inputs decoded
// and what the iteration has learnt so far. For the two-phase flash's own
// files only.
#include <array>
#include <cstddef>
#include <string>

#include "library/flash/iteration_history.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tie_line_kvalues.h"
#include "library/flash/two_phase_isobar_store.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace two_phase {

inline constexpr int kMaxPasses = 40;  // passes of the iteration before it gives up
// Loosest residual (quality, or h, s, e over the span of the bounds) a
// two-phase state is accepted with: the phases then close the balance of z
// and reproduce h and s well within 1e-7.
inline constexpr double kLoosestTolerance = 1e-8;
// Least residual a state given its density with h, s or e is iterated to
// before the passes loosen it: such states carry no span of the bounds to
// scale their residual by (see accepted_residual).
inline constexpr double kDensityFirstTolerance = 1e-14;
// Largest miss of the balance of z, max|z - (1-q) x - q y|, a quality residual
// may leave at the first passes: the split's phases close the balance at its
// own vapour fraction to some 1e-14, and the given fraction then to this.
inline constexpr double kFirstPassBalance = 1e-12;
inline constexpr int kMaxKnown = 2 + kIsobarStatesPerSlot + kMaxPasses;  // the ends, the kept states and every pass

// Saturation bounds of one call (arguments 7 to 14 of ABFL2).
struct Bounds {
  double& tbub;
  double& tdew;
  double& pbub;
  double& pdew;
  double& Dlbub;
  double& Dvdew;
  CompVec& ybub;
  CompVec& xdew;
};

// The outputs of one call.
struct State {
  double& T;
  double& P;
  double& Dl;
  double& Dv;
  CompVec& x;
  CompVec& y;
  double& q;
  int& ierr;
  std::string& herr;
};

// h, s or e of the two phases of a split, with the split they belong to.
struct PhaseValues {
  bool set = false;
  double T = 0.0, Dl = 0.0, Dv = 0.0, liquid = 0.0, vapour = 0.0;
  CompVec x{}, y{};
};

struct Ab2 {
  std::string ncode, tag;
  char c1 = ' ', c2 = ' ';
  int ia = 0, ib = 0;
  double a2 = 0.0, b2 = 0.0, Dg = 0.0;
  const CompVec* z = nullptr;
  int kq = kQualityMolar;
  int icomp = 0;
  double Tcs = 0.0, Pcs = 0.0, Dcs = 0.0, Tmin = 0.0;
  double tol = 1e-8, scale = 1.0;
  double balance = kFirstPassBalance;  // loosened with the passes as tol is
  double q_raw = 0.5;  // start quality before it is clamped into (0, 1)
  double bounds_span = 1.0;  // relative span of the saturation bounds
  bool bubble_estimated = false;
  bool caloric_at_density = false;  // "DH", "DS" or "DE"
  // Given its density: tbub is the saturation temperature of that density
  // (not an estimate of the state's temperature).
  bool saturated_start = true;
  double r_bubble = 0.0;  // residual of the second property at the bubble point
  // Both saturated ends with their residuals, when the iteration has them
  // and they are neither near the critical point nor below kLowPressure.
  bool ends_known = false;
  bool low_pressure = false;  // bounds below kLowPressure
  bool bounds_start = false;   // below kLowPressure, the first split started from the bounds
  bool trial_start = false;    // below kLowPressure, the first split started from two trial compositions
  // Below kLowPressure, started from the bounds: the K-values between their
  // tie lines, which place each pass by a vapour fraction, and the bracket of
  // the root in that fraction with the last successful pass.
  bool kvalue_steps = false;
  bool kvalues_refused = false;  // the run after one they did not bring to the root: from the tie lines alone
  TieLineKValues kvalues;
  double model_low = 0.0, model_high = 1.0;
  bool model_last_set = false;
  double model_last_q = 0.0, model_last_f = 0.0;
  double x_bubble = 0.0, x_dew = 0.0, r_dew = 0.0;
  IterState it;
  CompVec xsave{}, ysave{};
  // The phases' values the last residual evaluated: the lever on the
  // accepted split takes them from here (a cache, hence mutable).
  mutable PhaseValues values;
  // At given P with h, s or e: the states kept at this pressure, and the
  // points of the residual known so far (the ends, those states and the
  // passes) when there are such states.
  const TwoPhaseIsobarStore::Slot* isobar = nullptr;
  const TwoPhaseState* repeat = nullptr;  // the kept state of a flash given the same value
  struct Known {
    double x = 0.0, f = 0.0;
  };
  std::array<Known, kMaxKnown> known{};
  int n_known = 0;
  // Or, with no state kept at this pressure, those of a nearby pressure,
  // mapped on this one's glide: approximate points of the residual, which
  // place the first pass and give the slope of the step after it.
  const TwoPhaseIsobarStore::Slot* neighbour = nullptr;
  std::array<Known, 2 + kIsobarStatesPerSlot> mapped{};
  std::array<double, 2 + kIsobarStatesPerSlot> mapped_q{};  // fraction of the glide of each mapped state
  int n_mapped = 0;
  double neighbour_start = 0.0;  // the first pass's temperature from the nearby pressures
};

enum class Go { kIterate, kExit, kNoConvergence };

inline void add_known(Ab2& a, double x, double f) {
  if (a.n_known < kMaxKnown) a.known[static_cast<std::size_t>(a.n_known++)] = {x, f};
}

// Given P with h, s or e.
inline bool caloric_at_pressure(const Ab2& a) { return a.c1 == 'P' && (a.c2 == 'H' || a.c2 == 'S' || a.c2 == 'E'); }

inline double hsep(const Ab2& a, double T, double D, const CompVec& comp) {
  double v = 0.0;
  HSEPRP(a.ib, T, D, comp, v);
  return v;
}

inline double mass_quality(double q, const CompVec& x, const CompVec& y) {
  double qm = 0.0, wl = 0.0, wv = 0.0;
  CompVec xm{}, ym{};
  int ierr = 0;
  std::string herr;
  QMASS(q, x, y, qm, xm, ym, wl, wv, ierr, herr);
  return qm;
}

inline void record(Ab2& a, double v, double r) {
  a.it.xh[hist::kNewest] = v;
  a.it.fh[hist::kNewest] = r;
  double x = v;
  ITERPRED(iterpred::kRecord, iterpred::kKeepPositive, iterpred::kStallLoose, a.it.xh, a.it.fh, x, 0, a.it.count,
           a.it.haveNeg, a.it.havePos);
}

}  // namespace two_phase
}  // namespace valmeko
