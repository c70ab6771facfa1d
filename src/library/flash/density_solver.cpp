// Density of one phase from temperature and pressure.
//
// Newton steps of second order in y = -ln D: in D for the liquid-like root, in
// ln P for the vapour-like root. The history records of the iteration supply
// regula falsi and subdivision when a step leaves the bracket or the slope of
// the isotherm is unusable, and a short scan of densities around the last
// point builds a bracket when the iteration wanders.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/iteration_history.h"
#include "library/mixture/hmx_model.h"
#include "library/properties/evaluation.h"
#include "library/properties/state_checks.h"
#include "library/saturation/envelope.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 40;

enum class Phase { kLiquid, kVapour };

// What the density given on entry is to the solve: nothing (its value is
// only left where a failure comes before the first pass), the start value, or
// only the side of Dc for kStartSide (TPRHO's kguess kNoStartValues,
// kStartValuesGiven and any other).
enum class StartUse { kNone, kValue, kSideOnly };

bool liquid_kind(Root root) { return root == Root::kLiquid || root == Root::kLiquidBranch; }
bool vapour_kind(Root root) { return root == Root::kVapour || root == Root::kVapourBranch; }

// Everything one solve needs about the state asked for.
struct Request {
  double T, P;
  const CompVec& x;
  Root root;
  StartUse start;
  double tc;
  mutable double pc;  // read through critical_pressure: evaluated when first asked
  double dc;
  double rt;
  Phase phase;
  mutable bool pc_pending = false;
};

// The critical point of x as CRITMX gives it; a mixture estimate may leave its
// pressure, an evaluation of the equation of state, until a step asks for it
// (a liquid root below the critical temperature never does).
void critical_point(Request& r, int icomp) {
  if (icomp != 0) return PureCriticalPoint(icomp, r.tc, r.pc, r.dc);
  int icrit = 0;
  std::string hcrit;
  CRTHMXDeferred(r.x, r.tc, r.pc, r.dc, r.pc_pending, icrit, hcrit);
  CriticalFloors(r.tc, r.pc, r.dc);
}

double critical_pressure(const Request& r) {
  if (r.pc_pending) {
    r.pc = PendingCriticalPressure(r.x, r.tc, r.dc);
    double tc = r.tc, dc = r.dc;
    CriticalFloors(tc, r.pc, dc);
    r.pc_pending = false;
  }
  return r.pc;
}

// Pseudo-saturation line above Tc.
double pseudo_line(const Request& r) { return 0.99 * critical_pressure(r) * (1.0 + 7.0 * (r.T / r.tc - 1.0)); }

// The iteration's history: kept between calls, reset at each one.
thread_local IterState history;

// The reduced densities of the passes, and the last pass after which other
// evaluations (critical pressure, rescue scan) ran.
struct PassTrail {
  std::array<double, kMaxPasses + 1> delta{};
  int passes = 0, interrupted = 0;
};

// Solves of a blend without a start value, kept per thread: a blend's
// pressure flash solves the same liquid on its range isobar in every call, at
// the price of a start estimate and five passes. What later calls meet of a
// solve is its answer and the term caches it leaves, which only its last
// passes decide: a kept solve gives its density and evaluates again, from
// caches holding no state, the passes from the last one that came more than
// 1e-9 away from the pass before it (so that every term cache formed its
// terms afresh there), then the state check. Kept only without error or
// warning and with the caches on; keyed by the exact bits of the inputs, the
// set-up epoch, the mixture model and the gas constant in force.
constexpr std::size_t kKeptSolves = 8;
constexpr int kMaxReplayedPasses = 3;
constexpr double kFreshPassStep = 1e-9;  // in delta, relative above 1: far beyond the term caches' tolerances

struct SolveKey {
  double T = 0.0, P = 0.0, rgas = 0.0;
  Root root = Root::kLiquid;
  int model = 0;
  bool standard_gas = false, uniform_gas = false;
  std::uint64_t epoch = 0;
  CompVec x{};
};

