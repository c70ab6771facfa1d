// Tangent-plane stability test of one mixture phase by successive
// substitution on the mole numbers of a trial phase.
#include "library/flash/phase_stability.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/gas_constant.h"
#include "library/flash/density_solver.h"
#include "library/properties/fugacities.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxTrialPasses = 40;
// Next to the critical point the substitution's dominant eigenvalue nears one
// and a trial creeps towards a negative distance long after kMaxTrialPasses.
// A trial still moving then goes on for up to kAcceleratedPasses, every
// kExtrapolationInterval-th of them jumping to the limit of its ln W_i along
// the last change (the dominant-eigenvalue extrapolation), in search of a
// negative distance only; the first passes are left as they were.
constexpr int kAcceleratedPasses = 60;
constexpr int kExtrapolationInterval = 4;
// A trial that became the feed phase: the sum of (ln(w_i/z_i))^2 below
// kTrivial, and its density within kSameDensity of the feed's, relative.
// Next to the critical point a phase of nearly the feed's composition but of
// another density forms (R513A 0.02 K below its critical point: x and y
// 2.6e-5 off z, densities 0.3 % off D, 1.2e-12 RT below z's phase, some 300
// roundings of G), which the composition alone took for the feed: its trial
// passes the composition's bound 0.8 % off D.
constexpr double kTrivial = 1e-8;
constexpr double kSameDensity = 1e-3;

enum class Trial { kVapourLike, kLiquidLike };

// ln f_i of composition w at (T, P) for the components of z; false when the
// density or the fugacities fail.
bool log_fugacities(double T, double P, const CompVec& w, const CompVec& z, Root root, double& D, CompVec& lnf) {
  int ierr = 0;
  std::string herr;
  DensityInto(T, P, w, root, StartFromD(D > 0.0), D, ierr, herr);
  if (StopsTheCall(ierr)) {
    // Below 1e-8 kPa the vapour's root is the ideal gas's, returned with the
    // error pair left as it was: the failed root's number is cleared first.
    D = 0.0, ierr = 0;
    DensityInto(T, P, w, OtherRoot(root), DensityStart::kNone, D, ierr, herr);
  }
  if (StopsTheCall(ierr) || D <= 0.0) return false;
  CompVec f{};
  FUGX(T, D, w, f, ierr, herr);
  if (ierr > 0) return false;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(f[i] > 0.0)) return false;
    lnf[i] = std::log(f[i]);
  }
  return true;
}

// Where a component keeps a gas constant of its own (CO2's 8.31451 beside the
// standard 8.3144598 of the others), a blend's gas constant is the mole-fraction
// mean R(x) of its components', and its fugacities and pressure break the
// Gibbs-Duhem relation by (1 - Z) d ln R: the tangent-plane distance of a
// trial w carries a term (1 - Z) ln(R(w)/R(z)) that no thermodynamic model
// gives (taking the feed's gas constant for every phase removes it, but then
// the other phase of a split of equal fugacities lies at a distance of that
// size instead of zero). Next to the critical point, where the distance's curvature
// vanishes, that term alone put a trial 1e-5 off z 6e-12 RT below the feed
// (R455A at 358.771 K and 4613.7 kPa, above its highest bubble pressure,
// 4610.3 kPa). A distance decides nothing within its size, times the trial's
// mole numbers beta: 0 exactly where the components share one gas constant.
double gas_constant_spread(double T, double P, const CompVec& w, const CompVec& z, double Dw, double beta) {
  double shared = 0.0;
  bool one_value = true;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (shared == 0.0) shared = FLDCONST.reos[i];
    one_value = one_value && FLDCONST.reos[i] == shared;
  }
  if (one_value) return 0.0;
  const double kept = GASCONST.rxgas;
  double rw = 0.0, rz = 0.0;
  RGASMX(w, rw);
  RGASMX(z, rz);
  GASCONST.rxgas = kept;
  const double Z = P / (Dw * rw * T);
  return beta * std::abs((1.0 - Z) * std::log(rw / rz));
}

// Moves ln W along step, the last pass's change of ln W, to the limit of the
// geometric series of changes whose ratio (the dominant eigenvalue) the last
// two passes estimate; nothing unless that ratio lies in (0, 1).
void extrapolate(const CompVec& previous, const CompVec& step, CompVec& W) {
  double both = 0.0, last = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) both += previous[i] * step[i], last += step[i] * step[i];
  if (!(both > 0.0)) return;
  const double ratio = last / both;
  if (!(ratio < 1.0)) return;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (W[i] > 0.0) W[i] *= std::exp(step[i] * ratio / (1.0 - ratio));
  }
}

// The end of a trial that settled without a negative distance in the given
// pass: the accelerated passes only look for a negative distance, and a trial
// that settles there stays undecided, as it was when the passes ran out.
PhaseStability settled_end(int pass) {
  return pass > kMaxTrialPasses ? PhaseStability::kUndecided : PhaseStability::kStable;
}

