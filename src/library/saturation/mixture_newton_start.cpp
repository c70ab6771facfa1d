// Start of SATTP's Newton iteration: the order of the components and the
// start values from the Wilson estimates.
#include <algorithm>
#include <string>

#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation_newton.h"
#include "library/saturation/phase_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::sattp {

void build_order(const CompVec& z, Problem& pb) {
  pb.n = 0;
  const auto nc = static_cast<int>(FLDCONST.nc);
  for (int i = 1; i <= nc; ++i) {
    if (z[static_cast<std::size_t>(i)] > 0.0) pb.order[++pb.n] = i;
  }
  std::stable_sort(pb.order + 1, pb.order + pb.n + 1,
                   [&z](int a, int b) { return z[static_cast<std::size_t>(a)] > z[static_cast<std::size_t>(b)]; });
}

// Start values from the Wilson estimates (after a restart with the incipient
// phase pushed towards its main component).
void estimates(Problem& pb, double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, bool restarted) {
  Dl = Dv = pb.dc;
  if (IsKindAtP(pb.mode)) T = 300.0;
  int e = 0;
  std::string h;
  if (pb.mode >= kBubbleAtT) {
    SATKEST(pb.mode, T, P, *pb.z, x, y, e, h);
  } else {
    SAT0EST(T, P, *pb.z, x, y, e, h);
  }
  if (!restarted || pb.mode == kSplitAtTP) return;
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  CompVec& v = IsBubbleKind(pb.mode) ? y : x;
  double vmax = 0.0;
  for (std::size_t i = 1; i <= nc; ++i) vmax = std::max(vmax, v[i]);
  double sum = 0.0;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (v[i] > 0.99 * vmax) v[i] = IsBubbleKind(pb.mode) ? v[i] + 0.9 * (1.0 - v[i]) : 10.0 * v[i];
    sum += v[i];
  }
  if (sum != 0.0) {
    for (std::size_t i = 1; i <= nc; ++i) v[i] /= sum;
  }
}

}  // namespace valmeko::sattp
