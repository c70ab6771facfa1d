// Saturation at given enthalpy or internal energy (SATH, SATE) and the
// maximum of the saturated-vapour enthalpy or energy (SATHMAX).
#include <cmath>
#include <cstddef>
#include <string>

#include "library/eos/limits_check.h"
#include "library/flash/argument_checks.h"
#include "library/flash/input_codes.h"
#include "library/properties/state_checks.h"
#include "library/saturation/branch_search.h"
#include "library/saturation/caloric_search.h"
#include "library/saturation/coexistence_newton.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kKnown = 1e-15;  // an extreme value of larger magnitude has been found
constexpr double kHalfStep = 0.1;  // K, half the temperature step of the derivative

SaturationExtreme& extreme_row(int iflag) {
  return iflag == kCaloricEnergy ? SATEXTCMN.emax : SATEXTCMN.hmax;
}

// The maximum is known for composition z; one found for another composition is forgotten.
bool known_for(int iflag, const CompVec& z) {
  SaturationExtreme& row = extreme_row(iflag);
  if (std::abs(row.value) > kKnown && ExtremeOf(row, z)) return true;
  row = SaturationExtreme{};
  return false;
}

// The dew point at t, the caller holding vapour density d; its ierr is that
// of SATT. Above the bound pressure a "dew point" is no point of the
// saturation line (a mixture far above its critical point can pair two dense
// phases there).
SatState saturated_vapour(const CaloricSearch& c, double t, double d) {
  std::string herr;
  SatState dew = SaturationAtT(t, c.z, SatKind::kDewPoint, herr, {.dv = d});
  if (!StopsTheCall(dew.ierr) && dew.p > c.pmax) dew.ierr = kFailedWithoutMessage;
  return dew;
}

// The value v and vapour density d of the line at t; returns the error code of
// SATT. A pure fluid's pair is put on the equation's own coexistence: SATT's
// stops some 1e-11 off it in density (1e-12 in h), a noise along the line
// that would hide where its flat maximum lies.
int line_value(const CaloricSearch& c, int code, double t, double& d, double& v) {
  const SatState dew = saturated_vapour(c, t, d);
  if (StopsTheCall(dew.ierr)) return dew.ierr;
  CoexistingPair pair{dew.dl, dew.dv};
  d = c.pure() && CoexistenceNewton(t, c.z, c.dmax, c.dmax, pair) ? pair.dv : dew.dv;
  v = CaloricValue(code, t, d, c.z);
  return dew.ierr;
}

// Golden section: the share of a part of the bracket at which the next point
// enters it, and the width in T, relative to T, at which the bracket is
// closed (the value's curvature leaves some 1e-15 of it across that width).
constexpr double kGoldenShare = 0.38196601125010515;  // (3 - sqrt 5) / 2
constexpr double kClosedWidth = 1e-8;

struct LinePoint {
  double t = 0.0, d = 0.0, v = 0.0;
};

// The maximum of the line's value between t - kHalfStep and t + kHalfStep, by
// golden section; returns the error code of a SATT call that failed. top.t
// stays 0 when the middle is not above both ends (the maximum lies outside).
// The value is flat at the maximum: T is fixed only to some
// sqrt(2 eps |v| / |v''|), 1e-5 K for a rounding eps of 1e-15.
int maximum_on_line(const CaloricSearch& c, int code, double t, double d, LinePoint& top) {
  LinePoint lo{t - kHalfStep, d}, hi{t + kHalfStep, d}, mid{t, d};
  for (LinePoint* p : {&lo, &hi, &mid}) {
    const int ierr = line_value(c, code, p->t, p->d, p->v);
    if (StopsTheCall(ierr)) return ierr;
  }
  if (!(mid.v >= lo.v && mid.v >= hi.v)) return 0;
  while (hi.t - lo.t > kClosedWidth * t) {
    // The new point goes into the larger of the two parts.
    const bool upper = hi.t - mid.t > mid.t - lo.t;
    LinePoint trial{upper ? mid.t + kGoldenShare * (hi.t - mid.t) : mid.t - kGoldenShare * (mid.t - lo.t), mid.d};
    const int ierr = line_value(c, code, trial.t, trial.d, trial.v);
    if (StopsTheCall(ierr)) return ierr;
    if (trial.v > mid.v) {
      (upper ? lo : hi) = mid;
      mid = trial;
    } else {
      (upper ? hi : lo) = trial;
    }
  }
  top = mid;
  return 0;
}

