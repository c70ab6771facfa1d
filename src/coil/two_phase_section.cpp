// Condensing two-phase piece of a tube.
#include <algorithm>
#include <cmath>

#include "coil/coil_blocks.h"
#include "coil/tube_sections.h"
#include "correlations/condensation.h"
#include "correlations/effectiveness.h"
#include "correlations/friction.h"
#include "correlations/resistances.h"
#include "correlations/single_precision.h"
#include "platform/fortran_format.h"
#include "props/access/property_access.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr int kMaxIterations = 40;
constexpr double kStartHeatShare = 0.019999999552965164;   // 0.02 in single precision
constexpr double kGlideLimit = 0.004999999888241291;       // 0.005 K in single precision

// Condensing coefficient by the chosen correlation; any other code than
// kCorrTraviss and kCorrFlowPattern takes the Shah type, the default of the
// options.
double condensing_coefficient(CondensingState m, double P, double Q, double WR, double L, double G, double A_i,
                              bool refrigerant_warmer) {
  const CurCoil& c = CURCOIL;
  switch (COILOPT.ICORR) {
    case kCorrTraviss: return HTCTRV(m.T, P, m.q, m.x, m.y, Q, WR, c.DIC, c.TLC, c.ISURC);
    case kCorrFlowPattern: return flow_pattern_coefficient(m, P, G, Q / A_i, refrigerant_warmer);
    default: return HTCSHA(m.T, P, m.q, m.x, m.y, Q, WR, c.DIC, L, c.ISURC);
  }
}

// What the heat balance of a piece reads besides the outlet enthalpy.
struct Piece {
  double PIN, HIN, TIN, XIN, WR, P_m, POUT, FH, TAI, CPA, C_a, L, G, A_i, A_o, A_m, A_p;
};

// Conductance UA of the piece with the mean enthalpy H_mean [kJ/kg]; Q is the
// heat the correlations take for the heat flux.
double piece_conductance(const Piece& p, double H_mean, double Q) {
  const CurCoil& c = CURCOIL;
  CondensingState m;
  HPINTB(p.P_m, H_mean * REFCOMP.WMIX, REFCOMP.XMOLE, m.T, m.q, m.x, m.y, m.vl, m.vv, m.hl, m.hv);
  m.q = std::max(m.q, 0.5 * p.XIN);
  const double h_r = p.FH * condensing_coefficient(m, p.P_m, Q, p.WR, p.L, p.G, p.A_i, p.TIN > p.TAI);
  double u1 = 0, u2 = 0, u3 = 0, u4 = 0, UA = 0;
  RESNET(p.A_o, p.A_i, p.A_m, p.A_p, h_r, c.HFIC, c.HWALLC, c.HCONTC, c.HFOC, c.HAIRC, u1, u2, u3, u4, UA);
  return UA;
}

// Refrigerant state at pressure P and enthalpy H [kJ/kg]; T is set to its
// temperature.
CondensingState state_at(double P, double H, double& T) {
  CondensingState o;
  HPINTB(P, H * REFCOMP.WMIX, REFCOMP.XMOLE, T, o.q, o.x, o.y, o.vl, o.vv, o.hl, o.hv);
  return o;
}

// Mass vapour quality of a state from its molar quality and vapour composition.
double mass_quality(const CondensingState& o) {
  double Mv = 0;
  DOTPRD(o.y, REFCOMP.WM, Mv);
  return o.q * Mv / REFCOMP.WMIX;
}

// Outlet enthalpy of the heat balance minus the trial outlet enthalpy H, with
// every quantity taken at H alone (no damping, no history).
double balance_residual(const Piece& p, double H) {
  const double UA = piece_conductance(p, (H + p.HIN) / 2.0, p.WR * (p.HIN - H));
  double T_out = 0.0;
  state_at(p.POUT, H, T_out);
  const bool glide = std::abs(p.TIN - T_out) > kGlideLimit;
  const double c_eff = glide ? std::abs((p.HIN - H) / (p.TIN - T_out)) : 0.0;
  double c_min = 0, eps = 0;
  EPSNTU(glide ? kCrossFlowOneMixed : kConstantTemperature, c_eff, p.CPA, p.WR, p.C_a, UA, c_min, eps);
  return p.HIN - eps * p.C_a * p.CPA * (p.TIN - p.TAI) / p.WR - H;
}

