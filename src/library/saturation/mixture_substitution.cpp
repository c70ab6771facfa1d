// Successive substitution on the incipient-phase composition for mixture
// bubble and dew points: the inner loop renews the composition from the ratio
// of feed to incipient fugacities at a fixed temperature and pressure, the
// outer loop moves the pressure (or temperature) until the renewed fractions
// sum to one.
#include "library/saturation/mixture_substitution.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/eos/limits_check.h"
#include "library/flash/density_solver.h"
#include "library/flash/iteration_history.h"
#include "library/properties/fugacities.h"
#include "library/properties/pressure.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr double kSingle12 = 1.2000000476837158;  // 1.2 in single precision
constexpr double kSpreadTc = 100.0;               // K between critical temperatures of a wide-boiling blend

// The feed phase has the given composition z; the incipient phase is the one
// whose composition is sought (the vapour of a bubble point, the liquid of a
// dew point).
struct Phases {
  bool bubble = true;
  CompVec inc{}, inc0{};
  double dfeed = 0.0, dinc = 0.0;
  int guess_feed = 0, guess_inc = 0;

  // The roots on their branches, without the saturation test.
  Root feed_root() const { return bubble ? Root::kLiquidBranch : Root::kVapourBranch; }
  Root inc_root() const { return bubble ? Root::kVapourBranch : Root::kLiquidBranch; }
};

std::size_t component_count() { return static_cast<std::size_t>(FLDCONST.nc); }

// Caller's liquid/vapour view of the two phases.
void to_output(const Phases& ph, const CompVec& z, double& dl, double& dv, CompVec& x, CompVec& y) {
  x = ph.bubble ? z : ph.inc;
  y = ph.bubble ? ph.inc : z;
  dl = ph.bubble ? ph.dfeed : ph.dinc;
  dv = ph.bubble ? ph.dinc : ph.dfeed;
}

void from_input(Phases& ph, double dl, double dv, const CompVec& x, const CompVec& y) {
  ph.inc = ph.bubble ? y : x;
  ph.dfeed = ph.bubble ? dl : dv;
  ph.dinc = ph.bubble ? dv : dl;
}

// A liquid-like and a vapour-like density of nearly equal pressure, which
// also replaces p; false when none was found.
bool renew_densities(double t, const CompVec& z, Phases& ph, double& p) {
  double pp = 0.0, dliq = 0.0, dvap = 0.0;
  int e = 0;
  std::string h;
  SATDINIT(t, ph.bubble ? z : ph.inc, ph.bubble ? ph.inc : z, pp, dliq, dvap, e, h);
  if (e > 0) return false;
  p = pp;
  ph.dfeed = ph.bubble ? dliq : dvap;
  ph.dinc = ph.bubble ? dvap : dliq;
  ph.guess_feed = ph.guess_inc = 1;
  return true;
}

bool feed_fugacities(double t, const CompVec& z, const Phases& ph, CompVec& f) {
  int e = 0;
  std::string h;
  FUGX(t, ph.dfeed, z, f, e, h);
  return e <= 0;
}

// One substitution step on the incipient composition; s is the sum of the
// unnormalised new fractions (1 at the saturation point). Every tenth pass
// without convergence averages the new composition with the old one, which
// damps an oscillation.
bool substitute(double t, Phases& ph, const CompVec& ffeed, double tol, int inner_pass, double& dprev, double& s,
                int& conv) {
  CompVec finc{};
  int e = 0;
  std::string h;
  FUGX(t, ph.dinc, ph.inc, finc, e, h);
  if (e > 0) return false;
  const CompVec previous = ph.inc;
  XINCIP(ph.inc, ffeed, finc, tol, dprev, s, conv, e, h);
  if (e > 0) return false;
  if (conv == 0 && inner_pass % 10 == 0) {
    for (std::size_t i = 1; i <= component_count(); ++i) ph.inc[i] = 0.5 * (ph.inc[i] + previous[i]);
  }
  return true;
}

