// Wilson-type estimates of bubble and dew points and of two-phase splits.
#include "library/saturation/mixture_estimates.h"

#include <cmath>

#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

// 1e-6 and 0.999999 as single-precision values: the clamp thresholds.
constexpr double kLowFractionThreshold = 9.999999974752427e-07;
constexpr double kHighFractionThreshold = 0.9999989867210388;

std::size_t component_count() { return static_cast<std::size_t>(FLDCONST.nc); }

struct Wilson {
  CompVec a{}, ps{};
};

Wilson wilson_pressures(double T) {
  Wilson w;
  for (std::size_t i = 1; i <= component_count(); ++i) {
    w.a[i] = 5.373 * (1.0 + FLDCONST.accen[i]);
    w.ps[i] = FLDCONST.pcrit[i] * std::exp(w.a[i] * (1.0 - FLDCONST.tcrit[i] / T));
    if (w.ps[i] <= 1e-50) w.ps[i] = FLDCONST.pcrit[i];
  }
  return w;
}

void normalise(CompVec& v) {
  double sum = 0.0;
  for (std::size_t i = 1; i <= component_count(); ++i) sum += v[i];
  if (sum == 0.0) return;
  for (std::size_t i = 1; i <= component_count(); ++i) v[i] /= sum;
}

void clean_up(const CompVec& z, CompVec& v) {
  normalise(v);
  for (std::size_t i = 1; i <= component_count(); ++i) {
    if (v[i] < kLowFractionThreshold && z[i] > 0.0) v[i] = 1e-6;
    if (v[i] > kHighFractionThreshold) v[i] = 0.999999;
  }
  normalise(v);
}

bool contains_benzene(std::size_t i) {
  return FLDTEXT.hfull[i].find("benzene") != std::string::npos ||
         FLDTEXT.hsyn[i].find("benzene") != std::string::npos;
}

// Exponent R_i by which the liquid fraction of a component is lowered in the
// presence of water (solubility of organics in water).
double solubility_exponent(std::size_t i, const CompVec& z) {
  const auto w = static_cast<std::size_t>(LIBFLAGS.iwater);
  if (w == 0 || z[w] <= 0.0 || z[i] <= 0.0 || FLDCONST.dipole[i] == -1.0) return 0.0;
  double r = 0.01 * FLDCONST.wmas[i] + 4.5 - 2.5 * FLDCONST.dipole[i];
  if (contains_benzene(i)) r = r - 2.6 + 2.3 * FLDCONST.dipole[i];
  const int code = FLDCONST.ifluidid[i];
  if (is_water_code(code)) r = 2.0;
  return r;
}

// Checks of an incipient composition: entries below 1e-50 (not zero) or above 1
// renormalise |v|; a negative entry makes the estimate unusable.
void check_composition(CompVec& v, const CompVec& z, bool only_present, int& ierr) {
  const std::size_t nc = component_count();
  bool bad = false, negative = false;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (only_present && z[i] <= 0.0) continue;
    if ((v[i] != 0.0 && v[i] < 1e-50) || v[i] > 1.0) bad = true;
    if (v[i] < 0.0) negative = true;
  }
  if (!bad) return;
  if (negative) ierr = kFailedWithoutMessage;
  double sum = 0.0;
  for (std::size_t i = 1; i <= nc; ++i) sum += std::abs(v[i]);
  if (sum == 0.0) return;
  for (std::size_t i = 1; i <= nc; ++i) v[i] = std::abs(v[i]) / sum;
}

// Denominator 1 - vf + vf K_i of component i in a split at vapour fraction vf.
double split_denominator(const Wilson& w, std::size_t i, double vf, double P) { return 1.0 - vf + vf * w.ps[i] / P; }

