// Saturation at given entropy (SATS) and the entropy extremes along the
// saturation line (SATSMAX).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/auxiliary/melting.h"
#include "library/eos/limits_check.h"
#include "library/flash/argument_checks.h"
#include "library/flash/input_codes.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/branch_search.h"
#include "library/saturation/caloric_search.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kHalfStep = 0.1;  // K

// The cases of the root search: the part of the line searched. A negative
// case is the part beside that of its positive one; the cases of the melting
// and sublimation lines are their phase codes.
constexpr int kCaseLiquid = 1;                           // the liquid branch
constexpr int kCaseLiquidVapourSide = -1;                // its vapour side
constexpr int kCaseBetweenExtremes = 2;                  // the vapour between its minimum and maximum
constexpr int kCaseAboveMaximum = -2;                    // the vapour above the maximum
constexpr int kCaseMelting = kPhaseMelting;              // the melting line
constexpr int kCaseMeltingBelowExtreme = -kCaseMelting;  // the melting line below its extreme
constexpr int kCaseSublimation = kPhaseSublimation;      // the sublimation line
// A case of the liquid-vapour line (either side).
bool liquid_vapour_case(int cs) { return std::abs(cs) <= kCaseBetweenExtremes; }

double entropy(double t, double d, const CompVec& z) {
  double s = 0.0;
  SOFTD(t, d, z, s);
  return s;
}

bool known(const SaturationExtreme& e) { return e.t > 0.0; }

// First extreme to search: 0 when the saturated-liquid entropy falls along
// the melting line (it then has an extreme there), else 1.
int first_extreme(const CaloricSearch& c) {
  if (!c.pure()) return 1;
  const auto i = static_cast<std::size_t>(c.icomp);
  std::string herr;
  if (const int w = c.water_kind(); w > 0) {
    double t = kLowestTriplePointDensity, p = 0.0, d = 0.0;
    if (w == kFluidWater) {
      MELTH2O(t, p, d);
    } else {
      MELTD2O(t, p, d);
    }
    SATEXTCMN.sext[0] = SaturationExtreme{t, d, entropy(t, d, c.z), c.z};
    return 1;
  }
  const double ttp = FLDCONST.ttpn[i];
  const SatState bub = SaturationAtT(ttp, c.z, SatKind::kBubblePoint, herr);
  if (bub.ierr != 0) return 1;
  const double s1 = entropy(ttp, bub.dl, c.z);
  const SatState melt =
      SaturationAtT(ttp + 1.0, c.z, SatKind::kMeltingLine, herr, {ttp + 1.0, 0.0, 0.0, bub.dv, bub.x, bub.y});
  const double s2 = entropy(ttp + 1.0, melt.dl, c.z);
  return s2 < s1 && std::abs(melt.p) > 1e-10 ? 0 : 1;
}

// The highest temperature of the saturation line: Tmax, but for a mixture
// without envelope splines, whose Tmax lies well above its envelope.
double line_top(const CaloricSearch& c) {
  return c.pure() || EnvelopeSplinesAvailable() ? c.tmax : c.tmax / kMixtureBoundWidening;
}

// Extreme k (0 melting-line liquid, 1 vapour maximum, 2 vapour minimum).
void search_extreme(const CaloricSearch& c, int k) {
  const SatKind kind = k == 0 ? SatKind::kMeltingLine : SatKind::kDewPoint;
  const bool vapour = kind == SatKind::kDewPoint;
  // 0.300000012 and 0.699999988 are single-precision constants.
  double t = k == 0 ? c.tmin + c.tmin / 20.0
             : k == 1 ? line_top(c) - line_top(c) / 20.0
                      : 0.30000001192092896 * c.tmax + 0.69999998807907104 * c.tmin;
  IterState st;
  ResetHistory(st);
  double f = 0.0, dplus = 0.0, dminus = 0.0, splus = 0.0, sminus = 0.0;
  int ierr = 0, successes = 0;
  for (int it = 1; it <= 15; ++it) {
    std::string herr;
    const SatState plus = SaturationAtT(t + kHalfStep, c.z, kind, herr, {.ierr = ierr});
    ierr = plus.ierr;
    dplus = vapour ? plus.dv : plus.dl;
    if (ierr <= 0) {
      const SatState minus = SaturationAtT(t - kHalfStep, c.z, kind, herr, plus);
      ierr = minus.ierr;
      dminus = vapour ? minus.dv : minus.dl;
    }
    if (ierr > 0) {
      t += c.tmax / 100.0;
    } else {
      splus = entropy(t + kHalfStep, dplus, c.z);
      sminus = entropy(t - kHalfStep, dminus, c.z);
      f = splus - sminus;
      t = FeedHistory(st, successes == 0 ? iterpred::kRecord : iterpred::kPredict, t, f, it);
      if (successes++ == 0) t += c.tmax / 100.0;
    }
    if (t > c.tmax) t -= 50.0;
    if (t <= 0.0) t = 0.5 * c.tmax;
    if (ierr <= 0 && std::abs(f) < 1e-7) break;
  }
  if (ierr > 0 || std::abs(f) >= 1e-5) return;
  // The stored maximum is raised and the minimum lowered by a relative 1e-5,
  // so that the extreme itself is accepted by the range checks.
  const double factor = k == 1 ? 0.500005 : k == 2 ? 0.499995 : 0.5;
  SATEXTCMN.sext[k] = SaturationExtreme{t, 0.5 * (dplus + dminus), (splus + sminus) * factor, c.z};
}

