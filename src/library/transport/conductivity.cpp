// Thermal conductivity of a pure fluid: the dilute-gas and background parts of
// the forms "TC0" to "TC7" and their sum with the critical enhancement.
#include "library/transport/conductivity.h"

#include <cmath>

#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/eos/reverse_polish.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Computes the conductivity of one slot as dilute part plus background part plus critical
// enhancement. TCXKT runs the three steps in that order; the slot's model code selects a form, and
// the form reads its coefficients from TCXDATA, where the terms of successive groups lie one after
// another in shared arrays. Several forms also need the heat capacity, the viscosity or pressure
// derivatives of the same slot, so those models have to be set up too. The error pair is reused
// from step to step, which is why TCXKT notes an unknown model before going on.
constexpr double kR = kTransportGasConstant;

// The error pair of ETADIL is dropped here, so a caller sees a failure just through the value that
// comes back.
double dilute_viscosity(int icomp, double T) {
  double eta0 = 0.0;
  int ierr = 0;
  std::string herr;
  ETADIL(icomp, T, eta0, ierr, herr);
  return eta0;
}

// Ideal-gas heat capacity; out-of-range temperatures of the heat-capacity form are not reported here.
double cp0(int icomp, double T) { return CP0CMP(icomp, T); }

// Form number of a conductivity code "TC1", "TC2", "TC3", "TC5", "TC7"; 0 for any other code.
int dilute_form(const ModelCode& code) {
  // The digit is the form number: "TC5" gives '5' - '0' = 5. "TC0" is left out because dilute_part
  // handles it before asking for a form.
  if (code == "TC1" || code == "TC2" || code == "TC3" || code == "TC5" || code == "TC7") return code[2] - '0';
  return 0;
}

bool no_model(const ModelCode& code) { return code == "ECS" || code == "NUL" || code == "QKB"; }

// Sums n1 numerator terms and divides by n2 denominator terms. Exponents below -90 are markers
// that bring in heat capacity or viscosity, and two of them act on the sum so far, so the order of
// the terms is part of the model.
double tc1_dilute(std::size_t i, int icomp, double T) {
  const int n1 = TCXDATA->n1[i], n2 = TCXDATA->n2[i];
  const double Tr = n1 + n2 > 0 ? T / TCXDATA->t0red[i] : 1.0;
  const auto& a = TCXDATA->a[i];
  const auto& t = TCXDATA->t[i];
  double s = 0.0;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(std::max(n1, 0)); ++k) {
    const double tk = t[k];
    if (tk >= -90.0) {
      s += a[k] * PowerOf(Tr, tk);
    } else if (std::abs(tk + 99.0) < 1e-6) {
      // Scales what has been summed already. With s = 2, a coefficient of 0.1 and a heat capacity
      // 10 above 2.5 R, s becomes 2 * (10 * 0.1 + 1) = 4; later terms are not scaled.
      s *= (cp0(icomp, T) - 20.7861495) * a[k] + 1.0;  // 20.7861495 = 2.5 R
    } else if (std::abs(tk + 98.0) < 1e-6) {
      s += (cp0(icomp, T) - kR) * dilute_viscosity(icomp, T) * a[k];
    } else if (std::abs(tk + 97.0) < 1e-6) {
      s += dilute_viscosity(icomp, T) * a[k];
    } else if (std::abs(tk + 96.0) < 1e-6) {
      // Converts the whole sum so far into a conductivity. For a monatomic gas cp0/R - 2.5 is
      // zero, so 3.75 eta0 R/M remains.
      s = (s * (cp0(icomp, T) / kR - 2.5) + 3.75) * (dilute_viscosity(icomp, T) * kR / FLDCONST.wmas[i]);
    }
  }
  double den = 1.0;
  if (n2 >= 1) {
    den = 0.0;
    // Denominator terms follow the numerator terms directly: n1 = 3 and n2 = 2 puts them at 4 and
    // 5. Without such terms the divisor stays 1.
    for (std::size_t k = n1 + 1; k <= static_cast<std::size_t>(n1 + n2); ++k) den += a[k] * PowerOf(Tr, t[k]);
  }
  return s / den * TCXDATA->l0red[i];
}

