// Mole-to-mass conversions of compositions and qualities over the refrigerant's
// components 1..NC.
#include <algorithm>
#include <cmath>

#include "props/access/property_access.h"

namespace condenser {

namespace {

// Single-precision values of the quality and composition thresholds.
constexpr double kSinglePhaseLow = 1e-4;
constexpr double kSinglePhaseHigh = 0.9999;
constexpr double kSameComposition = 0.004999999888241291;  // 0.005 in single precision

double molar_mass(const CompVec& x, const CompVec& WM) {
  double m = 0.0;
  DOTPRD(x, WM, m);
  return m;
}

// Mass quality of molar quality q for phase molar masses ml, mv.
double mass_quality(double q, double ml, double mv) { return mv * q / ((1.0 - q) * ml + mv * q); }

}  // namespace

// The component count comes from HOSTNC.NC, capped to stay inside the arrays; a count below 1
// gives zero.
void DOTPRD(const CompVec& a, const CompVec& b, double& s) {
  s = 0.0;
  const int nc = std::min(HOSTNC.NC, kComponentCount);
  for (int i = 1; i <= nc; ++i) s += a[i] * b[i];
}

void XMOLMS(int NC, const CompVec& X, const CompVec& WM, const ComponentList&, CompVec& W) {
  const int nc = std::min(NC, kComponentCount);
  double sum = 0.0;
  for (int j = 1; j <= nc; ++j) sum += X[j] * WM[j];
  for (int i = 1; i <= nc; ++i) W[i] = X[i] * WM[i] / sum;
  for (int i = std::max(nc, 0) + 1; i <= 5; ++i) W[i] = 0.0;
}

void QMASSD(const CompVec& WM, double Q, const CompVec& Z, const CompVec& X, const CompVec& Y, double VL, double VV,
            double& W, double& VLM, double& VVM) {
  // With one phase, or phases alike in their first component, the quality passes unchanged and
  // both volumes are divided by the molar mass of Z, so X and Y need not describe real phases.
  if (Q < kSinglePhaseLow || Q > kSinglePhaseHigh || std::abs(X[1] - Y[1]) < kSameComposition) {
    const double mz = molar_mass(Z, WM);
    W = Q;
    VLM = VL / mz;
    VVM = VV / mz;
    return;
  }
  const double ml = molar_mass(X, WM);
  const double mv = molar_mass(Y, WM);
  VLM = VL / ml;
  VVM = VV / mv;
  W = mass_quality(Q, ml, mv);
}

// Qualities near or beyond 0 and 1 return unchanged. Otherwise 0.5 with phase molar masses 50 and
// 100 gives 50 / 75 = 0.667.
double QMOLMS(double q, const CompVec& x, const CompVec& y) {
  if (q < 1e-5 || q > 0.99999) return q;
  return mass_quality(q, molar_mass(x, REFCOMP.WM), molar_mass(y, REFCOMP.WM));
}

// The inverse of QMOLMS, with the same cut-offs: 0.667 returns to 0.5 for those masses.
double QMSMOL(double w, const CompVec& x, const CompVec& y) {
  if (w < 1e-5 || w > 0.99999) return w;
  const double ml = molar_mass(x, REFCOMP.WM);
  const double mv = molar_mass(y, REFCOMP.WM);
  return (w / mv) / ((1.0 - w) / ml + w / mv);
}

}  // namespace condenser