// When the fixed-point iteration cycles, the outlet enthalpy by bisection
// between the bubble point h_l and the inlet. The flow-pattern correlation
// jumps where the mean quality crosses the intermittent-annular quality. Where
// the stratified-wavy coefficient below it is the lower one, a piece whose
// balance falls in that jump has no fixed point, and the iteration swings
// between the two coefficients; bisection settles on the outlet enthalpy that
// puts the mean state on the boundary. (Where it is the higher one, as the
// falling film on the dry arc makes it at low mass flux, the piece has a fixed
// point on each side, and the iteration ends at one of them.) False when the
// bracket holds no sign change (the piece reaches the bubble point, or the air
// is warmer).
bool bisect_outlet_enthalpy(const Piece& p, double h_l, double& H) {
  double lo = h_l, hi = p.HIN;
  if (!(balance_residual(p, lo) > 0.0 && balance_residual(p, hi) < 0.0)) return false;
  while (hi - lo >= kPieceEnthalpyTolerance) {
    const double mid = 0.5 * (lo + hi);
    (balance_residual(p, mid) > 0.0 ? lo : hi) = mid;
  }
  H = 0.5 * (lo + hi);
  return true;
}

void note_no_convergence(int I, double XIN, double change) {
  if (COILGEO.IWARN != 1) return;
  std::ostream& out = diagnostic_stream();
  out << "Cond. 2-phase tube did not converge: I,XRI,HDIF (kJ/kg)=" << platform::format_i(I, 4)
      << platform::format_f(XIN, 8, 3) << platform::format_f(change, 10, 5) << '\n';
  out << ' ' << platform::blanks(5) << "Run " << platform::format_i(SUBCLOOP.ISUBIT, 3) << '\n';
}

// The outputs of TUBE2P that the iteration writes: the caller's own variables.
// XOUT is left as the caller gave it until a pass settles the outlet.
struct PieceOutlet {
  double& Q;
  double& HOUT;
  double& TOUT;
  double& XOUT;
  double& F;
};

// Working state of the fixed-point iteration on the outlet enthalpy: the
// bubble point at the outlet pressure (h_bub in J/mol, h_l in kJ/kg) and what
// the passes carry from one to the next.
struct OutletIteration {
  explicit OutletIteration(const Piece& p) : piece(p) {}
  const Piece& piece;
  double h_bub = 0.0, h_l = 0.0, T_bub = 0.0;
  bool converged = false, at_bubble_point = false;
  double h_prev = -999.0, change = 0.0, c_eff = 0.0, c_prev = 0.0, eps_prev = 0.0;
};

// Effectiveness of the pass it, damped over the passes. The refrigerant is at
// constant temperature (kConstantTemperature) until a glide shows from the second
// pass on; then cross flow (kCrossFlowOneMixed) with the glide's effective heat
// capacity, averaged over the passes from the third on.
double damped_effectiveness(OutletIteration& s, int it, double UA, const PieceOutlet& out, int& arrangement) {
  const Piece& p = s.piece;
  arrangement = kConstantTemperature;
  if (it >= 2 && std::abs(p.TIN - out.TOUT) > kGlideLimit) {
    arrangement = kCrossFlowOneMixed;
    s.c_eff = std::abs((p.HIN - out.HOUT) / (p.TIN - out.TOUT));
    if (it >= 3) s.c_eff = ((it - 2) * s.c_prev + s.c_eff) / (it - 1);
    s.c_prev = s.c_eff;
  }
  double c_min = 0, eps = 0;
  EPSNTU(arrangement, s.c_eff, p.CPA, p.WR, p.C_a, UA, c_min, eps);
  eps = damped_mean(eps, s.eps_prev, it);
  s.eps_prev = eps;
  return eps;
}

// A pass whose outlet stays above the bubble point takes the new outlet
// enthalpy h_new; true when it has settled.
bool take_two_phase_outlet(OutletIteration& s, int it, double Q_it, double h_new, PieceOutlet& out) {
  s.at_bubble_point = false;
  out.Q = Q_it;
  out.HOUT = h_new;
  const CondensingState o = state_at(s.piece.POUT, h_new, out.TOUT);
  s.change = s.h_prev - out.HOUT;
  if (it < 2 || !(std::abs(s.change) < kPieceEnthalpyTolerance)) return false;
  out.XOUT = mass_quality(o);
  out.F = 1.0;
  return true;
}

// The outlet at the bubble point for the second pass running: the piece ends
// there, and F is the share of its length that brings the refrigerant to it.
void end_at_bubble_point(const OutletIteration& s, int arrangement, double UA, PieceOutlet& out) {
  const Piece& p = s.piece;
  out.XOUT = 0.0;
  out.Q = (p.HIN - s.h_l) * p.WR;
  out.TOUT = s.T_bub;
  out.HOUT = s.h_l;
  const double C_air = p.C_a * p.CPA;
  out.F = arrangement == kCrossFlowOneMixed ? cross_flow_length_fraction(out.Q, p.TAI, p.TIN, s.c_eff, p.WR, UA, C_air)
                           : isothermal_length_fraction(out.Q, p.TAI, p.TIN, UA, C_air);
  out.F = std::min(out.F, 1.0);
}

