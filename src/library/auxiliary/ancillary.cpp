// Saturation ancillary equations of the components and their mixture forms.
#include "library/auxiliary/ancillary.h"

#include <algorithm>
#include <cmath>

#include "library/auxiliary/auxiliary_store.h"
#include "library/flash/density_solver.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace {

// Allowance above the critical temperature within which an ancillary still evaluates.
constexpr double kCriticalAllowance = 1e-8;
// Caps of the exponent sums of the exponential forms.
constexpr double kPressureSumCap = 10.0;
constexpr double kVapourSumCap = 100.0;

std::size_t slot(int icomp) { return static_cast<std::size_t>(icomp); }

bool valid_component(int icomp) { return icomp >= 1 && icomp <= static_cast<int>(kMaxComponents); }

// The block, model kind and tag of an equation; the pressure of a pseudo-pure
// fluid asked for with a negative index is its liquid-line equation.
struct Equation {
  const AncillaryBlock* block;
  ModelKind kind;
  const char* tag;
};

Equation equation_of(AncillaryEquation which, int icomp) {
  switch (which) {
    case AncillaryEquation::kLiquidDensity: return {&ANCCOEF->dl, kModelDl, "DLSATK"};
    case AncillaryEquation::kVapourDensity: return {&ANCCOEF->dv, kModelDv, "DVSATK"};
    case AncillaryEquation::kPressure: break;
  }
  const int i = std::abs(icomp);
  if (icomp < 0 && valid_component(i) && LIBFLAGS.ppfflag[slot(i)] == 1) return {&ANCCOEF->pl, kModelPl, "PSATK"};
  return {&ANCCOEF->ps, kModelPs, "PSATK"};
}

double critical_value(AncillaryEquation which, std::size_t i) {
  return which == AncillaryEquation::kPressure ? FLDCONST.pcrit[i] : FLDCONST.dcrit[i];
}

// The variable of the sum: x itself for odd form digits, its square root
// (pressure) or cube root (densities) for even ones.
double theta_of(double x, int form, AncillaryEquation which) {
  if (form % 2 == 1) return x;
  return which == AncillaryEquation::kPressure ? std::sqrt(x) : std::cbrt(x);
}

// Terms of component i's equation (read once: a term's exp may write errno,
// which the compiler cannot tell apart from the count).
std::size_t term_count(const AncillaryBlock& b, std::size_t i) {
  return static_cast<std::size_t>(std::max(0, b.nterms[i][1]));
}

double term_sum(const AncillaryBlock& b, std::size_t i, double theta) {
  const double ln_theta = std::log(theta);
  const std::size_t terms = term_count(b, i);
  double s = 0.0;
  for (std::size_t k = 1; k <= terms; ++k) {
    s += b.coef[i][k] * std::exp(b.expo[i][k] * ln_theta);
  }
  return s;
}

// The result of form digit f from the sum S.
double form_value(AncillaryEquation which, int form, double rv, double tr_over_t, double s) {
  const bool pressure = which == AncillaryEquation::kPressure;
  const bool vapour = which == AncillaryEquation::kVapourDensity;
  switch (form) {
    case 1:
    case 2: return rv * (1.0 + s);
    case 3:
    case 4:
      if (pressure) return rv * std::exp(std::min(s, kPressureSumCap));
      return vapour ? rv * std::exp(std::min(s, kVapourSumCap)) : rv * EXP6(s);
    case 5:
    case 6:
      if (pressure) return rv * std::exp(std::min(kPressureSumCap, tr_over_t * s));
      return vapour ? rv * EXP6(tr_over_t * std::min(s, kVapourSumCap)) : rv * EXP6(tr_over_t * s);
    default:
      if (form > 2 && pressure) s = std::min(s, kPressureSumCap);
      if (form > 2 && vapour) s = std::min(s, kVapourSumCap);
      return rv * s;
  }
}

