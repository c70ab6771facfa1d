// Enthalpy-entropy flash: the saturation states at the given enthalpy decide
// whether the entropy lies inside the two-phase region; a two-phase state is
// found by a secant search on the pressure through the pressure-entropy
// flash, a single-phase one by the single-phase flash.
#include <cmath>

#include "library/flash/argument_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/services/flash_flags.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_codes.h"
#include "library/saturation/saturation_extremes.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 25;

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

void solve(HsWork& w) {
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
  if (single) single_phase(w);
  else two_phase(w, P1);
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
  double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
  {
    NestingGuard nested;
    XYINIT(icomp, z, work.x, work.y);
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(icomp, z, Tmax, Pmax, Dmax, ierr0, herr0);
    solve(work);
  }
  if (FLASHFLAGS.nesting <= 0) FLSHCHK("HS", work.T, work.D, work.P, z, work.ierr, work.herr);
  QCODE(work.T, work.P, work.D, Tmax, Pmax, Dmax, work.q);
  double q_mass = 0.0, h_out = 0.0, s_out = 0.0;
  TWOPHP(1, work.ierr, work.q, work.T, work.P, work.D, work.Dl, work.Dv, z, work.x, work.y, q_mass, e, h_out, s_out,
         Cv, Cp, w);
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