// Both phases alike: the substitution has collapsed onto the feed.
bool trivial_solution(double dl, double dv, const CompVec& x, const CompVec& y) {
  return 0.99 * dl < dv && std::abs(x[1] - y[1]) < 0.1;
}

// The outer variable's history (value and 1 - S) and its next value.
class OuterPredictor {
 public:
  OuterPredictor() {
    double unused = 0.0;
    ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, state_, unused);
  }
  double next(double value, double residual, double proposal, int pass) {
    state_.xh[hist::kNewest] = value;
    state_.fh[hist::kNewest] = residual;
    state_.iter = pass;
    ITERPRED(calls_++ == 0 ? iterpred::kRecord : iterpred::kPredict, iterpred::kKeepPositive, iterpred::kStallLoose,
             state_, proposal);
    return proposal;
  }

 private:
  IterState state_{};
  int calls_ = 0;
};

bool wide_boiling(const CompVec& z) {
  double lo = 1e300, hi = -1e300;
  for (std::size_t i = 1; i <= component_count(); ++i) {
    if (z[i] <= 0.0) continue;
    lo = std::min(lo, FLDCONST.tcrit[i]);
    hi = std::max(hi, FLDCONST.tcrit[i]);
  }
  return hi - lo > kSpreadTc;
}

// Start values: the envelope splines when they exist, else the estimate from
// ideal K-values (then no density start values).
void start_values(int kind, double& t, double& p, const CompVec& z, Phases& ph) {
  int e = 0;
  std::string h;
  CompVec x = z, y = z;
  if (EnvelopeSplinesAvailable()) {
    const int kph = ph.bubble ? kPhaseLiquid : kPhaseVapour;
    double d = 0.0, d2 = 0.0, hh = 0.0, s = 0.0;
    SATGUESS(kph, kind <= kDewAtT ? kGuessGivenT : kGuessGivenP, kGuessUsual, 0, z, t, p, d, hh, s, d2, ph.inc, e, h);
    ph.dfeed = d;
    ph.dinc = d2;
    ph.guess_feed = ph.guess_inc = e > 0 ? 0 : 1;
    return;
  }
  SATKEST(kind, t, p, z, x, y, e, h);
  ph.inc = ph.bubble ? y : x;
  ph.guess_feed = ph.guess_inc = 0;
}

enum class Inner { kConverged, kOpen, kRestart };

// The inner loop at given temperature, with the remedies for a collapse onto
// the feed phase (wide-boiling blends: move the incipient composition towards
// the feed and renew both densities).
struct TrivialRemedy {
  bool spread = false;
  int count = 0;
  double weight = 0.0;
};

Inner inner_at_t(double t, double& p, const CompVec& z, double dmax, double tol, Phases& ph, TrivialRemedy& rem,
                 double& s, int& conv) {
  CompVec ffeed{};
  if (!feed_fugacities(t, z, ph, ffeed)) return Inner::kRestart;
  double dprev = 0.0;
  int e = 0;
  std::string h;
  for (int pass = 1; pass <= 50; ++pass) {
    DensityInto(t, p, ph.inc, ph.inc_root(), StartFromD(ph.guess_inc == 1), ph.dinc, e, h);
    if (e > 0) return Inner::kRestart;
    ph.guess_inc = 1;
    if (pass > 1 && std::abs(ph.dinc - dmax) < 1.0 && std::abs(ph.dfeed - dmax) > 10.0) {
      double other = 0.5 * ph.dinc;
      DensityInto(t, p, ph.inc, ph.inc_root(), DensityStart::kFromD, other, e, h);
      if (e <= 0 && std::abs(other - ph.dfeed) > 0.1) ph.dinc = other;
    }
    if (std::abs(ph.dfeed - ph.dinc) < 0.1) {
      bool remedied = false;
      if (rem.spread && ++rem.count <= 15) {
        for (std::size_t i = 1; i <= component_count(); ++i) {
          ph.inc[i] = (rem.weight * z[i] + ph.inc0[i]) / (rem.weight + 1.0);
        }
        rem.weight += 0.2;
        remedied = renew_densities(t, z, ph, p) && feed_fugacities(t, z, ph, ffeed) &&
                   std::abs(ph.dfeed - ph.dinc) >= 0.1;
      }
      if (!remedied) return Inner::kRestart;
    }
    if (!substitute(t, ph, ffeed, tol, pass, dprev, s, conv)) return Inner::kRestart;
    if (conv != 0) return Inner::kConverged;
  }
  return Inner::kOpen;
}

