// Temperature-pressure-density flash: two of T, P and D given. The state is
// placed against the saturation estimates and the dew and bubble points at
// the given T or P, and solved as a single-phase state (pressure from the
// equation of state, or the temperature at given density and pressure) or a
// two-phase state (the pure-fluid lever rule or the general two-phase flash).
#include <algorithm>
#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/input_codes.h"
#include "library/flash/lowest_dew_point.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_stability.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/saturated_end.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/flash/tpd_flash_work.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/envelope_tops.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_failures.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpdfl {

void report(TpdWork& w, int number, const std::string& tag, const std::string& text2, double value) {
  ERRSET(number, 0, tag, text2, value, 0.0, 0.0, w.ierr, w.herr);
}

int state_check(const TpdWork& w) {
  double dtest = 0.0;
  int code = 0;
  std::string text;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, w.T, w.D, w.z, dtest, code, text);
  return code;
}

}  // namespace tpdfl

using namespace tpdfl;

namespace {

// Relative gap of two pressures of one state from two flashes.
constexpr double kSamePressure = 1e-9;

void pure_quality(TpdWork& w) {
  single_phase_quality(w.T, w.P, w.D, w.Tmax, w.Pmax, w.Dmax, w.Dl, w.Dv, w.q);
  if (!w.pseudo_pure || std::abs(w.Pb - w.Pd) <= 1e-12) return;
  w.q = 1.0 - (w.P - w.Pd) / (w.Pb - w.Pd);
  if (w.mode == kGivenPD && w.q > 0.0 && w.q < 1.0) {
    w.T = w.q * w.Td + (1.0 - w.q) * w.Tb;
    QITER2(w.T, w.P, w.q, w.D, kLetterQuality, w.Dl, w.Dv, w.ierr, w.herr);
  }
}

// Given P, the temperature found must give P back through the TD flash at
// T and D. Next to the critical point the TP flash may answer a split of
// nearly equal phases that is not the equilibrium (R407C at 4639.29 kPa,
// 0.02 K below its critical point: phases 0.1 % apart in density, q 0.978,
// where the TD flash at that T and D gives two phases at 4639.32 kPa).
bool temperature_gives_pressure(const TpdWork& w) {
  double T = w.T, P = 0.0, D = w.D, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, h = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0,
         sound = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  TPDFLSH(T, P, D, w.z, kGivenTD, Dl, Dv, x, y, q, e, h, s, Cv, Cp, sound, ierr, herr);
  return !StopsTheCall(ierr) && std::abs(P - w.P) <= kSamePressure * std::abs(w.P);
}

// A blend whose split failed (or whose single phase taken instead was not
// proved stable): the state is searched as the TP flash's state of density
// D, from the single phase's pressure at T and D, or from its temperature at
// P and D where that solves (else from the temperature in hand).
void search_after_failed_split(TpdWork& w) {
  double start = w.T;
  if (w.mode == kGivenTD) {
    PRESTD(w.T, w.D, w.z, start);
  } else {
    double T = w.T, p_out = 0.0;
    int ierr = 0;
    std::string herr;
    DBFL1(w.D, w.P, w.z, "DP", T, p_out, ierr, herr);
    if (!StopsTheCall(ierr)) start = T;
  }
  const double T0 = w.T, Dl0 = w.Dl, Dv0 = w.Dv, q0 = w.q;
  const CompVec x0 = w.x, y0 = w.y;
  if (!(start > 0.0) || !state_by_tp_flash(w, start)) return;
  if (w.mode == kGivenPD && !temperature_gives_pressure(w)) {
    w.T = T0, w.Dl = Dl0, w.Dv = Dv0, w.q = q0, w.x = x0, w.y = y0;
    return;
  }
  if (w.mode == kGivenTD && !settled_near_critical_point(w)) {
    report(w, kTwoPhaseNotConverged, w.code + "FLSH", " ", 0.0);
    return;
  }
  w.ierr = 0;
  w.herr.clear();
}

void run(TpdWork& w) {
  Go go = w.mode == kGivenTD ? start_temperature_density(w) : start_pressure_density(w);
  for (;;) {
    switch (go) {
      case Go::kSaturationBounds:
        go = saturation_bounds(w);
        break;
      case Go::kSingle:
        go = single_phase(w);
        break;
      case Go::kTwoPhase:
        w.ierr = 0, w.q = 0.5;
        if (w.icomp > 0) {
          pure_quality(w);
          // A single phase below 1e-10 mol/dm3 takes the code of its side,
          // a two-phase state its fraction: isopentane's saturated vapour
          // at 112.65 K is 9.56e-11 mol/dm3.
          if (w.D > 0.0 && !NONZERO(w.D)) w.q = LeverRuleQuality(w.D, w.Dl, w.Dv);
          saturated_end_pressure(w, w.Dl);
          go = Go::kFinish;
        } else {
          go = split(w);
        }
        break;
      case Go::kSplit:
        go = split(w);
        break;
      case Go::kQuality:
        if (w.icomp > 0) {
          // The lever rule between the saturated densities puts a state that
          // the single-phase step labelled an end a rounding inside it (q
          // 3e-18 for a liquid 1e-12 mol/dm3 short of the bubble density):
          // the end stays where the state lies on it (on_end).
          const double end = w.q;
          pure_quality(w);
          const bool on_line = end == 0.0 || end == 1.0;
          if (!w.pseudo_pure && on_line && on_end(w, end == 0.0 ? SaturatedEnd::kBubble : SaturatedEnd::kDew))
            w.q = end;
          onto_saturated_end(w);
        }
        go = Go::kFinish;
        break;
      case Go::kFinish:
        if (StopsTheCall(w.ierr) && w.icomp == 0 && w.split_tried) search_after_failed_split(w);
        if (w.ierr != 0 && w.herr.find_first_not_of(' ') == std::string::npos) w.herr = w.message;
        return;
    }
  }
}

}  // namespace