// Two roots closer than this share of their temperature and density are
// one state found by two searches.
constexpr double kSameRoot = 1e-7;

struct SatsRoots {
  int n = 0;
  int k[3] = {0, 0, 0};
  double t[3] = {0.0, 0.0, 0.0}, p[3] = {0.0, 0.0, 0.0}, d[3] = {0.0, 0.0, 0.0};
  bool holds(const DensityRootSearch::Result& r) const {
    for (int i = 0; i < n; ++i) {
      if (std::abs(r.t - t[i]) <= kSameRoot * t[i] && std::abs(r.d - d[i]) <= kSameRoot * d[i]) return true;
    }
    return false;
  }
};

// The saturated vapour's entropies at the temperatures of the vapour
// maximum (s1) and minimum (s2), for a value between the two stored extremes.
// Those are widened by a relative 1e-5 for the range checks, and a value
// inside the widening lies beyond the line's own extreme: the parts that end
// there hold no root (R513A's vapour rises by only 0.003 J/(mol K) between its
// extremes, less than the widening).
struct ExtremesOnLine {
  bool known = false;
  double s1 = 0.0, s2 = 0.0;
};

struct EntropyCase {
  double s;
  const CaloricSearch& c;
  double sc;  // entropy at the upper bound
  double dl, sl, dv, sv;
  ExtremesOnLine line{};
};

// The saturated-vapour entropy at t; false when the dew point fails.
bool vapour_entropy_at(const CaloricSearch& c, double t, double& s) {
  std::string herr;
  const SatState dew = SaturationAtT(t, c.z, SatKind::kDewPoint, herr);
  if (StopsTheCall(dew.ierr)) return false;
  s = entropy(t, dew.dv, c.z);
  return true;
}

// The line's entropies at both vapour extremes, for s between their stored values.
ExtremesOnLine extremes_on_line(const CaloricSearch& c, double s) {
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  const SaturationExtreme& e2 = SATEXTCMN.sext[2];
  ExtremesOnLine line;
  if (!known(e1) || !known(e2) || s < e2.value || s > e1.value) return line;
  line.known = vapour_entropy_at(c, e1.t, line.s1) && vapour_entropy_at(c, e2.t, line.s2);
  return line;
}

// Whether the part of case cs can hold the root: the liquid branch with the
// vapour down to its maximum rises to s1, the vapour between the extremes
// falls from s1 to s2, the vapour below the minimum rises from s2.
bool part_holds(const EntropyCase& e, int cs) {
  if (!e.line.known) return true;
  switch (cs) {
    case kCaseLiquid:
      return e.s <= e.line.s1;
    case kCaseBetweenExtremes:
      return e.s >= e.line.s2 && e.s <= e.line.s1;
    case kCaseAboveMaximum:
      return e.s >= e.line.s2;
    default:
      return true;
  }
}

