// The coil solver's passes over the tubes.
#include "coil/coil_solver.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "coil/air_mixing.h"
#include "coil/coil_layout.h"
#include "coil/coil_passes.h"
#include "coil/flow_balance.h"
#include "coil/jumpers.h"
#include "coil/tube_sections.h"
#include "correlations/air_side.h"
#include "correlations/moist_air.h"
#include "correlations/return_bend.h"
#include "platform/fortran_format.h"
#include "props/access/property_access.h"
#include "sim_services/case_failure.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr double kQuarterPi = 0.785398175;                    // pi/4 as the solver states it
constexpr double kVapourInlet = 0.99999999;                   // quality from which a piece is superheated
constexpr double kLiquidInlet = 1e-5;                         // quality below which a piece is subcooled
constexpr double kSuperheatedLimit = 0.9990000128746033;      // 0.999 in single precision
constexpr double kTwoPhaseRest = 0.0010000000474974513;       // 0.001 in single precision
constexpr double kAveragingSpread = 0.699999988079071;        // 0.7 kPa in single precision

struct PhaseState {
  double T = 0, q = 0, vl = 0, vv = 0, hl = 0, hv = 0;
  CompVec x{}, y{};
};

PhaseState state_at(double P, double h) {
  PhaseState s;
  HPINTB(P, h * REFCOMP.WMIX, REFCOMP.XMOLE, s.T, s.q, s.x, s.y, s.vl, s.vv, s.hl, s.hv);
  return s;
}

double vapour_molar_mass(const CompVec& y) {
  double Mv = 0;
  DOTPRD(y, REFCOMP.WM, Mv);
  return Mv;
}

// The refrigerant pressure fell below zero: the case cannot go on.
[[noreturn]] void fail_on_negative_pressure() {
  CaseFailure failure;
  if (RUNMODE.IRUN == 0) {
    failure.lines = {" Calculated refrigerant pressure in condenser < 0", " Probable reason: too high mass flow rate.",
                     " This simulation will be terminated.", " ", platform::blanks(56) + "Press ENTER to continue"};
    failure.pause = true;
    if (COILGEO.IWARN == 1) {
      diagnostic_line("");
      diagnostic_line("Calculated refrigerant pressure in condenser < 0");
      diagnostic_line("Probable reason: too high mass flow rate.");
    }
  } else if (RUNMODE.IRUN == 1) {
    // The capacity file of the calling program reports no capacity.
    failure.lines = {" Simulation aborted due to excessive pressure drop"};
    failure.zero_capacity = true;
  }
  throw failure;
}

// A NaN or infinity anywhere on the refrigerant path would pass into every
// later tube and into the result files: the case fails instead.
[[noreturn]] void fail_on_non_finite(const std::string& what, int tube) {
  const std::string where = tube > 0 ? " in tube " + std::to_string(tube) : " at the coil outlet";
  const std::string line = "Calculated " + what + where + " is not a finite number.";
  diagnostic_line(line);
  throw CaseFailure{{" " + line,
                     " Probable reason: a refrigerant state outside the range of the property routines.",
                     " This simulation will be terminated."}};
}

struct NamedValue {
  const char* name;
  double value;
};

void require_finite(int tube, std::initializer_list<NamedValue> values) {
  for (const NamedValue& v : values) {
    if (!std::isfinite(v.value)) fail_on_non_finite(v.name, tube);
  }
}

void require_pressure(double P, int tube) {
  require_finite(tube, {{"refrigerant pressure", P}});
  if (P < 0.0) fail_on_negative_pressure();
}

// A refrigerant state on the path between tubes.
struct PathState {
  double P = 0, h = 0, T = 0, x = 0;
};

// Working storage of one call.
struct SolverWork {
  int k = 0;
  double RMASS = 0, T_in = 0, cp_a = 0, W_in = 0, PAIR = 0, Dh = 0;
  platform::OneBased<double, kMaxTubes> dT{}, dP{}, dx{}, m_air{}, frac_avg{}, frac_saved{};
  platform::OneBased<bool, kMaxTubes> is_merge{};
  platform::OneBased<int, kMaxMerges> arrivals{};
  platform::OneBased<int, kMaxRows> row_count{};
  std::vector<int> outlets;
};

double mass_flux(double m) { return m / (kQuarterPi * CURCOIL.DIC * CURCOIL.DIC); }