void TPDFLSH(double& T, double& P, double& D, const CompVec& z, int mode, double& Dl, double& Dv, CompVec& x,
             CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
             std::string& herr) {
  if (mode == kGivenTP) return TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
  // Given P and D, signs are the routine's own test (error
  // kNonPositiveDensityOrPressure; a negative pressure of a stretched liquid
  // is a state).
  const bool usable = mode == kGivenTD ? InputsUsable("TPDFLSH", {Temperature(T), Density(D)}, z, ierr, herr)
                                : InputsUsable("TPDFLSH", {Finite("P", P), Finite("D", D)}, z, ierr, herr);
  if (!usable) {
    // The given pair stays as it came; the rest is not an answer.
    ClearOutputs(mode == kGivenTD ? P : T, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    return;
  }
  TpdWork work(T, P, D, z, mode);
  {
    NestingGuard nested;
    XYINIT(work.icomp, z, work.x, work.y);
    work.pseudo_pure = work.icomp > 0 && LIBFLAGS.ppfflag[work.icomp] == 1;
    work.splines = EnvelopeSplinesAvailable();
    int ierr0 = 0;
    std::string herr0;
    double pc = 0.0, dc = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
    CRITMX(z, work.Tc, pc, dc, ierr0, herr0);
    SATMAXTP(work.icomp, z, work.Tmax, work.Pmax, work.Dmax, ierr0, herr0);
    MODLIMIT("EOS", z, work.Tmin, tmax, dmax, pmax);
    SETRGAS(z);
    work.Tb = work.Td = T;
    work.Pb = work.Pd = P;
    run(work);
  }
  if (AtOuterLevel()) FLSHCHK(work.code, T, D, P, z, work.ierr, work.herr);
  QCODE(T, P, D, work.Tmax, work.Pmax, work.Dmax, work.q);
  double q_mass = 0.0, p_work = P;
  TWOPHP(kBulkPlain, work.ierr, work.q, T, p_work, D, work.Dl, work.Dv, z, work.x, work.y, q_mass, e, h, s, Cv, Cp, w);
  Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void TDFLSH(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double t = T, d = D;
  TPDFLSH(t, P, d, z, kGivenTD, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
}

void PDFLSH(double P, double D, const CompVec& z, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double p = P, d = D;
  TPDFLSH(T, p, d, z, kGivenPD, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
}

}  // namespace valmeko