// The maximum search of SATHMAX: the extremum located where the value's
// slope over 2 kHalfStep vanishes, then the line's value maximised around it.
// Returns the ierr of the last SATT call.
int search_maximum(const CaloricSearch& c, int iflag) {
  const int code = iflag == kCaloricEnergy ? kLetterEnergy : kLetterEnthalpy;
  IterState st;
  ResetHistory(st);
  double t = 0.9 * c.tmax;
  if (EnvelopeSplinesAvailable() && iflag == kCaloricEnthalpy) {
    double p = 0.0, d = 0.0, h = 0.0, s = 0.0, d2 = 0.0;
    CompVec xinc{};
    int gerr = 0;
    std::string gherr;
    SATGUESS(kPhaseVapour, kGuessEnthalpyExtreme, kGuessUsual, 0, c.z, t, p, d, h, s, d2, xinc, gerr, gherr);
    if (t < c.tmin) t = 0.8 * c.tmax;
  }
  double tbest = 0.0, tlast = t, f = 0.0, dplus = 0.0, dminus = 0.0;
  int failures = 0, successes = 0, ierr = 0;
  for (int it = 1; it <= 40; ++it) {
    if ((it == 20 || it == 25 || it == 30) && !(st.haveNeg && st.havePos)) t = 0.5 * (tbest + c.tmax);
    const SatState plus = saturated_vapour(c, t + kHalfStep, dplus);
    dplus = plus.dv, ierr = plus.ierr;
    if (!StopsTheCall(ierr)) {
      const SatState minus = saturated_vapour(c, t - kHalfStep, dminus);
      dminus = minus.dv, ierr = minus.ierr;
    }
    if (StopsTheCall(ierr)) {
      ++failures;
      t = failures % 2 == 0 ? tlast * (1.0 + 0.01 * failures) : tlast * (1.0 - 0.02 * failures);
      if (t > (c.pure() ? c.tmax : c.tmax + 50.0)) t -= 50.0;
      continue;
    }
    failures = 0;
    tlast = t;
    if (t > tbest) tbest = t;
    f = CaloricValue(code, t + kHalfStep, dplus, c.z) - CaloricValue(code, t - kHalfStep, dminus, c.z);
    t = FeedHistory(st, successes == 0 ? iterpred::kRecord : iterpred::kPredict, t, f, it);
    if (successes++ == 0) t += c.tmax / 100.0;
    if (f != 0.0 && std::abs(f) < 1e-5) break;
  }
  if (IsError(ierr) || !(std::abs(f) < 0.001)) return ierr;
  LinePoint top;
  ierr = maximum_on_line(c, code, t, 0.5 * (dplus + dminus), top);
  if (top.t > 0.0) extreme_row(iflag) = SaturationExtreme{top.t, top.d, top.v, c.z};
  return ierr;
}

struct Roots {
  int n = 0;
  int k[3] = {0, 0, 0};
  double t[3] = {0.0, 0.0, 0.0}, p[3] = {0.0, 0.0, 0.0}, d[3] = {0.0, 0.0, 0.0};
  void add(int flag, const DensityRootSearch::Result& r) {
    if (n >= 3) return;
    k[n] = flag, t[n] = r.t, p[n] = r.p, d[n] = r.d;
    ++n;
  }
};

// A blend's root by temperature (no envelope splines); false when the
// density search must take it.
bool blend_root_by_temperature(const CaloricSearch& c, int code, double h, int m, const LowEnd& low,
                               const SaturationExtreme& hmax, DensityRootSearch::Result& r) {
  const bool liquid = m == kPhaseLiquid;
  if (c.pure() || EnvelopeSplinesAvailable() || !((liquid ? low.dl : low.dv) > 0.0)) return false;
  return BlendRootByTemperature(c, code, h, m, liquid ? low.tl : low.tv, hmax, r) == BranchRoot::kFound;
}