double tc1_background(std::size_t i, double T, double D) {
  if (T <= 0.0 || D < 0.0) return 0.0;
  const int n1 = TCXDATA->n1[i], n2 = TCXDATA->n2[i], n3 = TCXDATA->n3[i], n4 = TCXDATA->n4[i];
  const bool reduce = n3 + n4 > 0;
  const double Tr = reduce ? T / TCXDATA->tbred[i] : 1.0;
  const double Dr = reduce ? D / TCXDATA->dbred[i] : 1.0;
  const auto& a = TCXDATA->a[i];
  const auto& t = TCXDATA->t[i];
  const auto& d = TCXDATA->d[i];
  const auto& l = TCXDATA->l[i];
  // The background terms start behind both dilute groups, so n1 = 3 and n2 = 2 makes the first one
  // number 6. Changing either count shifts the whole background.
  const std::size_t first = static_cast<std::size_t>(n1 + n2) + 1;
  PowerMemo<PowerOf> tr(Tr), dr(Dr);
  double num = 0.0;
  for (std::size_t k = first; k < first + static_cast<std::size_t>(std::max(n3, 0)); ++k) {
    if (l[k] >= -90.0) {
      // A zero l means no damping, not exp(-1); any other ordinary l multiplies the term by
      // exp(-Dr^l).
      const double f = std::abs(l[k]) > 1e-20 ? EXP100(-std::pow(Dr, l[k])) : 1.0;
      num += a[k] * tr(t[k]) * dr(d[k]) * f;
    } else if (std::abs(l[k] + 99.0) < 1e-6 && TCXDATA->tbred[i] > T && TCXDATA->dbred[i] > D) {
      const double y = std::cbrt(1.0 - T / TCXDATA->tbred[i]);
      num /= std::exp(-1.880284 * std::pow(y, 1.062) - 3.000648 * std::pow(y, 4.5) - 5.251169 * std::pow(y, 7.5) -
                      13.191869 * std::pow(y, 12.5) - 37.553961 * std::pow(y, 23.5) - 2.8526531 * std::pow(y, 2.5));
    }
  }
  if (n4 > 0 && Dr > 0.0) {
    double den = 0.0;
    const std::size_t dfirst = first + static_cast<std::size_t>(std::max(n3, 0));
    for (std::size_t k = dfirst; k < dfirst + static_cast<std::size_t>(n4); ++k) {
      den += a[k] * PowerOf(Tr, t[k]) * PowerOf(Dr, d[k]);
    }
    // A denominator close to zero is ignored and the numerator stands undivided.
    if (std::abs(den) > 1e-20) num /= den;
  }
  return num * TCXDATA->lbred[i];
}

double tc2_dilute(std::size_t i, int icomp, double T) {
  const auto& a = TCXDATA->a[i];
  const double omega = COLINT(icomp, T, a[2], TRNCODES.hcitcx[i]);
  const double eta0 = a[3] * std::sqrt(T) / (a[1] * a[1] * omega);
  // The bracket splits into an internal share, proportional to cp0/R - 2.5, and the fixed 3.75
  // that is left for a monatomic gas.
  return 0.001 * eta0 * kR / FLDCONST.wmas[i] * ((cp0(icomp, T) / kR - 2.5) * (a[4] + a[5] * a[2] / T) + 3.75);
}

double tc3_dilute(std::size_t i, double T) {
  const auto& a = TCXDATA->a[i];
  const double r = std::cbrt(a[2] / T);
  double f = 0.0;
  // The powers of r fall from 3 at j = 4 to -5 at j = 12, with a[7] as the constant term.
  for (std::size_t j = 4; j <= 12; ++j) f += a[j] * std::pow(r, 7 - static_cast<int>(j));
  return std::pow(T, TCXDATA->t[i][3]) * a[3] * f / (a[1] * a[1]);
}

