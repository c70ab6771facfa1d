/*
 * Prices and sizes a refrigerant distributor by marching pressure through an inlet loss, a tube
 * with friction and acceleration, and an outlet loss. One internal evaluation does the march,
 * refreshing quality and specific volumes from the enthalpy, which stays constant, whenever the
 * pressure changes. PDROP repeats it while raising the inlet pressure, and DISTRD repeats it while
 * adjusting the diameter. Both share the thread's DISTRB: the tube length and DDIS[1] must be set
 * before an evaluation, and drops are written back into DDIS.
 */
#include "coil/distributor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "coil/coil_blocks.h"
#include "platform/fortran_format.h"
#include "props/access/property_access.h"
#include "sim_services/case_failure.h"
#include "sim_services/diagnostics.h"

namespace condenser {

thread_local constinit Distrb DISTRB;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFrictionFactor = 0.012000000104308128;  // 0.012 in single precision
constexpr double kTargetDrop = 50.0;                      // kPa
constexpr int kMaxEntranceSteps = 20;
constexpr int kMaxFrictionSteps = 80;
constexpr int kMaxRestarts = 100;

// Mass quality and phase specific volumes at (P, molar enthalpy hm).
struct FlowState {
  double w = 0, vl = 0, vv = 0;
};

// The drop formulas work per kilogram, so the molar property result is converted with the molar
// masses before it is returned.
FlowState flow_state(double P, double hm, const CompVec& Z, const CompVec& WM) {
  double T = 0, q = 0, vl = 0, vv = 0, hl = 0, hv = 0;
  CompVec x{}, y{};
  HPINTB(P, hm, Z, T, q, x, y, vl, vv, hl, hv);
  FlowState s;
  QMASSD(WM, q, Z, x, y, vl, vv, s.w, s.vl, s.vv);
  return s;
}

[[noreturn]] void fail_too_restrictive() {
  throw CaseFailure{{" Refrigerant distributor too restrictive for", " the specified refrigerant mass flow rate.",
                     " The run is terminated."}};
}

[[noreturn]] void fail_not_converged() { throw CaseFailure{{"PDROP did not converge. Program will terminate."}}; }

// One evaluation of the distributor from inlet pressure P. Ends early with
// below_floor set when a pressure on the way falls under `floor`.
struct DropResult {
  bool below_floor = false;
  double dp_entrance = 0;  // entrance loss when the floor was crossed
  double outlet = 0;       // outlet pressure g
};

// Reads the diameter from DISTRB.DDIS[1], so callers store a trial there first. A floor of minus
// infinity switches the early exit off.
DropResult evaluate(double P, double hm, const CompVec& Z, const CompVec& WM, double W, double floor) {
  const double D = DISTRB.DDIS[1];
  const double A = kPi * (D / 2.0) * (D / 2.0);
  DropResult r;
  double P_x = P, dp_prev = 1e10;
  FlowState s = flow_state(P_x, hm, Z, WM);
  // The loss depends on the state behind the entrance, which depends on the loss, hence the
  // fixed-point loop. Running out of steps here is no error; the last state is used.
  for (int step = 1; step <= kMaxEntranceSteps; ++step) {
    const double dp_e = distributor_entrance_loss(W, A, s.w, s.vl, s.vv);
    if (std::abs(dp_e - dp_prev) < 0.1) break;
    dp_prev = dp_e;
    P_x = P - dp_e;
    if (P_x < floor) return {true, dp_e, 0.0};
    s = flow_state(P_x, hm, Z, WM);
  }
  const double G = W / A;
  const FlowState in = s;
  // Starting with outlet equal to inlet makes the first pass pure friction; acceleration enters
  // once the outlet quality differs.
  FlowState out = in;
  double P_f = P_x, dp_prev_f = 1e10;
  bool converged = false;
  for (int step = 1; step <= kMaxFrictionSteps; ++step) {
    const double dp = distributor_tube_drop(G, DISTRB.DLEN, D, in.w, out.w, in.vv, out.vv);
    P_f = P_x - dp;
    if (P_f < floor) return {true, dp_prev, 0.0};
    // Refreshed before the convergence test, so the outlet loss below uses the state at the final
    // P_f.
    out = flow_state(P_f, hm, Z, WM);
    if (std::abs(dp - dp_prev_f) < 0.1) {
      converged = true;
      break;
    }
    dp_prev_f = dp;
  }
  if (!converged) fail_not_converged();
  r.outlet = P_f - distributor_entrance_loss(W, A, out.w, out.vl, out.vv);
  return r;
}

}  // namespace

double distributor_entrance_loss(double W, double A, double w, double vl, double vv) {
  const double rho = 1.0 / ((1.0 - w) * vl + w * vv);
  const double u = W / (A * rho);
  // Pa to kPa: rho 100 and u 20 give 0.25 * 100 * 400 / 1000 = 10 kPa.
  return 0.25 * rho * u * u / 1000.0;
}

