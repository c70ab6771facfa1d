#include "props/access/library_wrappers.h"

#include <algorithm>
#include <cmath>

#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/transport/transport_entry.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"
#include "sim_services/coil_geometry.h"
#include "sim_services/diagnostics.h"

namespace condenser {

thread_local constinit WrapComp WRAPCOMP;
thread_local constinit CritMemo CRITMEMO;

namespace {

// The wrappers that serve the table's refrigerant pass on (and return) the
// mole fractions of as many components as a table carries.
constexpr int kWrapperComponents = kMaxTableComponents;

// Rounding slack of a valid composition: each mole fraction within -1e-8 ...
// 1 + 1e-8, their sum within 1e-8 of 1.
constexpr double kFractionSlack = 1e-8;
constexpr double kHighestFraction = 1.00000001;

// The library's transport units to the simulation's: viscosity µPa s -> Pa s,
// conductivity W/(m K) -> kW/(m K) (0.001 in single precision).
constexpr double kPascalSecondPerMicro = 1e-6;
constexpr double kKilowattPerWatt = 0.0010000000474974513;

int refrigerant_components(int limit) { return std::clamp(HOSTNC.NC, 0, limit); }

// The library's copy of z: its first NC (at most `limit`) mole fractions; a
// pure fluid (NC <= 1) is 1 in the first slot unless `keep_pure` copies the
// fraction as it stands.
CompVec working_composition(const CompVec& z, int limit, bool keep_pure = false) {
  CompVec c{};
  if (HOSTNC.NC <= 1) {
    c[1] = keep_pure ? z[1] : 1.0;
    return c;
  }
  const int nc = refrigerant_components(limit);
  for (int i = 1; i <= nc; ++i) c[i] = z[i];
  return c;
}

void copy_fractions(const CompVec& from, CompVec& to, int limit) {
  const int nc = refrigerant_components(limit);
  for (int i = 1; i <= nc; ++i) to[i] = from[i];
}

double enthalpy(double T, double D, const CompVec& c) {
  double h = 0.0;
  memo::HOFTD(T, D, c, h);
  return h;
}

double entropy(double T, double D, const CompVec& c) {
  double s = 0.0;
  valmeko::SOFTD(T, D, c, s);
  return s;
}

// The parts of a TPFLSH result the wrappers use.
struct Flash {
  double D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

Flash tp_flash(double T, double P, const CompVec& c) {
  Flash f;
  valmeko::TPFLSH(T, P, c, f.D, f.Dl, f.Dv, f.x, f.y, f.q, f.e, f.h, f.s, f.cv, f.cp, f.w, f.ierr, f.herr);
  return f;
}

// Saturation at T (by_pressure false) or P, shared by SATTW and SATPW.
void saturation(bool by_pressure, double given, CompVec& X, CompVec& Y, double& result, double& VL, double& VV,
                bool LBUB, int& IERR, int& recorded) {
  const int kph = LBUB ? valmeko::kPhaseLiquid : valmeko::kPhaseVapour;
  const CompVec c = working_composition(LBUB ? X : Y, by_pressure && !LBUB ? kWrapperComponents : kComponentCount);
  CompVec xl{}, yv{};
  double dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
  if (by_pressure)
    valmeko::SATP(given, c, kph, result, dl, dv, xl, yv, ierr, herr);
  else
    valmeko::SATT(given, c, kph, result, dl, dv, xl, yv, ierr, herr);
  VL = 1.0 / dl;
  VV = 1.0 / dv;
  recorded = ierr;
  copy_fractions(xl, X, kComponentCount);
  copy_fractions(yv, Y, kComponentCount);
  IERR = ierr != 0 ? kLibraryFailed : 0;
}

// CRITMX with the text of its message formed only for an error: the library
// forms the text of the estimate warning of a blend on every call, and the
// table look-ups ask for the critical point of every phase composition. With
// the nesting counter raised the library records the code and forms no text;
// the text of an error is then formed from the same record. Taken only when
// the counter is at rest and the print switch is off, so that nothing the
// library would print is lost.
void critical_point(const CompVec& c, double& Tc, double& Pc, double& Dc, int& ierr, std::string& herr) {
  if (!valmeko::AtOuterLevel() || valmeko::LIBFLAGS.printswitch != 0) {
    valmeko::CRITMX(c, Tc, Pc, Dc, ierr, herr);
    return;
  }
  {
    valmeko::NestingGuard without_text;
    valmeko::CRITMX(c, Tc, Pc, Dc, ierr, herr);
  }
  if (ierr > 0) valmeko::GETERRMSG(ierr, herr);
}

void forget_critical_points() {
  CRITMEMO.points.forget();
  CRITMEMO.pure_kept = false;
}

void give_critical_point(const CriticalAnswer& a, double& Tc, double& Pc, double& vc) {
  Tc = a.Tc;
  Pc = a.Pc;
  vc = a.vc;
  REFCOMP.PCH = Pc;
}

}  // namespace

void note_library_error(const char* wrapper, int ierr, const std::string& herr) {
  if (ierr != 0) ++LIBMEMO.failures;
  if (ierr == 0 || COILGEO.IWARN != 1) return;
  const std::string key = std::string(wrapper) + ": library code " + std::to_string(ierr);
  diagnostic_line_once(key, key + " " + std::string(platform::trim_right(herr)));
}

void SATTW(double T, CompVec& X, CompVec& Y, double& P, double& VL, double& VV, bool LBUB, int& IERR) {
  saturation(false, T, X, Y, P, VL, VV, LBUB, IERR, WRAPCOMP.IERRSATT);
}

void SATPW(double P, CompVec& X, CompVec& Y, double& T, double& VL, double& VV, bool LBUB, int& IERR) {
  saturation(true, P, X, Y, T, VL, VV, LBUB, IERR, WRAPCOMP.IERRSATP);
}

void HTVW(int iflag, double T, double v, const CompVec& z, double& h, double& cv, double& cp, double& w) {
  const CompVec c = working_composition(z, kWrapperComponents);
  const double D = 1.0 / v;
  if (iflag == kEnthalpyOnly) {
    h = enthalpy(T, D, c);
    cv = cp = w = 0.0;
    return;
  }
  double P = 0.0, e = 0.0, s = 0.0, hjt = 0.0;
  memo::PROPSTD(T, D, c, P, e, h, s, cv, cp, w, hjt);
  if (cv < 0.0 || cp < 0.0) {
    const Flash f = tp_flash(T, P, c);
    note_library_error("HTVW", f.ierr, f.herr);
    h = f.h;
    cv = f.cv;
    cp = f.cp;
    w = f.w;
  }
}

double STVW(double T, double v, const CompVec& z) { return entropy(T, 1.0 / v, z); }

double PTVW(double T, double v, const CompVec& z) {
  double P = 0.0;
  valmeko::PRESTD(T, 1.0 / v, z, P);
  return P;
}

void TPPRPW(int kph, double T, double& P, const CompVec& z, double& h, double& s, double& cv, double& cp, double& w) {
  const CompVec c = working_composition(z, kWrapperComponents);
  if (kph == valmeko::kPhaseLiquid || kph == valmeko::kPhaseVapour) {
    double D = 0.0, e = 0.0, hjt = 0.0;
    int ierr = 0;
    std::string herr;
    memo::TPRHO(T, P, c, kph, valmeko::kNoStartValues, D, ierr, herr);
    note_library_error("TPPRPW", ierr, herr);
    memo::PROPSTD(T, D, c, P, e, h, s, cv, cp, w, hjt);
    return;
  }
  const Flash f = tp_flash(T, P, c);
  note_library_error("TPPRPW", f.ierr, f.herr);
  h = f.h;
  s = f.s;
  cv = f.cv;
  cp = f.cp;
  w = f.w;
}

CriticalPointMemo::CriticalPointMemo() {
  if (CRITMEMO.holders++ == 0) forget_critical_points();
}

CriticalPointMemo::~CriticalPointMemo() {
  if (--CRITMEMO.holders == 0) forget_critical_points();
}

void CRITW(const CompVec& z, double& Tc, double& Pc, double& vc) {
  const bool pure = HOSTNC.NC <= 1;
  if (CRITMEMO.holders > 0 && pure && CRITMEMO.pure_kept) {
    give_critical_point(CRITMEMO.pure, Tc, Pc, vc);
    return;
  }
  // The memo's key is the working composition with its first fraction also in
  // the unused slot 0, so that the memo tells compositions apart by their first
  // number; the library gets slot 0 blank.
  CompVec c = working_composition(z, kComponentCount);
  c[0] = c[1];
  if (CRITMEMO.holders > 0 && !pure) {
    if (const CriticalAnswer* a = CRITMEMO.points.find(c)) {
      give_critical_point(*a, Tc, Pc, vc);
      return;
    }
  }
  const CompVec key = c;
  c[0] = 0.0;
  double Dc = 0.0;
  int ierr = 0;
  std::string herr;
  critical_point(c, Tc, Pc, Dc, ierr, herr);
  // A warning here means the library estimated the mixture's critical point
  // (for instance without critical-line data for a pair); the run takes the
  // estimate as it stands, and the warning would recur on every look-up. A
  // failure to give any critical point is noted.
  if (ierr > 0) note_library_error("CRITW", ierr, herr);
  vc = 1.0 / Dc;
  REFCOMP.PCH = Pc;
  if (CRITMEMO.holders == 0) return;
  if (pure) {
    CRITMEMO.pure = CriticalAnswer{Tc, Pc, vc};
    CRITMEMO.pure_kept = true;
  } else {
    CRITMEMO.points.keep(key, CriticalAnswer{Tc, Pc, vc});
  }
}

void TRNSTB(const std::string&, double, const CompVec& z, double& a, double& b) {
  WRAPCOMP.XW2 = working_composition(z, kWrapperComponents);
  a = 0.2;
  b = 1000.0;
}

void TPRHOW(double T, double P, double, double, double& v, bool lliq, int& ierr) {
  CompVec c{};
  double sum = 0.0;
  bool valid = true;
  const int nc = refrigerant_components(kComponentCount);
  for (int i = 1; i <= std::max(nc, 1); ++i) {
    c[i] = WRAPCOMP.XW2[i];
    sum += c[i];
    valid = valid && c[i] >= -kFractionSlack && c[i] <= kHighestFraction;
  }
  if (!valid || std::abs(1.0 - sum) > kFractionSlack) {
    ierr = kLibraryFailed;
    v = kUnsetValue;
    return;
  }
  const int kguess = v > 0.0 ? valmeko::kStartValuesGiven : valmeko::kNoStartValues;
  double D = v > 0.0 ? 1.0 / v : 0.0;
  int code = 0;
  std::string herr;
  memo::TPRHO(T, P, c, lliq ? valmeko::kPhaseLiquid : valmeko::kPhaseVapour, kguess, D, code, herr);
  if (code != 0 && kguess == valmeko::kStartValuesGiven) {
    // A starting density far from the root (a saturated liquid tens of kelvin
    // warmer, say) can leave the solver stuck at a density of no phase; the
    // solver's own start finds the root.
    D = 0.0;
    memo::TPRHO(T, P, c, lliq ? valmeko::kPhaseLiquid : valmeko::kPhaseVapour, valmeko::kNoStartValues, D, code, herr);
  }
  if (D > 1e-20) v = 1.0 / D;
  ierr = code != 0 ? kLibraryFailed : 0;
}

void TRNW(double P, double T, double& D, const CompVec& z, double& eta, double& tcx, int kph) {
  const CompVec c = working_composition(z, kWrapperComponents, true);
  const double p_kpa = 100.0 * P;
  int ierr = 0;
  std::string herr;
  if (kph == valmeko::kPhaseLiquid || kph == valmeko::kPhaseVapour) {
    memo::TPRHO(T, p_kpa, c, kph, valmeko::kNoStartValues, D, ierr, herr);
  } else {
    const Flash f = tp_flash(T, p_kpa, c);
    D = f.D;
    ierr = f.ierr;
    herr = f.herr;
    if (f.q > 0.0 && f.q < 1.0) {
      eta = tcx = kUnsetValue;
      return;
    }
  }
  note_library_error("TRNW", ierr, herr);
  memo::TRNPRP(T, D, c, eta, tcx, ierr, herr);
  note_library_error("TRNW", ierr, herr);
}

void DTPW(double P, double& D, double T, const CompVec& z, int kph, int& ierr) {
  const CompVec c = working_composition(z, kWrapperComponents, true);
  std::string herr;
  if (kph == valmeko::kPhaseLiquid || kph == valmeko::kPhaseVapour) {
    memo::TPRHO(T, 100.0 * P, c, kph, valmeko::kNoStartValues, D, ierr, herr);
  } else {
    const Flash f = tp_flash(T, 100.0 * P, c);
    D = f.D;
    ierr = f.ierr;
  }
}

void TPFLW(double P, double T, const CompVec& z, CompVec& x, CompVec& y, double& q, int& nc, double& vl, double& vv) {
  nc = HOSTNC.NC;
  const CompVec c = working_composition(z, kWrapperComponents, true);
  const Flash f = tp_flash(T, P, c);
  q = f.q;
  WRAPCOMP.IERRTPFL = f.ierr;
  note_library_error("TPFLW", f.ierr, f.herr);
  copy_fractions(f.x, x, kWrapperComponents);
  copy_fractions(f.y, y, kWrapperComponents);
  vl = 1.0 / f.Dl;
  vv = f.Dv > 1e-20 ? 1.0 / f.Dv : kUnsetValue;
}

void TRNIN(const ComponentList&, double T, double P, double, const CompVec& Z, double& ETA, double& TCX, int KPH) {
  double D = 0.0;
  TRNW(P / 100.0, T, D, Z, ETA, TCX, KPH + 1);
  ETA *= kPascalSecondPerMicro;
  TCX *= kKilowattPerWatt;
}

}  // namespace condenser
