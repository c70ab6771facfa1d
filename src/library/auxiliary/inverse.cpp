// Inverse auxiliary equations through the root finder.
#include "library/auxiliary/inverse.h"

#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/eos/limits_check.h"
#include "library/flash/root_find.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace {

constexpr double kCriticalPressureMatch = 1e-6;  // kPa
constexpr double kStartFraction = 0.8;           // start of the saturation inverses, times Tc
constexpr int kNewtonSteps = 20;                 // of the pressure-equation inverse
constexpr double kNewtonTolerance = 1e-12;       // last step in 1/T, relative

std::size_t slot(int i) { return static_cast<std::size_t>(i); }

const std::string& model_code(int icomp, ModelKind kind) {
  static const std::string none;
  return icomp > 0 ? MODELCODES.code[slot(icomp)][kind] : none;
}

struct Critical {
  double tc = 0.0, pc = 0.0, dc = 0.0;
};

Critical critical_of(const CompVec& x) {
  Critical c;
  int ierr = 0;
  std::string herr;
  CRITLMIX(kCriticalByMoles, x, c.tc, c.pc, c.dc, ierr, herr);
  return c;
}

double eos_tmin(const CompVec& x) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", x, tmin, tmax, dmax, pmax);
  return tmin;
}

// One root search for temperature from t; d receives the density that the
// saturated-liquid functions evaluate.
void solve(const RootRequest& request, const CompVec& x, double& t, double& d, int& ierr, std::string& herr) {
  const RootResult r = root_find(request, x, t, d, herr);
  t = r.T, d = r.D, ierr = r.ierr;
}

// A search in 1000/T on ln(value/target), in which the pressure lines and the
// vapour density are nearly straight.
RootRequest on_log_scale(RootFunction fn, double target, RootStart start) {
  return {.function = fn, .target = target, .start = start, .variable_transform = RootTransform::kReciprocal,
          .residual_transform = RootTransform::kLogarithm};
}

// The pressure equation of a pure component inverted by Newton on ln P in 1/T
// with the equation's own derivative: ln P is nearly linear in 1/T, so a few
// steps from the start reach the root to rounding. A step that leaves the
// equation's range (above its reducing temperature) is halved. False when the
// equation has no such form or the steps do not settle (the root finder then
// takes over).
bool invert_pressure_equation(int icomp, double target, double t_start, double& t) {
  const double ln_target = std::log(target);
  double u = 1.0 / t_start, lnp = 0.0, dlnp_dt = 0.0;
  if (!LogPressureAncillary(icomp, t_start, lnp, dlnp_dt)) return false;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double slope = -dlnp_dt / (u * u);  // d(ln P)/d(1/T)
    if (!(slope < 0.0)) return false;
    double du = (lnp - ln_target) / slope;
    int halvings = 0;
    while (!(u - du > 0.0 && LogPressureAncillary(icomp, 1.0 / (u - du), lnp, dlnp_dt))) {
      if (++halvings > kNewtonSteps) return false;
      du *= 0.5;
    }
    u -= du;
    if (std::abs(du) <= kNewtonTolerance * u) {
      t = 1.0 / u;
      return true;
    }
  }
  return false;
}

}  // namespace