// The scalar of kinds kKvalBubblePressure to kKvalSplitResidual.
double point_function(int kind, double P, double vf, const Wilson& w, const CompVec& z) {
  const std::size_t nc = component_count();
  double sum = 0.0;
  switch (kind) {
    case kKvalBubblePressure:
    case kKvalBubbleResidual:
      for (std::size_t i = 1; i <= nc; ++i) sum += z[i] * w.ps[i];
      return kind == kKvalBubblePressure ? sum : 1.0 - sum / P;
    case kKvalDewPressure:
      for (std::size_t i = 1; i <= nc; ++i) {
        if (std::abs(w.ps[i]) > 1e-10) sum += z[i] / w.ps[i];
      }
      return DIVZ(1.0, sum);
    default:
      for (std::size_t i = 1; i <= nc; ++i) {
        const double d = split_denominator(w, i, vf, P);
        if (z[i] > 0.0 && d > 0.0) sum += z[i] / d;
      }
      return 1.0 - sum;
  }
}

// The composition of kinds kKvalIncipientVapour and kKvalSplitLiquid, the
// liquid of a split lowered by the solubility in water.
void phase_composition(int kind, double P, double vf, const Wilson& w, const CompVec& z, CompVec& xy) {
  const std::size_t nc = component_count();
  if (kind == kKvalIncipientVapour) {
    for (std::size_t i = 1; i <= nc; ++i) xy[i] = z[i] * w.ps[i] / P;
  } else {
    for (std::size_t i = 1; i <= nc; ++i) {
      xy[i] = DIVZ(z[i], split_denominator(w, i, vf, P)) / std::pow(10.0, solubility_exponent(i, z));
    }
  }
  clean_up(z, xy);
}

// Per-component values of kinds kKvalVapourPressures to
// kKvalSaturationTemperatures.
void component_values(int kind, double T, double P, const Wilson& w, CompVec& xy) {
  const std::size_t nc = component_count();
  for (std::size_t i = 1; i <= nc; ++i) {
    if (kind == kKvalVapourPressures) {
      xy[i] = w.ps[i];
    } else if (kind == kKvalPressureSlopes) {
      xy[i] = w.a[i] * FLDCONST.tcrit[i] / (T * T);
    } else {
      xy[i] = FLDCONST.tcrit[i] / (1.0 - std::log(P / FLDCONST.pcrit[i]) / w.a[i]);
    }
  }
}

double kval_scalar(int kind, double T, double P, double vf, const CompVec& z) {
  double f = 0.0;
  CompVec unused{};
  int ierr = 0;
  std::string herr;
  KVALEST(kind, T, P, vf, z, f, unused, ierr, herr);
  return f;
}

CompVec kval_vector(int kind, double T, double P, double vf, const CompVec& z) {
  double f = 0.0;
  CompVec v = z;
  int ierr = 0;
  std::string herr;
  KVALEST(kind, T, P, vf, z, f, v, ierr, herr);
  return v;
}

// The mean of the components' Wilson temperatures at P, the start T of an
// estimate at given pressure; false when it lies outside 1-2000 K.
bool wilson_mean_temperature(double P, const CompVec& z, double& T) {
  const CompVec tsat = kval_vector(kKvalSaturationTemperatures, 300.0, P, 1.0, z);
  T = 0.0;
  for (std::size_t i = 1; i <= component_count(); ++i) T += z[i] * tsat[i];
  return !(T < 1.0 || T > 2000.0);
}

