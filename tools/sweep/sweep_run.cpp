#include "sweep_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/properties/caloric.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace sweep {

using valmeko::CompVec;

namespace {

constexpr int kErrorsKept = 5;  // first errors kept per routine

// Very low densities [mol/dm3] of the seeds where the ideal gas holds to many
// digits, taken at p = D R T; R [J/(mol K)] need not be the fluid's for that.
constexpr double kLowDensities[] = {1e-8, 1e-11};
constexpr double kGasConstant = 8.314462618;
// Pressures [kPa] of a blend's dilute seeds, some 1e-14 mol/dm3: the pressure
// flashes' density iteration leaves such a vapour to its Newton polish.
constexpr double kDilutePressures[] = {1e-10, 1e-11, 1e-12};
// Relative step of a density inside a saturated phase's.
constexpr double kJustInside = 1e-4;

// Where a fluid's grid lies: its critical point (a blend's estimate) and the
// temperature range of its equation of state.
struct FluidFrame {
  std::string name;
  CompVec z{};
  double Tc = 0, Pc = 0, Tlow = 0, Thigh = 0, Plow = 0, Phigh = 0;
};

// n points from lo to hi (hi excluded) on a linear or logarithmic scale, or
// at the midpoints of n equal steps.
enum class Spacing { Linear, Logarithmic, Midpoints };
void add_points(double lo, double hi, int n, Spacing spacing, std::vector<double>& points) {
  for (int k = 0; k < n; ++k) {
    const double f = spacing == Spacing::Midpoints ? (k + 0.5) / n : static_cast<double>(k) / n;
    points.push_back(spacing == Spacing::Logarithmic ? lo * std::pow(hi / lo, f) : lo + (hi - lo) * f);
  }
}

// Subcritical temperatures and pressures (the two-phase seeds) and all of them
// (the single-phase seeds): below 0.9 of the critical value, 0.9-1.1 of it,
// and above up to 1.5 Tc or 2 Pc.
void axis(double low, double critical, double high, int density, Spacing below, std::vector<double>& subcritical,
          std::vector<double>& all) {
  add_points(low, 0.9 * critical, 2 * density, below, all);
  add_points(0.9 * critical, 1.1 * critical, 2 * density, Spacing::Midpoints, all);
  for (int k = 1; k <= density; ++k) all.push_back(1.1 * critical + (high - 1.1 * critical) * k / density);
  for (double v : all) {
    if (v < critical) subcritical.push_back(v);
  }
}

std::vector<double> qualities(int density) {
  std::vector<double> q{0.0};
  for (int k = 1; k <= density; ++k) q.push_back(static_cast<double>(k) / (density + 1));
  q.push_back(1.0);
  return q;
}

void keep_slowest(const CallRecord& record, int kept, std::vector<CallRecord>& slowest) {
  if (static_cast<int>(slowest.size()) == kept && record.seconds <= slowest.back().seconds) return;
  const auto at = std::find_if(slowest.begin(), slowest.end(),
                               [&](const CallRecord& other) { return record.seconds > other.seconds; });
  slowest.insert(at, record);
  if (static_cast<int>(slowest.size()) > kept) slowest.pop_back();
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string state_text(const FlashState& r) {
  std::string text = "T " + number(r.T) + " P " + number(r.P) + " D " + number(r.D) + " q " + number(r.q) + " Dl " +
                     number(r.Dl) + " Dv " + number(r.Dv) + " x";
  for (int i = 1; i <= valmeko::FLDCONST.nc; ++i) text.append(" ").append(number(r.x[i]));
  text += " y";
  for (int i = 1; i <= valmeko::FLDCONST.nc; ++i) text.append(" ").append(number(r.y[i]));
  return text;
}

class FluidSweep {
 public:
  FluidSweep(const FluidFrame& frame, SweepTally& tally) : frame_(frame), tally_(tally) {}

  void run(const SweepGrid& grid) {
    std::vector<double> sub_t, all_t, sub_p, all_p;
    axis(frame_.Tlow, frame_.Tc, frame_.Thigh, grid.density, Spacing::Linear, sub_t, all_t);
    axis(frame_.Plow, frame_.Pc, frame_.Phigh, grid.density, Spacing::Logarithmic, sub_p, all_p);
    stride_ = grid.stride;
    for (double T : all_t) {
      for (double P : all_p) seed_state(Routine::TP, T, P);
    }
    for (double q : qualities(grid.density)) {
      for (double T : sub_t) seed_state(Routine::TQ, T, q);
      for (double P : sub_p) seed_state(Routine::PQ, P, q);
    }
    // Added last, so that the seeds above keep their numbers in a record.
    for (double T : all_t) {
      for (double D : kLowDensities) seed_state(Routine::TP, T, D * kGasConstant * T);
    }
    // The edge flashes of these seeds (the saturation searches of DH and DS
    // at such densities) would take longer than the rest of the sweep.
    if (valmeko::FLDCONST.nc < 2) return;
    for (double T : all_t) {
      for (double P : kDilutePressures) seed_state(Routine::TP, T, P, Follow::kPressureFlashes);
    }
  }

 private:
  enum class Follow { kAll, kPressureFlashes };

  void seed_state(Routine routine, double a, double b, Follow follow_with = Follow::kAll) {
    if (seeds_++ % stride_ != 0) return;
    FlashState seed;
    if (!call(routine, a, b, nullptr, seed)) return;
    if (follow_with == Follow::kAll) follow(routine, seed);
    else follow_pressure(seed);
  }

  // The other flashes started from a seed's properties must return to it.
  void follow(Routine from, const FlashState& seed) {
    FlashState out;
    follow_pressure(seed);
    call(Routine::TD, seed.T, seed.D, &seed, out);
    call_root_pair(Routine::TH, seed.h, seed);
    if (is_two_phase(seed)) follow_two_phase(from, seed);
    follow_edges(seed);
    if (is_two_phase(seed) && (seed.q == 0.0 || seed.q == 1.0)) just_inside(seed);
  }

  void follow_pressure(const FlashState& seed) {
    FlashState out;
    call(Routine::PH, seed.P, seed.h, &seed, out);
    call(Routine::PS, seed.P, seed.s, &seed, out);
  }

  void follow_two_phase(Routine from, const FlashState& seed) {
    FlashState out;
    if (from != Routine::PQ) call(Routine::PQ, seed.P, seed.q, &seed, out);
    if (from != Routine::TQ) call(Routine::TQ, seed.T, seed.q, &seed, out);
    // On a saturated end, or anywhere for a pure fluid, T and P do not fix the state.
    const bool mixture = valmeko::FLDCONST.nc > 1;
    if (from != Routine::TP && mixture && seed.q > 0.0 && seed.q < 1.0) call(Routine::TP, seed.T, seed.P, &seed, out);
  }

  // The less-travelled flashes from the same state: a seed on a saturation
  // line gives them the line itself, one at a very low density the range
  // where the ideal gas holds to many digits.
  void follow_edges(const FlashState& seed) {
    FlashState out;
    call_root_pair(Routine::TS, seed.s, seed);
    call(Routine::DH, seed.D, seed.h, &seed, out);
    call(Routine::DS, seed.D, seed.s, &seed, out);
    call(Routine::PD, seed.P, seed.D, &seed, out);
    call(Routine::HS, seed.h, seed.s, &seed, out);
  }

  // A density just inside a saturated phase's is two-phase at the same
  // temperature; the flashes from that state must return to it.
  void just_inside(const FlashState& seed) {
    const double D = seed.q == 0.0 ? seed.Dl * (1.0 - kJustInside) : seed.Dv * (1.0 + kJustInside);
    FlashState inside;
    if (!call(Routine::TD, seed.T, D, nullptr, inside)) return;
    follow_edges(inside);
  }

  // Two states may share T and h (or T and s): when the lower-density root
  // is not the seed and the flash says another root may exist, the higher one
  // must be. TS says nothing of a second root (water below its density
  // maximum has one): its higher root is asked whenever the lower one is not
  // the seed.
  void call_root_pair(Routine routine, double b, const FlashState& seed) {
    FlashCall first = run_flash(routine, seed.T, b, frame_.z, 1);
    std::vector<Finding> trip;
    if (first.out.ierr <= 0) check_round_trip(first, seed, trip);
    const bool other_root = routine == Routine::TS || first.out.ierr == valmeko::kHigherDensityRootTaken ||
                            first.out.ierr == valmeko::kLowerDensityRootTaken;
    if (!trip.empty() && other_root) {
      FlashState out;
      count(first, {});
      call(routine, seed.T, b, &seed, out, 2);
      return;
    }
    count(first, trip);
  }

  // One call, checked; true when it returned a state without faults.
  bool call(Routine routine, double a, double b, const FlashState* seed, FlashState& out, int kr = 1) {
    const FlashCall c = run_flash(routine, a, b, frame_.z, kr);
    std::vector<Finding> trip;
    if (seed != nullptr && c.out.ierr <= 0) check_round_trip(c, *seed, trip);
    if (!trip.empty() && (is_other_root(c) || (seed != nullptr && is_unreachable_entropy_root(c, *seed))))
      trip.clear();
    out = c.out;
    return count(c, trip) && c.out.ierr <= 0;
  }

  // P and D (water below its density maximum) or h and s may fix two stable
  // states, and these flashes have no root flag: an answer that reproduces
  // its inputs and is stable is a right one, though not the seed.
  bool is_other_root(const FlashCall& c) const {
    if (c.routine != Routine::PD && c.routine != Routine::HS) return false;
    std::vector<Finding> findings;
    check_state(c, frame_.z, findings);
    if (findings.empty()) check_stability(c, frame_.z, findings);
    return findings.empty();
  }

  // Below its density maximum a liquid's entropy rises with density to a
  // maximum and falls beyond it, so T and s may fix three states: the
  // two-phase one, a liquid below the maximum and one above it. The root flag
  // reaches the first two; a seed above the maximum is no fault of a higher
  // root that is a consistent, stable liquid below it.
  bool is_unreachable_entropy_root(const FlashCall& c, const FlashState& seed) const {
    if (c.routine != Routine::TS || c.kr != 2 || is_two_phase(seed) || !(c.out.D < seed.D)) return false;
    if (!entropy_rises(c.out.T, c.out.D) || entropy_rises(seed.T, seed.D)) return false;
    std::vector<Finding> findings;
    check_state(c, frame_.z, findings);
    if (findings.empty()) check_stability(c, frame_.z, findings);
    return findings.empty();
  }

  bool entropy_rises(double T, double D) const {
    double s = 0, s_denser = 0;
    valmeko::SOFTD(T, D, frame_.z, s);
    valmeko::SOFTD(T, D * (1.0 + 1e-6), frame_.z, s_denser);
    return s_denser > s;
  }

  // Records the call with its checks and round-trip findings; true when clean.
  bool count(const FlashCall& c, const std::vector<Finding>& trip) {
    const int r = static_cast<int>(c.routine);
    if (tally_.on_call) tally_.on_call(frame_.name, seeds_ - 1, c);
    ++tally_.calls;
    ++tally_.calls_by_routine[r];
    tally_.seconds += c.seconds;
    if (c.seconds > kSlowCall) ++tally_.slow_calls, ++tally_.slow_calls_by_routine[r];
    CallRecord record;
    record.fluid = frame_.name, record.routine = c.routine, record.a = c.a, record.b = c.b;
    record.ierr = c.out.ierr, record.text = c.out.herr, record.seconds = c.seconds;
    keep_slowest(record, tally_.slowest_kept, tally_.slowest);
    if (c.out.ierr > 0) {
      ++tally_.errors;
      if (tally_.errors_by_routine[r]++ < kErrorsKept) tally_.first_errors.push_back(record);
      return false;
    }
    std::vector<Finding> findings;
    check_state(c, frame_.z, findings);
    if (c.routine != Routine::TP && findings.empty()) check_stability(c, frame_.z, findings);
    findings.insert(findings.end(), trip.begin(), trip.end());
    for (const Finding& finding : findings) {
      record.fault = finding.fault;
      record.size = finding.size;
      record.pressure = c.out.P;
      record.text = finding.detail + "; state " + state_text(c.out);
      ++tally_.violations_by_fault[static_cast<int>(finding.fault)];
      tally_.violations.push_back(record);
    }
    return findings.empty();
  }

  const FluidFrame& frame_;
  SweepTally& tally_;
  int stride_ = 1;
  long seeds_ = 0;
};

// " (TPFLSH 484, PHFLSH 526, ...)" for counts kept per routine.
void print_by_routine(const std::array<long, kRoutines>& counts, std::ostream& out) {
  out << " (";
  for (int r = 0; r < kRoutines; ++r) out << (r ? ", " : "") << routine_name(static_cast<Routine>(r)) << " " << counts[r];
  out << ")";
}

}  // namespace

bool sweep_fluid(const std::string& folder, const SweepFluid& fluid, const SweepGrid& grid, SweepTally& tally,
                 std::string& message) {
  FluidFrame frame;
  frame.name = fluid.name;
  if (!load_fluid(folder, fluid, frame.z, message)) return false;
  double Dc = 0, tmin = 0, tmax = 0, dmax = 0, pmax = 0;
  int ierr = 0;
  std::string herr;
  valmeko::CRITMX(frame.z, frame.Tc, frame.Pc, Dc, ierr, herr);
  if (ierr > 0) {
    message = "no critical point: " + herr;
    return false;
  }
  valmeko::MODLIMIT("EOS", frame.z, tmin, tmax, dmax, pmax);
  // The grid starts at the triple point where the equation reaches below it
  // (water's limit is the lowest liquid triple point, at high pressure: at the
  // grid's pressures the states below 273.16 K are ice), and a model without
  // a lower limit there too.
  const double ttp = fluid.files.size() == 1 ? valmeko::FLDCONST.ttpn[1] : 0.0;
  if (tmin <= 0.0) tmin = ttp > 0.0 ? ttp : 0.4 * frame.Tc;
  tmin = std::max(tmin, ttp);
  frame.Tlow = tmin + 0.5;
  frame.Thigh = tmax > 0.0 ? std::min(1.5 * frame.Tc, tmax) : 1.5 * frame.Tc;
  // No saturation exists below the triple-point pressure (CO2's is 0.07 Pc).
  const double ptrp = fluid.files.size() == 1 ? valmeko::FLDCONST.ptpn[1] : 0.0;
  frame.Plow = std::max(0.005 * frame.Pc, 1.001 * ptrp);
  frame.Phigh = pmax > 0.0 ? std::min(2.0 * frame.Pc, pmax) : 2.0 * frame.Pc;
  FluidSweep(frame, tally).run(grid);
  return true;
}

std::string describe(const CallRecord& record) {
  return std::string(routine_name(record.routine)) + " " + record.fluid + " (" + number(record.a) + ", " +
         number(record.b) + ")";
}

void print_tally(const SweepTally& tally, int shown, std::ostream& out) {
  out << "calls: " << tally.calls;
  print_by_routine(tally.calls_by_routine, out);
  out << "\nerrors: " << tally.errors;
  print_by_routine(tally.errors_by_routine, out);
  out << "\nviolations: " << tally.violations.size() << "\n";
  for (int f = 0; f < kFaults; ++f) {
    out << "  " << fault_name(static_cast<Fault>(f)) << ": " << tally.violations_by_fault[f] << "\n";
    int listed = 0;
    for (const CallRecord& v : tally.violations) {
      if (static_cast<int>(v.fault) != f || listed++ >= shown) continue;
      out << "    " << describe(v) << " ierr " << v.ierr << " off by " << number(v.size) << ": " << v.text << "\n";
    }
  }
  out << "violations by routine and kind (count, largest):\n";
  for (int r = 0; r < kRoutines; ++r) {
    for (int f = 0; f < kFaults; ++f) {
      long count = 0;
      double largest = 0.0;
      for (const CallRecord& v : tally.violations) {
        if (static_cast<int>(v.routine) != r || static_cast<int>(v.fault) != f) continue;
        ++count;
        largest = std::max(largest, v.size);
      }
      if (count > 0) {
        out << "  " << routine_name(static_cast<Routine>(r)) << " " << fault_name(static_cast<Fault>(f)) << ": "
            << count << ", " << number(largest) << "\n";
      }
    }
  }
  out << "first errors of each routine:\n";
  for (const CallRecord& e : tally.first_errors) out << "  " << describe(e) << " ierr " << e.ierr << ": " << e.text << "\n";
  out << "calls over " << number(kSlowCall * 1e3) << " ms: " << tally.slow_calls;
  print_by_routine(tally.slow_calls_by_routine, out);
  out << "; slowest calls:\n";
  for (const CallRecord& s : tally.slowest) {
    out << "  " << number(s.seconds * 1e3) << " ms " << describe(s) << " ierr " << s.ierr << "\n";
  }
  out << "processor time in the flashes: " << number(tally.seconds) << " s\n";
}

}  // namespace sweep