struct KeptSolve {
  bool used = false;
  SolveKey key;
  double D = 0.0, rgas = 0.0;  // the density and the gas constant the solve left in force
  std::array<double, kMaxReplayedPasses> delta{};
  int replayed = 0;
};

struct KeptSolves {
  std::array<KeptSolve, kKeptSolves> entry{};
  std::size_t next = 0;
};
thread_local KeptSolves kept_solves;

// A blend on the mixture sums (every component on Helmholtz terms), whose
// critical estimate leaves the term caches holding no state.
bool keepable(StartUse start, const CompVec& x) {
  if (start != StartUse::kNone || !LIBFLAGS.lcache1 || LIBFLAGS.nomodel || LIBFLAGS.imixmodel != kModelHmx ||
      EnvelopeSplinesAvailable() || FLDCONST.nc < 2)
    return false;
  for (int k = 1; k <= FLDCONST.nc; ++k) {
    if (LIBFLAGS.imodel[static_cast<std::size_t>(k)] != kModelFe) return false;
  }
  int icomp = 0;
  PURECMP(x, icomp);
  return icomp == 0;
}

SolveKey solve_key(double T, double P, const CompVec& x, Root root) {
  return {T, P, GASCONST.rxgas, root, LIBFLAGS.imixmodel, LIBFLAGS.rstandard, LIBFLAGS.runiform, CONSTEPOCH.count, x};
}

bool same_key(const SolveKey& a, const SolveKey& b) {
  return a.T == b.T && a.P == b.P && a.rgas == b.rgas && a.root == b.root && a.model == b.model &&
         a.standard_gas == b.standard_gas && a.uniform_gas == b.uniform_gas && a.epoch == b.epoch &&
         SameComposition(a.x, b.x, FLDCONST.nc);
}

const KeptSolve* find_solve(const SolveKey& key) {
  for (const KeptSolve& e : kept_solves.entry) {
    if (e.used && same_key(e.key, key)) return &e;
  }
  return nullptr;
}

// Whether two reduced densities lie far beyond the term caches' tolerances of each other.
bool far_apart(double delta, double other) {
  return std::abs(delta - other) > kFreshPassStep * std::max(delta, 1.0);
}

// Whether pass n came far enough from pass n - 1 for the term caches to form its terms afresh.
bool fresh_pass(const PassTrail& trail, int n) {
  return far_apart(trail.delta[static_cast<std::size_t>(n)], trail.delta[static_cast<std::size_t>(n - 1)]);
}

// Keeps a solve whose last passes can be evaluated again as they ran: from
// its last fresh pass, which must follow another pass directly.
void keep_solve(const SolveKey& key, const PassTrail& trail, double D) {
  int first = trail.passes;
  while (first > 1 && first - 1 > trail.interrupted && !fresh_pass(trail, first)) --first;
  const int replayed = trail.passes - first + 1;
  if (first < 2 || first - 1 <= trail.interrupted || replayed > kMaxReplayedPasses) return;
  KeptSolve& e = kept_solves.entry[kept_solves.next];
  kept_solves.next = (kept_solves.next + 1) % kKeptSolves;
  e = {true, key, D, GASCONST.rxgas, {}, replayed};
  for (int k = 0; k < replayed; ++k) {
    e.delta[static_cast<std::size_t>(k)] = trail.delta[static_cast<std::size_t>(first + k)];
  }
}

int nonconvergence_code(Root root) { return vapour_kind(root) ? kVapourDensityNotConverged : kLiquidDensityNotConverged; }

// Failure exit: a liquid failure lifts D to Dc, a vapour failure lowers it there.
void fail(int code, const Request& r, double& D, int& ierr, std::string& herr) {
  if (!std::isfinite(D)) D = r.dc;
  if (code == kLiquidDensityNotConverged && D < r.dc) D = r.dc;
  if (code == kVapourDensityNotConverged && D > r.dc) D = r.dc;
  ERRSET(code, 0, "TPRHO", "", r.T, r.P / 1000.0, 0.0, ierr, herr);
}