void add_to_row_mean(SolverWork& w, int i, double T_ao) {
  const int r = CIRCUIT->ROW[w.k][i];
  auto& mean = COILRES.TAROW[2][static_cast<std::size_t>(r)];
  const int n = w.row_count[r];
  mean = (n * mean + T_ao) / (n + 1);
  w.row_count[r] = n + 1;
}

// Air side of tube i: sets CURCOIL.HAIRC and returns the air's specific heat.
// A tube without air-flow share gets no air-side coefficient, so its pieces
// transfer no heat.
double prepare_air_side(const SolverWork& w, int i) {
  const int k = w.k;
  const CoilGeo& g = COILGEO;
  double rh = 0, W = w.W_in, cp = 0, R = 0, mu = 0, ka = 0;
  const double T_mean = (TUBEAIR.TAIRT[k][1][i] + TUBEAIR.TAIRT[k][2][i]) / 2.0;
  AIRPRP(kHumidityRatioGiven, T_mean, w.PAIR, rh, W, cp, R, mu, ka);
  if (!(w.m_air[i] > 0.0)) {
    CURCOIL.HAIRC = 0.0;  // no air crosses the tube: no air-side conductance
    return cp;
  }
  const double h_a = HXMULT.HMULTA[k] * AIRHTC(i, g.DO[k], g.PT[k], g.PR[k], g.FPITCH[k], g.FTHK[k], CURCOIL.TLC,
                                               w.Dh, g.NROW[k], g.IFIN[k], w.m_air[i], mu, cp, ka, 1.0);
  const double eta = FINEFF(g.PT[k], g.PR[k], g.DO[k], g.FTHK[k], g.KFIN[k], h_a);
  const double A_fin = CURCOIL.AOC - CURCOIL.APC;
  CURCOIL.HAIRC = h_a * (1.0 - (1.0 - eta) * A_fin / CURCOIL.AOC);
  return cp;
}

// Solves the segments of tube i from state s; returns the tube heat (kW) and
// leaves the outlet state in s (before the return bend).
double solve_segments(const SolverWork& w, int i, double m_ref, double T_ai, double cp_a, PathState& s) {
  const int k = w.k;
  const int nseg = std::max(1, COILOPT.NSEG[k]);
  const double FH = HXMULT.HMULTR[k], FDP = HXMULT.DPMULT[k];
  double Q_tube = 0;
  for (int seg = 1; seg <= nseg; ++seg) {
    double f_L = 1.0 / nseg, f_A = 1.0 / nseg;
    double T_o = s.T - w.dT[i] / nseg, P_o = s.P - w.dP[i] / nseg, h_o = s.h, x_o = s.x - w.dx[i] / nseg;
    require_pressure(P_o, i);
    bool two_phase = s.x >= kLiquidInlet && s.x < kVapourInlet;
    bool subcooled = s.x < kLiquidInlet;
    if (s.x >= kVapourInlet) {
      double Q = 0, V = 0, F = 0, cpr = 0, hr = 0, ua = 0, eps = 0, cmin = 0;
      int iter = 0;
      SUPHT(k, i, s.P, s.h, s.T, s.x, m_ref, P_o, T_o, FH, FDP, T_ai, cp_a, w.m_air[i], f_L, f_A, Q, P_o, h_o, T_o,
            x_o, V, F, cpr, hr, ua, eps, cmin, iter, SUBCLOOP.ISUBIT, 0, 0);
      require_pressure(P_o, i);
      Q_tube -= Q;
      if (F <= kSuperheatedLimit) {
        f_L *= 1.0 - F;
        f_A *= 1.0 - F;
        s = {P_o, h_o, T_o, 1.0};
        two_phase = true;
      } else {
        s = {P_o, h_o, T_o, x_o};
      }
    }
    if (two_phase) {
      double Q = 0, F2 = 0;
      TUBE2P(i, s.P, s.h, s.T, s.x, m_ref, P_o, T_o, FH, FDP, T_ai, cp_a, w.m_air[i], f_L, f_A, Q, P_o, h_o, T_o,
             x_o, F2);
      require_pressure(P_o, i);
      Q_tube += Q;
      if (f_L - F2 * f_L >= kTwoPhaseRest) {
        f_L = f_A = f_L - F2 * f_L;
        subcooled = true;
      }
      s = {P_o, h_o, T_o, x_o};
    }
    if (subcooled) {
      double Q = 0, cpl = 0, tao = 0;
      SUBCTB(s.P, s.h, s.T, s.x, cpl, m_ref, P_o, T_o, FH, FDP, T_ai, cp_a, w.m_air[i], f_L, f_A, Q, P_o, h_o, x_o,
             tao);
      require_pressure(P_o, i);
      Q_tube += Q;
      s = {P_o, h_o, T_o, x_o};
    }
  }
  return Q_tube;
}