// Enters the known points of case cs into the search; returns its start
// density. A blend's kCaseLiquidVapourSide is its whole line.
double enter_case_points(const EntropyCase& e, int cs, DensityRootSearch& search) {
  const SaturationExtreme& e0 = SATEXTCMN.sext[0];
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  const SaturationExtreme& e2 = SATEXTCMN.sext[2];
  const double dmax = e.c.dmax;
  auto second = [&](double d, double v) {
    if (!ISZERO(d)) search.Enter(d, v);
  };
  switch (cs) {
    case kCaseLiquid:
      search.Enter(e.dl, e.sl);
      second(e1.d, e1.value);
      return 0.5 * (e.dl + dmax);
    case kCaseLiquidVapourSide:
      if (!e.c.pure()) {
        search.Enter(e.dl, e.sl);
        search.Enter(e.dv, e.sv);
        return 0.5 * (e.dv + dmax);
      }
      if (e.s > e.sc) {
        search.Enter(e.dv, e.sv);
      } else {
        search.Enter(e.dl, e.sl);
      }
      second(dmax, e.sc);
      return 0.5 * (e.dv + dmax);
    case kCaseBetweenExtremes:
      search.Enter(e2.d, e2.value);
      second(e1.d, e1.value);
      return 0.5 * (e2.d + e1.d);
    case kCaseAboveMaximum:
      search.Enter(e.dv, e.sv);
      if (e.s > e1.value) second(e2.d, e2.value);
      return 0.5 * (e2.d + e.dv);
    case kCaseMelting:
      search.Enter(e.dl, e.sl);
      return 1.01 * e.dl;
    case kCaseMeltingBelowExtreme:
      search.Enter(e.dl, e.sl);
      second(e0.d, e0.value);
      return 1.01 * e.dl;
    default:  // kCaseSublimation
      search.Enter(e.dv, e.sv);
      return 0.8 * e.dv;
  }
}

// Adds a converged root of case cs with its branch flag, a phase code (liquid,
// vapour, melting line, sublimation line).
void record_root(const DensityRootSearch::Result& r, int cs, double dmax, SatsRoots& roots) {
  const int ac = std::abs(cs);
  int flag = ac;
  if (roots.n == 0) {
    const int side = r.d >= dmax ? kPhaseLiquid : kPhaseVapour;
    flag = r.kr == kPhaseMelting ? kPhaseMelting : ac >= kPhaseMelting ? ac : side;
  } else if (roots.n == 1 && r.kr == kPhaseMelting) {
    flag = kPhaseMelting;
  }
  roots.k[roots.n] = flag, roots.t[roots.n] = r.t, roots.p[roots.n] = r.p, roots.d[roots.n] = r.d;
  ++roots.n;
}

// The root of case cs sought by temperature along its part of a pure
// fluid's line: the dense side (kCaseLiquid, or its vapour side below the
// entropy at the upper bound), the vapour between its minimum and maximum,
// the vapour from the low end to its minimum (kCaseAboveMaximum), or to the
// cut end when there is none (kCaseLiquidVapourSide). Without a vapour
// maximum the entropy at the upper bound only guesses the side: where the
// file's critical density lies off the equation's (SO2: 8.195 against some
// 8.078 mol/dm3), liquids near Tmax lie above it. The other side is then
// searched too; no root on both is none.
BranchRoot root_on_branch(const EntropyCase& e, int cs, DensityRootSearch::Result& out) {
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  const SaturationExtreme& e2 = SATEXTCMN.sext[2];
  const CaloricSearch& c = e.c;
  auto dense_side = [&] { return RootByTemperature(c, kLetterEntropy, e.s, kPhaseLiquid, c.tmin, e.sl, e1, out); };
  auto vapour_side = [&](const SaturationExtreme& top) {
    return RootByTemperature(c, kLetterEntropy, e.s, kPhaseVapour, c.tmin, e.sv, top, out);
  };
  if (cs == kCaseLiquid) return dense_side();
  if (cs == kCaseBetweenExtremes) {
    return RootByTemperature(c, kLetterEntropy, e.s, kPhaseVapour, e2.t, e2.value, e1, out);
  }
  if (cs == kCaseAboveMaximum) return vapour_side(e2);
  const bool dense_first = e.s < e.sc;
  const BranchRoot first = dense_first ? dense_side() : vapour_side({});
  if (first == BranchRoot::kFound) return first;
  const BranchRoot second = dense_first ? vapour_side({}) : dense_side();
  if (second == BranchRoot::kFound) return second;
  return first == BranchRoot::kNone && second == BranchRoot::kNone ? BranchRoot::kNone : BranchRoot::kFailed;
}

