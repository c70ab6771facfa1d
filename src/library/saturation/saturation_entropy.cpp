// Saturation at given entropy (SATS) and the entropy extremes along the
// saturation line (SATSMAX).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/flash/argument_checks.h"
#include "library/auxiliary/melting.h"
#include "library/eos/limits_check.h"
#include "library/services/flash_flags.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/caloric_search.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_internal.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kEntropyCode = 19;
constexpr double kHalfStep = 0.1;  // K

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
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  if (const int w = c.water_kind(); w > 0) {
    double t = kLowestTriplePointDensity, p = 0.0, d = 0.0;
    if (w == 1) {
      MELTH2O(t, p, d);
    } else {
      MELTD2O(t, p, d);
    }
    SATEXTCMN.sext[0] = SaturationExtreme{t, d, entropy(t, d, c.z), c.z};
    return 1;
  }
  const double ttp = FLDCONST.ttpn[i];
  double p = 0.0, dl = 0.0, dv = 0.0;
  SATT(ttp, c.z, 1, p, dl, dv, x, y, ierr, herr);
  if (ierr != 0) return 1;
  const double s1 = entropy(ttp, dl, c.z);
  double pm = 0.0, dm = 0.0;
  SATT(ttp + 1.0, c.z, 3, pm, dm, dv, x, y, ierr, herr);
  const double s2 = entropy(ttp + 1.0, dm, c.z);
  return s2 < s1 && std::abs(pm) > 1e-10 ? 0 : 1;
}