// Outlet specific entropy of tube i at (P, T) with mass quality w.
double outlet_entropy(double P, double T, double w, const PhaseState& st) {
  const CompVec& z = REFCOMP.XMOLE;
  if (w <= 0.0 || w >= 1.0) {
    double v = 0;
    branch_volume_tp(P, T, z, w <= 0.0, v);
    return STVW(T, v, z) / REFCOMP.WMIX;
  }
  return ((1.0 - w) * STVW(T, st.vl, z) + w * STVW(T, st.vv, z)) / REFCOMP.WMIX;
}

// Solves tube i from its inlet state s; s becomes the outlet state after the bend.
void solve_tube(SolverWork& w, int i, PathState& s) {
  const int k = w.k;
  const double m_ref = w.RMASS * CIRCUIT->FRAC[k][i];
  TUBET.TREF[k][1][i] = s.T;
  TUBEP.PREF[k][1][i] = s.P;
  TUBEH.HREF[k][1][i] = s.h;
  TUBEX.XREF[k][1][i] = s.x;
  const PathState in = s;
  const double cp_a = prepare_air_side(w, i);
  const double T_ai = TUBEAIR.TAIRT[k][1][i];
  const double Q_tube = solve_segments(w, i, m_ref, T_ai, cp_a, s);

  const double T_ao = air_exit_temperature(T_ai, Q_tube, w.m_air[i], cp_a);
  TUBEQ.QTUBE[i] = Q_tube;
  TUBEAIR.TAIRT[k][2][i] = T_ao;

  double dp_b = 0;
  DPBEND(k, i, mass_flux(m_ref), CURCOIL.DIC, COILGEO.PT[k], CURCOIL.ISURC, COILGEO.CONN, COILGEO.NTUBE[k], s.P, s.h,
         dp_b);
  s.P -= 2.0 * HXMULT.DPMULT[k] * dp_b;
  require_pressure(s.P, i);

  const PhaseState st = state_at(s.P, s.h);
  double wq = 0, vlm = 0, vvm = 0;
  QMASSD(REFCOMP.WM, st.q, REFCOMP.XMOLE, st.x, st.y, st.vl, st.vv, wq, vlm, vvm);
  s.T = st.T;
  s.x = wq;
  TUBEH.HREF[k][2][i] = s.h;
  TUBET.TREF[k][2][i] = s.T;
  TUBEP.PREF[k][2][i] = s.P;
  TUBEX.XREF[k][2][i] = wq;
  TUBEQ.SREF[i] = outlet_entropy(s.P, s.T, wq, st);
  require_finite(i, {{"refrigerant flow", m_ref},
                     {"tube heat", Q_tube},
                     {"air exit temperature", T_ao},
                     {"refrigerant temperature", s.T},
                     {"refrigerant enthalpy", s.h},
                     {"refrigerant quality", wq},
                     {"refrigerant entropy", TUBEQ.SREF[i]}});
  w.dT[i] = in.T - s.T;
  w.dP[i] = in.P - s.P;
  w.dx[i] = in.x - wq;
  TUBEQ.HINTB[1][i] = TUBEH.HREF[k][1][i];
  add_to_row_mean(w, i, T_ao);
}

