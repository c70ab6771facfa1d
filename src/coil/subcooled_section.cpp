// Subcooled-liquid piece of a tube.
#include <cmath>

#include "coil/coil_blocks.h"
#include "coil/tube_sections.h"
#include "correlations/effectiveness.h"
#include "correlations/friction.h"
#include "correlations/resistances.h"
#include "correlations/single_precision.h"
#include "correlations/tube_side.h"
#include "platform/console.h"
#include "platform/fortran_format.h"
#include "props/access/property_access.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr int kMaxIterations = 30;

void note_no_convergence(double change) {
  if (COILGEO.IWARN != 1 || RUNMODE.IRUN != 0) return;
  const std::string line =
      "   Tube with 1-phase liq. refrig. did not converge,   HDIF (kJ/kg)=" + platform::format_1pe(change, 13, 4);
  platform::write_line(line);
  diagnostic_stream() << line << '\n';
}

// What the heat balance of a liquid piece reads: its ends, flows and areas,
// the number n of sub-steps over which the liquid's properties are averaged,
// and those properties at the inlet (heat capacity in J/(mol K)).
struct LiquidPiece {
  double PIN, HIN, TIN, WR, POUT, FH, TAI, CPA, C_a, A_i, A_m, A_p, A_o;
  int n = 0;
  double c_in = 0.0, mu_in = 0.0, k_in = 0.0;
};

// Heat capacity, viscosity and conductivity summed over the inlet and the ends
// of the n sub-steps from the inlet to the outlet temperature T_o.
struct PropertySums {
  double c, mu, k;
};

PropertySums property_sums(const LiquidPiece& p, double T_o) {
  const CompVec& z = REFCOMP.XMOLE;
  PropertySums sum{p.c_in, p.mu_in, p.k_in};
  for (int j = 1; j <= p.n; ++j) {
    const double T_j = p.TIN - j * (p.TIN - T_o) / p.n;
    const double P_j = p.PIN - j * (p.PIN - p.POUT) / p.n;
    double v_j = 0, c_j = 0, mu_j = 0, k_j = 0;
    LIQTPTB(p.POUT, T_j, z, v_j, c_j);
    TRNPTB(HOSTNC.ICOMP, T_j, P_j, v_j, z, mu_j, k_j, kLiquidPhase);
    sum.c += c_j;
    sum.mu += mu_j;
    sum.k += k_j;
  }
  return sum;
}

// Mean liquid properties of the piece, damped over the passes: CPL in
// kJ/(kg K), viscosity mu_m and conductivity k_m.
void damp_means(const LiquidPiece& p, int it, double T_o, double& CPL, double& mu_m, double& k_m) {
  const PropertySums sum = property_sums(p, T_o);
  CPL = damped_mean(sum.c / (p.n + 1) / REFCOMP.WMIX, CPL, it);
  mu_m = damped_mean(sum.mu / (p.n + 1), mu_m, it);
  k_m = damped_mean(sum.k / (p.n + 1), k_m, it);
}

// Heat Q given to the air by the piece with the mean properties, the outlet
// enthalpy HOUT [kJ/kg], temperature T_o and quality XOUT it leaves the
// refrigerant at, and the air's exit temperature TAO.
void heat_balance(const LiquidPiece& p, double CPL, double mu_m, double k_m, double& Q, double& HOUT, double& T_o,
                  double& XOUT, double& TAO) {
  const CurCoil& c = CURCOIL;
  const double h_r = p.FH * HTCTUB(CPL, mu_m, k_m, p.WR, c.DIC, c.TLC, c.ISURC);
  double u1 = 0, u2 = 0, u3 = 0, u4 = 0, UA = 0;
  RESNET(p.A_o, p.A_i, p.A_m, p.A_p, h_r, c.HFIC, c.HWALLC, c.HCONTC, c.HFOC, c.HAIRC, u1, u2, u3, u4, UA);
  double c_min = 0, eps = 0;
  EPSNTU(kCrossFlowOneMixed, CPL, p.CPA, p.WR, p.C_a, UA, c_min, eps);
  Q = c_min * eps * (p.TIN - p.TAI);
  HOUT = p.HIN - Q / p.WR;
  double vl = 0, vv = 0, hl = 0, hv = 0;
  CompVec x{}, y{};
  HPINTB(p.POUT, HOUT * REFCOMP.WMIX, REFCOMP.XMOLE, T_o, XOUT, x, y, vl, vv, hl, hv);
  TAO = air_exit_temperature(p.TAI, Q, p.C_a, p.CPA);
}

}  // namespace

