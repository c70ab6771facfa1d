#include "coil/circuit.h"

#include <algorithm>
#include <limits>
#include <string>

#include "coil/circuit_walks.h"
#include "coil/coil_blocks.h"
#include "platform/console.h"
#include "platform/fortran_format.h"

namespace condenser {

namespace {

using namespace circuit_walks;

std::string tube_text(int tube) { return "tube " + std::to_string(tube); }

// Number of tubes 1..ntube of slot k whose refrigerant flows into tube d.
int inflow_count(int k, int ntube, int d) {
  int count = 0;
  for (int i = 1; i <= ntube; ++i) count += COILGEO.CONN[k][i] == d ? 1 : 0;
  return count;
}

// Sets ibad, ierr, herr for a violation and returns false.
bool refuse(int tube, ConnCheck code, const std::string& text, int& ibad, int& ierr, std::string& herr) {
  ibad = tube;
  ierr = code;
  herr = "Coil connection table: " + text;
  return false;
}

bool check_counts(int k, int& ntube, int& ibad, int& ierr, std::string& herr) {
  ntube = 0;
  for (int r = 1; r <= kMaxRows; ++r) {
    const int n = COILGEO.NTROW[k][r];
    if (n < 0 || n > kMaxTubes) {
      return refuse(0, kConnTubeCount, "row " + std::to_string(r) + " has " + std::to_string(n) + " tubes.", ibad,
                    ierr, herr);
    }
    ntube += n;
  }
  if (ntube > kMaxTubes) {
    return refuse(0, kConnTubeCount,
                  "the rows hold " + std::to_string(ntube) + " tubes, more than the " + std::to_string(kMaxTubes) +
                      " a coil can have.",
                  ibad, ierr, herr);
  }
  if (COILGEO.NREP[k] < 1) {
    return refuse(0, kConnRepeat, "repeat count " + std::to_string(COILGEO.NREP[k]) + " is below 1.", ibad, ierr,
                  herr);
  }
  return true;
}

bool check_values(int k, int ntube, int& ibad, int& ierr, std::string& herr) {
  for (int i = 1; i <= ntube; ++i) {
    const int next = COILGEO.CONN[k][i];
    if (next == kOutletHeader || next == kUnusedTube) continue;
    if (next < 1 || next > ntube) {
      return refuse(i, kConnBadValue,
                    tube_text(i) + " flows into " + std::to_string(next) + ", which is neither a tube of the coil (1 to " +
                        std::to_string(ntube) + "), the outlet header (0) nor an unused position (999).",
                    ibad, ierr, herr);
    }
    if (COILGEO.CONN[k][next] == kUnusedTube) {
      return refuse(i, kConnIntoUnused,
                    tube_text(i) + " flows into " + tube_text(next) + ", which is marked unused (999).", ibad, ierr,
                    herr);
    }
  }
  return true;
}

bool check_no_loops(int k, int ntube, int& ibad, int& ierr, std::string& herr) {
  for (int i = 1; i <= ntube; ++i) {
    int cur = i;
    for (int step = 0; step <= ntube && cur >= 1 && cur <= ntube && COILGEO.CONN[k][cur] != kUnusedTube; ++step) {
      cur = COILGEO.CONN[k][cur];
    }
    if (cur != kOutletHeader && COILGEO.CONN[k][i] != kUnusedTube) {
      // cur lies on the loop: name its lowest tube.
      int lowest = cur;
      for (int t = COILGEO.CONN[k][cur], step = 0; t != cur && step < ntube; t = COILGEO.CONN[k][t], ++step) {
        lowest = std::min(lowest, t);
      }
      return refuse(lowest, kConnCycle, tube_text(lowest) + " lies on a closed loop of connections.", ibad, ierr,
                    herr);
    }
  }
  return true;
}

bool check_capacities(int k, int ntube, int& ibad, int& ierr, std::string& herr) {
  int inlets = 0, merges = 0, outlets = 0;
  for (int d = 1; d <= ntube; ++d) {
    const int inflows = inflow_count(k, ntube, d);
    if (inflows > kMaxBranches) {
      return refuse(d, kConnInflows,
                    std::to_string(inflows) + " tubes flow into " + tube_text(d) + "; at most " +
                        std::to_string(kMaxBranches) + " may.",
                    ibad, ierr, herr);
    }
    if (inflows == 0 && COILGEO.CONN[k][d] != kUnusedTube) ++inlets;
    if (inflows >= 2) ++merges;
    if (COILGEO.CONN[k][d] == kOutletHeader) ++outlets;
  }
  const auto over = [&](int count, int limit, ConnCheck code, const char* what) {
    return refuse(0, code,
                  std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) + " a coil can have.",
                  ibad, ierr, herr);
  };
  if (inlets > kMaxInlets) return over(inlets, kMaxInlets, kConnInlets, "circuit inlets");
  if (merges > kMaxMerges) return over(merges, kMaxMerges, kConnMerges, "merge tubes");
  if (outlets > kMaxOutlets) return over(outlets, kMaxOutlets, kConnOutlets, "outlet tubes");
  if (outlets == 0) return refuse(0, kConnNoCircuit, "no tube discharges into the outlet header.", ibad, ierr, herr);
  return true;
}

// Steps 1 to 5 of the set-up: rows, tube count, inlets, merges, outlets.
void classify_tubes(int k, bool unused_as_inlet) {
  int nrow = COILGEO.NROW[k];
  int ntube = 0;
  for (int r = 1; r <= kMaxRows; ++r) {
    if (COILGEO.NTROW[k][r] != 0) nrow = r;
    ntube += COILGEO.NTROW[k][r];
  }
  COILGEO.NROW[k] = nrow;
  COILGEO.NTUBE[k] = ntube;

  for (int i = 1; i <= kMaxTubes; ++i) {
    CIRCUIT.FRAC[k][i] = 0.0;
    CIRCUIT.LINK[k][i].fill(0);
  }
  CIRCUIT.MRGTUB[k].fill(0);
  CIRCUIT.MRGCNT[k].fill(0);
  CIRCUIT.INLTUB[k].fill(0);
  CIRCUIT.OUTTUB[k].fill(0);
  int ninl = 0, nmrg = 0, nout = 0;
  for (int d = 1; d <= ntube; ++d) {
    const int inflows = inflow_count(k, ntube, d);
    if (inflows == 0 && (unused_as_inlet || COILGEO.CONN[k][d] != kUnusedTube) && ninl < kMaxInlets) {
      CIRCUIT.INLTUB[k][++ninl] = d;
    }
    if (inflows >= 2 && nmrg < kMaxMerges) {
      ++nmrg;
      CIRCUIT.MRGTUB[k][nmrg] = d;
      CIRCUIT.MRGCNT[k][nmrg] = inflows;
    }
    if (COILGEO.CONN[k][d] == kOutletHeader && nout < kMaxOutlets) CIRCUIT.OUTTUB[k][++nout] = d;
  }
  CIRCUIT.NINL[k] = ninl;
  CIRCUIT.NMRG[k] = nmrg;
  CIRCUIT.NOUT[k] = nout;

  int first = 1;
  for (int r = 1; r <= nrow; ++r) {
    const int last = first + COILGEO.NTROW[k][r] - 1;
    for (int i = first; i <= last && i <= kMaxTubes; ++i) CIRCUIT.ROW[k][i] = r;
    first = last + 1;
  }
}

// Per tube the number of upstream links still to be placed (or counted down).
platform::OneBased<int, kMaxTubes> inflow_countdown(int k) {
  platform::OneBased<int, kMaxTubes> count{};
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) count[i] = 1;
  for (int m = 1; m <= CIRCUIT.NMRG[k]; ++m) count[CIRCUIT.MRGTUB[k][m]] = CIRCUIT.MRGCNT[k][m];
  return count;
}