// One pass of the fixed-point iteration; true when it ends the iteration with
// the outlet settled.
bool outlet_pass(OutletIteration& s, int it, PieceOutlet& out) {
  const Piece& p = s.piece;
  const double UA = piece_conductance(p, (out.HOUT + p.HIN) / 2.0, out.Q);
  int arrangement = kConstantTemperature;
  const double eps = damped_effectiveness(s, it, UA, out, arrangement);
  const double Q_it = eps * p.C_a * p.CPA * (p.TIN - p.TAI);
  const double h_new = p.HIN - Q_it / p.WR;
  if (h_new * REFCOMP.WMIX > s.h_bub) return take_two_phase_outlet(s, it, Q_it, h_new, out);
  if (s.at_bubble_point) {
    end_at_bubble_point(s, arrangement, UA, out);
    return true;
  }
  // First pass at the bubble point: the outlet is held there for one more pass.
  s.at_bubble_point = true;
  out.Q = Q_it;
  out.TOUT = s.T_bub;
  out.HOUT = s.h_l;
  s.change = s.h_prev - out.HOUT;
  return false;
}

// The outlet by the fixed-point iteration, or, where it cycles without
// reaching the bubble point, by bisection of the heat balance.
void settle_outlet(OutletIteration& s, PieceOutlet& out) {
  for (int it = 1; it <= kMaxIterations; ++it) {
    if (outlet_pass(s, it, out)) {
      s.converged = true;
      return;
    }
    s.h_prev = out.HOUT;
  }
  double H_settled = 0.0;
  if (s.at_bubble_point || !bisect_outlet_enthalpy(s.piece, s.h_l, H_settled)) return;
  out.HOUT = H_settled;
  out.Q = s.piece.WR * (s.piece.HIN - out.HOUT);
  out.XOUT = mass_quality(state_at(s.piece.POUT, out.HOUT, out.TOUT));
  out.F = 1.0;
  s.converged = true;
}

}  // namespace

void TUBE2P(int I, double PIN, double HIN, double TIN, double XIN, double WR, double P0, double T0, double FH,
            double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
            double& HOUT, double& TOUT, double& XOUT, double& F) {
  const CurCoil& c = CURCOIL;
  const RefComp& ref = REFCOMP;
  const double A_i = c.AIC * FL, A_m = c.AMC * FL, A_p = c.APC * FL, A_o = c.AOC * FL;
  const double L = c.TLC * FL;
  const double G = WR / (kQuarterPiSingle * c.DIC * c.DIC);
  const double C_a = WA * FA;
  POUT = P0;
  TOUT = T0;
  F = 1.0;
  HOUT = HIN;
  const double P_m = (PIN + P0) / 2.0;
  Q = kStartHeatShare * WR * HIN;

  const Piece piece{PIN, HIN, TIN, XIN, WR, P_m, POUT, FH, TAI, CPA, C_a, L, G, A_i, A_o, A_m, A_p};
  OutletIteration s{piece};
  CompVec x_bub = ref.XMOLE, y_bub{};
  double vl_bub = 0, vv_bub = 0;
  BBLPTH(POUT, x_bub, y_bub, s.T_bub, s.h_bub, vl_bub, vv_bub, true);
  s.h_l = s.h_bub / ref.WMIX;

  PieceOutlet out{Q, HOUT, TOUT, XOUT, F};
  if (TIN > TAI) {
    settle_outlet(s, out);
    if (!s.converged) {
      note_no_convergence(I, XIN, s.change);
      F = 1.0;
    }
  } else {
    // Air at or above the refrigerant: the piece exchanges no heat. Its
    // condensing coefficients and its bubble-point end do not describe
    // evaporation, and an evaporating piece has no dew-point end that would
    // keep the vapour below the air.
    Q = 0.0;
    XOUT = XIN;
  }

  double dp = 0;
  DPF2PH(G, F * L, c.DIC, c.ISURC, XIN, XOUT, (HOUT + HIN) / 2.0 * ref.WMIX, (PIN + POUT) / 2.0, dp);
  POUT = PIN - dp * FDP;
  if (POUT >= 0.0) XOUT = state_at(POUT, HOUT, TOUT).q;
}

}  // namespace condenser