// Liquid-like or vapour-like root; false when kStartSide needs a start value that is missing.
bool choose_phase(Request& r, double D) {
  r.phase = r.root == Root::kLiquid ? Phase::kLiquid : Phase::kVapour;
  if (r.root == Root::kLiquidBranch) return r.phase = Phase::kLiquid, true;
  if (r.root == Root::kVapourBranch) return r.phase = Phase::kVapour, true;
  // The liquid asked for below Tc is the liquid whatever the critical pressure.
  if (r.T > r.tc && r.P < pseudo_line(r)) {
    r.phase = Phase::kVapour;
  } else if (r.root != Root::kLiquid && (r.T > r.tc || r.P >= 1.01 * critical_pressure(r))) {
    r.phase = Phase::kLiquid;
  } else if (r.root == Root::kStartSide) {
    if (r.start == StartUse::kNone) return false;
    r.phase = D >= r.dc ? Phase::kLiquid : Phase::kVapour;
  }
  return true;
}

// Saturated density of the phase at T from the start-value routine (pure fluids), 0 when none.
double saturated_density_estimate(const Request& r, int icomp) {
  if (icomp <= 0) return 0.0;
  double t = r.T, p = 0.0, ds = 0.0, d2 = 0.0, d3 = 0.0, dother = 0.0;
  CompVec xother{};
  int ierr = 0;
  std::string herr;
  SATGUESS(r.phase == Phase::kLiquid ? kPhaseLiquid : kPhaseVapour, kGuessGivenT, kGuessUsual, 0, r.x, t, p, ds, d2, d3,
           dother, xother, ierr, herr);
  if (ierr > 0 || !std::isfinite(ds)) return 0.0;
  return r.phase == Phase::kLiquid ? std::max(ds, 1.2 * r.dc) : std::min(ds, 0.8 * r.dc);
}

double liquid_density_estimate(const Request& r) {
  double t = r.T, p = 0.0, dl = 0.0, d2 = 0.0, d3 = 0.0, dother = 0.0;
  CompVec xother{};
  int ierr = 0;
  std::string herr;
  SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessRackett, 0, r.x, t, p, dl, d2, d3, dother, xother, ierr, herr);
  double d0 = std::max(1.5 * r.dc, std::isfinite(dl) ? dl : 0.0);
  if (d0 < 2.0 * r.dc && r.T < 0.95 * r.tc) d0 = 2.0 * r.dc;
  return d0;
}

double start_density(const Request& r, int icomp, double D) {
  const double ideal = r.P / r.rt;
  if (r.root == Root::kVapourBranch) return ideal;
  if (r.start == StartUse::kValue && D > 0.0) return D;
  if (r.T > r.tc) {
    const double pline = pseudo_line(r);
    return r.dc * (r.P / pline) / (1.0 + 0.35 * (r.P - pline) / pline);
  }
  if (r.phase == Phase::kVapour && r.P < 0.8 * critical_pressure(r)) return ideal;
  const double ds = saturated_density_estimate(r, icomp);
  if (ds > 0.0) return ds;
  return r.phase == Phase::kVapour ? ideal : liquid_density_estimate(r);
}

// Pressure and its density derivative at (T, di), as PRESTD and PDERD give
// them, from one evaluation of both orders.
struct ScanPoint {
  double p = 0.0, dpdd = 0.0;
};

ScanPoint scan_point(const Request& r, double di) {
  const ReducedState s = ReduceState(r.T, di, r.x);
  std::array<double, 2> a{};
  s.A({{{0, 1}, {0, 2}}}, a);
  return {GasConstant() * r.T * di * (1.0 + a[0]), GasConstant() * r.T * (1.0 + 2.0 * a[0] + a[1])};
}

// The scans of one solve: a stalled iteration scans around the same point
// pass after pass, and its points are taken from the first such scan. A
// scan's values are those of the term caches formed afresh at each point
// (every point far from the evaluation before it); a later scan takes them
// where its points lie far from the pass it follows. The caches then still
// hold that pass, where the scan would have left its last point: the point is
// owed to them, and evaluated again before an evaluation the caches could
// take for either, and at the end of the solve.
constexpr std::size_t kScanFactors = 5;

