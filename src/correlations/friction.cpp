/*
 * Computes refrigerant pressure changes in kPa from wall friction and from acceleration. The DPF
 * routines gather phase properties, or take them as arguments, and pass them to one two-phase and
 * one single-phase closure, which share the same friction factor. DPF2PH finds its state from
 * pressure and enthalpy and goes on through DPF2PX. Routines without composition arguments read
 * REFCOMP, so it must be set first.
 */
#include "correlations/friction.h"

#include <algorithm>
#include <cmath>

#include "props/access/property_access.h"

namespace condenser {

namespace {

// The pressure-drop routines always use the code-501 friction factor.
constexpr int kDropFrictionCode = 501;

// Code 504 above Re = 100000: f = 0.25 (0.0032 + 0.221 Re^-0.237), factor and
// exponent single-precision values.
constexpr double kHighReFactor = 0.22100000083446503;    // 0.221
constexpr double kHighReExponent = 0.2370000034570694;   // 0.237

// Micro-fin factor (DI / d_ref)^1.25 with d_ref = (DI + 0.0002 m) 0.629 - 0.000162 m,
// a fitted reference diameter; single-precision values.
constexpr double kMicroFinAddedDiameter = 0.00020000000298023225;  // 0.0002 m
constexpr double kMicroFinSlope = 0.6290000081062317;              // 0.629
constexpr double kMicroFinOffsetMm = 0.16200000047683716;          // 0.162 mm

// Exponent 1/3 of the two-phase multiplier's liquid term, in single precision.
constexpr double kOneThird = 0.3333333432674408;

// Single-phase micro-fin drop: the factor 0.83 Phi, never below 1; 0.83 in single precision.
constexpr double kSinglePhaseMicroFinShare = 0.8299999833106995;

// Mass quality from which the momentum change takes the vapour volume alone:
// 0.99999 in single precision.
constexpr double kMomentumVapourOnly = 0.9999899864196777;

// Power-law group 0.57 Z^0.07, factor and exponent single-precision values.
constexpr double kPowerLawFactor = 0.5699999928474426;     // 0.57
constexpr double kPowerLawExponent = 0.07000000029802322;  // 0.07

// FFRICT takes the code by reference and may write to it, so it gets a local copy.
double drop_friction(double Re) {
  int code = kDropFrictionCode;
  return FFRICT(Re, code);
}

double phase_molar_mass(const CompVec& x, const CompVec& wm) {
  double m = 0.0;
  DOTPRD(x, wm, m);
  return m;
}

}  // namespace

// RE must be positive. The factor 0.25 turns a Darcy friction factor into the Fanning one; the
// default form is already Fanning, for example 0.079 * 0.1 = 0.0079 at RE = 10000.
double FFRICT(double RE, int& ICODE) {
  if (ICODE == 0) ICODE = 501;
  switch (ICODE) {
    case 502: {
      const double d = 1.8 * std::log10(RE / 6.9);
      return 0.25 / (d * d);
    }
    case 503: {
      const double d = 0.79 * std::log(RE) - 1.64;
      return 0.25 / (d * d);
    }
    case 504:
      // The two branches nearly meet at RE = 100000: about 0.00445 here against 0.00441 from the
      // form below.
      if (RE < 100000.0) return 0.25 * 0.3164 * std::pow(RE, -0.25);
      return 0.25 * (0.0032 + kHighReFactor * std::pow(RE, -kHighReExponent));
    default:
      return 0.079 * std::pow(RE, -0.25);
  }
}

double phase_viscosity(double T, double P, double v, const CompVec& x, int KPH) {
  double mu = 0.0, conductivity = 0.0;
  TRNPTB(HOSTNC.ICOMP, T, P, v, x, mu, conductivity, KPH);
  return mu;
}

double micro_fin_drop_factor(double DI) {
  // The fitted offset is in mm, hence the factor 1000 and back. For DI = 0.008 m, d_ref is 0.8.2 *
  // 0.629 - 0.162 = 4.996 mm and the factor about 1.80.
  const double d_ref = ((kMicroFinAddedDiameter + DI) * kMicroFinSlope * 1000.0 - kMicroFinOffsetMm) / 1000.0;
  return std::pow(DI / d_ref, 1.25);
}

double two_phase_friction_drop(double G, double L, double DI, double rho_l, double rho_v, double mu_l, double mu_v,
                               double x) {
  const double f_l = drop_friction(G * DI / mu_l);
  const double f_v = drop_friction(G * DI / mu_v);
  const double A = 2.0 * f_l * G * G / (rho_l * DI);  // all flow as liquid, Pa/m
  const double B = 2.0 * f_v * G * G / (rho_v * DI);  // all flow as vapour, Pa/m
  // The form gives A at x = 0 and B at x = 1, and x must not exceed 1 because of the root. With A
  // = 1000, B = 9000 and x = 0.5 it is 1125 + 9000 * 0.794, about 8268 Pa/m, or 8.27 kPa over 1 m.
  return (B * x * x * x + (A + 2.0 * (B - A) * x) * std::pow(1.0 - x, kOneThird)) * L / 1000.0;
}

double single_phase_friction_drop(double G, double L, double DI, double mu, double rho, int ISUR) {
  const double f = drop_friction(G * DI / mu);
  const double dp = 4.0 * f * (G * G / (2.0 * rho)) * L / DI / 1000.0;
  if (ISUR != 2) return dp;
  // The floor keeps a finned tube from falling below the smooth one. At DI = 0.008 m the factor is
  // 0.83 * 1.80, about 1.49. DPF2PX applies the plain factor, without share or floor.
  return dp * std::max(kSinglePhaseMicroFinShare * micro_fin_drop_factor(DI), 1.0);
}

void DPF2PH(double G, double L, double DI, int ISUR, double X1, double X2, double HM, double PM, double& DP) {
  double T = 0.0, q = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
  CompVec x{}, y{};
  // q is not used further: the drop takes the caller's X1 and X2, and this state supplies only the
  // properties.
  HPINTB(PM, HM, REFCOMP.XMOLE, T, q, x, y, vl, vv, hl, hv);
  DPF2PX(kTwoPhaseForm, G, REFCOMP.WM, REFCOMP.XMOLE, x, y, REFCOMP.WMIX, PM, T, X1, X2, 0.0, vl, vv, DI, L, ISUR, DP);
}

void DPF2PX(int ICODE2, double G, const CompVec& WM, const CompVec&, const CompVec& XL, const CompVec& YV, double,
            double P, double T, double X1, double X2, double, double VL, double VV, double DI, double L, int ISUR,
            double& DP) {
  DP = 0.0;
  if (ICODE2 == kTwoPhaseForm) {
    // g/mol over L/mol is g/L, which equals kg/m3. Each phase uses the molar mass of its own
    // composition.
    const double rho_l = phase_molar_mass(XL, WM) / VL;
    const double rho_v = phase_molar_mass(YV, WM) / VV;
    const double mu_l = phase_viscosity(T, P, VL, XL, kLiquidPhase);
    const double mu_v = phase_viscosity(T, P, VV, YV, kVapourPhase);
    DP = two_phase_friction_drop(G, L, DI, rho_l, rho_v, mu_l, mu_v, (X1 + X2) / 2.0);
  }
  if (ISUR == 2) DP *= micro_fin_drop_factor(DI);
}

void DPF1PH(double G, double L, double DI, int ISUR, double, double T1, double P1, double, double T2, double P2,
            double& DP) {
  const double Tm = (T1 + T2) / 2.0;
  const double Pm = (P1 + P2) / 2.0;
  double vl = 0.0;
  branch_volume_tp(Pm, Tm, REFCOMP.XMOLE, true, vl);
  const double mu = phase_viscosity(Tm, Pm, vl, REFCOMP.XMOLE, kLiquidPhase);
  DP = single_phase_friction_drop(G, L, DI, mu, REFCOMP.WMIX / vl, ISUR);
}

void DPF1PX(double G, double L, double DI, double VIS, double V, double WMX, int ISUR, double& DP) {
  DP = single_phase_friction_drop(G, L, DI, VIS, WMX / V, ISUR);
}

void DPMOMX(double G, double V1, double WMX, double X, double VL, double VV, double& DP) {
  double v;
  if (X < 1e-5) {
    v = VL / WMX;
  } else if (X < kMomentumVapourOnly) {
    v = ((1.0 - X) * VL + X * VV) / WMX;
  } else {
    v = VV / WMX;
  }
  DP = G * G * (v - V1) / 1000.0;
}

double PWRLAW(double A1, double A2, double A3, double A4, double A5, double A6, double A7, double A8) {
  const double e = (A2 - A1) * (A3 - A4);
  // e and A5 cancel, leaving Z = 2 A3 A7 / (A2 A6 A8). They must still be nonzero, so A1 must
  // differ from A2 and A3 from A4, or the quotient becomes 0 / 0.
  const double Z = A7 / (A6 / A3) / e * (4.0 * e * A5 / (2.0 * A2 * A5)) / A8;
  return kPowerLawFactor * std::pow(Z, kPowerLawExponent);
}

double PHILM(double P, double X, double T, const CompVec& XL, const CompVec& Y, double VL, double VV, double& XTT) {
  const double mu_l = phase_viscosity(T, P, VL, XL, kLiquidPhase);
  const double mu_v = phase_viscosity(T, P, VV, Y, kVapourPhase);
  const double Ml = phase_molar_mass(XL, REFCOMP.WM);
  const double Mv = phase_molar_mass(Y, REFCOMP.WM);
  // XTT keeps the caller's value on this return, so it should be initialised before the call.
  if (X <= 0.0 || X > 1.0) return 1.0;
  XTT = std::pow((1.0 - X) / X, 0.9) * std::sqrt((VL / Ml) / (VV / Mv)) * std::pow(mu_l / mu_v, 0.1);
  const double d = std::pow(XTT, -0.25);
  // With d = XTT^-0.25 and 1 / XTT = d^4, the exponent is a fourth-degree polynomial in d. At XTT
  // = 1 it sums to 1.4426, so phi is about 4.23 and the result about 17.9.
  const double phi = std::exp((1.4733 - 0.321168 * d * d) * d - 0.418956 + 0.0408167 / XTT + 0.668583 * d * d);
  return phi * phi;
}

}  // namespace condenser
