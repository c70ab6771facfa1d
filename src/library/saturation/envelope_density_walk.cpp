#include "library/saturation/envelope_density_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/properties/fugacities.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/arithmetic.h"
#include "library/services/flash_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 40;          // density steps of one walk, the halved ones included
constexpr double kSmallestStep = 1e-7;  // relative to the density: below it the walk has stalled
constexpr double kStepReached = 1e-6;  // |ln(D/Dsat)| of an accepted step towards its density
constexpr double kLastStep = 1.5;      // a step that would leave less than half of itself goes all the way
constexpr int kMaxRestarts = 3;        // iterations restarted from their own answer to reach the density
// Next to the critical point (see bridge): a stalled walk whose phases lie
// within kNearCritical in ln D of each other, or one that reached a state
// within kCriticalRounding, is bridged by states kBridgeStep and twice that
// (relative) from the critical density on either side; the bridged state
// must hold equal fugacities to kBridgeMismatch.
constexpr double kNearCritical = 0.02;
constexpr double kBridgeStep = 3e-3;
constexpr double kBridgeMismatch = 1e-9;
constexpr int kBridgeNodes = 4;

double density_miss(const FeedSideState& s, double d) { return std::abs(LOGP(DIVZ(s.d_feed, d))); }

double phase_gap(const FeedSideState& s) { return std::abs(LOGP(DIVZ(s.d_feed, s.d_incipient))); }

// The saturated state whose feed phase has density d, solved from s (replaced
// when the solution reproduces d within kStepReached).
bool solve_at(double d, const CompVec& z, FeedSideState& s) {
  FeedSideState trial = s;
  const bool feed_liquid = s.d_feed > s.d_incipient;
  FLASHFLAGS.rootx = feed_liquid ? kPhaseLiquid : kPhaseVapour;
  FLASHFLAGS.rooty = feed_liquid ? kPhaseVapour : kPhaseLiquid;
  if (!FeedDensitySaturation(d, z, trial.t, trial.p, trial.d_feed, trial.d_incipient, trial.incipient) ||
      trial.d_feed <= 0.0 || trial.d_incipient <= 0.0 || density_miss(trial, d) > kStepReached) {
    return false;
  }
  s = trial;
  return true;
}

// The walk from s to density d; s holds the last state reached.
bool walk(double d, const CompVec& z, FeedSideState& s) {
  double step = d - s.d_feed;
  for (int k = 1; k <= kMaxSteps; ++k) {
    const bool last = std::abs(d - s.d_feed) <= kLastStep * std::abs(step);
    const double target = last ? d : s.d_feed + step;
    if (solve_at(target, z, s)) {
      if (last) return true;
      step *= 2.0;
    } else {
      step *= 0.5;
      if (std::abs(step) < kSmallestStep * d) return false;
    }
  }
  return false;
}

// Divides the mole numbers by their sum.
void normalise(CompVec& x) {
  double sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) sum += x[i];
  for (int i = 1; i <= FLDCONST.nc; ++i) x[i] /= sum;
}

// A start at feed density d from s: the distances of both phase densities
// from the critical density dc, and the K-values' logarithms, scaled by
// (d - dc)/(s's feed density - dc), as next to a critical point they all
// vary in proportion; T and P kept. With the scale -1 s is seen from the
// other end of its tie line.
FeedSideState scaled(const FeedSideState& s, double d, double dc, const CompVec& z) {
  const double f = (d - dc) / (s.d_feed - dc);
  FeedSideState m = s;
  m.d_feed = d;
  m.d_incipient = dc + f * (s.d_incipient - dc);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    m.incipient[i] = s.incipient[i] > 0.0 ? z[i] * std::pow(s.incipient[i] / z[i], f) : 0.0;
  }
  normalise(m.incipient);
  return m;
}

// Lagrange weights of the nodes' feed densities at d.
std::array<double, kBridgeNodes> lagrange_weights(const std::array<FeedSideState, kBridgeNodes>& nodes, double d) {
  std::array<double, kBridgeNodes> w{};
  for (int j = 0; j < kBridgeNodes; ++j) {
    w[j] = 1.0;
    for (int k = 0; k < kBridgeNodes; ++k) {
      if (k != j) w[j] *= (d - nodes[k].d_feed) / (nodes[j].d_feed - nodes[k].d_feed);
    }
  }
  return w;
}