struct Scan {
  double d0 = 0.0;
  bool fresh = true;
  std::array<ScanPoint, kScanFactors> point{};
  std::array<double, kScanFactors> delta{};  // 0 where the point is not evaluated
};

struct ScanRecord {
  std::array<Scan, kMaxPasses> scan{};
  std::size_t count = 0;
  double owed = 0.0;  // density of the point owed, 0 when none
  double pass = 0.0;  // reduced density of the pass the caches hold instead
};
thread_local ScanRecord scans;

void settle_scan(const Request& r) {
  if (scans.owed > 0.0) scan_point(r, scans.owed);
  scans.owed = 0.0;
}

// Before an evaluation at reduced density delta: one far from both the owed
// point and the pass held forms its terms afresh either way, and leaves the
// caches as the scan would have.
void settle_before(const Request& r, double dred, double delta) {
  if (scans.owed > 0.0 && far_apart(delta, scans.owed / dred) && far_apart(delta, scans.pass)) scans.owed = 0.0;
  settle_scan(r);
}

// An earlier scan around d0 whose points the caches would form afresh after the pass at reduced density dn.
const Scan* earlier_scan(double d0, double dn) {
  for (std::size_t k = 0; k < scans.count; ++k) {
    const Scan& s = scans.scan[k];
    if (s.d0 != d0 || !s.fresh) continue;
    const auto far = [&](double d) { return d == 0.0 || far_apart(d, dn); };
    if (std::all_of(s.delta.begin(), s.delta.end(), far)) return &s;
  }
  return nullptr;
}

// Scans a few densities around the last point until the residual changes sign;
// then y moves to the middle of the bracket found. dn is the reduced density
// of the pass before the scan.
void rescue_scan(const Request& r, double dred, double dn, double& y) {
  const double d0 = EXP6(-history.xh[hist::kRecent]);
  const bool above_tc = r.T > r.tc - 1e-6;
  const bool liquid = r.phase == Phase::kLiquid;
  const std::array<double, kScanFactors> factors =
      above_tc ? std::array<double, kScanFactors>{0.5, 2.0, 3.0, 1.0 / 3.0, 0.2}
               : std::array<double, kScanFactors>{1.02, 0.98, 1.1, liquid ? 1.5 : 0.5, liquid ? 2.0 : 0.2};
  const Scan* earlier = earlier_scan(d0, dn);
  Scan* record = earlier == nullptr && scans.count < scans.scan.size() ? &scans.scan[scans.count++] : nullptr;
  if (record != nullptr) {
    *record = Scan{};
    record->d0 = d0;
  }
  double last = 0.0, before = dn;  // the last point reached, the evaluation before it
  for (std::size_t k = 0; k < kScanFactors; ++k) {
    const double di = factors[k] * d0;
    if (di <= 0.0) continue;
    if (!above_tc && (liquid ? di < r.dc : di > r.dc)) continue;
    last = di;
    const ScanPoint pt = earlier != nullptr ? earlier->point[k] : scan_point(r, di);
    if (record != nullptr) {
      const double delta = di / dred;
      record->fresh = record->fresh && far_apart(delta, before);
      record->point[k] = pt;
      record->delta[k] = before = delta;
    }
    if (pt.dpdd < 0.0) continue;
    history.xh[hist::kNewest] = -std::log(di);
    history.fh[hist::kNewest] = r.P - pt.p;
    double unused = 0.0;
    int scan_count = 1;
    ITERPRED(iterpred::kRecord, iterpred::kAllowNegative, iterpred::kStallLoose, history.xh, history.fh, unused, 0,
             scan_count, history.haveNeg, history.havePos);
    if (history.haveNeg && history.havePos) {
      y = -std::log((di + d0) / 2.0);
      break;
    }
  }
  if (earlier != nullptr && last > 0.0) {
    scans.owed = last;
    scans.pass = dn;
  }
}

