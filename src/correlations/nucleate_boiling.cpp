/*
 * Computes the boiling coefficient of one tube piece in three stages: boiling_properties gathers
 * the saturated-phase data into a BoilingProps, the pure or mixture formula turns that into a
 * coefficient, and the surface factor scales it. BOILH1 picks between BOILH3 and BOILH2 by
 * component count. The mixture path also reads the prefactors and key component of BOILPF, which
 * must be filled before boiling_properties runs because the key fractions are picked there.
 */
#include "correlations/nucleate_boiling.h"

#include <algorithm>
#include <cmath>

#include "correlations/boiling_prefactors.h"
#include "correlations/constants.h"
#include "correlations/tube_side.h"
#include "props/access/library_setup.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

constexpr double kSmallQualityChange = 0.001;
constexpr double kTinyFraction = 1e-8;

// A dx of 0 must not reach the full formulas: Bo would be 0, and Bo^-0.33 in nucleate_weight
// infinite.
bool small_quality_change(const BoilingProps& s) { return s.dx < kSmallQualityChange; }

// Dittus-Boelter liquid-only coefficient raised by the Martinelli factor 3.22 / Xtt^0.3.
double single_phase_like(const BoilingProps& s) {
  const double Pr_l = s.cp_l * s.mu_l / s.k_l;
  // 0.07406 is 0.023 x 3.22.
  return 0.07406 * (s.k_l / s.D) * std::pow(s.G * s.D / s.mu_l, 0.8) * std::pow(Pr_l, 0.4) /
         std::pow(boiling_martinelli(s), 0.3);
}

// Boiling-number weight of the nucleate term.
double nucleate_weight(double Xtt, double Bo) {
  // At Bo = 0.0005, Xtt = 0.5 gives a weight of about 0.32 and Xtt = 2 about 0.99.
  return Xtt < 1.0 ? 4048.0 * std::pow(Xtt, 1.22) * std::pow(Bo, 1.13)
                   : 2.0 - 0.1 * std::pow(Xtt, -0.28) * std::pow(Bo, -0.33);
}

// Convective term 0.023 x 2.37 (k/D) Re_l^0.8 Pr_l^0.4 F.
double convective_term(const BoilingProps& s, double Xtt) {
  const double Pr_l = s.cp_l * s.mu_l / s.k_l;
  const double Re_l = s.G * (1.0 - s.xm) * s.D / s.mu_l;
  const double F = std::pow(1.0 / Xtt + 0.29, 0.85);
  return 0.05451 * (s.k_l / s.D) * std::pow(Re_l, 0.8) * std::pow(Pr_l, 0.4) * F;
}

bool prefactors_usable() {
  if (BOILPF.ICMIN < 1 || BOILPF.ICMIN > HOSTNC.NC || BOILPF.PFMIN <= 0.0) return false;
  for (int k = 1; k <= HOSTNC.NC; ++k) {
    // The negated test also rejects NaN, which a plain PF <= 0 would let through.
    if (!(BOILPF.PF[static_cast<std::size_t>(k)] > 0.0)) return false;
  }
  return true;
}

}  // namespace

BoilingProps boiling_properties(double T, double P, double X1, double X2, double WR, double D, double L) {
  BoilingProps s;
  s.T = T;
  s.P = P;
  s.xm = (X1 + X2) / 2.0;
  s.dx = std::abs(X2 - X1);
  s.D = D;
  s.L = L;
  double H = 0.0, Ts = 0.0, V = 0.0, VL = 0.0, VV = 0.0, HL = 0.0, HV = 0.0;
  CompVec y{};
  PXQTB(P, s.xm, REFCOMP.XMOLE, H, Ts, s.x, y, V, VL, VV, HL, HV);
  double Ml = 0.0, Mv = 0.0;
  DOTPRD(s.x, REFCOMP.WM, Ml);
  DOTPRD(y, REFCOMP.WM, Mv);
  s.rho_l = Ml / VL;
  s.rho_v = Mv / VV;
  const double latent = HV / Mv - HL / Ml;  // kJ/kg
  double h = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  HTVW(kFullProperties, T, VL, s.x, h, cv, cp, w);
  s.cp_l = cp / Ml;
  double k_v = 0.0;
  TRNPTB(HOSTNC.ICOMP, Ts, P, VL, s.x, s.mu_l, s.k_l, kLiquidPhase);
  TRNPTB(HOSTNC.ICOMP, Ts, P, VV, y, s.mu_v, k_v, kVapourPhase);
  HNBFAC(T, HOSTCRIT.TCRIT, HOSTCRIT.VCRIT, s.sigma);
  s.G = tube_mass_flux(WR, D);
  s.q = WR * latent * s.dx / (kPiEightFigures * D * L);
  const int key = BOILPF.ICMIN;
  // ICMIN can be out of range while BOILPF is unfilled; the key fractions then stay 0, which the
  // pure form does not read.
  if (key >= 1 && key <= static_cast<int>(kMaxComponents)) {
    s.x_key = s.x[static_cast<std::size_t>(key)];
    s.y_key = y[static_cast<std::size_t>(key)];
  }
  return s;
}

