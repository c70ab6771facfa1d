// Saturation at given density (SATD): the state on the liquid or vapour
// branch, the melting line or the sublimation line whose density of the
// matching phase equals the given one.
#include <cmath>
#include <string>
#include <utility>

#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/properties/state_checks.h"
#include "library/saturation/density_saturation_memo.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/line_cut_gap.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_density_work.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace satd {

// Next to the top of a pure fluid's line SATT's pair is the saturation
// store's, matched in T to 1e-9 K, which there moves D by up to some 1e-5 in
// ln D: T and the other density are solved from D itself (Newton's iteration
// on the pair with D fixed), so that the answer carries D to the rounding.
// False (r unchanged) elsewhere or where that iteration fails.
bool onto_given_density(const SatDCall& c, SatDResult& r) {
  const bool liquid = c.kr == kPhaseLiquid;
  if (c.icomp < 1 || (!liquid && c.kr != kPhaseVapour) || !(r.t > kTopBand * c.tm)) return false;
  double t = r.t, p = r.p, other = liquid ? r.dv : r.dl;
  if (!PolishSaturationAtDensity(c.d, c.z, liquid, t, p, other)) return false;
  r.t = t, r.p = p;
  r.dl = liquid ? c.d : other;
  r.dv = liquid ? other : c.d;
  return true;
}

}  // namespace satd