// Extreme k (0 melting-line liquid, 1 vapour maximum, 2 vapour minimum).
void search_extreme(const CaloricSearch& c, int k) {
  const int kph = k == 0 ? 3 : 2;
  // 0.300000012 and 0.699999988 are single-precision constants.
  double t = k == 0 ? c.tmin + c.tmin / 20.0
             : k == 1 ? c.tmax - c.tmax / 20.0
                      : 0.30000001192092896 * c.tmax + 0.69999998807907104 * c.tmin;
  IterState st;
  ResetHistory(st);
  double f = 0.0, dplus = 0.0, dminus = 0.0, splus = 0.0, sminus = 0.0;
  int ierr = 0, successes = 0;
  for (int it = 1; it <= 15; ++it) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    std::string herr;
    SATT(t + kHalfStep, c.z, kph, p, dl, dv, x, y, ierr, herr);
    dplus = kph == 2 ? dv : dl;
    if (ierr <= 0) {
      SATT(t - kHalfStep, c.z, kph, p, dl, dv, x, y, ierr, herr);
      dminus = kph == 2 ? dv : dl;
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

struct SatsRoots {
  int n = 0;
  int k[3] = {0, 0, 0};
  double t[3] = {0.0, 0.0, 0.0}, p[3] = {0.0, 0.0, 0.0}, d[3] = {0.0, 0.0, 0.0};
};

struct EntropyCase {
  double s;
  const CaloricSearch& c;
  double sc;  // entropy at the upper bound
  double dl, sl, dv, sv;
};

// One root search of case cs; false when it did not converge.
bool search_case(const EntropyCase& e, int cs, SatsRoots& roots) {
  const SaturationExtreme& e0 = SATEXTCMN.sext[0];
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  const SaturationExtreme& e2 = SATEXTCMN.sext[2];
  const double dmax = e.c.dmax;
  const bool splines = EnvelopeSplinesAvailable();
  DensityRootSearch search(e.c, kEntropyCode, e.s, cs == 3 ? 3 : 0, splines);
  search.water_restart = e.c.water_kind() > 0;
  auto second = [&](double d, double v) {
    if (!ISZERO(d)) search.Enter(d, v);
  };
  double d0 = 0.0;
  switch (cs) {
    case 1:
      search.Enter(e.dl, e.sl);
      second(e1.d, e1.value);
      d0 = 0.5 * (e.dl + dmax);
      break;
    case -1:
      if (e.s > e.sc) {
        search.Enter(e.dv, e.sv);
      } else {
        search.Enter(e.dl, e.sl);
      }
      second(dmax, e.sc);
      d0 = 0.5 * (e.dv + dmax);
      break;
    case 2:
      search.Enter(e2.d, e2.value);
      second(e1.d, e1.value);
      d0 = 0.5 * (e2.d + e1.d);
      break;
    case -2:
      search.Enter(e.dv, e.sv);
      if (e.s > e1.value) second(e2.d, e2.value);
      d0 = 0.5 * (e2.d + e.dv);
      break;
    case 3:
      search.Enter(e.dl, e.sl);
      d0 = 1.01 * e.dl;
      break;
    case -3:
      search.Enter(e.dl, e.sl);
      second(e0.d, e0.value);
      d0 = 1.01 * e.dl;
      break;
    default:  // 4, -4: the sublimation line
      search.Enter(e.dv, e.sv);
      d0 = 0.8 * e.dv;
      break;
  }
  const DensityRootSearch::Result r = search.Run(d0, 1, e.c.limit);
  if (!r.converged || roots.n >= 3) return r.converged;
  const int ac = std::abs(cs);
  int flag = ac;
  if (roots.n == 0) {
    flag = r.kr == 3 ? 3 : ac >= 3 ? ac : (r.d >= dmax ? 1 : 2);
  } else if (roots.n == 1 && r.kr == 3) {
    flag = 3;
  }
  roots.k[roots.n] = flag, roots.t[roots.n] = r.t, roots.p[roots.n] = r.p, roots.d[roots.n] = r.d;
  ++roots.n;
  return true;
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
  SATLOWREF(0, c.icomp, z, tlow, plow, dlow, dvlow, jerr, jherr);
  FLASHFLAGS.satfallback = 0;
  const double sc = entropy(c.tmax, c.dmax, z);
  if (!known(SATEXTCMN.sext[1]) || !ExtremeOf(SATEXTCMN.sext[1], z)) {
    // Extremes of another composition are no extremes of this one.
    for (SaturationExtreme& e : SATEXTCMN.sext) e = SaturationExtreme{};
    SATSMAX(z, jerr, jherr);
  }
  const SaturationExtreme& e0 = SATEXTCMN.sext[0];
  const SaturationExtreme& e1 = SATEXTCMN.sext[1];
  const SaturationExtreme& e2 = SATEXTCMN.sext[2];

  LowEnd low;
  if (!c.pure() || c.pseudo_pure()) {
    low = MixtureLowEnd(
        c, 0, [](double, double) { return 5.0; }, [](double, double) { return 5.0; });
  } else {
    const auto i = static_cast<std::size_t>(c.icomp);
    const int w = c.water_kind();
    const double dl = w == 1 ? kWaterMaxLiquidDensity : w == 3 ? kHeavyWaterMaxLiquidDensity : FLDCONST.dtpn[i];
    low = LowEnd{c.tmin, dl, c.tmin, FLDCONST.dtpv[i]};
  }
  EntropyCase e{s, c, sc, low.dl, entropy(low.tl, low.dl, z), low.dv, entropy(low.tv, low.dv, z)};

  int cs = known(e1) ? 1 : -1;
  if (known(e1) && s > e1.value) cs = -2;
  if (s < sc && (kph == 1 || cs == -1)) cs = 1;
  if (c.pure() && kph >= 3) {
    cs = kph;
    if (cs == 3 && known(e0)) {
      if (s < e.sl) {
        cs = -3;
      } else {
        e.dl = e0.d, e.sl = e0.value;
      }
    }
  }
  if (std::abs(cs) == 4 && s < e.sv) return ERRSET(kEntropyBelowTriplePoint, 0, "", "", s, e.sv, 0.0, ierr, herr);
  if (cs == 3 && s < e.sl) return ERRSET(kEntropyBelowMinimum, 0, "", "", s, e.sl, 0.0, ierr, herr);
  if (cs == -3 && s < e0.value) return ERRSET(kEntropyBelowMinimum, 0, "", "", s, e0.value, 0.0, ierr, herr);
  if (std::abs(cs) <= 2 && s > e1.value && s > e.sv) {
    return ERRSET(kEntropyAboveMaximum, 0, "", "", s, std::max(e.sv, e1.value), 0.0, ierr, herr);
  }
  bool failed = false;
  for (;;) {
    failed = !search_case(e, cs, roots) || failed;
    if (cs == 1 && !ISZERO(e2.value) && s > e2.value) {
      cs = 2;
    } else if (cs == 2) {
      cs = -2;
    } else if (cs == -3) {
      cs = 3;
      e.dl = e0.d, e.sl = e0.value;
    } else {
      break;
    }
  }
  if (failed) ERRSET(kSaturationAtSNotConverged, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

void SATSMAX(const CompVec& z, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  FLASHFLAGS.satfallback = 0;
  NestingGuard nesting;
  const CaloricSearch c(z, false);
  for (int k = first_extreme(c); k <= 2; ++k) search_extreme(c, k);
}

void SATS(double s, const CompVec& z, int kph, int& nroot, int& k1, double& t1, double& p1, double& d1, int& k2,
          double& t2, double& p2, double& d2, int& k3, double& t3, double& p3, double& d3, int& ierr,
          std::string& herr) {
  if (!InputsUsable("SATS", {Finite("s", s)}, z, ierr, herr)) return;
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
  if (FLASHFLAGS.nesting == 0 && roots.n > 0) {
    const int last = std::max(roots.n - 1, 0);
    FLSHCHK("S5", roots.t[last], roots.d[last], roots.p[last], z, ierr, herr);
  }
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