// The bubble (kind kBubbleAtP) or dew (kDewAtP) temperature at P where the
// K-value residual vanishes (the split residual at vf 1 for the dew point),
// by ITERPRED's steps from T; last_residual is the last residual evaluated. False when 100 passes do not reach it.
bool temperature_at_pressure(int kind, double P, const CompVec& z, double& T, double& last_residual) {
  const double vf = 1.0;
  IterHist trec{}, frec{};
  int count = 0;
  bool fneg = false, fpos = false;
  double tnext = T;
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, trec, frec, tnext, 0, count, fneg, fpos);
  for (int pass = 1; pass <= 100; ++pass) {
    const double f = kind == kBubbleAtP ? kval_scalar(kKvalBubbleResidual, T, P, vf, z)
                                        : kval_scalar(kKvalSplitResidual, T, P, vf, z);
    last_residual = f;
    trec[2] = T;  // the newest point
    frec[2] = f;
    if (std::abs(f) > 1e20 || std::abs(f) < 1e-8) return true;
    tnext = pass == 1 ? 0.97 * T : T;
    ITERPRED(pass == 1 ? iterpred::kRecord : iterpred::kPredict, iterpred::kKeepPositive, iterpred::kStallLoose, trec,
             frec, tnext, pass, count, fneg, fpos);
    T = tnext;
  }
  return false;
}

// The estimated end out of range (T outside 1-2000 K, P outside 1e-20 to
// 1e6 kPa) is reset with the error set, as is a residual that ran away.
void check_estimate_range(bool at_pressure, double last_residual, double& T, double& P, int& ierr) {
  if (at_pressure && (T < 1.0 || T > 2000.0)) {
    T = 300.0;
    ierr = kFailedWithoutMessage;
  } else if (!at_pressure && (P < 1e-20 || P > 1e6)) {
    P = 1.0;
    ierr = kFailedWithoutMessage;
  } else if (std::abs(last_residual) > 1e20) {
    ierr = kFailedWithoutMessage;
  }
}

}  // namespace

void KVALEST(int kind, double T, double P, double vf, const CompVec& z, double& f, CompVec& xy, int& ierr,
             std::string& herr) {
  ierr = 0;
  herr.clear();
  if (T <= 0.0) return;
  const bool needs_pressure =
      (kind >= kKvalBubbleResidual && kind <= kKvalSplitLiquid) || kind == kKvalSaturationTemperatures;
  if (needs_pressure && P <= 0.0) return;
  const Wilson w = wilson_pressures(T);
  if (kind >= kKvalBubblePressure && kind <= kKvalSplitResidual) {
    f = point_function(kind, P, vf, w, z);
  } else if (kind == kKvalIncipientVapour || kind == kKvalSplitLiquid) {
    phase_composition(kind, P, vf, w, z, xy);
  } else if (kind >= kKvalSaturationTemperatures && kind <= kKvalVapourPressures) {
    component_values(kind, T, P, w, xy);
  }
}

void SATKEST(int kind, double& T, double& P, const CompVec& z, CompVec& x, CompVec& y, int& ierr,
             std::string& herr) {
  ierr = 0;
  herr.clear();
  x = z;
  y = z;
  const double vf = 1.0;
  if (kind < kBubbleAtT || kind > kDewAtP) {
    ierr = kFailedWithoutMessage;
    return;
  }
  const bool at_pressure = kind >= kBubbleAtP;
  if (at_pressure && T <= 0.0) T = 300.0;
  double last_residual = 0.0;
  const bool estimate_t = at_pressure ? (P > 1e-20 && P <= 1e6) : (T > -2000.0 && T <= 0.0);
  bool usable = true;
  if (estimate_t) {
    usable = wilson_mean_temperature(P, z, T);
  } else if (at_pressure || T < 1.0 || T > 2000.0) {
    usable = false;
  }
  if (usable && !at_pressure) {
    if (kind == kBubbleAtT) {
      P = kval_scalar(kKvalBubblePressure, T, P, vf, z);
      y = kval_vector(kKvalIncipientVapour, T, P, vf, z);
    } else {
      P = kval_scalar(kKvalDewPressure, T, P, vf, z);
      x = kval_vector(kKvalSplitLiquid, T, P, vf, z);
    }
  } else if (usable) {
    if (!temperature_at_pressure(kind, P, z, T, last_residual)) ierr = kFailedWithoutMessage;
    if (kind == kBubbleAtP) {
      y = kval_vector(kKvalIncipientVapour, T, P, vf, z);
    } else {
      x = kval_vector(kKvalSplitLiquid, T, P, vf, z);
    }
  }
  check_estimate_range(at_pressure, last_residual, T, P, ierr);
  check_composition(y, z, false, ierr);
  check_composition(x, z, false, ierr);
}