// Dilute method of Chung et al.; the result is kept for the "TC5" background.
double tc5_dilute(std::size_t i, int icomp, double T) {
  double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, hjt = 0;
  // Density zero makes this an ideal-gas state; of the results just cv is used, and alpha = cv/R -
  // 1.5 vanishes for a monatomic gas.
  PROPSTD(T, 0.0, UnitComposition(icomp), P, e, h, s, cv, cp, w, hjt);
  const double alpha = cv / kR - 1.5;
  const double omega = TCXDATA->omega[i];
  const double beta = (1.3168 * omega - 0.7109) * omega + 0.7862;
  // In Chung's method 1.2593 epsilon/k stands for the critical temperature, so this is T/Tc.
  const double Tr = T / (1.2593 * TCXDATA->epsk[i]);
  const double Z = 10.5 * Tr * Tr + 2.0;
  const double psi = 1.0 + alpha * (0.2828800082206726 * alpha + 0.215 - 1.061 * beta + 0.26665 * Z) /
                               ((1.061 * alpha + Z) * beta + 0.6366);
  const double result = 31.17922425 * dilute_viscosity(icomp, T) * psi / FLDCONST.wmas[i] / 1000.0;
  TCXDATA->chungDilute = result;
  return result;
}

double tc7_dilute(int icomp, double T) {
  int ierr = 0;
  std::string herr;
  return RPNEQN(0, icomp, 7, T, 0.0, UnitComposition(icomp), 0.0, ierr, herr);
}

double tc7_background(int icomp, double T, double D, int& ierr, std::string& herr) {
  double eta = 0.0;
  // The viscosity is evaluated just when the flag asks for it; otherwise the expressions receive
  // zero in its place. Its own errors are not passed on.
  if (LIBFLAGS.etause) {
    int e = 0;
    std::string h;
    ETAKT(icomp, T, D, eta, e, h);
  }
  const CompVec x = UnitComposition(icomp);
  const double rf = RPNEQN(0, icomp, 8, T, D, x, eta, ierr, herr);
  return rf + RPNEQN(0, icomp, 9, T, D, x, eta, ierr, herr);
}

double tc2_background(std::size_t i, double T, double D) {
  const auto& a = TCXDATA->a[i];
  const double u = 1.0 / T;
  return (a[6] + a[7] * u + a[8] * u * u + (a[9] + a[10] * u + a[11] * u * u) * D) * D /
         (1.0 + D * (a[12] + a[13] * u));
}

double tc3_background(std::size_t i, int icomp, double T, double D) {
  if (D <= 0.0) return 0.0;
  const auto& a = TCXDATA->a[i];
  const double g = LOGP(T / a[16]);
  const double b1 = D * (a[13] + a[14] * (a[15] - g) * (a[15] - g));
  const double tt = a[17] + a[18] / T;
  const double X = std::sqrt(D) * (D - a[24]) / a[24] * (a[21] + a[22] / T + a[23] / (T * T)) +
                   std::pow(D, 0.1) * (a[19] + a[20] / std::pow(T, 1.5));
  // X goes to zero with the density, so subtracting the zero-density exponential makes the excess
  // vanish in the dilute limit and the dilute part is not counted twice.
  const double excess = EXP100(tt + X) - EXP100(tt);
  const CompVec x = UnitComposition(icomp);
  double dPdD = 0.0, dPdT = 0.0, eta = 0.0;
  PDERD(T, D, x, dPdD);
  PDERT(T, D, x, dPdT);
  int ierr = 0;
  std::string herr;
  ETAKT(icomp, T, D, eta, ierr, herr);
  // The critical term in CGS units.
  const double M = FLDCONST.wmas[i];
  const double rho = D * M / 1000.0;
  const double p1 = dPdD / M * 1e7, p2 = dPdT * 1e4;
  double E = 0.0;
  // A negative slope, as an equation of state gives inside the two-phase region, would put a
  // negative number under the root; the critical term is then left at zero.
  if (p1 >= 0.0) {
    E = 1.38054e-16 * std::pow(T * p2, 2) /
        (std::sqrt(rho * p1) * 6.0 * kPi * eta / 1e5 * a[25] *
         std::sqrt(kAvogadro * std::pow(a[26], 5) * rho * a[2] / (M * T)) * std::sqrt(83138063.38722779 * rho * T / M));
  }
  const double dT = (T - FLDCONST.tcrit[i]) / FLDCONST.tcrit[i];
  const double dD = (D - FLDCONST.dcrit[i]) / FLDCONST.dcrit[i];
  // The exponential fades the critical term away from the critical point: dT = 0.1 at critical
  // density leaves about 83 % of it. Dividing by 1e5 converts erg/(s cm K) to W/(m K).
  return excess + b1 + EXP100(-4.25 * std::pow(dD, 4) - 18.66 * dT * dT) * E / 1e5;
}