// Second-order step in y for the residual dP = P - Pd.
double density_step(const Request& r, double y, double D, double Pd, double dpdd, double d2pdd2, double lnp) {
  const double dp = r.P - Pd;
  const double newton = dp / (D * dpdd);
  if (r.phase == Phase::kLiquid || Pd <= 0.0) {
    double s = dp / (D * (dpdd + 0.5 * dp * (dpdd / D + d2pdd2) / dpdd));
    if (std::abs(s) > 100.0 || !std::isfinite(s)) s = newton;
    if (std::abs(s) > 0.2 * std::abs(y)) s = newton;  // |s/y| > 0.2
    return s;
  }
  const double g = dpdd / Pd, dl = lnp - std::log(Pd);
  double s = dl / (D * (g + 0.5 * Pd * ((dpdd / D + d2pdd2) / Pd - g * g) * dl / dpdd));
  if (std::abs(s) > 1.0 || !std::isfinite(s)) {
    const double s1 = dl * Pd / (dpdd * D);
    s = std::abs(s1) > 2.0 * std::abs(s) ? 2.0 * s : s1;
  }
  if (std::abs(s) > 25.0) s = 1e-6;
  return s;
}

// The bracket's residuals [kPa] below which the root is taken as found. Next
// to the critical point the isotherm is flat (P / (D dP/dD) above a
// thousand; water 1.5e-9 K above Tc at Pc: 2e4), and the pressure's own
// rounding, some 1e-14 of P, spans densities some 1e-7 apart, where
// Newton's step from that noise never becomes small: there the bracket
// closes at a few times that rounding.
constexpr double kBracketClosed = 1e-10;
constexpr double kPressureRounding = 1e-13;
constexpr double kFlatIsotherm = 1000.0;

double bracket_closed(double P, double D, double dpdd) {
  return P > kFlatIsotherm * D * dpdd ? std::max(kBracketClosed, kPressureRounding * P) : kBracketClosed;
}

// Accepts a converged root unless it lies on the wrong side of Dc or inside the two-phase region.
void accept(const Request& r, double D, int& ierr, std::string& herr, int& failure) {
  if (r.T < r.tc - 1e-6) {
    if (r.root == Root::kLiquidBranch && D < r.dc) return void(failure = kLiquidDensityNotConverged);
    if (r.root == Root::kVapourBranch && D > r.dc) return void(failure = kVapourDensityNotConverged);
  }
  if (r.T < 1.2 * r.tc && D > 0.2 * r.dc && D < 2.0 * r.dc) {
    double dtest = 0.0;
    int icheck = 0;
    std::string hcheck;
    CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, r.T, D, r.x, dtest, icheck, hcheck);
    if (StopsTheCall(icheck))
      return void(failure = liquid_kind(r.root) ? kLiquidDensityNotConverged : kVapourDensityNotConverged);
    if (icheck != 0 && ierr == 0) ierr = icheck;
  }
  (void)herr;
}