void evaluate(AncillaryEquation which, int icomp, double t, double& result, int& ierr, std::string& herr) {
  const Equation eq = equation_of(which, icomp);
  const int i = which == AncillaryEquation::kPressure ? std::abs(icomp) : icomp;
  if (!valid_component(i)) {
    result = 0.0;
    ERRSET(kEquationNotAvailable, 0, eq.tag, "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  const std::size_t s = slot(i);
  if (!ANCCHKT(i, t, MODELCODES.code[s][eq.kind], eq.tag, critical_value(which, s), result, ierr, herr)) return;
  const AncillaryBlock& b = *eq.block;
  const double tr = b.tred[s];
  const double x = std::abs(1.0 - t / tr);
  if (x == 0.0) return;  // at the reducing temperature: the critical value
  const int form = MODELCODES.form[s][eq.kind];
  result = form_value(which, form, b.vred[s], tr / t, term_sum(b, s, theta_of(x, form, which)));
}

// Mixture form: the component equations at corresponding temperatures,
// weighted by mole fraction in reduced form and scaled by the pseudo-critical value.
void mixture(AncillaryEquation which, double t, const CompVec& x, double& result, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  result = 0.0;
  int pure = 0;
  PURECMP(x, pure);
  auto component = [which](int i, double ti, double& v, int& e, std::string& h) {
    if (which == AncillaryEquation::kPressure) PSATK(i, ti, v, e, h);
    if (which == AncillaryEquation::kLiquidDensity) DLSATK(i, ti, v, e, h);
    if (which == AncillaryEquation::kVapourDensity) DVSATK(i, ti, v, e, h);
  };
  if (pure > 0) {
    component(pure, t, result, ierr, herr);
    if (ierr > 0) result = 0.0;
    return;
  }
  double tcm = 0.0, pcm = 0.0, dcm = 0.0;
  CRITLMIX(kCriticalByMoles, x, tcm, pcm, dcm, ierr, herr);
  ierr = 0;
  herr.clear();
  double sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const std::size_t s = slot(i);
    double vi = 0.0;
    component(i, t * FLDCONST.tcrit[s] / tcm, vi, ierr, herr);
    if (ierr > 0) return;
    sum += x[s] * vi / critical_value(which, s);
  }
  result = (which == AncillaryEquation::kPressure ? pcm : dcm) * sum;
}

}  // namespace

