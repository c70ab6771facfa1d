// The reference state: enthalpy and entropy constants of each component so
// that h and s take agreed values at an agreed state.
#include "library/setup/reference_state.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/flash/tp_flash.h"
#include "library/properties/free_energy.h"
#include "library/properties/standard_set.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr double kAshraeTemperature = 233.15;  // K
constexpr double kIirTemperature = 273.15;     // K
constexpr double kAtmosphere = 101.325;        // kPa
// Serves as the starting density of a target and as the fallback when no reference density can be
// found.
constexpr double kDefaultDensity = 0.001;      // mol/dm3
constexpr double kRequestTolerance = 1e-10;

// Pressure section of a reference point.
constexpr double kOrdinary = 1.0;
// A negative pspec is a marker, not a pressure: values down to -1.99 select the saturated liquid
// and lower ones the saturated vapour.
constexpr double kSaturatedLiquid = -1.0;
constexpr double kSaturatedVapour = -2.0;  // anything below -1.99

using Comp = platform::OneBased<double, kMaxComponents>;

std::size_t slot(int k) { return static_cast<std::size_t>(k); }

// Codes are compared in this form, so " iir" becomes "IIR" and "NA" stays two characters long.
std::string code_of(std::string_view text) { return platform::to_upper(platform::trim(text)).substr(0, 3); }

std::string file_code(int k) { return code_of(FLDTEXT.hrefcode[slot(k)]); }

bool begins_ot(const std::string& code) { return code.compare(0, 2, "OT") == 0; }

// These codes are used for each component alike. With other codes, such as "DEF", pure_references
// takes the code from each component's own fluid file.
bool applies_to_all(const std::string& code) {
  return code == "IIR" || code == "ASH" || code == "NBP" || begins_ot(code);
}

// Reference point and target values of one component.
struct Target {
  std::string code;
  double t0 = 298.15, d0 = kDefaultDensity, h = 0.0, s = 0.0, pspec = kOrdinary;
};

// x0 is a reference to the caller's composition, so a Request must not outlive the SETREF call
// that builds it.
struct Request {
  std::string code;
  int option;
  const Comp& x0;
  double h0, s0, t0, p0;
};

Target targets(const std::string& code, int k, bool from_file, const Request& r) {
  Target g;
  g.code = code;
  const double m = FLDCONST.wmas[slot(k)];
  if (code == "IIR") {
    // The targets are 200 kJ/kg and 1 kJ/(kg K), turned into molar values by the molar mass: with
    // m = 44 g/mol, h is 8800 J/mol and s is 44 J/(mol K).
    g.t0 = kIirTemperature, g.h = 200.0 * m, g.s = m, g.pspec = kSaturatedLiquid;
  } else if (code == "ASH") {
    g.t0 = kAshraeTemperature, g.pspec = kSaturatedLiquid;
  } else if (code == "NBP") {
    g.t0 = FLDCONST.tnbp[slot(k)], g.pspec = kSaturatedLiquid;
  } else if (begins_ot(code)) {
    // The "OT" values come from the fluid file when the code does, and from the caller's arguments
    // when the caller asked for the code.
    if (from_file) {
      g.t0 = REFSTATE.toth[slot(k)], g.pspec = REFSTATE.poth[slot(k)];
      g.h = REFSTATE.hoth[slot(k)], g.s = REFSTATE.soth[slot(k)];
    } else {
      g.t0 = r.t0, g.pspec = r.p0, g.h = r.h0, g.s = r.s0;
    }
  }
  return g;
}

Comp pure_composition(int k) {
  Comp x{};
  x[slot(k)] = 1.0;
  return x;
}

// Range checks of the ASHRAE, IIR and boiling-point states: the number of
// the warning (22..26), or 0.
int out_of_range(const Target& g, int k, double& tmin) {
  double tmax = 0.0, dmax = 0.0, pmax = 0.0;
  int jerr = 0;
  std::string jherr;
  LIMCHKI("EOS", k, g.t0, 0.0, 0.0, tmin, tmax, dmax, pmax, jerr, jherr);
  const double tc = FLDCONST.tcrit[slot(k)];
  if (g.code == "IIR") {
    // The lower limit is tested first, so it wins when both conditions hold. The critical
    // temperature must lie at least 1 K above the reference: 274 K still gives a warning, since it
    // is below 274.15 K.
    return tmin > kIirTemperature       ? kMinimumAboveIirReference
           : tc < kIirTemperature + 1.0 ? kCriticalBelowIirReference
                                        : 0;
  }
  if (g.code == "ASH") {
    return tmin > kAshraeTemperature       ? kMinimumAboveAshraeReference
           : tc < kAshraeTemperature + 1.0 ? kCriticalBelowAshraeReference
                                           : 0;
  }
  if (g.code == "NBP") return tmin > FLDCONST.tnbp[slot(k)] ? kMinimumAboveBoilingPoint : 0;
  return 0;
}

