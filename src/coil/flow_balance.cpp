#include "coil/flow_balance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "coil/circuit.h"
#include "coil/circuit_walks.h"
#include "coil/coil_blocks.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fortran_format.h"
#include "sim_services/case_failure.h"
#include "sim_services/lu_solver.h"

namespace condenser {

namespace {

using namespace circuit_walks;

// The two schemes differ in the pressures that make a branch measure.
enum class Scheme { kSummedDrops, kInletTubeOutlet };  // BALFL6/CIRFL6, BALFL5/CIRFL5

const char* scheme_name(Scheme scheme) { return scheme == Scheme::kSummedDrops ? "BALFL6" : "BALFL5"; }

double pref(int k, int end, int tube) { return TUBEP.PREF[k][end][tube]; }

// Shares of the n branches in the proportion of their present coil shares
// (equal shares when they carry nothing): the split kept when the measures
// cannot be split.
void present_shares(int n, const BranchList& coil_share, BranchList& fr) {
  double sum = 0.0;
  for (int t = 1; t <= n; ++t) sum += coil_share[t];
  fr.fill(0.0);
  for (int t = 1; t <= n; ++t) fr[t] = sum > 0.0 ? coil_share[t] / sum : 1.0 / n;
}

// Splits n branches by their measures (pressure change) / share^1.75, or keeps
// the present proportion when a share is zero or the measures are unusable.
void split_by_measures(int n, const BranchList& change, const BranchList& coil_share, BranchList& fr) {
  if (n > kMaxBranches) {
    platform::write_line(platform::free_line(" ERROR IN CALLING FRACT2, NSPLIT = ", n));
    return;
  }
  BranchList measure{};
  bool usable = true;
  for (int t = 1; t <= n && usable; ++t) {
    usable = coil_share[t] > 0.0;
    if (usable) measure[t] = change[t] / std::pow(coil_share[t], 1.75);
  }
  if (usable && measures_usable(n, measure)) {
    split_shares(n, measure, fr);
  } else {
    present_shares(n, coil_share, fr);
  }
}

// The re-split of CIRFL6 (and CIRFL5): walks every circuit from its inlet,
// splits each merge once all its branches have arrived, then the outlets, and
// propagates the shares upstream. FRAC is read as the previous step left it.
void resplit(int k, Scheme scheme) {
  const int ntube = COILGEO.NTUBE[k];
  const bool summed = scheme == Scheme::kSummedDrops;
  platform::OneBased<double, kMaxTubes> pstart{};
  platform::OneBased<int, kMaxTubes> remaining{};
  for (int m = 1; m <= CIRCUIT->NMRG[k]; ++m) remaining[CIRCUIT->MRGTUB[k][m]] = CIRCUIT->MRGCNT[k][m];
  auto& frac = CIRCUIT->FRAC[k];
  BranchList change{}, share{}, fr{};
  for (int c = 1; c <= CIRCUIT->NINL[k]; ++c) {
    int cur = CIRCUIT->INLTUB[k][c];
    double p = pref(k, summed ? 1 : 2, cur);
    for (int step = 1; step <= ntube; ++step) {
      const int next = COILGEO.CONN[k][cur];
      if (!is_tube(k, next)) {
        pstart[cur] = p;
        break;
      }
      if (!is_merge(k, next)) {
        cur = next;
        continue;
      }
      pstart[cur] = p;
      if (--remaining[next] > 0) break;
      const int n = std::min(CIRCUIT->MRGCNT[k][merge_position(k, next)], kMaxBranches);
      const auto& up = CIRCUIT->LINK[k][next];
      double weighted = 0.0, plain = 0.0;
      for (int t = 1; t <= n; ++t) {
        weighted += pstart[up[t]] * frac[up[t]];
        plain += pstart[up[t]];
        const double end_pressure = summed ? pref(k, 2, up[t]) : pref(k, 2, next);
        change[t] = end_pressure - pstart[up[t]];
        share[t] = frac[up[t]];
      }
      // Start pressure of the merged branch: the flow-weighted mean of the branches'.
      const double p_merged = frac[next] > 0.0 ? weighted / frac[next] : plain / n;
      split_by_measures(n, change, share, fr);
      for (int t = 1; t <= n; ++t) frac[up[t]] = fr[t];
      p = p_merged;
      cur = next;
    }
  }
  const int nout = std::min(CIRCUIT->NOUT[k], kMaxBranches);
  const double p_in = CIRCUIT->NINL[k] > 0 ? pref(k, 1, CIRCUIT->INLTUB[k][CIRCUIT->NINL[k]]) : 0.0;
  for (int t = 1; t <= nout; ++t) {
    const int out = CIRCUIT->OUTTUB[k][t];
    change[t] = summed ? pref(k, 2, out) - p_in : pref(k, 1, out) - pstart[out];
    share[t] = frac[out];
  }
  split_by_measures(nout, change, share, fr);
  for (int t = 1; t <= nout; ++t) frac[CIRCUIT->OUTTUB[k][t]] = fr[t];
  propagate_upstream(k);
  if (summed) {
    for (int i = 1; i <= ntube; ++i) frac[i] = frac[i] * COILGEO.FLOWFAC[k] / COILGEO.NREP[k];
  }
}

[[noreturn]] void circuitry_error(Scheme scheme) {
  CaseFailure failure;
  failure.lines = {platform::free_line(std::string(scheme_name(scheme)) + ": error in refrigerant cricuitry"),
                   platform::free_line("Run will be terminated")};
  failure.pause = scheme == Scheme::kSummedDrops;
  throw failure;
}

// Recorded state of the secant-Newton stage, kept for the whole run.
struct NewtonState {
  platform::OneBased<double, kMaxNewtonCircuits> frcir{};   // share entering each circuit inlet
  platform::OneBased<double, kMaxNewtonCircuits> frcir0{};  // the same at the previous step
  platform::OneBased<double, kMaxTubes> dpcir{};            // balanced quantity per inlet tube
  platform::OneBased<double, kMaxTubes> dpcir0{};
};

NewtonState& newton_state(Scheme scheme) {
  static thread_local NewtonState summed, inlet_outlet;
  return scheme == Scheme::kSummedDrops ? summed : inlet_outlet;
}

// The quantity made equal among circuits: the summed tube pressure drops
// along the circuit (BALFL6) or the outlet pressure of its inlet tube (BALFL5).
double circuit_quantity(int k, int inlet, Scheme scheme) {
  if (scheme == Scheme::kInletTubeOutlet) return pref(k, 2, inlet);
  double sum = 0.0;
  int cur = inlet;
  for (int visited = 1; visited <= COILGEO.NTUBE[k]; ++visited) {
    sum += pref(k, 1, cur) - pref(k, 2, cur);
    cur = COILGEO.CONN[k][cur];
    if (!is_tube(k, cur)) return sum;
  }
  circuitry_error(scheme);
}

using LuMatrix = std::array<double, kMaxNewtonCircuits * kMaxNewtonCircuits>;
double& at(LuMatrix& a, int i, int j) { return a[(i - 1) + kMaxNewtonCircuits * (j - 1)]; }

// Secant-Newton step dF on the inlet shares; false when the slopes or the
// matrix are singular or the step is not finite.
bool newton_step(const NewtonState& s, const platform::OneBased<int, kMaxInlets>& inlets, int n,
                 platform::OneBased<double, kMaxNewtonCircuits>& step) {
  LuMatrix a{};
  for (int c = 1; c <= n; ++c) {
    if (s.frcir[c] - s.frcir0[c] == 0.0 && n > 1) return false;  // no slope: 0/0
  }
  for (int c = 1; c < n; ++c) {
    const int i = inlets[c], j = inlets[c + 1];
    at(a, c, c) = (s.dpcir[i] - s.dpcir0[i]) / (s.frcir[c] - s.frcir0[c]);
    at(a, c, c + 1) = (s.dpcir0[j] - s.dpcir[j]) / (s.frcir[c + 1] - s.frcir0[c + 1]);
  }
  for (int c = 1; c <= n; ++c) at(a, n, c) = 1.0;
  double scale = 0.0;
  for (double x : a) scale = std::max(scale, std::fabs(x));
  platform::OneBased<int, kMaxNewtonCircuits> pivots{};
  double parity = 1.0;
  LUFACT(a, n, kMaxNewtonCircuits, pivots, parity);
  for (int c = 1; c <= n; ++c) {
    if (!(std::fabs(at(a, c, c)) > 1e-14 * scale)) return false;
  }
  LUBACK(a, n, kMaxNewtonCircuits, pivots, step);
  for (int c = 1; c <= n; ++c) {
    if (!std::isfinite(step[c])) return false;
  }
  return true;
}

void record(NewtonState& s, const platform::OneBased<int, kMaxInlets>& inlets, int n) {
  for (int c = 1; c <= n; ++c) {
    s.frcir0[c] = s.frcir[c];
    s.dpcir0[inlets[c]] = s.dpcir[inlets[c]];
  }
}

// Sets FRAC from the inlet shares: every tube carries the sum of the shares
// of the circuits that pass through it.
void shares_from_inlets(int k, const NewtonState& s, int n, Scheme scheme) {
  auto& frac = CIRCUIT->FRAC[k];
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) frac[i] = 0.0;
  for (int c = 1; c <= n; ++c) {
    int cur = CIRCUIT->INLTUB[k][c];
    frac[cur] = s.frcir[c];
    for (int visited = 1;; ++visited) {
      cur = COILGEO.CONN[k][cur];
      if (!is_tube(k, cur)) break;
      if (visited > kMaxTubes) circuitry_error(scheme);
      frac[cur] += s.frcir[c];
    }
  }
}

void balance(int ipass, int k, Scheme scheme) {
  const auto split = [&] { scheme == Scheme::kSummedDrops ? CIRFL6(1, k) : CIRFL5(k); };
  const int n = CIRCUIT->NINL[k];
  if (ipass < 4 || n > kMaxNewtonCircuits) {
    split();
    return;
  }
  NewtonState& s = newton_state(scheme);
  const auto& inlets = CIRCUIT->INLTUB[k];
  platform::OneBased<double, kMaxNewtonCircuits> step{};
  double share_sum = 0.0;
  for (int c = 1; c <= n; ++c) {
    s.frcir[c] = CIRCUIT->FRAC[k][inlets[c]];
    s.dpcir[inlets[c]] = circuit_quantity(k, inlets[c], scheme);
    share_sum += s.frcir[c];
  }
  // Right-hand side: minus the residuals (equal quantities, shares adding to 1).
  for (int c = 1; c < n; ++c) step[c] = -(s.dpcir[inlets[c]] - s.dpcir[inlets[c + 1]]);
  if (n >= 1) step[n] = -(share_sum - 1.0);
  if (ipass == 4 || !newton_step(s, inlets, n, step)) {
    record(s, inlets, n);
    split();
    return;
  }
  record(s, inlets, n);
  // No circuit's share changes by more than 3 % of itself in one step.
  double largest = 0.0;
  for (int c = 1; c <= n; ++c) {
    if (step[c] == 0.0) continue;
    largest = s.frcir[c] > 0.0 ? std::max(largest, std::fabs(step[c] / s.frcir[c])) : 1e300;
  }
  const double limit = largest > 0.03 ? 0.03 / largest : 1.0;
  const double relax = ipass > 10 ? 0.9 : 1.0;
  double sum = 0.0;
  for (int c = 1; c <= n; ++c) {
    s.frcir[c] += relax * limit * step[c];
    sum += s.frcir[c];
  }
  shares_from_inlets(k, s, n, scheme);
  if (std::fabs(sum - 1.0) > 0.001) {
    platform::LineWriter note(kBalanceNoteFile, platform::WriteMode::kAppend);
    note.write_line(platform::free_line("sum=", sum));
  }
}

}  // namespace

void CIRFL6(int /*NCOIL*/, int ICOIL) { resplit(ICOIL, Scheme::kSummedDrops); }

void CIRFL5(int ICOIL) { resplit(ICOIL, Scheme::kInletTubeOutlet); }

void BALFL6(int IPASS, int ICOIL) { balance(IPASS, ICOIL, Scheme::kSummedDrops); }

void BALFL5(int IPASS, int ICOIL) { balance(IPASS, ICOIL, Scheme::kInletTubeOutlet); }

}  // namespace condenser