// The iteration; returns 0 on convergence or the failure code.
int iterate(const Request& r, double tred, double dred, double d0, double& D, PassTrail& trail) {
  scans.count = 0;
  scans.owed = 0.0;
  if (std::log(d0) > 20.0 || !std::isfinite(d0)) return kLiquidDensityNotConverged;
  const double lnp = LOGP(r.P);
  const double tau = tred / r.T;
  double y = -LOGP(d0);
  double tol = 1e-8;
  for (int n = 1; y >= -20.0; ++n) {
    if (y > 100.0 || !std::isfinite(y)) return kLiquidDensityNotConverged;
    D = std::exp(-y);
    const double delta = D / dred;
    settle_before(r, dred, delta);
    std::array<double, 3> phi{};
    PHIRXS(kDensityOrders, tau, delta, r.x, phi);
    trail.delta[static_cast<std::size_t>(n)] = delta;
    trail.passes = n;
    const double phi01 = phi[0], phi02 = phi[1], phi03 = phi[2];
    const double Pd = r.rt * (1.0 + phi01) * D;
    const double dpdd = r.rt * (1.0 + 2.0 * phi01 + phi02);
    if (!std::isfinite(Pd) || !std::isfinite(dpdd) || !std::isfinite(phi03)) return nonconvergence_code(r.root);
    if (std::abs(Pd) < 1e-20 || std::abs(dpdd) < 1e-20) return kLiquidDensityNotConverged;
    history.iter = n;
    if (dpdd <= -0.1 || dpdd >= 1e10) {
      ITERPRED(iterpred::kSubdivide, iterpred::kAllowNegative, iterpred::kStallLoose, history, y);
      if (std::abs(dpdd) > 1e10 && r.phase == Phase::kLiquid) y *= 1.2;
    } else {
      history.xh[hist::kNewest] = y;
      history.fh[hist::kNewest] = r.P - Pd;
      ITERPRED(iterpred::kRecord, iterpred::kAllowNegative, iterpred::kStallLoose, history, y);
      const double d2pdd2 = (r.rt / D) * (2.0 * phi01 + 4.0 * phi02 + phi03);
      double s = density_step(r, y, D, Pd, dpdd, d2pdd2, lnp);
      y -= s;
      const double bracket = std::abs(history.fh[hist::kNegBest]) + std::abs(history.fh[hist::kPosBest]);
      if (bracket < bracket_closed(r.P, D, dpdd) && std::abs(s) < tol) s = 0.0;
      // |s/y| < 1e-4 tol, written without the division (y may be 0 at D = 1 mol/dm3)
      if (std::abs(s) < 1e-4 * tol * std::abs(y) && n > 1 && std::abs(r.P - Pd) < 0.001) {
        D = EXP6(-y);
        return std::isfinite(D) ? 0 : nonconvergence_code(r.root);
      }
    }
    ITERPRED(iterpred::kRegulaFalsi, iterpred::kAllowNegative, iterpred::kStallLoose, history, y);
    if (n == 8 || n == 12 || n == 18 || n == 24) {
      if (history.haveNeg && history.havePos)
        ITERPRED(iterpred::kSubdivide, iterpred::kAllowNegative, iterpred::kStallLoose, history, y);
    } else if (n >= 5 || y < -5.0 || y > 10.0 || dpdd <= 0.0) {
      trail.interrupted = n;
      if (r.T < 1.5 * r.tc && !(history.haveNeg && history.havePos) && r.P > critical_pressure(r) / 5.0 &&
          r.P < 5.0 * critical_pressure(r))
        rescue_scan(r, dred, delta, y);
      if (y < -5.0) y /= 2.0;
      if (y < -5.0) y /= 5.0;
    }
    if (n + 1 > kMaxPasses) return nonconvergence_code(r.root);
    if (n + 1 == 10 || n + 1 == 15 || n + 1 == 20 || n + 1 == 25 || n + 1 == 30) tol *= 10.0;
  }
  return kLiquidDensityNotConverged;  // ln D rose above 20
}

// A kept solve's answer, with its last passes and its state check evaluated again.
void replay(const Request& r, const KeptSolve& kept, double tau, double& D, int& ierr, std::string& herr) {
  for (int k = 0; k < kept.replayed; ++k) {
    std::array<double, 3> phi{};
    PHIRXS(kDensityOrders, tau, kept.delta[static_cast<std::size_t>(k)], r.x, phi);
  }
  D = kept.D;
  int failure = 0;
  accept(r, D, ierr, herr, failure);
  if (failure != 0) fail(failure, r, D, ierr, herr);
  GASCONST.rxgas = kept.rgas;
}