// Density (and for "NBP" temperature) of the reference point of component k.
void reference_density(Target& g, int k, int& ierr, std::string& herr) {
  const Comp x = pure_composition(k);
  if (g.t0 <= 0.0) g.t0 = 300.0;
  int jerr = 0;
  std::string jherr;
  CompVec xl{}, xv{};
  double dl = 0.0, dv = 0.0;
  if (g.code == "NBP") {
    const SatState sat = SaturationAtP(kAtmosphere, x, SatKind::kBubblePoint, jherr);
    g.d0 = sat.dl;
    jerr = sat.ierr;
    // The boiling temperature just computed replaces the tabulated one, so that temperature and
    // density belong to the same saturation state. If the calculation fails, the tabulated value
    // stays.
    if (!StopsTheCall(jerr)) g.t0 = sat.t;
  } else if (g.pspec < 0.0) {
    const SatState sat = SaturationAtT(g.t0, x, SatKind::kBubblePoint, jherr);
    g.d0 = g.pspec < -1.99 ? sat.dv : sat.dl;
    jerr = sat.ierr;
  } else if (g.code == "OTH") {
    double q = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
    TPFLSH(g.t0, g.pspec, x, g.d0, dl, dv, xl, xv, q, e, h, s, cv, cp, w, jerr, jherr);
  } else if (g.code == "OT0") {
    // Ideal-gas density p/(RT): 101.325 kPa at 298.15 K with R = 8.314 gives about 0.0409 mol/dm3.
    g.d0 = g.pspec / (FLDCONST.reos[slot(k)] * g.t0);
  }
  // A failure does not abandon the component: the message is set, and fix_component goes on with
  // the low default density.
  if (StopsTheCall(jerr) || g.d0 <= 0.0) {
    g.d0 = kDefaultDensity;
    ERRSET(kReferenceStateNotConverged, k, std::string(platform::trim_right(jherr)), "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

// Enthalpy and entropy at (t, d) of composition x with the constants in force.
void enthalpy_entropy(const std::string& code, double t, double d, const Comp& x, double& h, double& s) {
  double p = 0.0, e = 0.0, cv = 0.0, cp = 0.0, w = 0.0, extra = 0.0, g = 0.0;
  // "OT0" refers to the ideal gas, so its values must come from IDGPRP; the other codes use the
  // real-fluid properties.
  if (code == "OT0") {
    IDGPRP(t, d, x, p, e, h, s, cv, cp, w, extra, g);
  } else {
    PROPSTD(t, d, x, p, e, h, s, cv, cp, w, extra);
  }
}

// Stores the constants that give component k the target h and s at its
// reference point: with h0 = target the computed h is target + (H - h0 ...),
// so the computed values themselves are the constants that make h = target.
void fix_component(const Target& g, int k) {
  const auto s = slot(k);
  REFSTATE.tref[s] = g.t0, REFSTATE.dref[s] = g.d0, REFSTATE.pref[s] = g.pspec;
  // The constants are subtracted from h and s. With a raw h of 9000 and a target of 200, the first
  // evaluation gives 8800; storing 8800 as the constant then makes h come out as 200.
  REFSTATE.href[s] = g.h, REFSTATE.sref[s] = g.s;
  ResetIdealGasCaches();
  double h = 0.0, en = 0.0;
  enthalpy_entropy(g.code, g.t0, g.d0, pure_composition(k), h, en);
  REFSTATE.href[s] = h, REFSTATE.sref[s] = en;
  // The caches were filled with the temporary constants by the evaluation above, so they must be
  // dropped again.
  ResetIdealGasCaches();
}

void clear_constants() {
  for (int k = 1; k <= FLDCONST.nc; ++k) REFSTATE.href[slot(k)] = REFSTATE.sref[slot(k)] = 0.0;
  ResetIdealGasCaches();
}

void pure_references(const Request& r, int& option, int& ierr, std::string& herr) {
  const bool common = applies_to_all(r.code);
  if (!common && r.code != "DEF") {
    // An unknown code is reported, yet the loop still runs with the components' own file codes.
    // The option drops to pure, which keeps SETREF from applying a mixture reference.
    ERRSET(kReferenceStateNotFound, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
    option = kReferencePure;
  }
  for (int k = 1; k <= FLDCONST.nc; ++k) {
    const std::string fcode = file_code(k);
    Target g = targets(common ? r.code : fcode, k, !common, r);
    double tmin = 0.0;
    if (const int warning = out_of_range(g, k, tmin); warning > 0) {
      const bool critical = warning == kCriticalBelowIirReference || warning == kCriticalBelowAshraeReference;
      const double value = critical ? FLDCONST.tcrit[slot(k)] : tmin;
      int werr = 0;
      std::string wherr;
      ERRSET(warning, k, fcode, "", value, FLDCONST.tnbp[slot(k)], 0.0, werr, wherr);
      ERRKEEP(ierr, werr, herr, wherr);
      // Only this component goes back to its file code, but the option drops to pure for the whole
      // call because the components no longer share one reference.
      g = targets(fcode, k, true, r);
      option = kReferencePure;
    }
    // "NA" means no reference state: the constants are zero and no reference point is stored for
    // the component.
    if (g.code == "NA") {
      REFSTATE.href[slot(k)] = REFSTATE.sref[slot(k)] = 0.0;
      continue;
    }
    int derr = 0;
    std::string dherr;
    reference_density(g, k, derr, dherr);
    ERRKEEP(ierr, derr, herr, dherr);
    fix_component(g, k);
  }
  ResetIdealGasCaches();
}

void mixture_reference(const Request& r, int& ierr, std::string& herr) {
  // SETREF lets "DEF" through only when the components share one file code that is not an "OT"
  // one, so the first component speaks for them.
  const std::string code = r.code == "DEF" ? file_code(1) : r.code;
  const double mx = WMOLMX(r.x0);
  double t = 0.0, pspec = kSaturatedLiquid, ht = 0.0, st = 0.0;
  CompVec xl{}, xv{};
  double dl = 0.0, dv = 0.0, d = 0.0;
  int jerr = 0;
  std::string jherr;
  if (begins_ot(code)) {
    t = r.t0, pspec = r.p0, ht = r.h0, st = r.s0;
  } else if (code == "IIR") {
    t = kIirTemperature, ht = 200.0 * mx, st = mx;
  } else if (code == "ASH") {
    t = kAshraeTemperature;
  } else {
    const SatState sat = SaturationAtP(kAtmosphere, r.x0, SatKind::kBubblePoint, jherr);
    t = sat.t, dl = sat.dl, dv = sat.dv, xl = sat.x, xv = sat.y, jerr = sat.ierr;
  }
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  int lerr = 0;
  std::string lherr;
  LIMCHK("EOS", t, 0.0, 0.0, r.x0, tmin, tmax, dmax, pmax, lerr, lherr);
  if (t < tmin || t > tmax) {
    t = 0.0;
    // Outside the model's limits the mole-fraction average of the component reference temperatures
    // is used: equal parts of 233.15 K and 273.15 K give 253.15 K.
    for (int k = 1; k <= FLDCONST.nc; ++k) t += r.x0[slot(k)] * REFSTATE.tref[slot(k)];
  }
  if (pspec < 0.0) {
    // The results of an earlier boiling-point calculation, if there was one, are passed in along
    // with t.
    const SatState sat = SaturationAtT(t, r.x0, SatKind::kBubblePoint, jherr, {t, 0.0, dl, dv, xl, xv, jerr});
    d = pspec < -1.99 ? sat.dv : sat.dl;
    jerr = sat.ierr;
  } else if (t < 1.0) {
    d = 1e-10;
  } else {
    double q = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
    TPFLSH(t, pspec, r.x0, d, dl, dv, xl, xv, q, e, h, s, cv, cp, w, jerr, jherr);
  }
  // Returning here leaves the constants as they were, because the shift below has not been
  // applied.
  if (StopsTheCall(jerr) || d <= 0.0) {
    ERRSET(kReferenceStateNotConverged, 0, std::string(platform::trim_right(jherr)), "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  double h = 0.0, s = 0.0;
  enthalpy_entropy(code, t, d, r.x0, h, s);
  // Each component gets the same shift. As the mole fractions sum to one, the mixture moves by
  // exactly that amount: h = 9500 against a target of 9000 adds 500 to each constant and brings h
  // to 9000.
  for (int k = 1; k <= FLDCONST.nc; ++k) {
    REFSTATE.href[slot(k)] += h - ht;
    REFSTATE.sref[slot(k)] += s - st;
  }
  ResetIdealGasCaches();
}

bool same_values(const Request& r) {
  // Only the "OT" codes use the caller's h0, s0, t0 and p0, so a change in them does not matter
  // for the others.
  if (!begins_ot(r.code)) return true;
  const auto& q = REFSTATE;
  return std::abs(r.h0 - q.reqh0) <= kRequestTolerance && std::abs(r.s0 - q.reqs0) <= kRequestTolerance &&
         std::abs(r.t0 - q.reqt0) <= kRequestTolerance && std::abs(r.p0 - q.reqp0) <= kRequestTolerance;
}

bool same_composition(const Comp& x) {
  for (int k = 1; k <= FLDCONST.nc; ++k) {
    if (std::abs(x[slot(k)] - REFSTATE.reqx[slot(k)]) > kRequestTolerance) return false;
  }
  return true;
}

// SETREF compares the next request with this record to decide whether the work can be skipped. The
// option stored is the one finally applied, which may be pure although a mixture reference was
// asked for.
void store_request(const Request& r, int option) {
  auto& q = REFSTATE;
  q.reqoption = option;
  q.reqh0 = r.h0, q.reqs0 = r.s0, q.reqt0 = r.t0, q.reqp0 = r.p0;
  for (std::size_t k = 1; k <= kMaxComponents; ++k) q.reqx[k] = r.x0[k];
  LIBFLAGS.refstored = true;
  LIBFLAGS.refoptionlast = option;
  MIXMODEL.hrefstored = r.code;
}

}  // namespace

void SETREF(const std::string& hrfc, int ixflag, const Comp& x0, double h0, double s0, double t0, double p0,
            int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  LIBFLAGS.setrefresult = 0;
  LIBFLAGS.setupresult = 0;
  std::string code = code_of(hrfc);
  const std::string stored = code_of(MIXMODEL.hrefstored);
  // A blank code repeats the stored one, or means "DEF" when nothing usable is stored.
  if (code.empty()) code = stored.empty() || stored == kStandardModel ? "DEF" : stored;
  if (code == "???") {
    herr = FLDCONST.nc >= 1 ? file_code(1) : "";
    return;
  }
  if (LIBFLAGS.skipsetref || Aga8InForce()) return;
  Request r{code, ixflag, x0, h0, s0, t0, p0};
  const bool same_code = code == stored && same_values(r) && LIBFLAGS.refstored;
  // The composition matters only for a mixture reference; a pure one is the same for any x0.
  if (same_code && ixflag == LIBFLAGS.refoptionlast && (ixflag != kReferenceMixture || same_composition(x0))) return;
  const int nc = FLDCONST.nc;
  int option = ixflag;
  if (code == "NA" || (code == "DEF" && nc == 1 && file_code(1) == "NA")) {
    clear_constants();
  } else {
    if (option == kReferenceMixture && nc > 1 && code == "DEF") {
      bool differ = false;
      // A shared default needs one file code for all components. "OT" codes are ruled out even
      // when equal, because their values are stored per component.
      for (int k = 1; k <= nc; ++k) differ = differ || file_code(k) != file_code(1) || begins_ot(file_code(k));
      if (differ) {
        ERRSET(kMixtureDefaultReferencesDiffer, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
        option = kReferencePure;
      }
    }
    // The component constants can be reused when the code is the same and the option is not lower
    // than the last one. mixture_reference measures its shift with the constants in force, so it
    // also works on top of an earlier shift.
    if (!(same_code && option >= LIBFLAGS.refoptionlast)) pure_references(r, option, ierr, herr);
    if (option == kReferenceMixture && nc > 1 && !StopsTheCall(ierr)) mixture_reference(r, ierr, herr);
  }
  if (StopsTheCall(ierr)) {
    // Forgetting the request makes the next call compute again instead of returning early.
    MIXMODEL.hrefstored.clear();
    LIBFLAGS.refstored = false;
  } else {
    store_request(r, option);
  }
  // The result is a positive error number, or -1 when the call ended without an error, even if it
  // left a warning.
  LIBFLAGS.setrefresult = ierr > 0 ? ierr : -1;
}

void reference_state_as_warning(const CompVec& z, int& ierr, std::string& herr) {
  if (LIBFLAGS.refoption <= kReferenceNone) return;
  int ierr2 = 0;
  std::string herr2;
  const RefState& r = REFSTATE;
  SETREF(SETUPSTR.hdefref, LIBFLAGS.refoption, z, r.userh0, r.users0, r.usert0, r.userp0, ierr2, herr2);
  // The negative sign turns a failure into a warning, so callers that test ierr > 0 keep the
  // loaded fluids.
  ierr2 = -std::abs(ierr2);
  ERRKEEP(ierr, ierr2, herr, herr2);
}

}  // namespace valmeko