namespace {

using namespace satd;

constexpr int kBelowTriplePointVapour = 2;  // sub-codes of the range message
constexpr int kAboveTriplePointLiquid = 4;

// The state returned with an error: the triple point on the melting branch,
// else the critical point of the composition.
void special_result(const SatDCall& c, SatDResult& r) {
  r.x = c.z;
  r.y = c.z;
  if (c.kr == kPhaseMelting && c.icomp > 0) {
    const auto s = slot(c.icomp);
    r.t = FLDCONST.ttpn[s], r.p = FLDCONST.ptpn[s], r.dl = FLDCONST.dtpn[s], r.dv = FLDCONST.dtpv[s];
  } else {
    r.t = c.tm, r.p = c.pm, r.dl = r.dv = c.dm;
  }
}

// Step D3: which branch the density belongs to, parted at the line's top.
// True when D is the top's density.
bool select_root(SatDCall& c) {
  c.kr = c.d >= c.dtop ? kPhaseLiquid : kPhaseVapour;
  if (c.icomp < 1) return false;
  const auto s = slot(c.icomp);
  if (c.d < FLDCONST.dtpv[s]) c.kr = kPhaseSublimation;
  if (c.d > FLDCONST.dtpn[s] && c.dm < FLDCONST.dtpn[s]) c.kr = kPhaseMelting;
  if (const int w = water_kind(c.icomp); w > 0) {
    const double dmax = w == kFluidWater ? kWaterMaxLiquidDensity : kHeavyWaterMaxLiquidDensity;
    if (c.kph != kPhaseMelting && c.d > c.dtop && c.d <= dmax) c.kr = kPhaseLiquid;
    c.water_band = c.kph != kPhaseMelting && c.d > FLDCONST.dtpn[s] && c.d <= dmax;
    c.lower_water_root = c.water_band && c.kph == kPhaseLiquidUnchecked;
  }
  return std::abs(c.dtop - c.d) < 0.001;
}

// Step D5: start temperature and pressure.
void start_values(SatDCall& c, double& t, double& p) {
  double d = c.d, h = 0.0, s = 0.0, d2 = 0.0;
  CompVec xinc{};
  int gerr = 0;
  std::string gherr;
  SATGUESS(c.kr, kGuessGivenD, kGuessUsual, 0, c.z, t, p, d, h, s, d2, xinc, gerr, gherr);
  if (t > 1.5 * c.tm && p > 10.0 * c.pm) c.count_failures = true;
  if (gerr > 0 && (std::abs(t) <= c.tmin || std::abs(t) >= c.tm)) t = 0.5 * (c.tm + c.tmin);
  if (std::abs(t) < c.tmin) t = 0.5 * (c.tmin + std::abs(t));
  if (c.water_band) t = FLDCONST.ttpn[slot(c.icomp)] + 2.0;  // both roots start from the colder
}

// Step D7: densities beyond the triple point need a melting or sublimation
// line; water's two-temperature liquid densities are saturated ones.
bool outside_lines(const SatDCall& c, int& ierr, std::string& herr) {
  if (FLASHFLAGS.ignorebounds != 0 || FLASHFLAGS.boundsskip != 0 || c.water_band) return false;
  const auto s = slot(c.icomp);
  if (same_code(MODELCODES.code[s][kModelMlt], kStandardModel) && c.d > FLDCONST.dtpn[s]) {
    ERRSET(kDensityOutOfRange, kAboveTriplePointLiquid, "SATD", "", c.d, FLDCONST.dtpn[s], 0.0, ierr, herr);
    return true;
  }
  if (same_code(MODELCODES.code[s][kModelSbl], kStandardModel) && c.d < FLDCONST.dtpv[s]) {
    ERRSET(kDensityOutOfRange, kBelowTriplePointVapour, "SATD", "", c.d, FLDCONST.dtpv[s], 0.0, ierr, herr);
    return true;
  }
  return false;
}

Outcome solve(SatDCall& c, SatDResult& r, int& ierr, std::string& herr) {
  const bool at_critical = select_root(c);
  if (at_critical) return Outcome::kFailed;  // the critical result, no error
  if (c.d <= 0.0) {
    const double dtrp = c.icomp > 0 ? FLDCONST.dtpv[slot(c.icomp)] : 0.0;
    ERRSET(kDensityOutOfRange, kBelowTriplePointVapour, "SATD", "", c.d, dtrp, 0.0, ierr, herr);
    return Outcome::kFailed;
  }
  const bool pure = c.icomp > 0;
  if (pure && !c.water_band && InLineCutGap(c.icomp, c.tm, c.dm, c.d)) {
    ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
    return Outcome::kFailed;
  }
  start_values(c, r.t, r.p);
  if (pure && (c.kr == kPhaseLiquid || c.kr == kPhaseVapour) && !c.water_band &&
      LIBFLAGS.ppfflag[slot(c.icomp)] == 0) {
    const Outcome o = equal_gibbs(c, r, ierr, herr);
    if (o != Outcome::kOpen) return o;
    start_values(c, r.t, r.p);
    ierr = 0;
  }
  if (pure && outside_lines(c, ierr, herr)) return Outcome::kFailed;
  const SatDResult start = r;
  if (c.water_band && !c.lower_water_root) return warmer_water_root(c, r, ierr, herr);
  Outcome o = along_line(c, r, ierr, herr);
  if (pure) return water_liquid_retry(c, o, r, ierr, herr);
  if (o == Outcome::kFailed) {
    // A blend's Dm is an estimate of its critical density: near the top of the
    // envelope a bubble point may be lighter than it or a dew point denser, and
    // the branch it chose holds no such density.
    c.kr = c.kr == kPhaseLiquid ? kPhaseVapour : kPhaseLiquid;
    c.failures = 0;
    r = start;
    ierr = 0;
    herr.clear();
    start_values(c, r.t, r.p);
    o = along_line(c, r, ierr, herr);
  }
  return onto_density(c, o, r, ierr, herr);
}

// Step D1: a mixture with envelope splines is solved on them directly.
bool solved_on_splines(double d, const CompVec& z, double& t, double& p, double& dl, double& dv, CompVec& x,
                       CompVec& y, int& ierr, std::string& herr) {
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0 || !EnvelopeSplinesAvailable()) return false;
  SATGV(t, p, z, 0.0, d, kIterateOnPressure, kDensityGiven, kSplineStart, dl, dv, x, y, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  if (dv > dl) {
    std::swap(dl, dv);
    std::swap(x, y);
  }
  return true;
}

// The key of the kept state for this call: a blend's saturation at D with
// the caches on; false for other calls.
bool memo_key(double D, const CompVec& z, int kph, int icomp, DensitySaturationMemo& key) {
  if (icomp != 0 || !LIBFLAGS.lcache2 || FLDCONST.nc < 2) return false;
  key.used = true;
  key.kph = kph, key.model = LIBFLAGS.imixmodel;
  key.standard_gas = StandardGasConstantInForce();
  key.splines = EnvelopeSplinesAvailable();
  key.epoch = CONSTEPOCH.count;
  key.d = D;
  key.z = z;
  return true;
}

bool same_key(const DensitySaturationMemo& a, const DensitySaturationMemo& b) {
  return a.used && b.used && a.kph == b.kph && a.model == b.model && a.standard_gas == b.standard_gas &&
         a.splines == b.splines && a.epoch == b.epoch && a.d == b.d && SameComposition(a.z, b.z, FLDCONST.nc);
}

// The saturation state at D solved along the line, the branch's code in c.kr.
void solved_afresh(SatDCall& c, SatDResult& r, int& ierr, std::string& herr) {
  int jerr = 0;
  std::string jherr;
  SATMAXTP(c.icomp, c.z, c.tm, c.pm, c.dm, jerr, jherr);
  double tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", c.z, c.tmin, tmax, dmax, pmax);
  c.dtop = LineTopDensity(c.icomp, c.tm, c.dm);
  if (c.icomp > 0) SATLOWREF(kLowReferenceBoth, c.icomp, c.z, r.t, r.p, r.dl, r.dv, jerr, jherr);
  AgaModelSwap aga;
  if (solve(c, r, ierr, herr) == Outcome::kFailed) {
    special_result(c, r);
  } else {
    onto_given_density(c, r);
  }
  if (c.icomp > 0) r.x = r.y = c.z;
  if (aga.Restore() && ierr == 0)
    DensityInto(r.t, r.p, r.y, valmeko::Root::kVapour, DensityStart::kFromD, r.dv, ierr, herr);
}

// The saturation state at D, the kept one when the call is the last kept
// call's, the branch's code in c.kr.
void saturation_at_density(SatDCall& c, SatDResult& r, int& ierr, std::string& herr) {
  NestingGuard nesting;
  PURECMP(c.z, c.icomp);
  DensitySaturationMemo key;
  const bool keyed = memo_key(c.d, c.z, c.kph, c.icomp, key);
  if (keyed && same_key(key, SATDLAST)) {
    const DensitySaturationMemo& m = SATDLAST;
    c.kr = m.kr;
    r.t = m.t, r.p = m.p, r.dl = m.dl, r.dv = m.dv, r.x = m.x, r.y = m.y;
    return;
  }
  solved_afresh(c, r, ierr, herr);
  if (keyed && ierr == 0 && herr.empty()) {
    key.kr = c.kr;
    key.t = r.t, key.p = r.p, key.dl = r.dl, key.dv = r.dv, key.x = r.x, key.y = r.y;
    SATDLAST = key;
  }
}

}  // namespace

thread_local constinit DensitySaturationMemo SATDLAST;

void ResetDensitySaturationMemo() { SATDLAST = DensitySaturationMemo{}; }

void SATD(double D, const CompVec& z, int kph, int& kr, double& T, double& P, double& Dl, double& Dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr) {
  if (!InputsUsable("SATD", {Density(D)}, z, ierr, herr)) return ClearOutputs(kr, T, P, Dl, Dv, x, y);
  if (solved_on_splines(D, z, T, P, Dl, Dv, x, y, ierr, herr)) return;
  FLASHFLAGS.satfallback = 0;
  ierr = 0;
  herr.clear();
  SatDCall c{D, z, kph};
  SatDResult r;
  saturation_at_density(c, r, ierr, herr);
  kr = c.kr;
  T = r.t, P = r.p, Dl = r.dl, Dv = r.dv;
  x = r.x, y = r.y;
  if (AtOuterLevel()) FLSHCHK("S3", T, D, P, z, ierr, herr);
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
