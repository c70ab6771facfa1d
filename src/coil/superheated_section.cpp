// Superheated-vapour piece of a tube.
#include <algorithm>
#include <cmath>

#include "coil/coil_blocks.h"
#include "coil/tube_sections.h"
#include "correlations/effectiveness.h"
#include "correlations/friction.h"
#include "correlations/resistances.h"
#include "correlations/single_precision.h"
#include "correlations/tube_side.h"
#include "platform/fortran_format.h"
#include "props/access/library_properties.h"
#include "props/access/property_access.h"
#include "sim_services/diagnostics.h"

namespace condenser {

namespace {

constexpr int kMaxIterations = 400;
constexpr double kDewMarker = 0.9;                            // F while the dew point is reached
constexpr double kSuperheatedLimit = 0.9990000128746033;      // 0.999 in single precision
// Least margin, K, of the working outlet temperature of a piece that reaches
// its dew point above the air: 0.1 in single precision.
constexpr double kAirMargin = 0.10000000149011612;

double heat_capacity(double T, double v, const CompVec& z) {
  double cv = 0, cp = 0;
  CPCVTD(T, 1.0 / v, z, cv, cp);
  return cp;
}

// Inlet heat capacity; a negative value (a state inside the two-phase region)
// is retried up to ten times 0.25 K warmer until two successive values are positive.
double inlet_heat_capacity(double PIN, double TIN, double XIN, double vv_in) {
  double c = heat_capacity(TIN, vv_in, REFCOMP.XMOLE);
  if (!(c < 0.0 && XIN > 0.0)) return c;
  int positive_in_a_row = 0;
  for (int j = 1; j <= 10 && positive_in_a_row < 2; ++j) {
    double vv = 0;
    const double T = TIN + 0.25 * j;
    branch_volume_tp(PIN, T, REFCOMP.XMOLE, false, vv);
    c = heat_capacity(T, vv, REFCOMP.XMOLE);
    positive_in_a_row = c > 0.0 ? positive_in_a_row + 1 : 0;
  }
  return c;
}

void note_no_convergence(int ICOIL, int I, double change) {
  if (COILGEO.IWARN != 1) return;
  diagnostic_stream() << " Superheated tube does not converge, iio, I, HDIF (kJ/kg)=" << platform::format_i(ICOIL, 4)
                      << platform::format_i(I, 4) << platform::format_1pe(change, 14, 4) << '\n';
}

// The piece's inputs and areas.
struct Piece {
  int ICOIL = 0, I = 0;
  double PIN = 0, HIN = 0, TIN = 0, XIN = 0, WR = 0, FH = 0, FDP = 0, TAI = 0, CPA = 0, FL = 0;
  double A_i = 0, A_m = 0, A_p = 0, A_o = 0;
  double C_a = 0;  // air capacity rate through the piece's share
  double Pc = 0;   // critical pressure of the refrigerant
};

// The outputs of SUPHT, written in place as the piece is solved.
struct Outlet {
  double &Q, &POUT, &HOUT, &TOUT, &XOUT, &V, &F, &CPR, &HR, &UA, &EPS, &CMIN;
  int& ITER;
};

// The dew point at the outlet pressure, where the vapour may end.
struct DewPoint {
  bool none = false;            // within 1 kPa of the critical pressure or above: no dew point
  double T = 0, h = 0, vv = 0;  // K, kJ/kg, molar volume
};

// The inlet vapour: molar volume, molar heat capacity, viscosity, conductivity.
struct InletVapour {
  double vv = 0, c = 0, mu = 0, k = 0;
};

// Sums of the inlet's and the sub-steps' properties along the piece.
struct SubstepSums {
  int n = 0, negatives = 0;  // sub-steps, and those whose heat capacity came out negative
  double c = 0, mu = 0, k = 0;
};

// Near and above the critical pressure there is no dew point: the vapour
// branch serves every sub-step.
DewPoint dew_point(double P, double Pc) {
  DewPoint d;
  d.none = P >= Pc - 1.0;
  if (d.none) return d;
  CompVec x_dew{}, y_dew = REFCOMP.XMOLE;
  double h = 0, vl = 0;
  BBLPTH(P, x_dew, y_dew, d.T, h, vl, d.vv, false);
  d.h = h / REFCOMP.WMIX;
  return d;
}

// First guess of the outlet temperature: halfway to the air, or the dew point
// (not below T0) when the inlet lies above it.
double first_outlet_temperature(const Piece& p, const DewPoint& d, double T0) {
  if (d.none || p.TIN <= d.T) return p.TAI + (p.TIN - p.TAI) * 0.5;
  return std::max(T0, d.T);
}

InletVapour inlet_vapour(const Piece& p) {
  const CompVec& z = REFCOMP.XMOLE;
  InletVapour in;
  branch_volume_tp(p.PIN, p.TIN, z, false, in.vv);
  in.c = inlet_heat_capacity(p.PIN, p.TIN, p.XIN, in.vv);
  TRNPTB(HOSTNC.ICOMP, p.TIN, p.PIN, in.vv, z, in.mu, in.k, kVapourPhase);
  return in;
}

// The inlet's properties plus those of the sub-steps from TIN to TOUT at P.
SubstepSums substep_sums(const Piece& p, const InletVapour& in, double P, double TOUT, bool vapour_branch) {
  const CompVec& z = REFCOMP.XMOLE;
  SubstepSums sum;
  sum.n = superheated_substeps(p.TIN, TOUT, P > p.Pc);
  sum.c = in.c;
  sum.mu = in.mu;
  sum.k = in.k;
  for (int j = 1; j <= sum.n; ++j) {
    const double T_j = p.TIN - j * (p.TIN - TOUT) / sum.n;
    double vl_j = 0, vv_j = 0;
    if (vapour_branch)
      branch_volume_tp(P, T_j, z, false, vv_j);  // the liquid branch is not read
    else
      TPVOLTB(P, T_j, z, vl_j, vv_j);
    const double c_j = heat_capacity(T_j, vapour_branch ? vv_j : vl_j, z);
    if (c_j < 0.0) ++sum.negatives; else sum.c += c_j;
    double mu_j = 0, k_j = 0;
    TRNPTB(HOSTNC.ICOMP, T_j, P, vv_j, z, mu_j, k_j, kVapourPhase);
    sum.mu += mu_j;
    sum.k += k_j;
  }
  return sum;
}

// The piece's heat with mean vapour viscosity mu_m and conductivity k_m at the
// specific heat o.CPR: sets HR, UA, CMIN, EPS and Q.
void piece_heat(const Piece& p, double mu_m, double k_m, Outlet& o) {
  const CurCoil& c = CURCOIL;
  o.HR = p.FH * HTCTUB(o.CPR, mu_m, k_m, p.WR, c.DIC, c.TLC, c.ISURC);
  double u1 = 0, u2 = 0, u3 = 0, u4 = 0;
  RESNET(p.A_o, p.A_i, p.A_m, p.A_p, o.HR, c.HFIC, c.HWALLC, c.HCONTC, c.HFOC, c.HAIRC, u1, u2, u3, u4, o.UA);
  o.UA *= AIRDIST.EDGEF[p.ICOIL][p.I];
  EPSNTU(kCrossFlowOneMixed, o.CPR, p.CPA, p.WR, p.C_a, o.UA, o.CMIN, o.EPS);
  o.Q = (p.TAI - p.TIN) * o.CMIN * o.EPS;
}

// The outlet for the new enthalpy h_new: still vapour at the outlet pressure,
// or held at the dew point (F marks it).
void place_outlet(const Piece& p, const DewPoint& d, const InletVapour& in, double h_new, Outlet& o) {
  const bool stays_vapour = d.h <= h_new || (p.PIN >= p.Pc - 1.0 && (o.POUT >= p.Pc - 1.0 || p.HIN <= d.h));
  if (stays_vapour) {
    o.HOUT = h_new;
    double q = 0, vl = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    HPINTB(o.POUT, h_new * REFCOMP.WMIX, REFCOMP.XMOLE, o.TOUT, q, x, y, vl, o.V, hl, hv);
    o.XOUT = q;
  } else {
    o.HOUT = d.h;
    o.TOUT = d.T;
    o.XOUT = 1.0;
    o.F = kDewMarker;
    o.V = (in.vv + d.vv) / 2.0;
  }
}

// Iterates the mean properties, the heat and the outlet until the outlet
// enthalpy settles; returns the mean vapour viscosity.
double iterate_heat(const Piece& p, const DewPoint& d, const InletVapour& in, Outlet& o) {
  const bool vapour_branch = d.none || p.TIN >= d.T - 1e-5;
  double mu_m = in.mu, c_prev = 0.0, h_prev = -999.0, change = 0.0;
  for (int it = 1; it <= kMaxIterations; ++it) {
    o.ITER = it;
    o.F = 1.0;
    const SubstepSums sum = substep_sums(p, in, o.POUT, o.TOUT, vapour_branch);
    const double c_m = damped_mean(sum.c / (sum.n - sum.negatives + 1), c_prev, it);
    c_prev = c_m;
    mu_m = sum.mu / (sum.n + 1);
    const double k_m = sum.k / (sum.n + 1);
    o.CPR = c_m / REFCOMP.WMIX;
    piece_heat(p, mu_m, k_m, o);
    place_outlet(p, d, in, p.HIN + o.Q / p.WR, o);
    change = h_prev - o.HOUT;
    if (std::abs(change) < kPieceEnthalpyTolerance) return mu_m;
    h_prev = o.HOUT;
  }
  note_no_convergence(p.ICOIL, p.I, change);
  return mu_m;
}

// The vapour reached the dew point inside the piece: the piece's heat is that
// down to the dew point, over the length fraction F that takes.
void end_at_dew_point(const Piece& p, const DewPoint& d, Outlet& o) {
  o.HOUT = d.h;
  o.XOUT = 1.0;
  o.Q = (d.h - p.HIN) * p.WR;
  o.F = cross_flow_length_fraction(o.Q, p.TAI, p.TIN, o.CPR, p.WR, o.UA, p.C_a * p.CPA);
  if (o.F > 1.0) {
    o.F = 1.0;
    o.TOUT = d.T;
  } else {
    o.TOUT = std::max(d.T - 1.0, p.TAI + kAirMargin);
  }
}

// The friction drop over the vapour's length and the outlet state at the
// outlet pressure; a negative outlet pressure is left for the caller.
void outlet_after_drop(const Piece& p, double mu_m, Outlet& o) {
  const CurCoil& c = CURCOIL;
  const RefComp& ref = REFCOMP;
  const double G = p.WR / (kQuarterPiSingle * c.DIC * c.DIC);
  double dp = 0;
  DPF1PX(G, c.TLC * p.FL * o.F, c.DIC, mu_m, o.V, ref.WMIX, c.ISURC, dp);
  o.POUT = p.PIN - dp * p.FDP;
  if (o.POUT < 0.0) return;
  if (o.F > kSuperheatedLimit) {
    double q = 0, vl = 0, vv = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    HPINTB(o.POUT, o.HOUT * ref.WMIX, ref.XMOLE, o.TOUT, q, x, y, vl, vv, hl, hv);
    o.XOUT = q;
  } else {
    CompVec x_dew{}, y_dew = ref.XMOLE;
    double h = 0, vl = 0, vv = 0;
    BBLPTH(o.POUT, x_dew, y_dew, o.TOUT, h, vl, vv, false);
    o.HOUT = h / ref.WMIX;
  }
}

}  // namespace

void SUPHT(int ICOIL, int I, double PIN, double HIN, double TIN, double XIN, double WR, double P0, double T0,
           double FH, double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
           double& HOUT, double& TOUT, double& XOUT, double& V, double& F, double& CPR, double& HR, double& UA,
           double& EPS, double& CMIN, int& ITER, int, int, int) {
  const CurCoil& c = CURCOIL;
  const Piece p{ICOIL, I, PIN, HIN, TIN, XIN, WR, FH, FDP, TAI, CPA, FL,
                c.AIC * FL, c.AMC * FL, c.APC * FL, c.AOC * FL, WA * FA, REFCOMP.PCH};
  Outlet o{Q, POUT, HOUT, TOUT, XOUT, V, F, CPR, HR, UA, EPS, CMIN, ITER};
  POUT = P0;
  HOUT = HIN;
  Q = 0.0;
  TOUT = TIN;
  XOUT = XIN;
  F = 1.0;
  CPR = HR = UA = EPS = CMIN = 0.0;
  ITER = 0;

  const DewPoint dew = dew_point(POUT, p.Pc);
  TOUT = first_outlet_temperature(p, dew, T0);
  const InletVapour in = inlet_vapour(p);
  double mu_m = in.mu;
  V = in.vv;
  if (WA < 1e-10) {
    TOUT = TIN;  // no air: no heat, the inlet state before the pressure drop
  } else {
    mu_m = iterate_heat(p, dew, in, o);
  }
  if (F <= kSuperheatedLimit) end_at_dew_point(p, dew, o);
  outlet_after_drop(p, mu_m, o);
}

}  // namespace condenser
