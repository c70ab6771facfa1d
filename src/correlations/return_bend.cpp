/*
 * Computes the refrigerant pressure drop of a return bend. DPBEND starts from pressure and
 * enthalpy: it derives the state, gets the surface kind from bend_surface_flag and hands both to
 * RBENDP, which picks the liquid, vapour or two-phase form by mass quality. RBENDP and RBENDT
 * share one two-phase helper, a straight-tube drop scaled by bend_multiplier. RBENDS stands apart
 * with its own friction and curvature formula.
 */
#include "correlations/return_bend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "correlations/friction.h"
#include "correlations/refrigerant_state.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

// Arc length of a 180-degree bend per unit tube pitch (the bend's centre-line
// diameter): pi/2.
constexpr double kArcPerPitch = 1.57079635;

// Two-phase bend multiplier 0.0065 Re_v^0.54 (1/x - 1)^0.21 (vv/vl)^0.34 (2R/D)^-0.67,
// x limited to 0.01 ... 0.995 in the quality term; the exponents are
// single-precision values.
constexpr double kBendFactor = 0.0065;
constexpr double kBendReynoldsExponent = 0.5400000214576721;    // 0.54
constexpr double kBendQualityExponent = 0.20999999344348907;    // 0.21
constexpr double kBendVolumeExponent = 0.3400000035762787;      // 0.34
constexpr double kBendCurvatureExponent = 0.6700000166893005;   // 0.67
// Mass qualities below and above which a bend carries liquid or vapour alone.
constexpr double kLiquidOnly = 1e-5;
constexpr double kVapourOnly = 0.99999;

// Straight-tube two-phase drop over the bend's arc (no micro-fin factor) times
// the bend multiplier.
double two_phase_bend(double G, const CompVec& WM, const CompVec& Z, const CompVec& XL, const CompVec& YV, double WMX,
                      double P, double T, double X, double VM, double VL, double VV, double DI, double PT,
                      double& mu_v) {
  const double arc = kArcPerPitch * PT;
  double dp_straight = 0.0;
  DPF2PX(kTwoPhaseForm, G, WM, Z, XL, YV, WMX, P, T, X, X, VM, VL, VV, DI, arc, 1, dp_straight);
  mu_v = phase_viscosity(T, P, VV, YV, kVapourPhase);
  return bend_multiplier(G, X, DI, mu_v, VL, VV, PT) * dp_straight;
}

}  // namespace

int bend_surface_flag(int ICOIL, int I, int ISUR, const TubeConnections& CONN, int NTUBE) {
  if (ISUR != 2 || NTUBE <= 0) return 1;
  const auto k = static_cast<std::size_t>(ICOIL);
  int tube = I;
  // Follows CONN until it reads 0, the end of the circuit, and decides by the parity of the step
  // count: a tube whose entry is 0 stops at n = 1 and gives 2, the tube before it stops at n = 2
  // and gives 1. The limit of NTUBE steps ends a closed loop, and the range check has to precede
  // the use of tube as an index.
  for (int n = 1; n <= NTUBE; ++n) {
    if (tube < 1 || tube > kMaxTubes) return 1;
    tube = CONN[k][static_cast<std::size_t>(tube)];
    if (tube == 0) return n % 2 == 1 ? 2 : 1;
  }
  return 1;
}

double bend_multiplier(double G, double X, double DI, double mu_v, double VL, double VV, double PT) {
  // The limit acts on the quality term alone, where it keeps 1/x - 1 between 99 (x = 0.01) and
  // about 0.005 (x = 0.995); the Reynolds number takes X as given.
  const double x_limited = std::clamp(X, 0.01, 0.995);
  return kBendFactor * std::pow(G * X * DI / mu_v, kBendReynoldsExponent) *
         std::pow(1.0 / x_limited - 1.0, kBendQualityExponent) * std::pow(VV / VL, kBendVolumeExponent) *
         std::pow(PT / DI, -kBendCurvatureExponent);
}

void DPBEND(int ICOIL, int I, double G, double DI, double PT, int ISUR, const TubeConnections& CONN, int NTUBE,
            double P, double H, double& DP) {
  const RefrigerantState s = state_at_pressure_enthalpy(P, H);
  // The molar volumes are mixed with s.q, while RBENDP chooses its branch by s.X, the mass
  // quality.
  const double vm = (1.0 - s.q) * s.vl + s.q * s.vv;
  const int flag = bend_surface_flag(ICOIL, I, ISUR, CONN, NTUBE);
  double mu_l = 0.0, mu_v = 0.0;
  RBENDP(s.X, G, REFCOMP.WM, REFCOMP.XMOLE, s.x, s.y, REFCOMP.WMIX, P, s.T, vm, s.vl, s.vv, mu_l, mu_v, DI, PT, flag,
         DP);
}

void RBENDP(double X, double G, const CompVec& WM, const CompVec& Z, const CompVec& XL, const CompVec& YV, double WMX,
            double P, double T, double VM, double VL, double VV, double& VIS1, double& VIS2, double DI, double PT,
            int IFLAG, double& DP) {
  if (X < kLiquidOnly) {
    VIS1 = phase_viscosity(T, P, VL, XL, kLiquidPhase);
    DPF1PX(G, PT, DI, VIS1, VL, WMX, IFLAG, DP);
  } else if (X > kVapourOnly) {
    VIS2 = phase_viscosity(T, P, VV, YV, kVapourPhase);
    DPF1PX(G, PT, DI, VIS2, VV, WMX, IFLAG, DP);
  } else {
    // A quality equal to either limit also lands here. VIS1 keeps the caller's value, because the
    // helper hands back just the vapour viscosity.
    DP = two_phase_bend(G, WM, Z, XL, YV, WMX, P, T, X, VM, VL, VV, DI, PT, VIS2);
  }
}

void RBENDT(double G, const CompVec& WM, const CompVec& Z, const CompVec& XL, const CompVec& YV, double WMX, double P,
            double T, double X, double VM, double VL, double VV, double DI, double PT, double, double& DP) {
  double mu_v = 0.0;
  DP = two_phase_bend(G, WM, Z, XL, YV, WMX, P, T, X, VM, VL, VV, DI, PT, mu_v);
}

void RBENDS(double G, double D, double PT, double VIS, double V, double WMX, double, double& DP) {
  int code = 501;
  const double f = FFRICT(G * D / VIS, code);
  // Bend radius per tube diameter. Below, WMX / V in g/L equals the density in kg/m3, and the last
  // division turns Pa into kPa.
  const double r = (PT / 2.0) / D;
  DP = (0.294 / r + 3.15 * r * f) * 2.0 * G * G / (WMX / V) / 1000.0;
}

}  // namespace condenser