// Step 6: upstream links. The branch reaching a merge first takes the highest
// slot; only the last one carries the walk on past the merge.
void link_upstream(int k) {
  auto remaining = inflow_countdown(k);
  const int ntube = COILGEO.NTUBE[k];
  for (int c = 1; c <= CIRCUIT.NINL[k]; ++c) {
    int cur = CIRCUIT.INLTUB[k][c];
    CIRCUIT.LINK[k][cur][1] = -1;
    for (int step = 1; step <= ntube; ++step) {
      const int next = COILGEO.CONN[k][cur];
      if (!is_tube(k, next)) break;
      CIRCUIT.LINK[k][next][remaining[next]] = cur;
      if (--remaining[next] > 0) break;
      cur = next;
    }
  }
}

// Steps 8 and 9: one unit of resistance per tube, split at every merge and
// among the outlets.
void first_split(int k) {
  platform::OneBased<double, kMaxTubes> rbr{};
  auto remaining = inflow_countdown(k);
  const int ntube = COILGEO.NTUBE[k];
  BranchList dp{}, fr{};
  for (int c = 1; c <= CIRCUIT.NINL[k]; ++c) {
    int cur = CIRCUIT.INLTUB[k][c];
    double r = 1.0;
    for (int step = 1; step <= ntube; ++step) {
      const int next = COILGEO.CONN[k][cur];
      if (!is_tube(k, next)) {
        rbr[cur] = r;
        break;
      }
      if (!is_merge(k, next)) {
        r += 1.0;
        cur = next;
        continue;
      }
      rbr[cur] = r;
      if (--remaining[next] > 0) break;
      const int nbranch = CIRCUIT.MRGCNT[k][merge_position(k, next)];
      for (int t = 1; t <= nbranch; ++t) dp[t] = rbr[CIRCUIT.LINK[k][next][t]];
      double dpeq = 0.0;
      FRACT2(nbranch, dp, fr, dpeq);
      for (int t = 1; t <= nbranch; ++t) CIRCUIT.FRAC[k][CIRCUIT.LINK[k][next][t]] = fr[t];
      r = dpeq + 1.0;
      cur = next;
    }
  }
  const int nout = CIRCUIT.NOUT[k];
  for (int t = 1; t <= nout; ++t) dp[t] = rbr[CIRCUIT.OUTTUB[k][t]];
  double dpeq = 0.0;
  FRACT2(nout, dp, fr, dpeq);
  for (int t = 1; t <= nout; ++t) CIRCUIT.FRAC[k][CIRCUIT.OUTTUB[k][t]] = fr[t];
}