// The state entering tube nx from tube i; false when a merge still waits for
// other chains.
bool next_tube_inlet(SolverWork& w, int i, int nx, PathState& s) {
  const int k = w.k;
  double jump = 0;
  JMPDP(k, i, nx, mass_flux(w.RMASS * CIRCUIT->FRAC[k][nx]), 1, jump);
  jump *= HXMULT.DPMULT[k];
  if (jump >= 0.0001) {
    s.P = TUBEP.PREF[k][2][i] - jump;
    require_pressure(s.P, nx);
    s.h = TUBEH.HREF[k][2][i];
    const PhaseState st = state_at(s.P, s.h);
    s.T = st.T;
    s.x = st.q < 1e-5 ? 0.0 : st.q > kSuperheatedLimit ? 1.0 : st.q * vapour_molar_mass(st.y) / REFCOMP.WMIX;
  }
  if (!w.is_merge[nx]) return true;
  TUBEH.HREF[k][1][nx] += TUBEH.HREF[k][2][i] * CIRCUIT->FRAC[k][i];
  TUBEP.PREF[k][1][nx] += TUBEP.PREF[k][2][i] * CIRCUIT->FRAC[k][i];
  int j = 1;
  while (CIRCUIT->MRGTUB[k][j] != nx) ++j;
  if (--w.arrivals[j] != 0) return false;
  s.h = TUBEH.HREF[k][1][nx] / CIRCUIT->FRAC[k][nx];
  s.P = TUBEP.PREF[k][1][nx] / CIRCUIT->FRAC[k][nx];
  require_pressure(s.P, nx);
  const PhaseState st = state_at(s.P, s.h);
  s.T = st.T;
  s.x = st.q;
  return true;
}

// One pass over every circuit; returns the mixed outlet pressure and enthalpy.
void run_pass(SolverWork& w, double PIN, double HIN, double& P_mix, double& h_mix, double& spread) {
  const int k = w.k;
  w.row_count.fill(0);
  for (int j = 1; j <= CIRCUIT->NMRG[k]; ++j) {
    const int m = CIRCUIT->MRGTUB[k][j];
    TUBEH.HREF[k][1][m] = 0;
    TUBEP.PREF[k][1][m] = 0;
    w.arrivals[j] = CIRCUIT->MRGCNT[k][j];
  }
  w.outlets.clear();
  for (int c = 1; c <= CIRCUIT->NINL[k]; ++c) {
    int i = CIRCUIT->INLTUB[k][c];
    PathState s{PIN, HIN, w.T_in, 1.0};
    // A chain visits each tube once; the bound only guards a looped table.
    for (int step = 1; step <= COILGEO.NTUBE[k]; ++step) {
      solve_tube(w, i, s);
      const int nx = COILGEO.CONN[k][i];
      if (nx == kOutletHeader) {
        w.outlets.push_back(i);
        break;
      }
      if (nx < 1 || nx > COILGEO.NTUBE[k] || !next_tube_inlet(w, i, nx, s)) break;
      i = nx;
    }
  }
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    if (COILGEO.CONN[k][i] != kUnusedTube) continue;
    TUBEAIR.TAIRT[k][2][i] = TUBEAIR.TAIRT[k][1][i];
    TUBEAIR.WAIRT[k][2][i] = TUBEAIR.WAIRT[k][1][i];
    add_to_row_mean(w, i, TUBEAIR.TAIRT[k][2][i]);
  }
  P_mix = h_mix = spread = 0;
  for (int i : w.outlets) {
    P_mix += TUBEP.PREF[k][2][i] * CIRCUIT->FRAC[k][i];
    h_mix += TUBEH.HREF[k][2][i] * CIRCUIT->FRAC[k][i];
  }
  P_mix *= COILGEO.NREP[k];
  h_mix *= COILGEO.NREP[k];
  for (int i : w.outlets) spread = std::max(spread, std::abs(P_mix - TUBEP.PREF[k][2][i]));
}

void note_no_convergence(double RMASS, double dh) {
  if (COILGEO.IWARN != 1) return;
  std::ostream& out = diagnostic_stream();
  out << "  VESK did not converge, max. error =" << platform::format_1pe(RMASS * dh, 11, 3) << " (kW)\n";
  out << ' ' << platform::blanks(4) << "Run " << platform::format_i(SUBCLOOP.ISUBIT, 3) << '\n';
}

// Fills the blocks the correlations read and the call's working storage.
void start_call(SolverWork& w, int k, double RMASS, double PAIR) {
  CoilGeo& g = COILGEO;
  CoilRes& res = COILRES;
  res.ISTAT = 1;
  res.QMISS = 0.0;
  HTCPRM.DI = g.DI[k];
  HTCPRM.WM = REFCOMP.WMIX;
  HTCPRM.PC = REFCOMP.PCH;
  for (int c = 1; c <= kHtcComponents; ++c) HTCPRM.Z[c] = REFCOMP.XMOLE[c];
  g.FLOWFAC[k] = 1.0;
  for (auto& row : res.TAROW) row.fill(0.0);

  w.k = k;
  w.RMASS = RMASS;
  w.PAIR = PAIR;
  w.Dh = DHAIR(k);
  SETCURCOIL(k);
  CURCOIL.HCONTC = HCONT(g.DO[k], g.FPITCH[k], g.FTHK[k]);
}

