#include "coil/circuit_walks.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "coil/coil_blocks.h"

namespace condenser::circuit_walks {

int inflow_count(int k, int ntube, int d) {
  int count = 0;
  for (int i = 1; i <= ntube; ++i) count += COILGEO.CONN[k][i] == d ? 1 : 0;
  return count;
}

bool is_tube(int k, int tube) { return tube >= 1 && tube <= COILGEO.NTUBE[k]; }

bool is_merge(int k, int tube) { return is_tube(k, tube) && CIRCUIT->LINK[k][tube][2] != 0; }

int merge_position(int k, int tube) {
  for (int m = 1; m <= CIRCUIT->NMRG[k]; ++m) {
    if (CIRCUIT->MRGTUB[k][m] == tube) return m;
  }
  return 0;
}

void split_shares(int n, const BranchList& dp, BranchList& fr) {
  fr.fill(0.0);
  if (n <= 1) {
    fr[1] = 1.0;
    return;
  }
  // g[i]: branch 1's share of the flow through branches 1 and i. Equal
  // pressure drop with dp ~ m^1.75 gives m_i / m_1 = (dp_1 / dp_i)^(1/1.75).
  BranchList g{};
  double sum = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double ratio = dp[1] / dp[i];
    g[i] = std::fabs(ratio - 1.0) < 1e-7 ? 0.5 : 1.0 / (std::pow(ratio, 0.571) + 1.0);
    sum += (1.0 - g[i]) / g[i];
  }
  fr[1] = 1.0 / (sum + 1.0);
  for (int i = 2; i <= n; ++i) fr[i] = (1.0 - g[i]) * fr[1] / g[i];
}

bool measures_usable(int n, const BranchList& dp) {
  for (int i = 1; i <= n; ++i) {
    if (!std::isfinite(dp[i]) || dp[i] == 0.0) return false;
    if ((dp[i] > 0.0) != (dp[1] > 0.0)) return false;
  }
  return true;
}

void propagate_upstream(int k) {
  const int ntube = COILGEO.NTUBE[k];
  auto& frac = CIRCUIT->FRAC[k];
  const auto& link = CIRCUIT->LINK[k];
  // Pending (merge tube, link slot) pairs; every merge pushes its slots 2..n
  // once per outlet, so the pairs never outnumber the tubes.
  std::vector<std::pair<int, int>> pending;
  pending.reserve(kMaxTubes);
  for (int o = 1; o <= CIRCUIT->NOUT[k]; ++o) {
    pending.clear();
    int cur = CIRCUIT->OUTTUB[k][o];
    int slot = 1;
    for (int path = 1; path <= CIRCUIT->NINL[k]; ++path) {
      bool path_done = false;
      for (int step = 1; step <= ntube && !path_done; ++step) {
        const int up = link[cur][slot];
        if (!is_tube(k, up)) {  // -1 at a circuit inlet (0 only on a broken list)
          path_done = true;
          break;
        }
        if (slot == 1) {
          for (int m = 2; m <= kMaxBranches && link[cur][m] != 0; ++m) pending.emplace_back(cur, m);
        }
        frac[up] = is_merge(k, cur) ? frac[up] * frac[cur] : frac[cur];
        cur = up;
        slot = 1;
      }
      if (pending.empty()) break;
      std::tie(cur, slot) = pending.back();
      pending.pop_back();
    }
  }
}

}  // namespace condenser::circuit_walks