// One root search of case cs; false when it did not converge. A pure
// fluid's liquid-vapour root that the density search missed, or found off
// the value, is sought again by temperature (water's liquid near its density
// maximum; a density search that ran past the triple-point vapour), and
// when that fails too there is no root, not one off the value. A vapour
// part without the value holds no root, nor does the dense side between the
// cut ends but one the density search put at the top of the line.
bool search_case(const EntropyCase& e, int cs, SatsRoots& roots) {
  if (!part_holds(e, cs)) return true;
  const bool splines = EnvelopeSplinesAvailable();
  DensityRootSearch search(e.c, kLetterEntropy, e.s, cs == kCaseMelting ? kPhaseMelting : kPhaseNotGiven, splines);
  search.water_restart = e.c.water_kind() > 0;
  const double d0 = enter_case_points(e, cs, search);
  DensityRootSearch::Result r = search.Run(d0, 1, e.c.limit);
  if (e.c.pure() && liquid_vapour_case(cs) && !RootOnValue(e.c, kLetterEntropy, e.s, r)) {
    DensityRootSearch::Result by_t;
    const BranchRoot found = root_on_branch(e, cs, by_t);
    if (found == BranchRoot::kFound) {
      r = by_t;
    } else {
      r.converged = RootNearValue(e.c, kLetterEntropy, e.s, r, kNearValue) ||
                    (found == BranchRoot::kNone && RootAtTheTop(e.c, r));
    }
    if (found == BranchRoot::kNone && !r.converged) return true;
  }
  // A blend's density search that stopped off the value found no root.
  if (!e.c.pure() && !RootOnValue(e.c, kLetterEntropy, e.s, r)) r.converged = false;
  if (!r.converged || roots.n >= 3 || roots.holds(r)) return r.converged;
  record_root(r, cs, e.c.dmax, roots);
  return true;
}

// The saturation extremes of z, searched when those stored were searched
// for another composition (or none). A search that found no extreme is kept
// too: most blends have none, and each search costs some 90 saturation points.
void refresh_extremes(const CompVec& z) {
  if (ExtremeOf(SATEXTCMN.sext[1], z)) return;
  int jerr = 0;
  std::string jherr;
  SATSMAX(z, jerr, jherr);
}

// The low end of both branches: a mixture's from its lowest saturation
// states, a pure fluid's at its triple point (water's at the densest liquid).
LowEnd low_end(const CaloricSearch& c) {
  if (!c.pure() || c.pseudo_pure()) {
    return MixtureLowEnd(
        c, 0, [](double, double) { return 5.0; }, [](double, double) { return 5.0; });
  }
  const auto i = static_cast<std::size_t>(c.icomp);
  const int w = c.water_kind();
  const double dl = w == kFluidWater        ? kWaterMaxLiquidDensity
                    : w == kFluidHeavyWater ? kHeavyWaterMaxLiquidDensity
                                            : FLDCONST.dtpn[i];
  return LowEnd{c.tmin, dl, c.tmin, FLDCONST.dtpv[i]};
}

// The first case to search. The melting-line cases may move the liquid end
// to the stored extreme. A blend without a vapour maximum is searched along
// its whole line (kCaseLiquidVapourSide between both low ends), whose
// entropy rises from the bubble line's low end to the dew line's: its upper
// bound, widened beyond the envelope, tells no side of the line.
int first_case(EntropyCase& e, int kph) {
  const SaturationExtreme& e0 = SATEXTCMN.sext[0];
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  int cs = known(e1) ? kCaseLiquid : kCaseLiquidVapourSide;
  if (known(e1) && e.s > e1.value) cs = kCaseAboveMaximum;
  if (e.s < e.sc && (kph == kPhaseLiquid || (cs == kCaseLiquidVapourSide && e.c.pure()))) cs = kCaseLiquid;
  if (e.c.pure() && kph >= kPhaseMelting) {
    cs = kph;
    if (cs == kCaseMelting && known(e0)) {
      if (e.s < e.sl) {
        cs = kCaseMeltingBelowExtreme;
      } else {
        e.dl = e0.d, e.sl = e0.value;
      }
    }
  }
  return cs;
}

// An entropy outside the range of case cs; true with the error set.
// The low ends' own entropies are inside the range: their roots lie there.
bool entropy_out_of_range(const EntropyCase& e, int cs, int& ierr, std::string& herr) {
  const double s = e.s;
  const double tol = kValueResolved * ValueScale(kLetterEntropy, s, e.c.tmin);
  const SaturationExtreme& e0 = SATEXTCMN.sext[0];
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  if (std::abs(cs) == kCaseSublimation && s < e.sv - tol) {
    ERRSET(kEntropyBelowTriplePoint, 0, "", "", s, e.sv, 0.0, ierr, herr);
  } else if (cs == kCaseMelting && s < e.sl - tol) {
    ERRSET(kEntropyBelowMinimum, 0, "", "", s, e.sl, 0.0, ierr, herr);
  } else if (cs == kCaseMeltingBelowExtreme && s < e0.value) {
    ERRSET(kEntropyBelowMinimum, 0, "", "", s, e0.value, 0.0, ierr, herr);
  } else if (liquid_vapour_case(cs) && s > e1.value && s > e.sv + tol) {
    ERRSET(kEntropyAboveMaximum, 0, "", "", s, std::max(e.sv, e1.value), 0.0, ierr, herr);
  } else {
    return false;
  }
  return true;
}