// The refrigerant inlet: sets its temperature, the mixture's molar mass and
// critical pressure; returns the inlet mass quality.
double start_inlet(SolverWork& w, double PIN, double HIN) {
  RefComp& ref = REFCOMP;
  const PhaseState inlet = state_at(PIN, HIN);
  w.T_in = inlet.T;
  DOTPRD(ref.XMOLE, ref.WM, ref.WMIX);
  const double X1 = inlet.q <= 0.0 ? 0.0 : inlet.q >= 1.0 ? 1.0 : inlet.q * vapour_molar_mass(inlet.y) / ref.WMIX;
  double Tc = 0, vc = 0;
  CRITW(ref.XMOLE, Tc, ref.PCH, vc);
  return X1;
}

// The lowest enthalpy (kJ/kg) the refrigerant may leave with, for the first
// guess of the air temperatures: the bubble point at the inlet pressure, or
// above the critical pressure the state at the air inlet temperature.
double lowest_outlet_enthalpy(double PIN, double TAIN) {
  RefComp& ref = REFCOMP;
  if (PIN >= ref.PCH) {
    PhaseState s;
    double v = 0, h = 0;
    TPINTB(TAIN, PIN, ref.XMOLE, s.q, s.x, s.y, v, s.vl, s.vv, h, s.hl, s.hv);
    return h / ref.WMIX;
  }
  CompVec x = ref.XMOLE, y{};
  double T = 0, h = 0, vl = 0, vv = 0;
  BBLPTH(PIN, x, y, T, h, vl, vv, true);
  return h / ref.WMIX;
}

// First guess of the air: it warms by equal steps row by row, as if the
// refrigerant gave up all heat down to h_ref, but never beyond the
// refrigerant's inlet temperature (with little air for much refrigerant the
// steps would carry it there). Sets the air inlet humidity ratio and specific
// heat and each tube's air flow.
void first_air_guess(SolverWork& w, double HIN, double h_ref, double TAIN, double RHAIR) {
  const int k = w.k;
  CoilRes& res = COILRES;
  double rh = RHAIR, R = 0, mu = 0, ka = 0;
  AIRPRP(kRelativeHumidityGiven, TAIN, w.PAIR, rh, w.W_in, w.cp_a, R, mu, ka);
  res.TAROW[1][0] = TAIN;
  const double M_air = COILGEO.AIRM[k];
  const int nrow = COILGEO.NROW[k];
  const double dT_row = (HIN - h_ref) * w.RMASS / (w.cp_a * M_air * nrow);
  const double T_hottest = std::max(TAIN, w.T_in);
  for (int r = 1; r <= nrow; ++r) res.TAROW[1][static_cast<std::size_t>(r)] = std::min(TAIN + r * dT_row, T_hottest);
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    w.m_air[i] = AIRDIST.AIRFR[k][i] * M_air;
    TUBEAIR.TAIRT[k][1][i] = std::min(TAIN + (CIRCUIT->ROW[k][i] - 1) * dT_row, T_hottest);
    TUBEAIR.TAIRT[k][2][i] = std::min(TUBEAIR.TAIRT[k][1][i] + dT_row, T_hottest);
  }
  for (int j = 1; j <= CIRCUIT->NMRG[k]; ++j) w.is_merge[CIRCUIT->MRGTUB[k][j]] = true;
}

// Between two passes: averages the flow shares once the outlets agree,
// rebalances the circuits, and mixes the air between the rows.
void prepare_next_pass(SolverWork& w, int pass, double spread, int& n_avg, double M_c) {
  const int k = w.k;
  const int ntube = COILGEO.NTUBE[k];
  CoilRes& res = COILRES;
  if (spread < kAveragingSpread && pass >= kFirstAveragedPass) {
    ++n_avg;
    for (int i = 1; i <= ntube; ++i) w.frac_avg[i] = (w.frac_avg[i] * (n_avg - 1) + CIRCUIT->FRAC[k][i]) / n_avg;
  }
  BALFL6(pass, k);
  if (pass == kSharesSavedPass) {
    for (int i = 1; i <= ntube; ++i) w.frac_saved[i] = CIRCUIT->FRAC[k][i];
  } else if (pass == kMaxPasses) {
    for (int i = 1; i <= ntube; ++i)
      CIRCUIT->FRAC[k][i] = n_avg < 3 ? (CIRCUIT->FRAC[k][i] + w.frac_saved[i]) / 2.0 : w.frac_avg[i];
  }
  for (int r = 1; r <= COILGEO.NROW[k]; ++r) {
    res.TAROW[1][static_cast<std::size_t>(r)] = res.TAROW[2][static_cast<std::size_t>(r)];
    res.TAROW[2][static_cast<std::size_t>(r)] = 0.0;
  }
  int itube = 0;
  AIRINL(k, itube, pass, w.PAIR, M_c, 0.5, 0.5);
}