void ANCCHK(int icomp, double value, int kind, const std::string& code, const std::string& tag, int& ierr,
            std::string& herr) {
  ierr = 0;
  herr.clear();
  if (icomp >= 1 && icomp <= static_cast<int>(kMaxComponents)) {
    const std::size_t i = slot(icomp);
    if (same_code(code, kStandardModel)) {
      ERRSET(kEquationNotAvailable, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
    } else if (value > FLDCONST.pcrit[i] && kind <= kCheckLiquidPressure) {
      ERRSET(kPressureAboveCritical, 0, tag, "", value / 1000.0, FLDCONST.pcrit[i] / 1000.0, 0.0, ierr, herr);
    } else if (value > FLDCONST.dtpn[i] && kind >= kCheckVapourDensity) {
      ERRSET(kDensityOutOfRange, 4, tag, "", value, FLDCONST.dtpn[i], 0.0, ierr, herr);
    } else if (value < FLDCONST.ptpn[i] && kind == kCheckMeltingPressure) {
      ERRSET(-kPressureOutOfRange, 2, "MELTP", "below", value / 1000.0, FLDCONST.ptpn[i] / 1000.0, 0.0, ierr, herr);
    } else if (value > FLDCONST.ptpn[i] && kind == kCheckSublimationPressure) {
      ERRSET(-kPressureOutOfRange, 2, "SUBLP", "above", value / 1000.0, FLDCONST.ptpn[i] / 1000.0, 0.0, ierr, herr);
    }
  }
  if (value <= 0.0) ERRSET(kInputNotPositive, 0, tag, "", value, 0.0, 0.0, ierr, herr);
}

void TSATP(double p, const CompVec& x, double& t, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  int i = 0;
  PURECMP(x, i);
  const Critical c = critical_of(x);
  const bool vapour = p > 0.0;
  const double target = std::abs(p);
  if (std::abs(target - c.pc) < kCriticalPressureMatch) {
    t = c.tc;
    return;
  }
  t = kStartFraction * c.tc;
  ANCCHK(i, target, vapour ? kCheckVapourPressure : kCheckLiquidPressure, model_code(i, kModelPs), "TSATP", ierr,
         herr);
  if (StopsTheCall(ierr)) return;
  if (i > 0 && invert_pressure_equation(vapour ? i : -i, target, t, t)) return;
  double d = 0.0;
  const RootFunction fn = vapour ? RootFunction::kVapourPressure : RootFunction::kLiquidLinePressure;
  solve(on_log_scale(fn, target, RootStart::kCriticalPressure), x, t, d, ierr, herr);
}

void TSATDA(double d, const CompVec& x, double& t, int& ierr, std::string& herr) {
  int i = 0;
  PURECMP(x, i);
  const Critical c = critical_of(x);
  t = kStartFraction * c.tc;
  const bool liquid = d >= c.dc;
  if (liquid) {
    ANCCHK(i, d, kCheckLiquidDensity, model_code(i, kModelDl), "DLSATK", ierr, herr);
  } else {
    ANCCHK(i, d, kCheckVapourDensity, model_code(i, kModelDv), "DVSATK", ierr, herr);
  }
  if (StopsTheCall(ierr)) return;
  double dd = d;
  if (liquid) {
    solve({.function = RootFunction::kSatLiquidDensity, .target = d, .start = RootStart::kCriticalDensity}, x, t, dd,
          ierr, herr);
  } else {
    solve(on_log_scale(RootFunction::kSatVapourDensity, d, RootStart::kCriticalDensity), x, t, dd, ierr, herr);
  }
}

void MELTP(double p, const CompVec& x, double& t, int& ierr, std::string& herr) {
  int i = 0;
  PURECMP(x, i);
  const double tmin = eos_tmin(x);
  t = tmin;
  ANCCHK(i, p, kCheckMeltingPressure, model_code(i, kModelMlt), "MELTP", ierr, herr);
  if (ierr != 0) return;  // the warning below the triple-point pressure stops it too
  t = 1.05 * tmin;
  double d = 0.0;
  solve({.function = RootFunction::kMeltingPressure, .target = p, .start = RootStart::kMeltingLine}, x, t, d, ierr,
        herr);
}

void SUBLP(double p, const CompVec& x, double& t, int& ierr, std::string& herr) {
  int i = 0;
  PURECMP(x, i);
  t = i > 0 ? FLDCONST.ttpn[slot(i)] : eos_tmin(x);
  ANCCHK(i, p, kCheckSublimationPressure, model_code(i, kModelSbl), "SUBLP", ierr, herr);
  if (StopsTheCall(ierr)) return;
  t *= 0.95;
  double d = 0.0;
  solve(on_log_scale(RootFunction::kSublimationPressure, p, RootStart::kSublimationLine), x, t, d, ierr, herr);
}

void TSATXA(int kind, double value, const CompVec& x, double& t, double& d, int& ierr, std::string& herr) {
  // Any other kind is a property of the equation of state (or refused).
  const RootFunction fn = kind == kLetterEnergy     ? RootFunction::kSatLiquidEnergy
                          : kind == kLetterEnthalpy ? RootFunction::kSatLiquidEnthalpy
                          : kind == kLetterEntropy  ? RootFunction::kSatLiquidEntropy
                                                  : RootFunction::kProperty;
  t = kStartFraction * critical_of(x).tc;
  solve({.function = fn, .property = kind, .target = value, .start = RootStart::kCriticalProperty}, x, t, d, ierr,
        herr);
}

}  // namespace valmeko
