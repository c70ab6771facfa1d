/*
 * Turns the row counts and connection table of one coil slot into its circuit tables and a first
 * estimate of how the flow divides among the tubes. The steps have a fixed order: the check, the
 * inlet, merge and outlet lists, the upstream links, then the shares, with later steps reading
 * what earlier ones left in CIRCUIT. The walks follow CONN downstream from each inlet, and past a
 * merge only the last branch to arrive goes on. FRACT2 gives the split at the merges and among the
 * outlets.
 */
#include "coil/circuit.h"

#include <limits>
#include <string>

#include "coil/circuit_walks.h"
#include "coil/coil_blocks.h"
#include "platform/console.h"
#include "platform/fortran_format.h"
#include "sim_services/case_failure.h"

namespace condenser {

namespace {

using namespace circuit_walks;

// Rows, tube count, circuit inlets, merges and outlets.
void classify_tubes(int k, bool unused_as_inlet) {
  int nrow = COILGEO.NROW[k];
  int ntube = 0;
  for (int r = 1; r <= kMaxRows; ++r) {
    // NROW becomes the last row that holds tubes, so rows of 10, 0 and 8 give 3; the given value
    // stays only if all rows are empty.
    if (COILGEO.NTROW[k][r] != 0) nrow = r;
    ntube += COILGEO.NTROW[k][r];
  }
  COILGEO.NROW[k] = nrow;
  COILGEO.NTUBE[k] = ntube;

  for (int i = 1; i <= kMaxTubes; ++i) {
    CIRCUIT->FRAC[k][i] = 0.0;
    CIRCUIT->LINK[k][i].fill(0);
  }
  CIRCUIT->MRGTUB[k].fill(0);
  CIRCUIT->MRGCNT[k].fill(0);
  CIRCUIT->INLTUB[k].fill(0);
  CIRCUIT->OUTTUB[k].fill(0);
  int ninl = 0, nmrg = 0, nout = 0;
  for (int d = 1; d <= ntube; ++d) {
    const int inflows = inflow_count(k, ntube, d);
    if (inflows == 0 && (unused_as_inlet || COILGEO.CONN[k][d] != kUnusedTube) && ninl < kMaxInlets) {
      CIRCUIT->INLTUB[k][++ninl] = d;
    }
    if (inflows >= 2 && nmrg < kMaxMerges) {
      ++nmrg;
      CIRCUIT->MRGTUB[k][nmrg] = d;
      CIRCUIT->MRGCNT[k][nmrg] = inflows;
    }
    if (COILGEO.CONN[k][d] == kOutletHeader && nout < kMaxOutlets) CIRCUIT->OUTTUB[k][++nout] = d;
  }
  CIRCUIT->NINL[k] = ninl;
  CIRCUIT->NMRG[k] = nmrg;
  CIRCUIT->NOUT[k] = nout;

  int first = 1;
  for (int r = 1; r <= nrow; ++r) {
    const int last = first + COILGEO.NTROW[k][r] - 1;
    for (int i = first; i <= last && i <= kMaxTubes; ++i) CIRCUIT->ROW[k][i] = r;
    first = last + 1;
  }
}

// Per tube the number of upstream links still to be placed (or counted down).
platform::OneBased<int, kMaxTubes> inflow_countdown(int k) {
  platform::OneBased<int, kMaxTubes> count{};
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) count[i] = 1;
  for (int m = 1; m <= CIRCUIT->NMRG[k]; ++m) count[CIRCUIT->MRGTUB[k][m]] = CIRCUIT->MRGCNT[k][m];
  return count;
}

// Upstream links. The branch reaching a merge first takes the highest
// slot; only the last one carries the walk on past the merge.
void link_upstream(int k) {
  auto remaining = inflow_countdown(k);
  const int ntube = COILGEO.NTUBE[k];
  for (int c = 1; c <= CIRCUIT->NINL[k]; ++c) {
    int cur = CIRCUIT->INLTUB[k][c];
    CIRCUIT->LINK[k][cur][1] = -1;
    for (int step = 1; step <= ntube; ++step) {
      const int next = COILGEO.CONN[k][cur];
      if (!is_tube(k, next)) break;
      // With three inflows the branches fill slots 3, 2 and 1 in order of arrival, and the count
      // reaches 0 on the third, which goes on. A plain tube starts at 1 and so never stops the
      // walk.
      CIRCUIT->LINK[k][next][remaining[next]] = cur;
      if (--remaining[next] > 0) break;
      cur = next;
    }
  }
}

// First split: one unit of resistance per tube, split at every merge and
// among the outlets.
void first_split(int k) {
  platform::OneBased<double, kMaxTubes> rbr{};
  auto remaining = inflow_countdown(k);
  const int ntube = COILGEO.NTUBE[k];
  BranchList dp{}, fr{};
  for (int c = 1; c <= CIRCUIT->NINL[k]; ++c) {
    int cur = CIRCUIT->INLTUB[k][c];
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
      // The split needs rbr of all branches, so walks that arrive early end here and leave their
      // sum behind.
      if (--remaining[next] > 0) break;
      const int nbranch = CIRCUIT->MRGCNT[k][merge_position(k, next)];
      for (int t = 1; t <= nbranch; ++t) dp[t] = rbr[CIRCUIT->LINK[k][next][t]];
      double dpeq = 0.0;
      FRACT2(nbranch, dp, fr, dpeq);
      for (int t = 1; t <= nbranch; ++t) CIRCUIT->FRAC[k][CIRCUIT->LINK[k][next][t]] = fr[t];
      // Branches of 2 and 3 tubes give 1 / (1/2 + 1/3) = 1.2; the merge tube adds 1, so the walk
      // goes on with 2.2.
      r = dpeq + 1.0;
      cur = next;
    }
  }
  const int nout = CIRCUIT->NOUT[k];
  for (int t = 1; t <= nout; ++t) dp[t] = rbr[CIRCUIT->OUTTUB[k][t]];
  double dpeq = 0.0;
  FRACT2(nout, dp, fr, dpeq);
  for (int t = 1; t <= nout; ++t) CIRCUIT->FRAC[k][CIRCUIT->OUTTUB[k][t]] = fr[t];
}

void set_up_circuits(int k, bool unused_as_inlet) {
  int ibad = 0, ierr = 0;
  std::string herr;
  // The check runs before anything is written, so a refused table leaves CIRCUIT, NROW and NTUBE
  // as they were.
  CHKCONN(k, ibad, ierr, herr);
  if (ierr != 0) throw CaseFailure{{platform::free_line(herr), " Run will be terminated"}};
  classify_tubes(k, unused_as_inlet);
  link_upstream(k);
  first_split(k);
  propagate_upstream(k);
  // CHKCONN has refused a repeat count below 1, so this cannot divide by zero.
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) CIRCUIT->FRAC[k][i] /= COILGEO.NREP[k];
}

}  // namespace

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
  // No branches give an infinite measure; a branch of measure 0 makes the conductance infinite and
  // DPEQ 0.
  DPEQ = conductance != 0.0 ? 1.0 / conductance : std::numeric_limits<double>::infinity();
}

void ZERO2A(int /*N*/, platform::OneBased2<double, 20, 20>& A, platform::OneBased2<double, 20, 20>& B) {
  for (auto& row : A) row.fill(0.0);
  for (auto& row : B) row.fill(0.0);
}

void ZERO1(double /*A*/, double /*B*/, double& X) { X = 0.0; }

}  // namespace condenser
