/*
 * Turns the reduced residual derivatives A(m, n) of the equation of state into derivatives of
 * pressure, enthalpy and entropy and the coefficients built on them. PVTDRV supplies the pressure
 * derivatives to PRPSET, which joins them with the PROPSTD values and in turn feeds PRPDRV and
 * JTPROP; THCOEF and D3PROP work straight from A and the ideal-gas terms of PHI0MX. The gas
 * constant is shared state set by the reducing step, so GasConstant() is read only after a state
 * has been evaluated. Near zero density, divisions by D give way to limits or marker values.
 */
#include "library/properties/derivative_sets.h"

#include <array>
#include <cmath>

#include "library/eos/ideal_gas.h"
#include "library/properties/evaluation.h"
#include "library/properties/standard_set.h"
#include "library/services/arithmetic.h"

namespace valmeko {

void PVTDRV(double T, double D, const CompVec& x, PvtDerivatives& d) {
  if (T <= 0.0 || D < 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  std::array<double, 6> a{};
  s.A({{{0, 1}, {1, 1}, {1, 2}, {2, 1}, {0, 2}, {0, 3}}}, a);
  const auto [a01, a11, a12, a21, a02, a03] = a;
  if (std::abs(a01) > 1e50) return;  // no model
  const double R = GasConstant();
  // These follow from P = R T D (1 + A(0,1)); temperature derivatives take A(1,n) with a minus
  // sign because tau = tred / T. With all A zero they reduce to Pd = R T, PT = R D and PTT = 0.
  const double Pd = R * T * (1.0 + 2.0 * a01 + a02);
  const double PT = R * D * (1.0 + a01 - a11);
  const double PTT = R * D * a21 / T;
  const double PdT = R * (1.0 + 2.0 * a01 + a02 - 2.0 * a11 - a12);
  const bool finite_density = D > 1e-10;
  double B = 0.0;
  double dBdT = 0.0;
  if (!finite_density) SecondVirial(T, x, B, dBdT);
  // The general form divides by D, so below 1e-10 the virial series P = R T (D + B D^2) supplies
  // the limit 2 B R T.
  const double Pdd = finite_density ? R * T / D * (2.0 * a01 + 4.0 * a02 + a03) : 2.0 * B * R * T;
  const double Pd3 = Pd * Pd * Pd;
  d[1] = Pd;
  d[2] = PT;
  d[3] = Pdd;
  d[4] = PTT;
  d[5] = PdT;
  d[6] = DIVZ(1.0, Pd);
  // Triple product rule: at constant pressure, Pd dD + PT dT = 0.
  d[7] = DIVZ(-PT, Pd);
  d[9] = DIVZ(-PTT * Pd * Pd + 2.0 * PT * PdT * Pd - PT * PT * Pdd, Pd3);
  d[10] = DIVZ(PT * Pdd - PdT * Pd, Pd3);
  if (!finite_density) {
    d[8] = -2.0 * B / ((R * T) * (R * T));
    for (int k = 11; k <= 15; ++k) d[k] = kUndefinedAtZeroDensity;
    return;
  }
  const double PT3 = PT * PT * PT;
  d[8] = DIVZ(-Pdd, Pd3);
  d[11] = DIVZ(1.0, PT);
  d[12] = DIVZ(1.0, d[7]);
  d[13] = DIVZ(-PTT, PT3);
  d[14] = DIVZ(-Pdd * PT * PT + 2.0 * Pd * PdT * PT - Pd * Pd * PTT, PT3);
  d[15] = DIVZ(PTT * Pd - PdT * PT, PT3);
}

void PRPSET(double T, double D, const CompVec& x, PropertySet& p) {
  if (T <= 0.0 || D < 0.0) return;
  p[21] = kUnsetValue;
  p[22] = kUnsetValue;
  p[10] = kUndefinedAtZeroDensity;
  p[11] = kUndefinedAtZeroDensity;
  if (D > 1e-40) {
    const ReducedState s = ReduceState(T, D, x);
    const double a0 = PHI0MX(0, 0, T, D, x);
    std::array<double, 2> a{};
    s.A({{{0, 0}, {0, 1}}}, a);
    const auto [a00, a01] = a;
    const double R = GasConstant();
    p[10] = R * T * (a0 + a00);
    p[11] = p[10] + R * T * (1.0 + a01);
  }
  double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0, hjt = 0.0, P = 0.0;
  PROPSTD(T, D, x, P, e, h, s, cv, cp, w, hjt);
  p[1] = P;
  p[2] = e;
  p[3] = h;
  p[4] = s;
  p[5] = cv;
  p[6] = cp;
  p[7] = w;
  p[9] = hjt;
  // Outputs that PVTDRV leaves unwritten (no model) keep the caller's values.
  PvtDerivatives d{};
  // The two sets number these derivatives differently, so this mapping and the one after the call
  // must stay exact inverses of each other.
  d[1] = p[14], d[3] = p[15], d[2] = p[16], d[7] = p[17], d[6] = p[18], d[4] = p[19], d[5] = p[20];
  PVTDRV(T, D, x, d);
  p[14] = d[1], p[15] = d[3], p[16] = d[2], p[17] = d[7], p[18] = d[6], p[19] = d[4], p[20] = d[5];
  const double R = GasConstant();
  if (D > 0.0) p[8] = P / (D * R * T);
  if (D > 1e-20) {
    p[13] = -p[17] / D;
    p[12] = p[18] / D;
  } else {
    // The ideal gas gives 1/T for the expansivity, while the compressibility grows as 1/P and has
    // no finite limit.
    p[13] = 1.0 / T;
    p[12] = kUnsetValue;
  }
}

void PRPDRV(double T, double D, const CompVec& x, DerivedCoefficients& c) {
  if (T <= 0.0 || D < 0.0) return;
  PropertySet p{};
  PRPSET(T, D, x, p);
  const double M = WMOLMX(x);
  const double R = GasConstant();
  const double P = p[1], cp = p[6], w = p[7], hjt = p[9], Pd = p[14], PT = p[16];
  c[1] = p[12];
  c[2] = p[13];
  if (P > 1e-40) {
    // D M is in kg/m3, so D M w^2 is in Pa and the 1000 brings it to kPa.
    c[3] = D * w * w * M / (1000.0 * P);
    c[4] = D * Pd / P;
  } else {  // the ideal-gas limits, negative pressures included
    c[3] = w * w * M / (1000.0 * R * T);
    c[4] = 1.0;
  }
  c[5] = D > 1e-40 && w > 0.0 ? 1000.0 / (D * w * w * M) : kUndefinedAtZeroDensity;
  c[6] = c[3] * P;
  c[7] = c[4] * P;
  c[8] = -hjt * cp;
  if (std::abs(PT) > 1e-6) {
    c[9] = T * PT - P;
    c[10] = D * cp * Pd / PT;
  } else {
    // PT is close to R D here, so the 1e-6 limit corresponds to about 1.2e-7 mol/dm3. With Pd = R
    // T and PT = R D, D cp Pd / PT becomes T cp.
    c[9] = 0.0;
    c[10] = T * cp;
  }
}

void JTPROP(double T, double D, const CompVec& x, CaloricDerivatives& dh) {
  if (T <= 0.0 || D < 0.0) return;
  // Keeps the density passed to PRPSET above zero; the branches below still test the caller's D.
  const double D_work = D < 1e-40 ? 1e-40 : D;
  const ReducedState s = ReduceState(T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  const double a0td = PHI0MX(1, 1, T, D, x);
  std::array<double, 4> a{};
  s.A({{{0, 1}, {1, 1}, {2, 0}, {0, 2}}}, a);
  const auto [a01, a11, a20, a02] = a;
  PropertySet p{};
  PRPSET(T, D_work, x, p);
  const double R = GasConstant();
  const double cp = p[6], PT = p[16], DT = p[17];
  dh[2] = cp;
  dh[1] = R * (1.0 + a01 - a11 - a0tt - a20);
  if (D > 1e-15) {
    dh[3] = R * T / D * (a0td + a01 + a11 + a02);
    dh[4] = dh[3] + DIVZ(dh[1], DT);
    // At constant temperature dh/dP = (1 - T alpha) / D, where the expansivity alpha is -DT / D.
    // Adding cp (dT/dP)_D, that is cp / PT, gives the derivative at constant density.
    const double dhdP_T = 1.0 / D + T * DT / (D * D);
    dh[6] = DIVZ(cp, PT) + dhdP_T;
    dh[5] = D >= 1e-10 ? dhdP_T : kUndefinedAtZeroDensity;
  } else {
    double B = 0.0;
    double dBdT = 0.0;
    SecondVirial(T, x, B, dBdT);
    // To first order in D the residual enthalpy is R T D (B - T dB/dT), whose slope in D stays
    // finite at zero density.
    dh[3] = GasConstant() * T * (B - T * dBdT);
    for (int k = 4; k <= 6; ++k) dh[k] = kUndefinedAtZeroDensity;
  }
}

void THCOEF(double T, double D, const CompVec& x, CaloricDerivatives& ds) {
  if (T <= 0.0 || D < 0.0) return;
  const double D_work = D < 1e-40 ? 1e-40 : D;
  const ReducedState s = ReduceState(T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  std::array<double, 4> a{};
  s.A({{{0, 1}, {1, 1}, {2, 0}, {0, 2}}}, a);
  const auto [a01, a11, a20, a02] = a;
  const double R = GasConstant();
  // b is (dP/dD)_T / (R T) and c is (dP/dT)_D / (R D). Both are 1 for an ideal gas, so ds[2] -
  // ds[1] = R / T there, the usual cp - cv = R.
  const double b = 1.0 + 2.0 * a01 + a02;
  const double c = 1.0 + a01 - a11;
  ds[1] = -R / T * (a0tt + a20);
  ds[2] = R / T * (DIVZ(c * c, b) - a0tt - a20);
  if (D > 1e-15) {
    ds[3] = -R * c / D_work;
    ds[5] = DIVZ(ds[3], R * T * b);
    ds[6] = DIVZ(ds[1], D_work * R * c);
    // The inner quotient is (dD/dT)_P, so this is (ds/dT)_P divided by it.
    ds[4] = DIVZ(ds[2], DIVZ(-D_work * c, T * b));
  } else {
    for (int k = 3; k <= 6; ++k) ds[k] = kUndefinedAtZeroDensity;
  }
}

void D3PROP(double T, double D, const CompVec& x, double& curvature) {
  curvature = kUnsetValue;
  // The marker is set before this test, so rejected input overwrites the caller's value, unlike in
  // the other routines. The density floor also keeps the divisions by powers of delta away from
  // zero.
  if (D < 1e-8 || T <= 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  const double tau = s.tau;
  const double del = s.delta;
  const auto total = [&](int m, int n) { return PHI0MX(m, n, T, D, x) + s.A(m, n); };
  // Dividing by tau^m delta^n turns the scaled derivatives into plain ones, which the curvature
  // expression below expects.
  const double ad = total(0, 1) / del;
  const double add = total(0, 2) / (del * del);
  const double addd = total(0, 3) / (del * del * del);
  const double atd = total(1, 1) / (tau * del);
  const double atdd = total(1, 2) / (tau * del * del);
  const double attd = total(2, 1) / (tau * tau * del);
  const double att = total(2, 0) / (tau * tau);
  const double attt = total(3, 0) / (tau * tau * tau);
  if (std::abs(ad) > 1e80) return;
  const double X = ((-2.0 * ad - del * add) * attd + (-5.0 * add - del * addd) * att) * attd +
                   2.0 * (add * atd + ad * atdd) * attt + (4.0 * atd * atdd - addd * att) * att +
                   (atdd * att + add * attt) * del * atdd;
  const double Y = (atd * atd - attd * ad - add * att) * att + atd * ad * attt;
  const double N = (X * del + 4.0 * Y) * del - 2.0 * ad * att * att;
  // Recovers the reducing density from the state without a second reducing step.
  const double dred = D / del;
  const double bracket = 2.0 * ad + del * add;
  // Twice the Avogadro constant, 6.022140857e23 per mol.
  const double Dn = 1.2044281714e24 * dred * att * att * del * del * bracket * bracket;
  curvature = DIVZ(N, Dn);
}

}  // namespace valmeko