double distributor_tube_drop(double G, double L, double D, double x_in, double x_out, double vv_in, double vv_out) {
  const double x_mean = (x_in + x_out) / 2.0;
  // Also keeps the division by x_mean below away from zero.
  if (!(x_mean > 0.0)) return 0.0;
  const double K = (vv_in + vv_out) / 2.0 * x_mean;
  return G * G * K * ((x_out - x_in) / x_mean) / 1000.0 + K * std::pow(G, 1.75) * (kFrictionFactor * L / D) / 1000.0;
}

double next_distributor_diameter(int iteration, double d, double F, double d_prev, double F_prev) {
  const double miss = kTargetDrop - F, miss_prev = kTargetDrop - F_prev;
  double d_new = 0;
  // A secant needs two trials with different misses; otherwise its denominator is missing or zero.
  if (iteration == 1 || miss == miss_prev) {
    d_new = d * std::pow(F / 100.0, 0.2);
  } else {
    const double s = std::pow(d, -5.0), s_prev = std::pow(d_prev, -5.0);
    // Example with s = 4, s_prev = 2, F = 80, F_prev = 40: the misses are -30 and 10, so the new s
    // is 4 - 2 * 30 / 40 = 2.5, where a drop linear in s is 50.
    d_new = std::pow(s - (s - s_prev) * miss / (miss - miss_prev), -0.2);
  }
  // Must precede the clamp, which would pass NaN through.
  if (std::isnan(d_new)) return 0.001;  // a secant target below zero
  return std::clamp(d_new, 0.001, 0.05);
}

void PDROP(int IMODE, int IDX, const CompVec& WM, double H, const CompVec& Z, double PMAX, double& P, double PMIN,
           double WMX, double W) {
  const double hm = H * WMX;
  const bool may_raise = IMODE == 0;
  const double floor = may_raise ? PMIN - 50.0 : -std::numeric_limits<double>::infinity();
  for (int restart = 0; restart <= kMaxRestarts; ++restart) {
    const DropResult r = evaluate(P, hm, Z, WM, W, floor);
    if (r.below_floor) {
      // At PMAX no further raise is possible, so another restart would repeat the same result.
      if (std::abs(P - PMAX) < 0.001) fail_too_restrictive();
      P = std::min(PMIN + r.dp_entrance, PMAX);
      continue;
    }
    const double g = r.outlet;
    if (IDX >= 1 && IDX <= kMaxTubes + 1) DISTRB.DDIS[static_cast<std::size_t>(IDX)] = P - g;
    if (!may_raise || !(g < PMIN - 0.001)) return;
    if (std::abs(P - PMAX) < 0.001) fail_too_restrictive();
    if (!(g < 0.0)) return;
    // Adds the shortfall to the inlet: P = 400 with g = -30 retries at 430, capped at PMAX.
    P = std::min(P - g, PMAX);
  }
  fail_not_converged();
}

void DISTRD(int ICOIL, const CompVec& WM, double H, const CompVec& Z, double WMX, double P, double, double W) {
  if (!(DISTRB.DLEN > 0.0)) {
    diagnostic_line("DISTRD; the distributor-tube length is not set, the distributor is not sized");
    return;
  }
  // At least one circuit, so that the flow division is defined.
  const int circuits = std::max(1, CIRCUIT->NOUT[ICOIL]);
  const double W_c = W / circuits;
  const double hm = H * WMX;
  // Taken halfway along the intended 50 kPa drop.
  const FlowState start = flow_state(P + 25.0, hm, Z, WM);
  // 30842.51466466653 = 50000 (pi/4)^2: the diameter at which friction alone costs 50 kPa.
  double d = std::pow(kFrictionFactor * DISTRB.DLEN * start.vv * W_c * W_c / 30842.51466466653, 0.2);
  DISTRB.DDIS[1] = d;
  double d_prev = d, F_prev = 0, miss = 0;
  const double floor = -std::numeric_limits<double>::infinity();
  for (int it = 1; it <= 20; ++it) {
    // P is the wanted outlet pressure here, so the inlet stays fixed while the diameter varies.
    const double P_in = P + kTargetDrop;
    const double F = P_in - evaluate(P_in, hm, Z, WM, W_c, floor).outlet;
    DISTRB.DDIS[2] = F;
    miss = kTargetDrop - F;
    if (std::abs(miss) < 0.01) return;
    const double d_new = next_distributor_diameter(it, d, F, d_prev, F_prev);
    d_prev = d;
    F_prev = F;
    d = d_new;
    DISTRB.DDIS[1] = d;
  }
  // Exhausted trials are only reported, with the last miss; the caller carries on.
  diagnostic_line("DISTRD; loop 100 did not converge, diff1= " + platform::format_g(miss, 15, 7));
}

}  // namespace condenser
