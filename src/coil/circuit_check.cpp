// The connection check of the coil description: every rule that the circuit
// walks rely on, checked before any walk starts.
#include <algorithm>
#include <string>

#include "coil/circuit.h"
#include "coil/circuit_walks.h"
#include "coil/coil_blocks.h"

namespace condenser {

namespace {

using circuit_walks::inflow_count;

std::string tube_text(int tube) { return "tube " + std::to_string(tube); }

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
    // Each row is tested by itself because the sum can hide a bad one: rows of 20 and -5 would
    // pass as 15 tubes.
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
  // set_up_circuits divides the flow shares by this count.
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
    // The range test must come before the next lookup, which uses the value as an index into CONN.
    if (next < 1 || next > ntube) {
      return refuse(i, kConnBadValue,
                    tube_text(i) + " flows into " + std::to_string(next) + ", which is neither a tube of the coil (1 to " +
                        std::to_string(ntube) + "), the outlet header (0) nor an unused position (999).",
                    ibad, ierr, herr);
    }
    // With this rule a path from a used tube never meets a 999, so it can only end at the outlet
    // header or run round a loop.
    if (COILGEO.CONN[k][next] == kUnusedTube) {
      return refuse(i, kConnIntoUnused,
                    tube_text(i) + " flows into " + tube_text(next) + ", which is marked unused (999).", ibad, ierr,
                    herr);
    }
  }
  return true;
}

// A path without a loop passes each tube at most once and reaches the header within ntube steps,
// so one still on a tube after ntube + 1 steps is caught in a loop. The start may lie outside it:
// with CONN 2, 3, 4, 2 the walk from tube 1 stops at tube 3, and the loop 3, 4, 2 is reported as
// tube 2.
bool check_no_loops(int k, int ntube, int& ibad, int& ierr, std::string& herr) {
  for (int i = 1; i <= ntube; ++i) {
    int cur = i;
    for (int step = 0; step <= ntube && cur >= 1 && cur <= ntube && COILGEO.CONN[k][cur] != kUnusedTube; ++step) {
      cur = COILGEO.CONN[k][cur];
    }
    // A walk from an unused position never moves, so cur is not 0 there either; the second test
    // keeps it from being taken for a loop.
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
    // Unused positions are left out as in CIRINI. The merge count needs no such test, since
    // check_values lets nothing flow into them.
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
  // Loops are already ruled out, so each used tube leads to the header; no outlet means that the
  // coil has no used tube.
  if (outlets == 0) return refuse(0, kConnNoCircuit, "no tube discharges into the outlet header.", ibad, ierr, herr);
  return true;
}

}  // namespace

void CHKCONN(int icoil, int& ibad, int& ierr, std::string& herr) {
  ibad = 0;
  ierr = kConnOk;
  herr.clear();
  int ntube = 0;
  // The chain stops at the first violation, so later checks can rely on earlier ones: check_counts
  // supplies ntube, and check_values makes the CONN values fit as indices for the loop search.
  check_counts(icoil, ntube, ibad, ierr, herr) && check_values(icoil, ntube, ibad, ierr, herr) &&
      check_no_loops(icoil, ntube, ibad, ierr, herr) && check_capacities(icoil, ntube, ibad, ierr, herr);
}

}  // namespace condenser
