// Enthalpy-entropy flash: the saturation states at the given enthalpy decide
// whether the entropy lies inside the two-phase region; a two-phase state is
// found by a secant search on the pressure through the pressure-entropy
// flash, a single-phase one by the single-phase flash. A single phase that is
// not stable (the saturation roots at h were incomplete) hands over to the
// two-phase search: of two states with the same h and s the stable one is
// returned.
#include <cmath>

#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_codes.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/properties/state_checks.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 25;
// Relative distance from a saturated density within which a state is on the
// saturation line, not inside it.
constexpr double kOnTheLine = 1e-9;

// Bounds of the saturation dome: the critical point of a pure fluid, the
// envelope's maximum temperature and pressure of a mixture.
struct Bounds {
  double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
};

struct HsWork {
  double h = 0.0, s = 0.0;
  const CompVec* z = nullptr;
  bool energy = false;
  double T = 300.0, P = 0.0, D = 1e-6, Dl = 0.0, Dv = 0.0, q = kQualitySupercritical;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

void single_phase(HsWork& w) {
  double p_scratch = 0.0;
  ABFL1(w.energy ? "SE" : "SH", w.s, w.h, *w.z, 0, 0, 0.0, 0.0, w.T, p_scratch, w.D, w.ierr, w.herr);
}

// Secant search on the pressure for the two-phase state of entropy s whose
// enthalpy (or energy) is h, from the pressure P1 of the first saturation root.
void two_phase(HsWork& w, double P1) {
  double P = P1, P_prev = 0.0, v_prev = 0.0;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, sound = 0.0;
    w.P = P;
    PBFLSH(P, w.s, *w.z, "PS", w.T, w.D, w.Dl, w.Dv, w.x, w.y, w.q, e, h, s, cv, cp, sound, w.ierr, w.herr);
    const double v = w.energy ? e : h;
    if (pass == 1) {
      P_prev = P, v_prev = v;
      P *= 0.95;
      continue;
    }
    if (std::abs(v - w.h) < 1e-8) {
      if (StopsTheCall(w.ierr) || pass == kMaxPasses) break;
      return;
    }
    const double t = std::abs(v_prev - v) > 1e-6 ? (v - w.h) * (P_prev - P) / (v_prev - v) : 10.0;
    P_prev = P, v_prev = v;
    // Never more than halve the pressure in one pass.
    P = std::max(P - t, 0.5 * P);
  }
  ERRSET(kEnthalpyEntropyUnsolved, 0, "HSFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// A single-phase answer the library itself calls unstable: cp or (dP/dD)_T
// not positive; for a pure fluid below its critical temperature a density
// between the saturated ones at T (a supersaturated vapour or superheated
// liquid); for a mixture within its envelope's bounds, a phase the
// tangent-plane test splits.
bool unstable(const HsWork& w, const Bounds& b) {
  if (StopsTheCall(w.ierr) || !(w.D > 0.0)) return false;
  double cv = 0.0, cp = 0.0, dPdD = 0.0;
  CPCVTD(w.T, w.D, *w.z, cv, cp, dPdD);
  if (!(cp > 0.0) || !(dPdD > 0.0)) return true;
  if (w.T >= b.Tmax) return false;
  int icomp = 0;
  PURECMP(*w.z, icomp);
  if (icomp == 0) {
    double P = 0.0;
    PRESTD(w.T, w.D, *w.z, P);
    return P < b.Pmax && phase_stability(w.T, P, *w.z, w.D, w.D > b.Dmax) == PhaseStability::kUnstable;
  }
  std::string herr;
  const SatState sat = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, herr);
  return !StopsTheCall(sat.ierr) && w.D > sat.dv * (1.0 + kOnTheLine) && w.D < sat.dl * (1.0 - kOnTheLine);
}

void solve(HsWork& w, const Bounds& b) {
  int n = 0, k1 = 0, k2 = 0;
  double T1 = 0.0, P1 = 0.0, D1 = 0.0, T2 = 0.0, P2 = 0.0, D2 = 0.0;
  int ierr = 0;
  std::string herr;
  SATH(w.h, *w.z, 0, n, k1, T1, P1, D1, k2, T2, P2, D2, ierr, herr);
  bool single = n == 0;
  if (!single) {
    double s1 = 0.0, s2 = 1e20;
    SOFTD(T1, D1, *w.z, s1);
    if (n >= 2) SOFTD(T2, D2, *w.z, s2);
    single = s1 > w.s || (n == 2 && w.s > s2);
  }
  if (single) {
    // The saturation roots at h may be incomplete (a root search that did not
    // converge): a single phase that is not stable is the two-phase state of
    // the same h and s, searched from its pressure.
    single_phase(w);
    if (!unstable(w, b)) return;
    PRESTD(w.T, w.D, *w.z, P1);
  }
  two_phase(w, P1);
}

}  // namespace

void HSFLSH(double h, double s, const CompVec& z, double& T, double& P, double& D, double& Dl, double& Dv,
            CompVec& x, CompVec& y, double& q, double& e, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  const bool energy = FLASHFLAGS.energy == 1;
  if (!InputsUsable(energy ? "ESFLSH" : "HSFLSH", {Finite(energy ? "e" : "h", h), Finite("s", s)}, z, ierr, herr)) {
    return;
  }
  HsWork work;
  work.h = h, work.s = s, work.z = &z, work.energy = energy;
  int icomp = 0;
  Bounds b;
  {
    NestingGuard nested;
    XYINIT(icomp, z, work.x, work.y);
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(icomp, z, b.Tmax, b.Pmax, b.Dmax, ierr0, herr0);
    solve(work, b);
  }
  if (AtOuterLevel()) FLSHCHK("HS", work.T, work.D, work.P, z, work.ierr, work.herr);
  QCODE(work.T, work.P, work.D, b.Tmax, b.Pmax, b.Dmax, work.q);
  const bool two_phase_state = work.q > 0.0 && work.q < 1.0 && !StopsTheCall(work.ierr);
  const double P_searched = work.P;
  double q_mass = 0.0, h_out = 0.0, s_out = 0.0;
  TWOPHP(1, work.ierr, work.q, work.T, work.P, work.D, work.Dl, work.Dv, z, work.x, work.y, q_mass, e, h_out, s_out,
         Cv, Cp, w);
  // The pressure of a two-phase state is the one its search settled on: the
  // liquid's pressure recomputed from its density carries the rounding of a
  // stiff liquid (near the triple point some 5e-5 of the saturation pressure).
  if (two_phase_state) work.P = P_searched;
  if (work.energy) e = h_out;
  T = work.T, P = work.P, D = work.D, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void ESFLSH(double e, double s, const CompVec& z, double& T, double& P, double& D, double& Dl, double& Dv,
            CompVec& x, CompVec& y, double& q, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  SwitchGuard energy(FLASHFLAGS.energy, 1);
  HSFLSH(e, s, z, T, P, D, Dl, Dv, x, y, q, h, Cv, Cp, w, ierr, herr);
}

void HSFL1(double h, double s, const CompVec& z, double start1, double start2, double& T, double& D, int& ierr,
           std::string& herr) {
  double p_scratch = 0.0;
  ABFL1(FLASHFLAGS.energy == 1 ? "SE" : "SH", s, h, z, 0, 0, start1, start2, T, p_scratch, D, ierr, herr);
}

}  // namespace valmeko