// Dense-fluid method of Chung et al. The dilute value it subtracts is that of
// the same slot and temperature, computed here rather than taken from
// whatever "TC5" evaluation ran last.
double tc5_background(std::size_t i, int icomp, double T, double D) {
  // Zero density must leave here because B[1] / y below would divide by zero.
  if (D <= 0.0 || i > kMaxComponents) return 0.0;
  static constexpr double kB[7][4] = {
      {2.41657, 0.74824, -0.91858, 121.721}, {-0.50924, -1.50936, -49.9912, 69.9834},
      {6.61069, 5.62073, 64.7599, 27.0389},  {14.5425, -8.91387, -5.63794, 74.3435},
      {0.79274, 0.82019, -0.69369, 6.31734}, {-5.8634, 12.8005, 9.58926, -65.5292},
      {81.171, 114.158, -60.841, 466.775}};
  const auto& row = TCXDATA->chungRows[i][1];
  const double sigma = row[1], epsk = row[2], omega = row[3], mu4 = std::pow(row[4], 4), kappa = row[5];
  const double M = FLDCONST.wmas[i];
  const double cp = cp0(icomp, T);
  const double eta0 = dilute_viscosity(icomp, T);
  const double vc = std::pow(10.0 * sigma / 0.809, 3);
  // Since vc is in cm3/mol and D in mol/dm3, this is rho Vc / 6. With sigma = 0.3236, vc = 4^3 =
  // 64, and D = 10 gives y of about 0.107.
  const double y = D * vc / 6000.0;
  const double g1 = (1.0 - 0.5 * y) / std::pow(1.0 - y, 3);
  double B[8]{};
  for (int k = 0; k < 7; ++k) B[k + 1] = kB[k][0] + kB[k][1] * omega + kB[k][2] * mu4 + kB[k][3] * kappa;
  // As y goes to zero h2 tends to 1, so the first term of the result approaches the dilute value
  // and the subtraction nearly cancels it.
  const double h2 = (B[1] / y * (1.0 - EXP100(-B[4] * y)) + (B[2] * EXP100(B[5] * y) + B[3]) * g1) /
                    (B[1] * B[4] + B[2] + B[3]);
  const double alpha = (cp - kR) / kR - 1.5;
  const double beta = (1.3168 * omega - 0.7109) * omega + 0.7862;
  const double tcp = 1.2593 * epsk;
  const double Tr = T / tcp;
  const double Z = 10.5 * Tr * Tr + 2.0;
  const double psi = 1.0 + alpha * (0.28288 * alpha + 0.215 - 1.061 * beta + 0.26665 * Z) /
                               ((1.061 * alpha + Z) * beta + 0.6366);
  return 0.0312 * eta0 * psi * (1.0 / h2 + B[6] * y) / M - tc5_dilute(i, icomp, T) +
         B[7] * y * y * h2 * std::sqrt(Tr) * 0.003586 * std::sqrt(tcp / (M / 1000.0)) / std::pow(vc, 2.0 / 3.0);
}

constexpr int kUnknownModel = 502;

void unknown_model(const char* tag, const ModelCode& code, int& ierr, std::string& herr) {
  ERRSET(kUnknownModel, 0, tag, code.text(), 0.0, 0.0, 0.0, ierr, herr);
}

double dilute_part(int icomp, double T, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (icomp < 1 || !IsSlot(icomp)) return 0.0;
  const ModelCode code = TcxModel(icomp);
  if (code == "TC0") return TCX0HC(icomp, T, 0.0, ierr, herr);
  if (const int form = dilute_form(code); form > 0) return TCXDIL(icomp, form, T);
  // "ECS", "NUL" and "QKB" give zero without an error here; TCXK0 catches them earlier and marks
  // them itself.
  if (!no_model(code)) unknown_model("TCXK0", code, ierr, herr);
  return 0.0;
}

}  // namespace