bool ANCCHKT(int icomp, double t, const std::string& code, const std::string& tag, double preset_value,
             double& result, int& ierr, std::string& herr) {
  result = preset_value;
  ierr = 0;
  herr.clear();
  if (!valid_component(icomp)) {
    ERRSET(kEquationNotAvailable, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
    return false;
  }
  const double tc = FLDCONST.tcrit[slot(icomp)];
  if (same_code(code, kStandardModel)) {
    ERRSET(kEquationNotAvailable, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
  } else if (t > tc + kCriticalAllowance) {
    ERRSET(kTemperatureAboveCritical, 0, tag, "", t, tc, 0.0, ierr, herr);
  }
  if (t <= 0.0) ERRSET(kInputNotPositive, 0, tag, "", t, 0.0, 0.0, ierr, herr);
  return ierr <= 0;
}

void PSATK(int icomp, double t, double& p, int& ierr, std::string& herr) {
  evaluate(AncillaryEquation::kPressure, icomp, t, p, ierr, herr);
}

void DLSATK(int icomp, double t, double& d, int& ierr, std::string& herr) {
  evaluate(AncillaryEquation::kLiquidDensity, icomp, t, d, ierr, herr);
}

void DVSATK(int icomp, double t, double& d, int& ierr, std::string& herr) {
  evaluate(AncillaryEquation::kVapourDensity, icomp, t, d, ierr, herr);
}

void DPxSATK(int icomp, double t, double& dp, int& ierr, std::string& herr) {
  const int i = std::abs(icomp);
  if (!valid_component(i)) {
    dp = 0.0;
    ERRSET(kEquationNotAvailable, 0, "DPxSATK", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  const std::size_t s = slot(i);
  if (!ANCCHKT(i, t, MODELCODES.code[s][kModelPs], "DPxSATK", 0.0, dp, ierr, herr)) return;
  const AncillaryBlock& b = ANCCOEF->ps;
  const double tr = b.tred[s], rv = b.vred[s];
  const int form = MODELCODES.form[s][kModelPs];
  const bool odd = form % 2 == 1;
  const double x = std::max(0.0, std::abs(1.0 - t / tr));
  const double theta = theta_of(x, form, AncillaryEquation::kPressure);
  const double tau = tr / t;
  // S and its first and second derivatives with respect to T.
  double sum = 0.0, s1 = 0.0, s2 = 0.0;
  const std::size_t terms = term_count(b, s);
  for (std::size_t k = 1; k <= terms; ++k) {
    const double a = b.coef[s][k], n = b.expo[s][k];
    sum += a * std::pow(theta, n);
    if (odd) {
      s1 -= a * n * POWZ(theta, n - 1.0) / tr;
      s2 += a * n * (n - 1.0) * POWZ(theta, n - 2.0) / (tr * tr);
    } else {
      s1 -= 0.5 * a * n * POWZ(theta, n - 2.0) / tr;
      s2 += 0.25 * a * n * (n - 2.0) * POWZ(theta, n - 4.0) / (tr * tr);
    }
  }
  double first = 0.0, second = 0.0;
  switch (form) {
    case 1:
    case 2:
      first = rv * s1;
      second = rv * s2;
      break;
    case 3:
    case 4: {
      const double p = rv * EXP12(sum);
      first = p * s1;
      second = p * (s2 + s1 * s1);
      break;
    }
    case 5:
    case 6: {
      // ln(P/Rv) = tau S with tau = Tr/T: its T derivatives l1 and l2.
      const double p = rv * EXP12(tau * sum);
      const double l1 = tau * (s1 - sum / t);
      const double l2 = tau * s2 - 2.0 * tau * s1 / t + 2.0 * tau * sum / (t * t);
      first = p * l1;
      second = p * (l1 * l1 + l2);
      break;
    }
    default:
      break;  // forms without a derivative: 0
  }
  dp = icomp > 0 ? first : second;
}

bool LogPressureAncillary(int icomp, double t, double& lnp, double& dlnp_dt) {
  const Equation eq = equation_of(AncillaryEquation::kPressure, icomp);
  const int i = std::abs(icomp);
  if (!valid_component(i)) return false;
  const std::size_t s = slot(i);
  const int form = MODELCODES.form[s][eq.kind];
  const AncillaryBlock& b = *eq.block;
  const double tr = b.tred[s];
  if (form < 3 || form > 6 || same_code(MODELCODES.code[s][eq.kind], kStandardModel) || !(t > 0.0 && t < tr)) {
    return false;
  }
  // S(theta) and dS/dtheta, with the same terms as the evaluation itself.
  const double x = 1.0 - t / tr;
  const double theta = theta_of(x, form, AncillaryEquation::kPressure);
  const double ln_theta = std::log(theta);
  double sum = 0.0, dsum = 0.0;
  const std::size_t terms = term_count(b, s);
  for (std::size_t k = 1; k <= terms; ++k) {
    const double v = b.coef[s][k] * std::exp(b.expo[s][k] * ln_theta);
    sum += v;
    dsum += b.expo[s][k] * v;
  }
  dsum /= theta;
  // dtheta/dT: -1/Tr for odd forms (theta = x), -1/(2 Tr theta) for even ones (theta = sqrt x).
  const double dtheta = form % 2 == 1 ? -1.0 / tr : -0.5 / (tr * theta);
  const double ds_dt = dsum * dtheta;
  const double exponent = form <= 4 ? sum : tr / t * sum;
  if (!(exponent < kPressureSumCap)) return false;
  lnp = std::log(b.vred[s]) + exponent;
  dlnp_dt = form <= 4 ? ds_dt : tr / t * (ds_dt - sum / t);
  return std::isfinite(lnp) && std::isfinite(dlnp_dt);
}

void PSATMX(double t, const CompVec& x, double& p, int& ierr, std::string& herr) {
  mixture(AncillaryEquation::kPressure, t, x, p, ierr, herr);
}

void DLSATMX(double t, const CompVec& x, double& d, int& ierr, std::string& herr) {
  mixture(AncillaryEquation::kLiquidDensity, t, x, d, ierr, herr);
}

void DVSATMX(double t, const CompVec& x, double& d, int& ierr, std::string& herr) {
  mixture(AncillaryEquation::kVapourDensity, t, x, d, ierr, herr);
}

}  // namespace valmeko