// One trial phase; W holds the start mole numbers. Without to_stationary the
// trial ends at the first negative distance; with it, it goes on to its
// stationary point (the phase that would form; ln W_i changing by less than
// stationary in a pass), and W returns the mole numbers of the lowest
// distance.
PhaseStability run_trial(double T, double P, const CompVec& z, double D, const CompVec& lnfz, Trial kind, CompVec& W,
                         bool to_stationary, double stationary, double negative) {
  const int nc = FLDCONST.nc;
  double Dw = 0.0, lowest = negative;
  CompVec W_lowest{};
  PhaseStability end = PhaseStability::kUndecided;  // of a trial that never turned negative
  bool doubtful = false;
  CompVec last_change{};
  for (int pass = 1; pass <= kMaxTrialPasses + kAcceleratedPasses; ++pass) {
    double sum = 0.0;
    for (int i = 1; i <= nc; ++i) sum += W[i];
    CompVec w{};
    double trivial = 0.0;
    for (int i = 1; i <= nc; ++i) {
      if (z[i] <= 0.0) continue;
      w[i] = W[i] / sum;
      trivial += std::pow(std::log(w[i] / z[i]), 2);
    }
    // Dw is the density of the trial's last composition (none yet on the first pass).
    if (trivial < kTrivial && Dw > 0.0 && std::abs(std::log(Dw / D)) < kSameDensity) {
      end = settled_end(pass);
      break;
    }
    CompVec lnfw{};
    if (!log_fugacities(T, P, w, z, kind == Trial::kLiquidLike ? Root::kLiquid : Root::kVapour, Dw, lnfw)) break;
    const CompVec W_pass = W;
    // Tangent-plane distance of the mole numbers W (ln phi_i P = ln f_i - ln w_i).
    double distance = 1.0, change = 0.0;
    CompVec step{};
    for (int i = 1; i <= nc; ++i) {
      if (z[i] <= 0.0) continue;
      const double lnW = std::log(W[i]);
      const double g = lnfw[i] - std::log(w[i]) - lnfz[i];
      distance += W[i] * (lnW + g - 1.0);
      step[i] = -g - lnW;
      change = std::max(change, std::abs(step[i]));
      W[i] = std::exp(-g);
    }
    if (pass > kMaxTrialPasses && pass % kExtrapolationInterval == 0) extrapolate(last_change, step, W);
    last_change = step;
    // A distance counts as negative only beyond the gas constants' spread;
    // one below negative within it leaves the test undecided.
    if (distance < negative) {
      distance += gas_constant_spread(T, P, w, z, Dw, sum);
      doubtful = doubtful || !(distance < negative);
    }
    if (distance < lowest) lowest = distance, W_lowest = W_pass;
    if (!to_stationary && lowest < negative) break;
    if (change < stationary) {
      end = settled_end(pass);
      break;
    }
  }
  if (!(lowest < negative)) return doubtful ? PhaseStability::kWithinSpread : end;
  W = W_lowest;
  return PhaseStability::kUnstable;
}

// The Wilson K-values from the critical points and acentric factors, and
// ln f_i of z; false when the fugacities fail.
bool feed_state(double T, double P, const CompVec& z, double D, CompVec& lnfz, CompVec& K) {
  CompVec f{};
  int ierr = 0;
  std::string herr;
  FUGX(T, D, z, f, ierr, herr);
  if (ierr > 0) return false;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(f[i] > 0.0)) return false;
    lnfz[i] = std::log(f[i]);
    K[i] = FLDCONST.pcrit[i] / P * std::exp(5.373 * (1.0 + FLDCONST.accen[i]) * (1.0 - FLDCONST.tcrit[i] / T));
  }
  return true;
}

CompVec wilson_start(const CompVec& z, const CompVec& K, Trial kind) {
  CompVec W{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] > 0.0) W[i] = kind == Trial::kVapourLike ? z[i] * K[i] : z[i] / K[i];
  }
  return W;
}

}  // namespace

PhaseStability phase_stability(double T, double P, const CompVec& z, double D, bool liquid_first, double negative) {
  if (FLDCONST.nc < 2 || T <= 0.0 || P <= 0.0 || D <= 0.0) return PhaseStability::kUndecided;
  CompVec lnfz{}, K{};
  if (!feed_state(T, P, z, D, lnfz, K)) return PhaseStability::kUndecided;
  bool undecided = false, within_spread = false;
  const Trial first = liquid_first ? Trial::kLiquidLike : Trial::kVapourLike;
  const Trial second = liquid_first ? Trial::kVapourLike : Trial::kLiquidLike;
  for (Trial kind : {first, second}) {
    CompVec W = wilson_start(z, K, kind);
    const PhaseStability result = run_trial(T, P, z, D, lnfz, kind, W, false, kStationaryTrial, negative);
    if (result == PhaseStability::kUnstable) return result;
    if (result == PhaseStability::kWithinSpread) within_spread = true;
    if (result != PhaseStability::kStable) undecided = true;
  }
  if (within_spread) return PhaseStability::kWithinSpread;
  return undecided ? PhaseStability::kUndecided : PhaseStability::kStable;
}

PhaseStability stability_with_trial(double T, double P, const CompVec& z, double D, CompVec& W, bool vapour_first,
                                    double stationary) {
  W = CompVec{};
  if (FLDCONST.nc < 2 || T <= 0.0 || P <= 0.0 || D <= 0.0) return PhaseStability::kUndecided;
  CompVec lnfz{}, K{};
  if (!feed_state(T, P, z, D, lnfz, K)) return PhaseStability::kUndecided;
  bool undecided = false, within_spread = false;
  const Trial first = vapour_first ? Trial::kVapourLike : Trial::kLiquidLike;
  const Trial second = vapour_first ? Trial::kLiquidLike : Trial::kVapourLike;
  for (Trial kind : {first, second}) {
    W = wilson_start(z, K, kind);
    const PhaseStability result = run_trial(T, P, z, D, lnfz, kind, W, true, stationary, kNegativeDistance);
    if (result == PhaseStability::kUnstable) return result;
    if (result == PhaseStability::kWithinSpread) within_spread = true;
    if (result != PhaseStability::kStable) undecided = true;
  }
  W = CompVec{};
  if (within_spread) return PhaseStability::kWithinSpread;
  return undecided ? PhaseStability::kUndecided : PhaseStability::kStable;
}

}  // namespace valmeko
