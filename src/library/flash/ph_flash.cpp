// Pressure flash with enthalpy, entropy or internal energy: bounds the given
// property, compares it with the saturated values at P and hands the state to
// the single-phase flash, the pure-fluid lever rule or the mixture split.
#include "library/flash/ph_flash.h"

#include <cmath>
#include <string>

#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/near_dew_state.h"
#include "library/flash/ph_flash_parts.h"
#include "library/flash/ph_flash_work.h"
#include "library/flash/quality_codes.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace pbfl {

double qfract(const PbWork& w, double T, double D, double y, double yl, double yv) {
  double q = 0.0;
  QFRACT(3, T, w.P, D, w.Tm, w.Pm, w.Dm, y, yl, yv, q);
  return q;
}

}  // namespace pbfl

namespace {

using namespace pbfl;

void decide_and_solve(PbWork& w) {
  property_range(w);
  if (w.P >= w.Pm || w.P < kUnplacedPressure) {
    w.kph = kPhaseNotGiven;
    single_phase(w);
    dilute_blend_state(w);
    return;
  }
  double yv = 0.0;
  Phase phase = dew_side(w, yv);
  if (phase == Phase::kFinish) return;
  if (phase == Phase::kSingle) {
    single_phase(w);
    return;
  }
  w.kg = kStartValuesGiven;
  w.D = w.Dv;
  // Without a sublimation line the saturation answers the triple point, with
  // a warning: its vapour lies at the triple-point pressure, up to some twelve
  // orders of magnitude denser than the vapour at P, and Newton from it lands
  // on a stretched liquid whose isotherm passes through P in the dome. The
  // vapour at that temperature and P is the start.
  if (w.kph == kPhaseSublimation && w.dew_error < 0) {
    int ierr = 0;
    std::string herr;
    DensityInto(w.T, w.P, *w.z, Root::kVapour, DensityStart::kNone, w.D, ierr, herr);
  }
  const bool pure = w.icomp > 0 && !w.pseudo_pure;
  if (!StopsTheCall(w.dew_error) && pure) {
    phase = pure_decision(w, yv);
    if (phase == Phase::kSingle) {
      single_phase(w);
    } else {
      range_check(w);
    }
    return;
  }
  if (!StopsTheCall(w.dew_error)) {
    const double ym = 0.5 * (w.ylo + yv);
    w.q = DIVZ(w.b - ym, yv - ym);
    if (std::abs(1.0 - w.q) < 1e-6) w.q = 1.0 - std::abs(1.0 - w.q);
    const bool near_dew = w.icomp == 0 && !w.pseudo_pure && std::abs(w.b - yv) <= kNearDew * std::abs(yv);
    if (near_dew && w.b < yv && near_dew_two_phase(w)) return;
    if (w.b > yv - std::abs(yv) / 1e7) {
      if (near_dew) {
        if (stable_vapour_near_dew(w)) return;
      } else {
        w.kph = kPhaseVapour;
        single_phase(w);
        return;
      }
    }
  }
  // Far below the components' triple points a blend's dew point may not be
  // found, nor its bubble point up to some 5e-6 kPa (R507A): a stable vapour
  // at P is then the state, without the bubble point's iteration or a split
  // guessed from the ancillaries, as the bubble side would below Pc/20.
  if (StopsTheCall(w.dew_error) && w.icomp == 0 && !w.pseudo_pure && w.P < w.Pc / 20.0 && stable_vapour(w))
    return;
  double tdew = 0.0, dvdew = 0.0, tbub = 0.0, dlbub = 0.0, ylb = 0.0;
  CompVec ybub{};
  const CompVec xdew = w.x;
  phase = bubble_side(w, yv, tdew, dvdew, tbub, dlbub, ybub, ylb);
  if (phase == Phase::kFinish) return;
  if (phase == Phase::kVapourIfStable) {
    vapour_without_dew_point(w);
    return;
  }
  if (phase == Phase::kSingle || phase == Phase::kSingleUnlessSplit) {
    single_phase(w);
    if (phase == Phase::kSingleUnlessSplit) refuse_split_single_phase(w);
    return;
  }
  if (near_bubble_two_phase(w, tbub, tdew, ylb, yv)) return;
  w.x = xdew;
  mixture_two_phase(w, tbub, tdew, dlbub, dvdew, ybub, ylb, yv);
}

}  // namespace

void QFRACT(int, double T, double P, double D, double Tc, double Pc, double Dc, double y, double yl, double yv,
            double& q) {
  q = std::abs(yv - yl) <= 1e-12 ? kNoQuality : (y - yl) / (yv - yl);
  q = quality_code(q, T, P, D, Tc, Pc, Dc, UnorderedDensity::kSuperheated);
}

void PBFLSH(double P, double b, const CompVec& z, const std::string& code, double& T, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr) {
  PbWork work;
  work.P = P, work.b = b, work.z = &z, work.code = code.substr(0, 2);
  work.letter = work.code.size() > 1 ? work.code[1] : 'H';
  if (!InputsUsable(work.code + "FLSH", {PositivePressure(P), ByLetter(work.letter, b)}, z, ierr, herr)) {
    ClearOutputs(T, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    return;
  }
  work.D = work.letter == 'S' ? 1e-6 : 0.0;
  {
    NestingGuard nested;
    PURECMP(z, work.icomp);
    work.pseudo_pure = work.icomp > 0 && LIBFLAGS.ppfflag[work.icomp] == 1;
    work.x = work.y = z;
    if (work.icomp > 0) {
      work.x = work.y = CompVec{};
      work.x[work.icomp] = work.y[work.icomp] = 1.0;
    }
    int ierr0 = 0;
    std::string herr0;
    CRITMX(z, work.Tc, work.Pc, work.Dc, ierr0, herr0);
    SATMAXTP(work.icomp, z, work.Tm, work.Pm, work.Dm, ierr0, herr0);
    double dmax = 0.0, pmax = 0.0;
    MODLIMIT("EOS", z, work.Tmin, work.Tmax, dmax, pmax);
    decide_and_solve(work);
  }
  if (AtOuterLevel()) FLSHCHK(work.code, work.T, work.D, P, z, work.ierr, work.herr);
  work.q = quality_code(work.q, work.T, work.P, work.D, work.Tm, work.Pm, work.Dm, UnorderedDensity::kSuperheated);
  double p_bulk = P, q_out = 0.0;
  TWOPHP(kBulkDensity, work.ierr, work.q, work.T, p_bulk, work.D, work.Dl, work.Dv, z, work.x, work.y, q_out, e, h, s,
         Cv, Cp, w);
  T = work.T, D = work.D, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void PHFLSH(double P, double h, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double h_out = 0.0;
  PBFLSH(P, h, z, "PH", T, D, Dl, Dv, x, y, q, e, h_out, s, Cv, Cp, w, ierr, herr);
}

void PSFLSH(double P, double s, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double s_out = 0.0;
  PBFLSH(P, s, z, "PS", T, D, Dl, Dv, x, y, q, e, h, s_out, Cv, Cp, w, ierr, herr);
}

void PEFLSH(double P, double e, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double e_out = 0.0;
  PBFLSH(P, e, z, "PE", T, D, Dl, Dv, x, y, q, e_out, h, s, Cv, Cp, w, ierr, herr);
}

}  // namespace valmeko