// Steps 7 and 8 of the enthalpy search: the root or roots for mode m. A pure
// fluid's liquid-vapour root that the density search missed, or found off
// the value, is sought again by temperature; when that fails too, there is
// no root, not one off the value.
int enthalpy_roots(const CaloricSearch& c, int code, double h, int m, const LowEnd& low, double hl, double hv,
                   const SaturationExtreme& hmax, Roots& roots) {
  // The triple-point vapour's own value has its root at that end.
  const bool vapour_too = m == kPhaseLiquid && h >= hv - kValueResolved * ValueScale(code, hv, low.tv);
  int remembered = 0;
  const bool splines = EnvelopeSplinesAvailable() && FLASHFLAGS.energy == kCaloricEnthalpy;
  for (;;) {
    DensityRootSearch search(c, code, h, m, splines);
    search.critical_stop = true;
    double d0 = 0.0;
    if (m == kPhaseLiquid || m == kPhaseMelting) {
      search.Enter(low.dl, hl);
    } else {
      search.Enter(low.dv, hv);
    }
    if (m == kPhaseMelting) {
      d0 = 1.1 * FLDCONST.dtpn[static_cast<std::size_t>(c.icomp)];
    } else if (m == kPhaseSublimation) {
      d0 = 0.8 * FLDCONST.dtpv[static_cast<std::size_t>(c.icomp)];
    } else {
      search.Enter(hmax.d, hmax.value);
      d0 = m == kPhaseLiquid ? 0.5 * (c.dmax + low.dl) : 0.5 * hmax.d;
    }
    DensityRootSearch::Result r;
    if (!blend_root_by_temperature(c, code, h, m, low, hmax, r)) r = search.Run(d0, 1, c.limit);
    bool none = false;
    // Next to the vapour's maximum the two roots nearly meet, the density
    // search's closing secant gains little per step and leaves them up to
    // 1e-9 of h off: a root is kept as it stands only when it carries h as
    // closely as the search by temperature resolves it.
    if (c.pure() && m <= kPhaseVapour && !RootNearValue(c, code, h, r, kValueResolved)) {
      const bool dense = m == kPhaseLiquid;
      DensityRootSearch::Result by_t;
      const BranchRoot found =
          RootByTemperature(c, code, h, m, dense ? low.tl : low.tv, dense ? hl : hv, hmax, by_t);
      // A root off its value is none. Between the cut ends the dense side
      // holds no root but one the density search put at the top of the line,
      // nor does the vapour outside its part's values.
      if (found == BranchRoot::kFound) {
        // Next to Tmax the search by temperature meets the value less
        // closely than the density search may have: the closer root stands.
        const auto miss = [&](const DensityRootSearch::Result& x) {
          return std::abs(CaloricValue(code, x.t, x.d, c.z) - h);
        };
        if (!RootOnValue(c, code, h, r) || miss(by_t) < miss(r)) r = by_t;
      } else {
        r.converged = RootNearValue(c, code, h, r, kNearValue) ||
                      (found == BranchRoot::kNone && RootAtTheTop(c, r));
      }
      none = found == BranchRoot::kNone && !r.converged;
    }
    if (r.converged) {
      const int flag = roots.n == 0 ? (m >= kPhaseMelting ? m : (r.d >= c.dmax ? kPhaseLiquid : kPhaseVapour)) : m;
      roots.add(flag, r);
    } else if (!(m == kPhaseLiquid && vapour_too)) {
      return kSaturationAtHNotConverged;
    } else if (!none) {
      remembered = kSaturationAtHNotConverged;
    }
    if (m == kPhaseLiquid && vapour_too) {
      m = kPhaseVapour;
      continue;
    }
    return remembered;
  }
}

struct SathOutputs {
  int& nroot;
  int &k1, &k2;
  double &t1, &p1, &d1, &t2, &p2, &d2;
};