double TCXDIL(int icomp, int form, double T) {
  if (!IsSlot(icomp) || T <= 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  switch (form) {
    case 1: return tc1_dilute(i, icomp, T);
    case 2: return tc2_dilute(i, icomp, T);
    case 3: return tc3_dilute(i, T);
    case 5: return i <= kMaxComponents ? tc5_dilute(i, icomp, T) : 0.0;
    case 7: return tc7_dilute(icomp, T);
    default: return 0.0;
  }
}

double TCXBG(int icomp, int form, double T, double D) {
  if (!IsSlot(icomp) || T <= 0.0 || D < 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  switch (form) {
    case 2: return tc2_background(i, T, D);
    case 3: return tc3_background(i, icomp, T, D);
    case 5: return tc5_background(i, icomp, T, D);
    // Forms 1 and 7 have backgrounds too, but TCXKB calls those directly, so asking for them here
    // gives zero.
    default: return 0.0;
  }
}

void TCXK0(int icomp, double T, double& tcx0, int& ierr, std::string& herr) {
  tcx0 = 0.0;
  ierr = 0;
  herr.clear();
  if (icomp < 1 || !IsSlot(icomp)) return;
  if (no_model(TcxModel(icomp))) {
    // The code is set without a text, which lets a caller tell a model with no dilute part of its
    // own from a computed zero.
    ierr = 999;
    return;
  }
  tcx0 = dilute_part(icomp, T, ierr, herr);
}

void TCXKB(int icomp, double T, double D, double& tcxb, int& ierr, std::string& herr) {
  tcxb = 0.0;
  ierr = 0;
  herr.clear();
  if (icomp < 1 || !IsSlot(icomp)) return;
  const std::size_t i = slot_index(icomp);
  const ModelCode code = TcxModel(icomp);
  if (code == "TC0") {
    tcxb = TCX0HC(icomp, T, D, ierr, herr);
    int e = 0;
    std::string h;
    // A "TC0" correlation returns the complete conductivity, so its zero-density value is taken
    // off. TCXKT adds the same value back as the dilute part. Just the error of the first call is
    // reported.
    tcxb -= TCX0HC(icomp, T, 0.0, e, h);
  } else if (code == "TC1") {
    tcxb = tc1_background(i, T, D);
  } else if (code == "TC2" || code == "TC3" || code == "TC5") {
    tcxb = TCXBG(icomp, code[2] - '0', T, D);
  } else if (code == "TC7") {
    tcxb = tc7_background(icomp, T, D, ierr, herr);
  } else {
    unknown_model("TCXKB", code, ierr, herr);
  }
}

void TCXKT(int icomp, double T, double D, double& tcx, int& ierr, std::string& herr) {
  TCXKT(icomp, T, D, std::nullopt, tcx, ierr, herr);
}

void TCXKT(int icomp, double T, double D, std::optional<double> eta, double& tcx, int& ierr, std::string& herr) {
  const double dilute = dilute_part(icomp, T, ierr, herr);
  // Has to be noted now, since the next call clears the error pair.
  const bool unknown = ierr == kUnknownModel;
  // Each step starts from a clear error pair: the result carries what the
  // critical-enhancement step reports, never a leftover of the dilute or
  // background step, except a model that none of them knows.
  double background = 0.0;
  TCXKB(icomp, T, D, background, ierr, herr);
  double critical = 0.0;
  TCXKC(icomp, T, D, eta, critical, ierr, herr);
  tcx = dilute + background + critical;
  if (icomp >= 1 && icomp <= static_cast<int>(kMaxComponents)) {
    auto& parts = ETAPARTS.part[slot_index(icomp)];
    parts[5] = dilute;
    parts[6] = background;
    parts[7] = critical;
  }
  if (unknown) {
    // Without its dilute and background parts the sum is no conductivity.
    unknown_model("TCXKT", TcxModel(icomp), ierr, herr);
    tcx = kUnsetValue;
  }
}

}  // namespace valmeko