// Searches case cs and those that follow it (the liquid branch, then, when
// both vapour extremes are known, between them above the vapour minimum;
// between the extremes, then above the maximum; the melting line below its
// extreme, then from it); false when any search failed. A root that an
// earlier search found already is not recorded again.
bool search_cases(EntropyCase& e, int cs, SatsRoots& roots) {
  const SaturationExtreme& e0 = SATEXTCMN.sext[0];
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  const SaturationExtreme& e2 = SATEXTCMN.sext[2];
  bool failed = false;
  for (;;) {
    failed = !search_case(e, cs, roots) || failed;
    if (cs == kCaseLiquid && known(e1) && !ISZERO(e2.value) && e.s > e2.value) {
      cs = kCaseBetweenExtremes;
    } else if (cs == kCaseBetweenExtremes) {
      cs = kCaseAboveMaximum;
    } else if (cs == kCaseMeltingBelowExtreme) {
      cs = kCaseMelting;
      e.dl = e0.d, e.sl = e0.value;
    } else {
      break;
    }
  }
  return !failed;
}

struct SatsOutputs {
  int& nroot;
  int &k1, &k2, &k3;
  double &t1, &p1, &d1, &t2, &p2, &d2, &t3, &p3, &d3;
};

void sats_body(double s, const CompVec& z, int kph, SatsRoots& roots, int& ierr, std::string& herr) {
  CaloricSearch c(z, true);
  double tlow = 0.0, plow = 0.0, dlow = 0.0, dvlow = 0.0;
  int jerr = 0;
  std::string jherr;
  SATLOWREF(kLowReferenceBoth, c.icomp, z, tlow, plow, dlow, dvlow, jerr, jherr);
  FLASHFLAGS.satfallback = 0;
  const double sc = entropy(c.tmax, c.dmax, z);
  refresh_extremes(z);
  const LowEnd low = low_end(c);
  EntropyCase e{s, c, sc, low.dl, entropy(low.tl, low.dl, z), low.dv, entropy(low.tv, low.dv, z)};
  const int cs = first_case(e, kph);
  if (entropy_out_of_range(e, cs, ierr, herr)) return;
  if (liquid_vapour_case(cs)) e.line = extremes_on_line(c, s);
  // An entropy inside the range has a root: finding none is a failure.
  if (!search_cases(e, cs, roots) || roots.n == 0) {
    ERRSET(kSaturationAtSNotConverged, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

}  // namespace

void SATSMAX(const CompVec& z, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  FLASHFLAGS.satfallback = 0;
  NestingGuard nesting;
  for (SaturationExtreme& e : SATEXTCMN.sext) e = SaturationExtreme{};
  const CaloricSearch c(z, false);
  for (int k = first_extreme(c); k <= 2; ++k) search_extreme(c, k);
  // Every row, found or not, belongs to the composition searched.
  for (SaturationExtreme& e : SATEXTCMN.sext) e.z = z;
}

void SATS(double s, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& k3, double& t3, double& p3, double& d3, int& ierr,
          std::string& herr) {
  if (!InputsUsable("SATS", {Finite("s", s)}, z, ierr, herr)) {
    return ClearOutputs(nroot, k1, t1, p1, d1, k2, t2, p2, d2, k3, t3, p3, d3);
  }
  ierr = 0;
  herr.clear();
  SatsRoots roots;
  {
    NestingGuard nesting;
    sats_body(s, z, kph, roots, ierr, herr);
  }
  nroot = roots.n;
  k1 = roots.k[0], t1 = roots.t[0], p1 = roots.p[0], d1 = roots.d[0];
  k2 = roots.k[1], t2 = roots.t[1], p2 = roots.p[1], d2 = roots.d[1];
  k3 = roots.k[2], t3 = roots.t[2], p3 = roots.p[2], d3 = roots.d[2];
  if (AtOuterLevel() && roots.n > 0) {
    const int last = std::max(roots.n - 1, 0);
    FLSHCHK("S5", roots.t[last], roots.d[last], roots.p[last], z, ierr, herr);
  }
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