// The passes, until the outlet enthalpy and the outlet pressures settle or
// kMaxPasses have run (then COILRES.ISTAT is -1). Returns the mixed outlet
// enthalpy (kJ/kg).
double run_passes(SolverWork& w, double PIN, double HIN, double M_c) {
  double h_out = 0, h_prev = 0, dh = 0, dh_prev = 0, P_mix = 0, h_mix = 0;
  platform::OneBased<double, kMaxPasses> spread{};
  int n_avg = 0;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    run_pass(w, PIN, HIN, P_mix, h_mix, spread[pass]);
    h_out = h_mix;
    bool converged = false;
    if (pass >= kFirstComparedPass) {
      dh = h_prev - h_mix;
      const double span = h_mix - HIN;
      converged = pass > kLastUnsettledPass && spread[pass - 1] < kPreviousSpreadLimit && spread[pass] < kSpreadLimit &&
                  std::abs(dh / span) < kEnthalpyChangeLimit && std::abs(dh_prev / span) < kPreviousEnthalpyChangeLimit;
    }
    h_prev = h_mix;
    if (converged) break;
    dh_prev = dh;
    prepare_next_pass(w, pass, spread[pass], n_avg, M_c);
    if (pass == kMaxPasses) {
      COILRES.ISTAT = -1;
      COILRES.QMISS = w.RMASS * dh;
      note_no_convergence(w.RMASS, dh);
    }
  }
  return h_out;
}

// The mixed outlet state: pressure, temperature and mass quality (by the lever
// rule for a blend in two phases).
void outlet_state(const SolverWork& w, double HOUT, double& TOUT, double& POUT, double& XOUT) {
  const int k = w.k;
  RefComp& ref = REFCOMP;
  POUT = 0;
  for (int i : w.outlets) POUT += TUBEP.PREF[k][2][i] * CIRCUIT->FRAC[k][i];
  POUT *= COILGEO.NREP[k];
  const PhaseState out = state_at(POUT, HOUT);
  TOUT = out.T;
  XOUT = out.q;
  if (HOSTNC.NC > 1 && out.q > 1e-5) {
    CompVec wl{}, wv{};
    XMOLMS(HOSTNC.NC, out.x, ref.WM, HOSTNC.ICOMP, wl);
    XMOLMS(HOSTNC.NC, out.y, ref.WM, HOSTNC.ICOMP, wv);
    XOUT = lever_rule_quality(ref.XMASS[1], wl[1], wv[1], out.q);
  }
  XOUT = std::max(XOUT, 0.0);
}

// Superheat of the inlet over its dew point and subcooling of the outlet
// under its bubble point (0 when not superheated, two-phase or supercritical).
void record_superheat_and_subcooling(const SolverWork& w, double PIN, double POUT, double TOUT, double XOUT) {
  RefComp& ref = REFCOMP;
  CoilRes& res = COILRES;
  res.TSUP = 0;
  if (PIN < ref.PCH) {
    CompVec x{}, y = ref.XMOLE;
    double T_dew = 0, vl = 0, vv = 0;
    int ierr = 0;
    BBLPTB(PIN, x, y, T_dew, vl, vv, false, ierr);
    res.TSUP = std::max(0.0, w.T_in - T_dew);
  }
  res.TROUT = TOUT;
  res.TSUB = 0;
  if (!(POUT > ref.PCH || XOUT > 0.0001)) {
    CompVec x = ref.XMOLE, y{};
    double T_bub = 0, vl = 0, vv = 0;
    int ierr = 0;
    BBLPTB(POUT, x, y, T_bub, vl, vv, true, ierr);
    res.TSUB = std::max(0.0, T_bub - TOUT);
  }
}

