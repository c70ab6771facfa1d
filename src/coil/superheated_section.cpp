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
#include "library/properties/standard_set.h"
#include "platform/fortran_format.h"
#include "props/access/property_access.h"
#include "sim_services/diagnostics.h"

namespace condenser {

namespace {

constexpr int kMaxIterations = 400;
constexpr double kDewMarker = 0.9;                            // F while the dew point is reached
constexpr double kSuperheatedLimit = 0.9990000128746033;      // 0.999 in single precision
constexpr double kAirMargin = 0.10000000149011612;            // 0.1 K in single precision

double heat_capacity(double T, double v, const CompVec& z) {
  double cv = 0, cp = 0;
  valmeko::CPCVTD(T, 1.0 / v, z, cv, cp);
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

}  // namespace

void SUPHT(int ICOIL, int I, double PIN, double HIN, double TIN, double XIN, double WR, double P0, double T0,
           double FH, double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
           double& HOUT, double& TOUT, double& XOUT, double& V, double& F, double& CPR, double& HR, double& UA,
           double& EPS, double& CMIN, int& ITER, int, int, int) {
  const CurCoil& c = CURCOIL;
  const RefComp& ref = REFCOMP;
  const CompVec& z = ref.XMOLE;
  const double A_i = c.AIC * FL, A_m = c.AMC * FL, A_p = c.APC * FL, A_o = c.AOC * FL;
  const double C_a = WA * FA;
  const double Pc = ref.PCH;
  POUT = P0;
  HOUT = HIN;
  Q = 0.0;
  TOUT = TIN;
  XOUT = XIN;
  F = 1.0;
  CPR = HR = UA = EPS = CMIN = 0.0;
  ITER = 0;

  // Near and above the critical pressure there is no dew point: the vapour
  // branch serves every sub-step.
  const bool no_dew_point = P0 >= Pc - 1.0;
  double T_dew = 0, h_dew = 0, vv_dew = 0;
  if (no_dew_point) {
    TOUT = TAI + (TIN - TAI) * 0.5;
  } else {
    CompVec x_dew{}, y_dew = z;
    double h = 0, vl = 0;
    BBLPTH(POUT, x_dew, y_dew, T_dew, h, vl, vv_dew, false);
    h_dew = h / ref.WMIX;
    TOUT = TIN <= T_dew ? TAI + (TIN - TAI) * 0.5 : std::max(T0, T_dew);
  }
  const bool vapour_branch = no_dew_point || TIN >= T_dew - 1e-5;

  double vv_in = 0;
  branch_volume_tp(PIN, TIN, z, false, vv_in);
  const double c_in = inlet_heat_capacity(PIN, TIN, XIN, vv_in);
  double mu_in = 0, k_in = 0;
  TRNPTB(HOSTNC.ICOMP, TIN, PIN, vv_in, z, mu_in, k_in, kVapourPhase);

  double mu_m = mu_in, c_prev = 0.0, h_prev = -999.0, change = 0.0;
  V = vv_in;
  bool converged = false;
  if (WA < 1e-10) {
    TOUT = TIN;  // no air: no heat, the inlet state before the pressure drop
  } else {
    for (int it = 1; it <= kMaxIterations; ++it) {
      ITER = it;
      F = 1.0;
      const int n = superheated_substeps(TIN, TOUT, POUT > Pc);
      double c_sum = c_in, mu_sum = mu_in, k_sum = k_in;
      int negatives = 0;
      for (int j = 1; j <= n; ++j) {
        const double T_j = TIN - j * (TIN - TOUT) / n;
        double vl_j = 0, vv_j = 0;
        if (vapour_branch)
          branch_volume_tp(POUT, T_j, z, false, vv_j);  // the liquid branch is not read
        else
          TPVOLTB(POUT, T_j, z, vl_j, vv_j);
        const double c_j = heat_capacity(T_j, vapour_branch ? vv_j : vl_j, z);
        if (c_j < 0.0) ++negatives; else c_sum += c_j;
        double mu_j = 0, k_j = 0;
        TRNPTB(HOSTNC.ICOMP, T_j, POUT, vv_j, z, mu_j, k_j, kVapourPhase);
        mu_sum += mu_j;
        k_sum += k_j;
      }
      const double c_m = damped_mean(c_sum / (n - negatives + 1), c_prev, it);
      c_prev = c_m;
      mu_m = mu_sum / (n + 1);
      const double k_m = k_sum / (n + 1);
      CPR = c_m / ref.WMIX;

      HR = FH * HTCTUB(CPR, mu_m, k_m, WR, c.DIC, c.TLC, c.ISURC);
      double u1 = 0, u2 = 0, u3 = 0, u4 = 0;
      RESNET(A_o, A_i, A_m, A_p, HR, c.HFIC, c.HWALLC, c.HCONTC, c.HFOC, c.HAIRC, u1, u2, u3, u4, UA);
      UA *= AIRDIST.EDGEF[ICOIL][I];
      EPSNTU(2, CPR, CPA, WR, C_a, UA, CMIN, EPS);
      Q = (TAI - TIN) * CMIN * EPS;
      const double h_new = HIN + Q / WR;

      const bool stays_vapour =
          h_dew <= h_new || (PIN >= Pc - 1.0 && (POUT >= Pc - 1.0 || HIN <= h_dew));
      if (stays_vapour) {
        HOUT = h_new;
        double q = 0, vl = 0, hl = 0, hv = 0;
        CompVec x{}, y{};
        HPINTB(POUT, h_new * ref.WMIX, z, TOUT, q, x, y, vl, V, hl, hv);
        XOUT = q;
      } else {
        HOUT = h_dew;
        TOUT = T_dew;
        XOUT = 1.0;
        F = kDewMarker;
        V = (vv_in + vv_dew) / 2.0;
      }
      change = h_prev - HOUT;
      if (std::abs(change) < kPieceEnthalpyTolerance) {
        converged = true;
        break;
      }
      h_prev = HOUT;
    }
    if (!converged) note_no_convergence(ICOIL, I, change);
  }

  if (F <= kSuperheatedLimit) {
    HOUT = h_dew;
    XOUT = 1.0;
    Q = (h_dew - HIN) * WR;
    F = cross_flow_length_fraction(Q, TAI, TIN, CPR, WR, UA, C_a * CPA);
    if (F > 1.0) {
      F = 1.0;
      TOUT = T_dew;
    } else {
      TOUT = std::max(T_dew - 1.0, TAI + kAirMargin);
    }
  }

  const double G = WR / (kQuarterPiSingle * c.DIC * c.DIC);
  double dp = 0;
  DPF1PX(G, c.TLC * FL * F, c.DIC, mu_m, V, ref.WMIX, c.ISURC, dp);
  POUT = PIN - dp * FDP;
  if (POUT < 0.0) return;
  if (F > kSuperheatedLimit) {
    double q = 0, vl = 0, vv = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    HPINTB(POUT, HOUT * ref.WMIX, z, TOUT, q, x, y, vl, vv, hl, hv);
    XOUT = q;
  } else {
    CompVec x_dew{}, y_dew = z;
    double h = 0, vl = 0, vv = 0;
    BBLPTH(POUT, x_dew, y_dew, TOUT, h, vl, vv, false);
    HOUT = h / ref.WMIX;
  }
}

}  // namespace condenser