Inner inner_at_p(double t, double p, const CompVec& z, double dmax_eos, double tol, Phases& ph, double& s,
                 int& conv) {
  CompVec ffeed{};
  if (!feed_fugacities(t, z, ph, ffeed)) return Inner::kRestart;
  double dprev = 0.0;
  int e = 0;
  std::string h;
  for (int pass = 1; pass <= 70; ++pass) {
    DensityInto(t, p, ph.inc, ph.inc_root(), StartFromD(ph.guess_inc == 1), ph.dinc, e, h);
    if (e > 0 || std::abs(ph.dfeed - ph.dinc) < 0.01 || (!ph.bubble && ph.dinc < 0.01)) return Inner::kRestart;
    ph.guess_inc = 1;
    if (ph.dinc > kSingle12 * dmax_eos) {
      ph.dinc = dmax_eos;
      DensityInto(t, p, ph.inc, ph.inc_root(), DensityStart::kFromD, ph.dinc, e, h);
      if (e > 0) return Inner::kRestart;
    }
    if (!substitute(t, ph, ffeed, tol, pass, dprev, s, conv)) return Inner::kRestart;
    if (conv != 0) return Inner::kConverged;
  }
  return Inner::kOpen;
}

double incipient_dpdt(double t, const Phases& ph) {
  double dpdt = 0.0;
  PDERT(t, ph.dinc, ph.inc, dpdt);
  return dpdt;
}

}  // namespace

int SaturationBySubstitutionAtT(double t, const CompVec& z, int kph, const SatBounds& bounds, double& p, double& dl,
                                double& dv, CompVec& x, CompVec& y) {
  Phases ph;
  ph.bubble = std::abs(kph) == kPhaseLiquid;
  TrivialRemedy remedy;
  remedy.spread = wide_boiling(z);
  start_values(ph.bubble ? kBubbleAtT : kDewAtT, t, p, z, ph);
  p = std::min(p, 0.99 * bounds.pmax);
  ph.inc0 = ph.inc;
  // Failure moves the pressure into the feed phase's own region; a restart
  // after a collapse onto the feed moves it out of it.
  const double failure_factor = ph.bubble ? 1.05 : 0.95;
  const double restart_factor = ph.bubble ? 1.02 : 0.98;
  double tol = 1e-8;
  OuterPredictor predictor;
  int renewals = 0;
  for (int pass = 1; pass <= 25; ++pass) {
    TOLX10(tol, pass, 8, 12, 15, 0, 0);
    int e = 0;
    std::string h;
    DensityInto(t, p, z, ph.feed_root(), StartFromD(ph.guess_feed == 1), ph.dfeed, e, h);
    const bool no_liquid =
        ph.bubble && (ph.dfeed < 0.5 * bounds.dmax || (pass == 1 && ph.dfeed < 1.2 * bounds.dmax));
    if (e > 0 || no_liquid) {
      if (renewals >= 5 || (++renewals, !renew_densities(t, z, ph, p))) {
        p *= failure_factor;
        ph.guess_feed = ph.guess_inc = 0;
        continue;
      }
    }
    ph.guess_feed = 1;
    double s = 1.0;
    int conv = 0;
    const Inner inner = inner_at_t(t, p, z, bounds.dmax, tol, ph, remedy, s, conv);
    if (inner == Inner::kRestart) {
      ph.inc = ph.inc0;
      p /= restart_factor;
      ph.guess_inc = 0;
      continue;
    }
    const double dpdt = incipient_dpdt(t, ph);
    if ((dpdt <= 0.0 || dpdt > 1e10) && s > 20.0) return kSaturationAtTNotConverged;
    if (std::abs(1.0 - s) >= tol || conv == 0) {
      p = predictor.next(p, 1.0 - s, ph.bubble ? p / s : p * s, pass);
      continue;
    }
    to_output(ph, z, dl, dv, x, y);
    if (trivial_solution(dl, dv, x, y)) {
      return t >= bounds.tmax ? kTemperatureAboveCritical : kSaturationAtTNotConverged;
    }
    return 0;
  }
  return kSaturationAtTNotConverged;
}