// The mean quality must lie strictly between 0 and 1: xm = 0 makes Xtt infinite, and xm = 1 makes
// it 0, by which the convective terms divide.
double boiling_martinelli(const BoilingProps& s) {
  return std::pow((1.0 - s.xm) / s.xm, 0.9) * std::sqrt(s.rho_v / s.rho_l) * std::pow(s.mu_l / s.mu_v, 0.1);
}

// Equals q / (G latent): mass flow and latent heat cancel, leaving geometry and dx. D = 0.01, dx =
// 0.1 and L = 0.5 give 0.0005.
double boiling_number(const BoilingProps& s) { return s.D * s.dx / (4.0 * s.L); }

double pure_boiling_coefficient(const BoilingProps& s) {
  if (small_quality_change(s)) return single_phase_like(s);
  const double Xtt = boiling_martinelli(s);
  const double Pr_l = s.cp_l * s.mu_l / s.k_l;
  // Stephan-Abdelsalam with the bubble departure diameter of a 35 degree contact angle.
  const double db = 0.0146 * 35.0 * std::sqrt(2.0 * s.sigma / ((s.rho_l - s.rho_v) * kGravity));
  const double h_sa = 207.0 * (s.k_l / db) * std::pow(s.q * db / (s.k_l * s.T), 0.745) *
                      std::pow(s.rho_v / s.rho_l, 0.581) * std::pow(Pr_l, 0.533);
  return convective_term(s, Xtt) + nucleate_weight(Xtt, boiling_number(s)) * h_sa;
}

double mixture_boiling_coefficient(const BoilingProps& s) {
  if (small_quality_change(s)) return single_phase_like(s);
  const double xi = s.x_key, yi = s.y_key;
  const bool tiny = std::abs(xi) < kTinyFraction || std::abs(yi) < kTinyFraction;
  // A vanishing key fraction takes ratio 1, so log(r) below is 0 instead of meeting a zero
  // numerator or divisor.
  const double r = tiny ? 1.0 : xi / yi;
  const double b3 = xi < 0.01 ? std::pow(r, 0.1) : 0.0;
  const double pr = s.P / BOILPF.PFMIN;
  const double split = std::abs(yi - xi);
  // The 1.01 keeps the first logarithm finite when a phase is all key component. xi = 0.3, yi =
  // 0.5 give 0.089 + 0.232 - 0.153 = 0.168.
  const double b2 = std::pow(split, 1.5) + (1.0 - xi) * std::log((1.01 - xi) / (1.01 - yi)) + xi * std::log(r);
  const double b4 = 152.0 * std::pow(pr, 3.9);
  const double b5 = 0.92 * std::pow(split, 0.001) * std::pow(pr, 0.66);
  // With equal key fractions of 0.01 or more, b2, b3 and b5 are 0 and Cun is 1, so no mixture
  // penalty remains.
  const double Cun = (1.0 + b5) * (1.0 + (b2 + b3) * (1.0 + b4));
  double S = 0.0;  // ideal-mixture sum of x_k / PF_k
  for (int k = 1; k <= HOSTNC.NC; ++k) S += s.x[static_cast<std::size_t>(k)] / BOILPF.PF[static_cast<std::size_t>(k)];
  const double Xtt = boiling_martinelli(s);
  // Cun divides the nucleate term twice: a Cun of 1.2 leaves 1/1.44, about 0.69 of it.
  return convective_term(s, Xtt) * (1.0 - 0.35 * std::pow(split, 1.56)) +
         std::pow(s.q / s.T, 0.745) / S / Cun * nucleate_weight(Xtt, boiling_number(s)) / Cun;
}

double boiling_surface_factor(const BoilingProps& s, int ISUR) {
  if (ISUR == 2) return 1.9 * std::pow(s.G / 350.0, -0.32);
  if (ISUR == 3 && micro_fin_geometry_set()) {
    double F = 1.0;
    MFDPF(boiling_number(s), s.G, s.D, s.mu_l, F);
    return F;
  }
  return 1.0;
}

void BOILH3(double T, double P, double X1, double X2, double WR, double D, double L, double& XTT, int ISUR,
            double& H) {
  const BoilingProps s = boiling_properties(T, P, X1, X2, WR, D, L);
  XTT = boiling_martinelli(s);
  H = pure_boiling_coefficient(s) * boiling_surface_factor(s, ISUR);
}

void BOILH2(double T, double P, double X1, double X2, double WR, double D, double L, double& XTT, int ISUR,
            double& H) {
  // The prefactors are kept between calls, so NBPREF runs only when the check fails; the second
  // check catches a run that left them unusable.
  if (!prefactors_usable()) NBPREF();
  if (!prefactors_usable()) {
    // Without the per-component prefactors the mixture form has nothing to divide by.
    BOILH3(T, P, X1, X2, WR, D, L, XTT, ISUR, H);
    return;
  }
  const BoilingProps s = boiling_properties(T, P, X1, X2, WR, D, L);
  XTT = boiling_martinelli(s);
  H = mixture_boiling_coefficient(s) * boiling_surface_factor(s, ISUR);
}

void BOILH1(double T, double P, double X1, double X2, double WR, double D, double L, double& XTT, int ISUR,
            double& H) {
  if (HOSTNC.NC > 1) {
    BOILH2(T, P, X1, X2, WR, D, L, XTT, ISUR, H);
  } else {
    BOILH3(T, P, X1, X2, WR, D, L, XTT, ISUR, H);
  }
}

}  // namespace condenser
