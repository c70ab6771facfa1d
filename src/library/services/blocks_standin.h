#pragma once
// TEMPORARY STAND-IN. The services read two blocks that the saturation layer
// owns and that is not built yet: the phase-envelope node store SPLNODES with
// its state SATSPLNCMN. Only the fields read here are declared. When those layers define
// the real blocks, delete this header and its source and include theirs.
#include <array>

#include "library/limits.h"
#include "library/setup/setup_blocks.h"  // FLDCONST
#include "platform/one_based.h"

namespace valmeko {

inline constexpr int kEnvelopeNodes = 600;       // node rows 1..600 (row 0 unused)
inline constexpr int kEnvelopeVariables = 25;    // spline variables per node

// Phase-envelope nodes: values[0][i] is the abscissa of node i (ln of the
// envelope variable), values[j][i] variable j at node i; second[j][i] its
// natural-spline second derivative. Row 0 is not used.
struct SplNodes {
  std::array<std::array<double, kEnvelopeNodes + 1>, kEnvelopeVariables + 1> values{};
  std::array<std::array<double, kEnvelopeNodes + 1>, kEnvelopeVariables + 1> second{};
};
extern SplNodes SPLNODES;

// State of the phase-envelope splines.
struct SatSplnCmn {
  platform::OneBased<double, kMaxComponents> composition{};  // composition of the stored envelope
  double density_tmax = 0.0;  // density of the maximum of T along the envelope
  double density_tmin = 0.0;  // density of a following minimum of T
  int node_count = 0;         // nodes in use, rows 1..node_count
  int available = 0;          // 1 when the splines are valid
};
extern SatSplnCmn SATSPLNCMN;

}  // namespace valmeko