void sath_body(double h, const CompVec& z, int kph, SathOutputs& o, int& ierr, std::string& herr) {
  const int code = FLASHFLAGS.energy == kCaloricEnergy ? kLetterEnergy : kLetterEnthalpy;
  CaloricSearch c(z, true);
  double tl = 0.0, pl = 0.0, dl = 0.0, dv = 0.0;
  int jerr = 0;
  std::string jherr;
  if (c.pure()) SATLOWREF(kLowReferenceComponent, c.icomp, z, tl, pl, dl, dv, jerr, jherr);
  FLASHFLAGS.satfallback = 0;
  if (kph >= kPhaseMelting && !c.pure()) return;
  const int m = kph < kPhaseMelting ? kPhaseLiquid : kph;
  SaturationExtreme hmax{};
  if (FLASHFLAGS.energy == kCaloricEnthalpy || FLASHFLAGS.energy == kCaloricEnergy) {
    const int iflag = FLASHFLAGS.energy;
    if (!known_for(iflag, z)) {
      const int serr = search_maximum(c, iflag);
      if (StopsTheCall(serr)) {
        ierr = serr;
        return;
      }
    }
    // Without the maximum no h can be placed against it: a search that did not
    // converge is a failure to converge, not an h above a maximum of 0.
    if (!known_for(iflag, z)) {
      ERRSET(kSaturationAtHNotConverged, 0, "", "", h, 0.0, 0.0, ierr, herr);
      return;
    }
    hmax = extreme_row(iflag);
  }
  if (h > hmax.value && m != kPhaseMelting) {
    ERRSET(kEnthalpyAboveMaximum, 0, "", "", h, hmax.value, 0.0, ierr, herr);
    return;
  }
  LowEnd low;
  if (!c.pure() || c.pseudo_pure()) {
    low = MixtureLowEnd(
        c, 11, [](double t, double tmax) { return (tmax - t) / 20.0; },
        [](double t, double tmax) { return (tmax - t) / 10.0; });
  } else {
    const auto s = static_cast<std::size_t>(c.icomp);
    low = LowEnd{c.tmin, FLDCONST.dtpn[s], c.tmin, FLDCONST.dtpv[s]};
  }
  const double hl = CaloricValue(code, low.tl, low.dl, z), hv = CaloricValue(code, low.tv, low.dv, z);
  // The low ends' own values are inside the range: their roots lie there.
  if (m == kPhaseSublimation && h > hv + kValueResolved * ValueScale(code, hv, low.tv)) {
    ERRSET(kEnthalpyAboveTriplePoint, 0, "", "", h, hv, 0.0, ierr, herr);
    return;
  }
  if (m != kPhaseSublimation && h < hl - kValueResolved * ValueScale(code, hl, low.tl)) {
    ERRSET(kEnthalpyBelowTriplePoint, 0, "", "", h, hl, 0.0, ierr, herr);
    return;
  }
  Roots roots;
  const int failure = enthalpy_roots(c, code, h, m, low, hl, hv, hmax, roots);
  o.nroot = roots.n;
  o.k1 = roots.k[0], o.t1 = roots.t[0], o.p1 = roots.p[0], o.d1 = roots.d[0];
  o.k2 = roots.k[1], o.t2 = roots.t[1], o.p2 = roots.p[1], o.d2 = roots.d[1];
  if (failure != 0) ERRSET(failure, 0, "", "", h, 0.0, 0.0, ierr, herr);
}

// The last state found, for the final check.
void final_check(const SathOutputs& o, const CompVec& z, int& ierr, std::string& herr) {
  if (!AtOuterLevel() || o.nroot == 0) return;
  const bool second = o.nroot >= 2;
  FLSHCHK("S4", second ? o.t2 : o.t1, second ? o.d2 : o.d1, second ? o.p2 : o.p1, z, ierr, herr);
}

void replace_first(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t pos = s.find(from);
  if (pos == std::string::npos) return;
  const std::size_t length = s.size();
  s.replace(pos, from.size(), to);
  if (s.size() < length) s.append(length - s.size(), ' ');
}

}  // namespace

void SATHMAX(const CompVec& z, int iflag, double& vmax, double& t, double& d, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  {
    NestingGuard nesting;
    if (!known_for(iflag, z)) {
      CaloricSearch c(z, false);
      const int serr = search_maximum(c, iflag);
      if (StopsTheCall(serr)) ierr = serr;
      // A search that ended without the maximum returns no value as one.
      if (ierr == 0 && !known_for(iflag, z)) {
        ERRSET(kIterationNotConverged, 0, "SATHMAX", " ", 0.0, 0.0, 0.0, ierr, herr);
      }
    }
  }
  const SaturationExtreme& row = extreme_row(iflag);
  const bool known = std::abs(row.value) > kKnown;
  vmax = row.value;
  t = known ? row.t : 300.0;
  d = row.d;
  GETERRMSG(ierr, herr);
}

void SATH(double h, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& ierr, std::string& herr) {
  const bool energy = FLASHFLAGS.energy == kCaloricEnergy;
  if (!InputsUsable(energy ? "SATE" : "SATH", {Finite(energy ? "e" : "h", h)}, z, ierr, herr)) {
    return ClearOutputs(nroot, k1, t1, p1, d1, k2, t2, p2, d2);
  }
  SathOutputs o{nroot, k1, k2, t1, p1, d1, t2, p2, d2};
  nroot = k1 = k2 = 0;
  t1 = p1 = d1 = t2 = p2 = d2 = 0.0;
  ierr = 0;
  herr.clear();
  {
    NestingGuard nesting;
    sath_body(h, z, kph, o, ierr, herr);
  }
  final_check(o, z, ierr, herr);
  GETERRMSG(ierr, herr);
}

void SATE(double e, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& ierr, std::string& herr) {
  {
    SwitchGuard energy(FLASHFLAGS.energy, kCaloricEnergy, kCaloricEnthalpy);
    SATH(e, z, kph, nroot, k1, t1, p1, d1, k2, t2, p2, d2, ierr, herr);
  }
  if (ierr == 0) return;
  replace_first(herr, "SATH", "SATE");
  replace_first(herr, "h =", "e =");
  replace_first(herr, "enthalpy", "energy");
}

}  // namespace valmeko