void SUBCTB(double PIN, double HIN, double TIN, double XIN, double& CPL, double WR, double P0, double& TOUT,
            double FH, double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
            double& HOUT, double& XOUT, double& TAO) {
  const CurCoil& c = CURCOIL;
  const RefComp& ref = REFCOMP;
  const CompVec& z = ref.XMOLE;
  POUT = P0;
  LiquidPiece p{PIN, HIN, TIN, WR, POUT, FH, TAI, CPA, WA * FA, c.AIC * FL, c.AMC * FL, c.APC * FL, c.AOC * FL};
  double v_in = 0;
  LIQTPTB(PIN, TIN, z, v_in, p.c_in);
  TRNPTB(HOSTNC.ICOMP, TIN, PIN, v_in, z, p.mu_in, p.k_in, kLiquidPhase);

  double T_o = TIN - 5.0;
  p.n = subcooled_substeps(TIN, TAI);
  double mu_m = 0, k_m = 0, h_prev = -999.0, change = 0.0;
  bool converged = false;
  for (int it = 1; it <= kMaxIterations; ++it) {
    damp_means(p, it, T_o, CPL, mu_m, k_m);
    heat_balance(p, CPL, mu_m, k_m, Q, HOUT, T_o, XOUT, TAO);
    change = h_prev - HOUT;
    if (std::abs(change) < kPieceEnthalpyTolerance) {
      converged = true;
      break;
    }
    h_prev = HOUT;
  }
  if (!converged) note_no_convergence(change);

  const double G = WR / (kQuarterPiSingle * c.DIC * c.DIC);
  double dp = 0;
  DPF1PH(G, c.TLC * FL, c.DIC, c.ISURC, XIN, TIN, PIN, XOUT, T_o, POUT, dp);
  POUT = PIN - dp * FDP;
  if (POUT >= 0.0) {
    double vl = 0, vv = 0, hl = 0, hv = 0, h = HOUT * ref.WMIX;
    CompVec x{}, y{};
    HPINTB(POUT, h, z, T_o, XOUT, x, y, vl, vv, hl, hv);
    HOUT = h / ref.WMIX;
  }
  TOUT = T_o;
}

}  // namespace condenser

namespace condenser {

void SUBCTB0(double PIN, double HIN, double TIN, double, double& CPL, double WR, double POUT, double& TOUT,
             double FH, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& HOUT,
             double& TAO) {
  constexpr int kMaxOldIterations = 20;
  const CurCoil& c = CURCOIL;
  const RefComp& ref = REFCOMP;
  const CompVec& z = ref.XMOLE;
  const double A_i = c.AIC * FL, A_m = c.AMC * FL, A_p = c.APC * FL, A_o = c.AOC * FL;
  const double C_a = WA * FA;

  double vl_in = 0, vv_in = 0, c_in = 0, mu_in = 0, k_in = 0;
  TPVOL2TB(PIN, TIN, z, vl_in, vv_in, c_in);
  TRNPTB(HOSTNC.ICOMP, TIN, PIN, vl_in, z, mu_in, k_in, kLiquidPhase);

  TOUT = TIN - 5.0;
  // Air at or above the liquid: no sub-steps, the inlet values alone.
  const int n = liquid_span_substeps(TIN, TAI);
  double h_prev = -999.0, change = 0.0;
  bool converged = false;
  for (int it = 1; it <= kMaxOldIterations; ++it) {
    double c_sum = c_in, mu_sum = mu_in, k_sum = k_in;
    for (int j = 1; j <= n; ++j) {
      const double T_j = TIN - j * (TIN - TOUT) / n;
      double vl_j = 0, vv_j = 0, c_j = 0, mu_j = 0, k_j = 0;
      TPVOL2TB(POUT, T_j, z, vl_j, vv_j, c_j);
      TRNPTB(HOSTNC.ICOMP, T_j, POUT, vv_j, z, mu_j, k_j, kLiquidPhase);
      c_sum += c_j;
      mu_sum += mu_j;
      k_sum += k_j;
    }
    CPL = damped_mean(c_sum / (n + 1) / ref.WMIX, CPL, it);
    const double mu_m = mu_sum / (n + 1), k_m = k_sum / (n + 1);
    const double h_r = FH * HTCTUB(CPL, mu_m, k_m, WR, c.DIC, c.TLC, c.ISURC);
    double u1 = 0, u2 = 0, u3 = 0, u4 = 0, UA = 0;
    RESNET(A_o, A_i, A_m, A_p, h_r, c.HFIC, c.HWALLC, c.HCONTC, c.HFOC, c.HAIRC, u1, u2, u3, u4, UA);
    double c_min = 0, eps = 0;
    EPSNTU(kCrossFlowOneMixed, CPL, CPA, WR, C_a, UA, c_min, eps);
    Q = c_min * eps * (TIN - TAI);
    HOUT = HIN - Q / WR;
    double q = 0, vl = 0, vv = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    HPINTB(POUT, HOUT * ref.WMIX, z, TOUT, q, x, y, vl, vv, hl, hv);
    TAO = air_exit_temperature(TAI, Q, C_a, CPA);
    change = h_prev - HOUT;
    if (std::abs(change) < kPieceEnthalpyTolerance) {
      converged = true;
      break;
    }
    h_prev = HOUT;
  }
  if (!converged && COILGEO.IWARN == 1 && RUNMODE.IRUN == 0)
    platform::write_line("Tube with 1-phase liq. refrig. did not converge,   HDIF (kJ/kg)=" +
                         platform::format_1pe(change, 13, 4));
}

}  // namespace condenser