// The air behind the coil: each row's exit temperature, and the air leaving
// the fan, warmed by the fan power.
void record_air_leaving(const SolverWork& w, double M_c) {
  const int k = w.k;
  const int nrow = COILGEO.NROW[k];
  CoilRes& res = COILRES;
  for (int r = 1; r <= nrow; ++r) res.TAROW[2][static_cast<std::size_t>(r - 1)] = row_exit_air_temperature(k, r);
  double rh_o = 0, W = w.W_in, cp_o = 0, R = 0, mu = 0, ka = 0;
  AIRPRP(kHumidityRatioGiven, res.TAROW[1][static_cast<std::size_t>(nrow)], w.PAIR, rh_o, W, cp_o, R, mu, ka);
  res.TAFAN = COILGEO.FANPWR[k] / (M_c * cp_o) / (COILGEO.NSECT[k] * 1000.0) + res.TAROW[1][static_cast<std::size_t>(nrow)];
}

// The solution of one call, from the inlet to the air leaving the fan.
void solve_coil(int k, double RMASS, double HIN, double PIN, double TAIN, double PAIR, double RHAIR, double& TOUT,
                double& POUT, double& HOUT, double& XOUT) {
  CoilRes& res = COILRES;
  SolverWork w;
  start_call(w, k, RMASS, PAIR);
  const double X1 = start_inlet(w, PIN, HIN);
  first_air_guess(w, HIN, lowest_outlet_enthalpy(PIN, TAIN), TAIN, RHAIR);
  res.FCORR = COILOPT.IAIRC[k] == 1 ? air_flow_correction(PAIR, TAIN) : 1.0;
  const double M_c = res.FCORR * COILGEO.AIRM[k];

  HOUT = run_passes(w, PIN, HIN, M_c);
  outlet_state(w, HOUT, TOUT, POUT, XOUT);
  record_superheat_and_subcooling(w, PIN, POUT, TOUT, XOUT);
  res.HRIN = HIN;
  res.HROUT = HOUT;
  res.RMASS = RMASS;
  res.PRIN = PIN;
  res.QCOIL = RMASS * (HIN - HOUT);
  res.TRIN = w.T_in;
  res.X1 = X1;
  res.PROUT = POUT;
  res.X2 = XOUT;
  require_finite(0, {{"refrigerant temperature", TOUT},
                     {"refrigerant pressure", POUT},
                     {"refrigerant enthalpy", HOUT},
                     {"refrigerant quality", XOUT},
                     {"coil capacity", res.QCOIL}});
  record_air_leaving(w, M_c);
}

}  // namespace

double air_flow_correction(double PAIR, double TAIN) {
  return std::abs(std::pow(PAIR / 101.32499694824219 * 299.82000732421875 / TAIN, 0.6399999856948853));
}

double lever_rule_quality(double w, double wl, double wv, double q) {
  const double x = wv != wl ? (w - wl) / (wv - wl) : q;
  return std::max(x, 0.0);
}

double row_exit_air_temperature(int ICOIL, int r) {
  double weighted = 0, shares = 0;
  for (int i = 1; i <= COILGEO.NTUBE[ICOIL]; ++i) {
    if (CIRCUIT->ROW[ICOIL][i] != r) continue;
    weighted += TUBEAIR.TAIRT[ICOIL][2][i] * AIRDIST.AIRFR[ICOIL][i];
    shares += AIRDIST.AIRFR[ICOIL][i];
  }
  return shares > 0.0 ? weighted / shares : 0.0;
}

CoilOutcome HXCOIL(int ICOIL, double RMASS, double HIN, double PIN, double TAIN, double PAIR, double RHAIR,
                   double& TOUT, double& POUT, double& HOUT, double& XOUT) {
  CoilOutcome outcome;
  try {
    solve_coil(ICOIL, RMASS, HIN, PIN, TAIN, PAIR, RHAIR, TOUT, POUT, HOUT, XOUT);
  } catch (const CaseFailure& failure) {
    outcome.status = CoilStatus::kFailed;
    outcome.failure = failure;
    return outcome;
  }
  if (COILRES.ISTAT == -1) {
    outcome.status = CoilStatus::kNotConverged;
    outcome.heat_change = COILRES.QMISS;
  }
  return outcome;
}

}  // namespace condenser