void set_up_circuits(int k, bool unused_as_inlet) {
  int ibad = 0, ierr = 0;
  std::string herr;
  CHKCONN(k, ibad, ierr, herr);
  if (ierr != 0) {
    platform::write_line(platform::free_line(herr));
    platform::stop(platform::kExitError, " Run will be terminated");
  }
  classify_tubes(k, unused_as_inlet);
  link_upstream(k);
  first_split(k);
  propagate_upstream(k);
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) CIRCUIT.FRAC[k][i] /= COILGEO.NREP[k];
}

}  // namespace

void CHKCONN(int icoil, int& ibad, int& ierr, std::string& herr) {
  ibad = 0;
  ierr = kConnOk;
  herr.clear();
  int ntube = 0;
  check_counts(icoil, ntube, ibad, ierr, herr) && check_values(icoil, ntube, ibad, ierr, herr) &&
      check_no_loops(icoil, ntube, ibad, ierr, herr) && check_capacities(icoil, ntube, ibad, ierr, herr);
}

void CIRINI(int icoil) { set_up_circuits(icoil, false); }

void CIRFLO(int icoil) { set_up_circuits(icoil, true); }

void FRACT2(int NSPLIT, const BranchList& DP, BranchList& FR, double& DPEQ) {
  if (NSPLIT > kMaxBranches) {
    platform::write_line(platform::free_line(" ERROR IN CALLING FRACT2, NSPLIT = ", NSPLIT));
    return;
  }
  circuit_walks::split_shares(NSPLIT, DP, FR);
  double conductance = 0.0;
  for (int i = 1; i <= NSPLIT; ++i) conductance += 1.0 / DP[i];
  DPEQ = conductance != 0.0 ? 1.0 / conductance : std::numeric_limits<double>::infinity();
}

void ZERO2A(int /*N*/, platform::OneBased2<double, 20, 20>& A, platform::OneBased2<double, 20, 20>& B) {
  for (auto& row : A) row.fill(0.0);
  for (auto& row : B) row.fill(0.0);
}

void ZERO1(double /*A*/, double /*B*/, double& X) { X = 0.0; }

}  // namespace condenser