int SaturationBySubstitutionAtP(double p, const CompVec& z, int kph, const SatBounds& bounds, bool caller_start,
                                double& t, double& dl, double& dv, CompVec& x, CompVec& y) {
  Phases ph;
  ph.bubble = kph == kPhaseLiquid;
  OuterPredictor predictor;
  if (caller_start) {
    from_input(ph, dl, dv, x, y);
    ph.guess_feed = ph.guess_inc = 1;
  } else {
    start_values(ph.bubble ? kBubbleAtP : kDewAtP, t, p, z, ph);
  }
  t = std::min(t, 0.99 * bounds.tmax);
  const double failure_factor = ph.bubble ? 0.995 : 1.005;
  const double restart_factor = ph.bubble ? 0.988 : 1.012;
  double tol = 1e-8;
  ph.inc0 = ph.inc;
  double tmin = 0.0, tmax_eos = 0.0, dmax_eos = 0.0, pmax_eos = 0.0;
  MODLIMIT("EOS", z, tmin, tmax_eos, dmax_eos, pmax_eos);
  const double dm = bounds.dmax;
  for (int pass = 1; pass <= 35; ++pass) {
    TOLX10(tol, pass, 8, 12, 15, 0, 0);
    int e = 0;
    std::string h;
    DensityInto(t, p, z, ph.feed_root(), StartFromD(ph.guess_feed == 1), ph.dfeed, e, h);
    if (e <= 0 && std::abs(ph.dfeed - dm) < 1.0 && std::abs(ph.dinc - dm) > 4.0) {
      ph.dfeed *= 1.5;
      DensityInto(t, p, z, ph.feed_root(), DensityStart::kFromD, ph.dfeed, e, h);
    }
    const bool first_unguided = pass == 1 && !caller_start;
    const bool no_liquid = ph.bubble && (ph.dfeed < 0.5 * dm || (first_unguided && ph.dfeed < 1.2 * dm));
    if (e > 0 || no_liquid) {
      t *= failure_factor;
      ph.guess_feed = ph.guess_inc = 0;
      continue;
    }
    ph.guess_feed = 1;
    double s = 1.0;
    int conv = 0;
    const Inner inner = inner_at_p(t, p, z, dmax_eos, tol, ph, s, conv);
    if (inner == Inner::kRestart) {
      ph.inc = ph.inc0;
      t /= restart_factor;
      ph.guess_inc = 0;
      continue;
    }
    if (incipient_dpdt(t, ph) <= 0.0) return kSaturationAtPNotConverged;
    if (std::abs(1.0 - s) >= tol || conv == 0) {
      t = predictor.next(t, 1.0 - s, t - bounds.tmax / 100.0, pass);
      continue;
    }
    to_output(ph, z, dl, dv, x, y);
    if (trivial_solution(dl, dv, x, y)) return p < bounds.pmax ? kSaturationAtPNotConverged : kPressureAboveCritical;
    return 0;
  }
  return kSaturationAtPNotConverged;
}

}  // namespace valmeko