// Largest relative difference of the fugacities of the feed and the incipient phase of s.
double fugacity_mismatch(const FeedSideState& s, const CompVec& z) {
  CompVec ff{}, fi{};
  int e1 = 0, e2 = 0;
  std::string h;
  FUGX(s.t, s.d_feed, z, ff, e1, h);
  FUGX(s.t, s.d_incipient, s.incipient, fi, e2, h);
  if (e1 > 0 || e2 > 0) return 1.0;
  double worst = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] > 0.0) worst = std::max(worst, std::abs(fi[i] / ff[i] - 1.0));
  }
  return worst;
}

// The state at d interpolated through the nodes: T and the incipient phase's
// density and K-values cubic in the feed's density, P the feed's at (T, d),
// the incipient density solved at (T, P) from its interpolated value.
bool interpolated(double d, const CompVec& z, const std::array<FeedSideState, kBridgeNodes>& nodes, FeedSideState& s) {
  const std::array<double, kBridgeNodes> w = lagrange_weights(nodes, d);
  FeedSideState r;
  r.d_feed = d;
  for (int j = 0; j < kBridgeNodes; ++j) r.t += w[j] * nodes[j].t, r.d_incipient += w[j] * nodes[j].d_incipient;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    double lnk = 0.0;
    for (int j = 0; j < kBridgeNodes; ++j) lnk += w[j] * std::log(nodes[j].incipient[i] / z[i]);
    r.incipient[i] = z[i] * std::exp(lnk);
  }
  normalise(r.incipient);
  PRESTD(r.t, d, z, r.p);
  int ierr = 0;
  std::string herr;
  const Root root = r.d_incipient < d ? Root::kVapour : Root::kLiquid;
  DensityInto(r.t, r.p, r.incipient, root, DensityStart::kFromD, r.d_incipient, ierr, herr);
  if (ierr != 0 || r.d_incipient <= 0.0 || fugacity_mismatch(r, z) > kBridgeMismatch) return false;
  s = r;
  return true;
}

// The nodes of a bridge, at dc (1 -+ kBridgeStep) and dc (1 -+ 2 kBridgeStep),
// each solved from s scaled to it, or else from the node solved before.
// Next to the critical point the Newton matrix is close to singular: a
// start there, such as s, leads nowhere, one clear of it converges.
bool bridge_nodes(const CompVec& z, const FeedSideState& s, double dc, std::array<FeedSideState, kBridgeNodes>& nodes) {
  const double offsets[kBridgeNodes] = {-kBridgeStep, kBridgeStep, -2.0 * kBridgeStep, 2.0 * kBridgeStep};
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const double d = dc * (1.0 + offsets[j]);
    nodes[j] = scaled(s, d, dc, z);
    if (solve_at(d, z, nodes[j])) continue;
    if (j == 0) return false;
    nodes[j] = scaled(nodes[j - 1], d, dc, z);
    if (!solve_at(d, z, nodes[j])) return false;
  }
  return true;
}

// Within some 5e-4 of the critical density the fugacities of the two phases
// differ by less than their rounding over a range of states (the difference
// grows with a high power of the distance from the critical point): the
// K-value iteration wanders there, the walk stalls or stops on a state of the
// wrong side. From s, the state reached there, the state at d is interpolated
// between states solved on both sides of the critical point, clear of that
// range.
bool bridge(double d, const CompVec& z, const FeedSideState& s, FeedSideState& to) {
  if (phase_gap(s) > kNearCritical || s.d_feed == s.d_incipient) return false;
  const double dc = 0.5 * (s.d_feed + s.d_incipient);
  std::array<FeedSideState, kBridgeNodes> nodes{};
  return bridge_nodes(z, s, dc, nodes) && interpolated(d, z, nodes, to);
}

}  // namespace

bool WithinCriticalRounding(const FeedSideState& s) { return phase_gap(s) < kCriticalRounding; }

bool FollowEnvelopeToDensity(double d, const CompVec& z, const FeedSideState& from, FeedSideState& to) {
  // The root words carry the phases of the caller's last mixture solution: the walk leaves them as it found them.
  const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
  FeedSideState s = from;
  bool reached = walk(d, z, s);
  for (int k = 1; reached && k <= kMaxRestarts && density_miss(s, d) > kDensityReproduced; ++k) {
    reached = solve_at(d, z, s);
  }
  // A state reached within the critical rounding stands only where no bridge holds.
  if (!reached || WithinCriticalRounding(s)) reached = bridge(d, z, s, s) || reached;
  FLASHFLAGS.rootx = rootx;
  FLASHFLAGS.rooty = rooty;
  if (!reached || density_miss(s, d) > kDensityReproduced) return false;
  to = s;
  return true;
}

}  // namespace valmeko