namespace {

// The Rachford-Rice residual of vapour fraction vf with the estimated K-values.
double split_residual(double T, double P, double vf, const CompVec& z) {
  return kval_scalar(kKvalSplitResidual, T, P, vf, z);
}

// Whether (T, P) lies between the estimated bubble and dew points, both at T
// and at P (x and y are scratch).
bool between_estimated_ends(double T, double P, const CompVec& z, CompVec& x, CompVec& y) {
  double tb = 300.0, td = 300.0, pb = P, pd = P;
  double tt = T;
  int e = 0;
  std::string h;
  SATKEST(kBubbleAtT, tt, pb, z, x, y, e, h);
  tt = T;
  SATKEST(kDewAtT, tt, pd, z, x, y, e, h);
  double pp = P;
  SATKEST(kBubbleAtP, tb, pp, z, x, y, e, h);
  pp = P;
  SATKEST(kDewAtP, td, pp, z, x, y, e, h);
  return !((T - td) * (T - tb) > 0.0 || (P - pb) * (P - pd) > 0.0);
}

// A start for the vapour fraction: five halvings of [0, 1) on the sign of
// the residual. Returns the fraction; f_middle its residual.
double halved_vapour_fraction(double T, double P, const CompVec& z, double& f_middle) {
  double lower = 0.0, upper = 0.999999999, middle = 0.5;
  const double f_upper = split_residual(T, P, upper, z);
  f_middle = split_residual(T, P, middle, z);
  for (int i = 0; i < 5; ++i) {
    if (f_upper * f_middle > 0.0) {
      upper = middle;
    } else {
      lower = middle;
    }
    middle = 0.5 * (lower + upper);
    f_middle = split_residual(T, P, middle, z);
  }
  return middle;
}

// Newton steps on the vapour fraction vf (residual f), with the slope from
// Raoult K-values; false when they have not converged within 99 passes.
bool newton_vapour_fraction(double T, double P, const CompVec& z, double& vf, double f) {
  CompVec ps{};
  double unused = 0.0;
  int e = 0;
  std::string h;
  KVALEST(kKvalVapourPressures, T, P, 0.0, z, unused, ps, e, h);
  const std::size_t nc = component_count();
  for (int pass = 1; pass <= 100; ++pass) {
    const double start = vf;
    double slope = 0.0;
    for (std::size_t i = 1; i <= nc; ++i) {
      const double k = ps[i] / P, d = vf * k + 1.0 - vf;
      slope += z[i] * (k - 1.0) / (d * d);
    }
    if (std::abs(slope) > 1e-10) vf -= f / slope;
    if (vf > 1.0) vf = 0.5 * (start + 1.0);
    f = split_residual(T, P, vf, z);
    if (std::abs(f) < 1e-8 && std::abs(vf - start) < 0.01 * std::abs(start)) return pass <= 99;
  }
  return false;
}

}  // namespace

void SAT0EST(double T, double P, const CompVec& z, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const bool inside = between_estimated_ends(T, P, z, x, y);
  x = z;
  y = z;
  if (!inside) {
    ERRSET(kNoSolution, 0, "SAT0EST", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  double f = 0.0;
  double vf = halved_vapour_fraction(T, P, z, f);
  if (!newton_vapour_fraction(T, P, z, vf, f)) ierr = kFailedWithoutMessage;
  x = kval_vector(kKvalSplitLiquid, T, P, vf, z);
  const std::size_t nc = component_count();
  for (std::size_t i = 1; i <= nc; ++i) y[i] = vf != 0.0 ? (z[i] - (1.0 - vf) * x[i]) / vf : z[i];
  check_composition(y, z, true, ierr);
  check_composition(x, z, true, ierr);
}

}  // namespace valmeko