// Everything after the near-zero-pressure returns, with the nesting counter raised.
void solve(double T, double P, const CompVec& x, Root root, StartUse start, double& D, int& ierr,
           std::string& herr) {
  const bool keyed = keepable(start, x);
  const SolveKey key = keyed ? solve_key(T, P, x, root) : SolveKey{};
  if (!(LIBFLAGS.rstandard && LIBFLAGS.runiform)) SETRGAS(x);
  int icomp = 0;
  PURECMP(x, icomp);
  Request r{T, P, x, root, start, 0.0, 0.0, 0.0, 0.0, Phase::kLiquid};
  critical_point(r, icomp);
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, history, D);
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  if (T <= 0.0) return fail(kVapourDensityNotConverged, r, D, ierr, herr);
  r.rt = GASCONST.rxgas * T;
  if (const KeptSolve* kept = keyed ? find_solve(key) : nullptr) return replay(r, *kept, tred / T, D, ierr, herr);
  if (!choose_phase(r, D)) return void(ERRSET(kDensityPhaseIllegal, 0, "TPRHO", "", 0.0, 0.0, 0.0, ierr, herr));
  const double d0 = start_density(r, icomp, D);
  PassTrail trail;
  int failure = iterate(r, tred, dred, d0, D, trail);
  settle_scan(r);
  if (failure == 0) accept(r, D, ierr, herr, failure);
  if (failure != 0) return fail(failure, r, D, ierr, herr);
  if (keyed && ierr == 0) keep_solve(key, trail, D);
}

// One call of the density solver, on the caller's D, ierr and herr: a
// near-zero pressure is answered from the ideal gas without evaluating
// anything, and leaves ierr and herr alone inside another routine; a refused
// input sets D to 0; a missing start value and a failure before the first
// pass leave D.
void density_call(double T, double P, const CompVec& x, Root root, StartUse start, double& D, int& ierr,
                  std::string& herr) {
  if (!InputsUsable("TPRHO", {Temperature(T), Pressure(P)}, x, ierr, herr)) return ClearOutputs(D);
  if (P <= 1e-100 || (P < 1e-8 && root != Root::kLiquid)) {
    // A call from outside gets a clean error pair; inner calls keep theirs.
    if (AtOuterLevel()) ierr = 0, herr.assign(kMessageLength, ' ');
    // The gas constant of x, not whatever the last evaluation left in force
    // (one component's: R455A's vapour then missed P(T, D) by 3.6e-7, its
    // CO2 holding 8.31451 against the others' 8.3144598).
    if (!StandardGasConstantInForce()) SETRGAS(x);
    if (P <= 1e-100 && root == Root::kLiquid) D = 0.0;
    else D = T > 0.0 ? P / (GASCONST.rxgas * T) : 0.0;
    return;
  }
  if (std::abs(D) <= 1e-100) D = 0.0;
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  {
    NestingGuard nested;
    solve(T, P, x, root, start, D, ierr, herr);
  }
  GETERRMSG(ierr, herr);
}

}  // namespace

Root RootOfCode(int kph) {
  switch (kph) {
    case kPhaseLiquid:
      return Root::kLiquid;
    case kPhaseLiquidBranch:
      return Root::kLiquidBranch;
    case kPhaseVapourBranch:
      return Root::kVapourBranch;
    default:
      return kph >= kPhaseVapour ? Root::kVapour : Root::kStartSide;
  }
}

Root OtherRoot(Root root) { return root == Root::kVapour ? Root::kLiquid : Root::kVapour; }

DensityResult DensityAtTP(double T, double P, const CompVec& x, Root root, std::optional<double> start,
                          std::string& herr) {
  DensityResult r{start.value_or(0.0), 0};
  density_call(T, P, x, root, start ? StartUse::kValue : StartUse::kNone, r.D, r.ierr, herr);
  return r;
}

void DensityInto(double T, double P, const CompVec& x, Root root, DensityStart start, double& D, int& ierr,
                 std::string& herr) {
  density_call(T, P, x, root, start == DensityStart::kFromD ? StartUse::kValue : StartUse::kNone, D, ierr, herr);
}

void TPRHO(double T, double P, const CompVec& x, int kph, int kguess, double& D, int& ierr, std::string& herr) {
  const StartUse start = kguess == kNoStartValues      ? StartUse::kNone
                         : kguess == kStartValuesGiven ? StartUse::kValue
                                                       : StartUse::kSideOnly;
  density_call(T, P, x, RootOfCode(kph), start, D, ierr, herr);
}

}  // namespace valmeko
