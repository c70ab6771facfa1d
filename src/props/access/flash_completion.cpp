// Pressure flashes completed with both saturated phases (PHFLW, PSFLW) and the
// temperature search that backs up PHFLW.
#include <algorithm>
#include <cmath>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/transport/transport_entry.h"
#include "props/access/library_memo.h"
#include "props/access/library_wrappers.h"

namespace condenser {

namespace {

constexpr double kLowestFlashTemperature = 100.0;  // K; a flash ending below it is not trusted
constexpr int kFailedFlash = 240;                  // PHFLSH codes from here on are failures

// Single-precision constants of the temperature search.
constexpr double kTemperatureNudge = 0.0010000000474974513;  // 0.001 K
constexpr double kEnthalpyTolerance = 0.05000000074505806;   // 0.05 J/mol
constexpr double kUpperBracketFactor = 1.350000023841858;    // 1.35: upper end of the search, times Tc
constexpr double kLowerBracket = 200.0;  // K
constexpr int kMaxBisections = 50;
constexpr int kMaxNudges = 40;
constexpr double kOutOfRange = 1e7;
constexpr double kFailedMark = 999.0;

int refrigerant_components(int limit) { return std::clamp(HOSTNC.NC, 0, limit); }

// The mole fractions PSFLW passes on and both flashes return: as many as a table carries.
constexpr int kFlashComponents = kMaxTableComponents;

CompVec flash_composition(const CompVec& z, int limit) {
  CompVec c{};
  if (HOSTNC.NC <= 1) {
    c[1] = 1.0;
    return c;
  }
  for (int i = 1; i <= refrigerant_components(limit); ++i) c[i] = z[i];
  return c;
}

void copy_fractions(const CompVec& from, CompVec& to) {
  for (int i = 1; i <= refrigerant_components(kFlashComponents); ++i) to[i] = from[i];
}

// The single-phase qualities whose missing phase the saturation point at P
// completes: below 0 but above the subcooled code, and above 1 up to the
// superheated code (which it includes) but below the supercritical one.
bool subcooled_quality(double q) { return q > valmeko::kQualitySubcooled && q < 0.0; }
bool superheated_quality(double q) { return q > 1.0 && q < valmeko::kQualitySupercritical; }

// Replaces the missing phase of a single-phase flash result by the saturation
// point at P: the bubble point's vapour for a subcooled liquid, the dew point's
// liquid for a superheated vapour. Returns the code of the SATP call (0 when none ran).
int complete_phases(double P, const CompVec& c, double q, double& Dl, double& Dv, CompVec& x, CompVec& y) {
  const bool subcooled = subcooled_quality(q);
  const bool superheated = superheated_quality(q);
  if (!subcooled && !superheated) return 0;
  double T = 0.0, dl = 0.0, dv = 0.0;
  CompVec xs{}, ys{};
  int ierr = 0;
  std::string herr;
  valmeko::SATP(P, c, subcooled ? valmeko::kPhaseLiquid : valmeko::kPhaseVapour, T, dl, dv, xs, ys, ierr, herr);
  note_library_error(subcooled ? "PHFLW bubble point" : "PHFLW dew point", ierr, herr);
  if (subcooled) {
    Dv = dv;
    y = ys;
  } else {
    Dl = dl;
    x = xs;
  }
  return ierr;
}

double limited(double value) { return std::abs(value) > kOutOfRange ? kFailedMark : value; }

// Enthalpy at T and v for XMOLE.
double enthalpy_tv(double T, double v) {
  double h = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  HTVW(kEnthalpyOnly, T, v, REFCOMP.XMOLE, h, cv, cp, w);
  return h;
}

}  // namespace

void PHFLW(double h, double P, const CompVec& z, double& T, double& q, CompVec& x, CompVec& y, double& vl, double& vv,
           double& hl, double& hv) {
  CompVec c = flash_composition(z, kComponentCount);
  CompVec xf{}, yf{};
  if (HOSTNC.NC <= 1) xf[1] = yf[1] = 1.0;
  double D = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  int ierr = 0;
  std::string herr;
  memo::PHFLSH(P, h, c, T, D, Dl, Dv, xf, yf, q, e, s, cv, cp, w, ierr, herr);
  TABLEHDR.IERRPH = ierr;
  if (T < kLowestFlashTemperature || ierr >= kFailedFlash) {
    note_library_error("PHFLW", ierr, herr);
    double v = 0.0;
    PHTBIS(P, h, q, T, v, vl, vv, x, y, cv, cp, TABLEHDR.IERRPH);
    return;
  }
  note_library_error("PHFLW", ierr, herr);
  complete_phases(P, c, q, Dl, Dv, xf, yf);
  memo::HOFTD(T, Dl, xf, hl);
  memo::HOFTD(T, Dv, yf, hv);
  copy_fractions(xf, x);
  copy_fractions(yf, y);
  vl = 1.0 / Dl;
  vv = 1.0 / Dv;
}

void PSFLW(double s, double P, const CompVec& z, double& T, double& q, CompVec& x, CompVec& y, double& vl, double& vv,
           double& sl, double& sv) {
  CompVec c = flash_composition(z, kFlashComponents);
  CompVec xf{}, yf{};
  double D = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, h = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  int ierr = 0;
  std::string herr;
  valmeko::PSFLSH(P, s, c, T, D, Dl, Dv, xf, yf, q, e, h, cv, cp, w, ierr, herr);
  note_library_error("PSFLW", ierr, herr);
  WRAPCOMP.IERRPSFL = ierr;
  const int sat_code = complete_phases(P, c, q, Dl, Dv, xf, yf);
  if (WRAPCOMP.IERRPSFL != 0 && (subcooled_quality(q) || superheated_quality(q))) WRAPCOMP.IERRPSFL = sat_code;
  valmeko::SOFTD(T, Dl, xf, sl);
  valmeko::SOFTD(T, Dv, yf, sv);
  copy_fractions(xf, x);
  copy_fractions(yf, y);
  vl = 1.0 / Dl;
  vv = 1.0 / Dv;
}

namespace {

// The outputs of PHTBIS: the caller's own variables.
struct PhOutputs {
  double& P;
  double& q;
  double& T;
  double& v;
  double& vl;
  double& vv;
  CompVec& x;
  CompVec& y;
  double& cv;
  double& cp;
  int& ierr;
};

// Working state of the temperature search: its bracket, the last flash's
// densities and enthalpy h_t, and the nudges taken past a failed flash.
struct TemperatureSearch {
  double t_lo = kLowerBracket, t_hi = 0.0;
  double D = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, s = 0.0, w = 0.0, h_t = 0.0;
  int nudges = 0;
  std::string herr;
};

void flash_at(double t, CompVec& z, TemperatureSearch& s, PhOutputs& o) {
  valmeko::TPFLSH(t, o.P, z, s.D, s.Dl, s.Dv, o.x, o.y, o.q, s.e, s.h_t, s.s, o.cv, o.cp, s.w, o.ierr, s.herr);
}

// Below the critical pressure the bubble and dew points narrow the bracket
// to the phase that holds h. True when that settles the state: a pure fluid
// in two phases, where T is the saturation temperature and the lever rule
// gives the quality.
bool settled_by_saturation(double h, CompVec& z, TemperatureSearch& s, PhOutputs& o) {
  CompVec inc{};
  double t_b = 0.0, t_d = 0.0, vl_b = 0.0, vv_b = 0.0, vl_d = 0.0, vv_d = 0.0;
  int ierr_sat = 0;
  SATPW(o.P, inc, z, t_d, vl_d, vv_d, false, ierr_sat);
  const double h_d = enthalpy_tv(t_d, vv_d);
  SATPW(o.P, z, inc, t_b, vl_b, vv_b, true, ierr_sat);
  const double h_b = enthalpy_tv(t_b, vl_b);
  if (h_b >= h) s.t_hi = t_b;
  if (h >= h_d) s.t_lo = t_d;
  if (!(h_b < h && h < h_d)) return false;
  // Two-phase: the temperature lies between the bubble and dew points and
  // the flash enthalpy rises with it; a pure fluid takes the lever rule.
  if (!(std::abs(t_d - t_b) < kTemperatureNudge)) {
    s.t_lo = t_b;
    s.t_hi = t_d;
    return false;
  }
  o.T = t_b;
  o.q = (h - h_b) / (h_d - h_b);
  o.vl = vl_b;
  o.vv = vv_d;
  o.v = o.vl + o.q * (o.vv - o.vl);
  o.ierr = ierr_sat;
  o.x = z;
  o.y = z;
  return true;
}

// After a failed flash close to h, steps the temperature down until a flash
// succeeds or the nudges run out.
void nudge_past_failure(CompVec& z, TemperatureSearch& s, PhOutputs& o) {
  while (s.nudges < kMaxNudges) {
    o.T -= kTemperatureNudge;
    ++s.nudges;
    flash_at(o.T, z, s, o);
    if (o.ierr == 0) break;
  }
}

// Bisection of the bracket on the flash enthalpy; the volumes are the last
// flash's.
void bisect_temperature(double h, CompVec& z, TemperatureSearch& s, PhOutputs& o) {
  o.T = 0.5 * (s.t_lo + s.t_hi);
  for (int pass = 0; pass < kMaxBisections; ++pass) {
    flash_at(o.T, z, s, o);
    // A flash that meets the enthalpy ends the search at its own
    // temperature, so that T and the state returned belong together.
    if (o.ierr < valmeko::kFirstDensityError && std::abs(s.h_t - h) <= kEnthalpyTolerance) break;
    if (s.h_t < h)
      s.t_lo = o.T;
    else
      s.t_hi = o.T;
    o.T = 0.5 * (s.t_lo + s.t_hi);
    if (o.ierr >= valmeko::kFirstDensityError && std::abs(h - s.h_t) < 1.0) {
      nudge_past_failure(z, s, o);
      break;
    }
  }
  o.v = 1.0 / s.D;
  o.vl = 1.0 / s.Dl;
  o.vv = 1.0 / s.Dv;
}

// Marks a failed search in q and replaces values out of range by the failed
// mark. A flash above the models' upper temperature (warning -1) is no state
// of the table either; on the two-phase path -1 is the failed saturation
// wrapper.
void mark_failure(const TemperatureSearch& s, PhOutputs& o) {
  const bool failed = o.ierr >= valmeko::kFirstDensityError || o.ierr == -valmeko::kTemperatureOutOfRange;
  if (failed || s.nudges >= kMaxNudges - 1) o.q = kFailedMark;
  for (double* value : {&o.P, &o.q, &o.T, &o.v, &o.vl, &o.vv, &o.cv, &o.cp}) *value = limited(*value);
  for (int i = 1; i <= kComponentCount; ++i) {
    o.x[i] = limited(o.x[i]);
    o.y[i] = limited(o.y[i]);
  }
}

}  // namespace

void PHTBIS(double& P, double h, double& q, double& T, double& v, double& vl, double& vv, CompVec& x, CompVec& y,
            double& cv, double& cp, int& ierr) {
  CompVec& z = REFCOMP.XMOLE;
  double Tc = 0.0, Pc = 0.0, vc = 0.0;
  CRITW(z, Tc, Pc, vc);
  TemperatureSearch s;
  s.t_hi = kUpperBracketFactor * Tc;
  PhOutputs o{P, q, T, v, vl, vv, x, y, cv, cp, ierr};
  const bool solved = P < Pc && settled_by_saturation(h, z, s, o);
  if (!solved) bisect_temperature(h, z, s, o);
  mark_failure(s, o);
}

}  // namespace condenser
