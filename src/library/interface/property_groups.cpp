/*
 * Calculates one property per code, passing the code through a chain of group functions until one
 * claims its number range. StartPropertyState must run first: it fills the state, the standard
 * property set, the gas constant and the molar mass that the groups read. Routines that serve
 * several codes leave their outputs in PropertyState behind a done flag, so a list of related
 * codes pays for them once. Those outputs belong to one temperature, density and composition, so a
 * new state needs a fresh PropertyState. A group returning true means the code was recognised, not
 * that a value was written.
 */
#include "library/interface/property_groups.h"

#include <array>
#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/auxiliary/dielectric.h"
#include "library/auxiliary/inverse.h"
#include "library/auxiliary/melting.h"
#include "library/auxiliary/surface_tension.h"
#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/limits_check.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/flash/spinodal.h"
#include "library/flash/tp_flash.h"
#include "library/interface/call_cache.h"
#include "library/mixture/hmx_model.h"
#include "library/properties/composition_derivatives.h"
#include "library/properties/critical_flow.h"
#include "library/properties/excess.h"
#include "library/properties/free_energy.h"
#include "library/properties/fugacities.h"
#include "library/properties/heating_value.h"
#include "library/properties/standard_set.h"
#include "library/properties/virial.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_line.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_entry.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Replaces densities of smaller magnitude in st.Dg, which serves as a divisor; at zero density the
// molar volume comes out as 1 / 1e-12 = 1e12 instead of infinity.
constexpr double kMinDensity = 1e-12;
constexpr double kVirialDensity = 1e-7;           // below it (Z-1)/D is the second virial coefficient
constexpr double kAirMolarMass = 28.96546;        // g/mol
constexpr double kWaterDensity = 999.102621466559;  // kg/m3 at 60 F, the API reference
// Together with the pressure below, the surroundings against which exergy() measures: 25 C and one
// standard atmosphere.
constexpr double kDeadStateT = 298.15;            // K
constexpr double kDeadStateP = 101.325;           // kPa

// Runs a shared routine at its first use; its error is the code's error then.
template <class Call>
void first_use(SharedResult& r, int& ierr_i, std::string& herr, Call&& call) {
  if (r.done) return;
  // Set before the call, so a routine that failed is not tried again. Only the code that triggers
  // the run receives the error; later codes sharing the result return early and keep their own
  // ierr_i.
  r.done = true;
  call(r.ierr, r.herr);
  ierr_i = r.ierr;
  if (r.ierr != 0) herr = r.herr;
}

// For routines without error outputs, and for run_heat, which stores its error in the state for
// vaporisation() to merge.
template <class Call>
void first_use(SharedResult& r, Call&& call) {
  if (r.done) return;
  r.done = true;
  call();
}

// Order of the PVTDRV outputs by code.
constexpr std::array<int, 15> kPvtCodes = {61, 62, 67, 68, 69, 63, 64, 70, 71, 72, 65, 66, 73, 74, 75};

// PVTDRV's output order differs from the code order, so the position is searched for: code 63 is
// the sixth entry of kPvtCodes and is read from pvtdrv[6].
double pvt_value(const PropertyState& st, int code) {
  for (std::size_t j = 0; j < kPvtCodes.size(); ++j) {
    if (kPvtCodes[j] == code) return st.pvtdrv[j + 1];
  }
  return kUnsetValue;
}

void no_mixtures(int& ierr_i, std::string& herr) {
  ERRSET(kNotForMixtures, 0, "ALLPROPS", "", 0.0, 0.0, 0.0, ierr_i, herr);
}

void run_prpdrv(PropertyState& st) { first_use(st.prpdrv_run, [&] { PRPDRV(st.T, st.D, st.z, st.prpdrv); }); }
void run_pvtdrv(PropertyState& st) { first_use(st.pvtdrv_run, [&] { PVTDRV(st.T, st.D, st.z, st.pvtdrv); }); }
void run_virall(PropertyState& st) {
  first_use(st.virall_run, [&] {
    auto& b = st.virial;
    VIRALL(st.T, st.z, b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12]);
  });
}
// Forms the reduced variables tau = Tred / T and delta = D / Dred along with the reducing values,
// because codes 221 to 236 need them as arguments and 253 to 256 return all four.
void run_redtd(PropertyState& st) {
  first_use(st.redtd_run, [&] {
    REDTD(st.z, st.tred, st.dred);
    st.tau = DIVZ(st.tred, st.T);
    st.delta = DIVZ(st.D, st.dred);
  });
}
void run_trnprp(PropertyState& st, int& ierr_i, std::string& herr) {
  first_use(st.trnprp_run, ierr_i, herr,
            [&](int& e, std::string& m) { TRNPRP(st.T, st.D, st.z, st.eta, st.tcx, e, m); });
}
void run_heat(PropertyState& st) {
  first_use(st.heat_run, [&] { HEAT(st.T, st.D, st.z, st.hg, st.hn, st.heat_scratch_ierr, st.heat_scratch_herr); });
}

// Orders (itau, idel) of the ideal-gas codes 201..210 and residual codes 221..236.
constexpr std::array<std::array<int, 2>, 10> kIdealOrders = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {2, 1}}};
// Row number is the code minus 221. Code 231 is row 10, {2, 1}, matching the digits of its keyword
// PHIR21; the rows must stay in the order of the keyword numbers.
constexpr std::array<std::array<int, 2>, 16> kResidualOrders = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2},
                                                                 {0, 3}, {1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2},
                                                                 {2, 3}, {3, 1}, {3, 2}, {3, 3}}};

// Heat of vaporisation and the heating values of the liquid (361..367).
void vaporisation(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  int e1 = 0;
  std::string h1;
  double hvap = 0.0, dh0 = 0.0;
  // The error goes into e1 and h1, not the caller's variables, because codes 364 to 367 may
  // succeed without it and pick it up only under the test further down.
  HVAPZTN(st.T, st.std_set.P, st.z, code == 363 ? 2 : 1, hvap, dh0, e1, h1);
  if (code <= 363) {
    if (code == 361 && FLDCONST.nc > 1) {
      no_mixtures(ierr_i, herr);
    } else {
      v = hvap;
      ierr_i = e1;
      if (e1 != 0) herr = h1;
    }
  } else {
    run_heat(st);
    const double rt = st.R * st.T;
    if (code == 364) v = st.hg - dh0;
    if (code == 365) v = st.hn - dh0;
    // P / RT is the ideal-gas molar density in mol/dm3, which turns a value per mole into one per
    // volume. At 101.325 kPa and 298.15 K it is about 0.0409.
    if (code == 366) v = st.hg * st.std_set.P / rt / 1000.0;
    if (code == 367) v = st.hn * st.std_set.P / rt / 1000.0;
    // A zero heat of vaporisation means nothing was subtracted, so the value is that of the gas,
    // not the liquid, and is flagged. The next test replaces the flag by the vaporisation
    // routine's own error where that one stops the call.
    if ((code == 364 || code == 365) && ISZERO(dh0)) ierr_i = kFailedWithoutMessage;
  }
  if (ierr_i == kFailedWithoutMessage && StopsTheCall(e1)) {
    ierr_i = e1;
    herr = h1;
  }
  // Must follow the replacement above so that the final error decides. The heating-value error is
  // merged afterwards and does not blank v here.
  if (StopsTheCall(ierr_i)) v = kUnsetValue;
  ERRKEEP(ierr_i, st.heat_scratch_ierr, herr, st.heat_scratch_herr);
}

void exergy(const PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  v = kUndefinedHere;
  // Keeps the later 1 / D finite; such a density returns the undefined marker.
  if (st.D <= 1e-20) return;
  double d0 = 0.0, dl = 0.0, dv = 0.0, q = 0.0, e0 = 0.0, h0 = 0.0, s0 = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  CompVec x{}, y{};
  TPFLSH(kDeadStateT, kDeadStateP, st.z, d0, dl, dv, x, y, q, e0, h0, s0, cv, cp, w, ierr_i, herr);
  const StandardSet& s = st.std_set;
  // Exergy of a flowing stream. Code 388 is that of a closed system, with internal energy in place
  // of enthalpy and the work against the surroundings added; kPa times dm3/mol is J/mol, so that
  // term needs no factor.
  if (code == 387) v = (s.h - h0) - kDeadStateT * (s.s - s0);
  if (code == 388) v = (s.e - e0) - kDeadStateT * (s.s - s0) + kDeadStateP * (1.0 / st.D - 1.0 / d0);
}

// Codes 1..21: the state, the standard set and the constants of the composition.
bool state_code(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  const StandardSet& s = st.std_set;
  switch (code) {
    case 1: v = st.T; return true;
    case 2: v = s.P; return true;
    case 3: v = st.D; return true;
    case 4: v = 1.0 / st.Dg; return true;
    case 5: v = s.e; return true;
    case 6: v = s.h; return true;
    case 7: v = s.s; return true;
    case 8: ERRSET(kQualityBasisUnclear, 0, "", "", 0.0, 0.0, 0.0, ierr_i, herr); return true;
    case 9:
    case 10:
      v = kUnsetValue;
      // Fills herr only when it is blank, so an earlier message survives. ierr_i stays 0, which
      // means PROPBYCODE does not retain the text as an error.
      if (herr.find_first_not_of(' ') == std::string::npos) herr = "Quality not available for calculation";
      return true;
    case 11: v = s.cv; return true;
    case 12: v = s.cp; return true;
    case 13: v = DIVZ3(s.cp, s.cv); return true;
    case 14: v = s.w; return true;
    case 15: v = s.P / (st.Dg * st.R * st.T); return true;
    case 16:
    case 17: {
      double a = 0.0, g = 0.0;
      AGTD(st.T, st.D, st.z, a, g);
      v = code == 16 ? a : g;
      return true;
    }
    case 18: v = st.R; return true;
    case 19: v = st.M; return true;
    case 20: v = s.hjt; return true;
    case 21: v = static_cast<double>(FLDCONST.nc); return true;
    default: return false;
  }
}

// Codes 41..132: the derivative sets of the equation of state and the virial coefficients.
bool state_derivative_code(PropertyState& st, int code, double& v) {
  if (code >= 41 && code <= 49) {
    run_prpdrv(st);
    // Codes 41 to 48 use slots 1 to 8, but 49 uses slot 10, since slot 9 holds the internal
    // pressure read for codes 384 to 386.
    v = st.prpdrv[static_cast<std::size_t>(code == 49 ? 10 : code - 40)];
  } else if (code >= 61 && code <= 75) {
    run_pvtdrv(st);
    v = pvt_value(st, code);
  } else if (code >= 91 && code <= 96) {
    first_use(st.jtprop_run, [&] { JTPROP(st.T, st.D, st.z, st.jtprop); });
    v = st.jtprop[static_cast<std::size_t>(code - 90)];
  } else if (code >= 101 && code <= 106) {
    first_use(st.thcoef_run, [&] { THCOEF(st.T, st.D, st.z, st.thcoef); });
    v = st.thcoef[static_cast<std::size_t>(code - 100)];
  } else if (code >= 121 && code <= 132) {
    run_virall(st);
    v = st.virial[static_cast<std::size_t>(code - 120)];
  } else {
    return false;
  }
  return true;
}

// Codes 161..172: the ideal-gas properties (162 is recognised, not evaluated).
void ideal_gas_value(PropertyState& st, int code, double& v) {
  if (code == 162) return;
  first_use(st.idgprp_run, [&] {
    auto& g = st.ideal;
    IDGPRP(st.T, st.D, st.z, g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9]);
  });
  // Entry j names the code held in ideal[j + 1]. Codes 168 and 172 are absent because they are
  // formed below: the first is slot 6, CP0, over slot 5, CV0, the second the real minus the ideal
  // pressure.
  constexpr std::array<int, 9> kIdealSlots = {161, 163, 164, 165, 166, 167, 169, 170, 171};
  for (std::size_t j = 0; j < kIdealSlots.size(); ++j) {
    if (kIdealSlots[j] == code) v = st.ideal[j + 1];
  }
  if (code == 168) v = DIVZ3(st.ideal[6], st.ideal[5]);
  if (code == 172) v = st.std_set.P - st.ideal[1];
}

// Codes 151..236: excess, ideal-gas and residual properties and the reduced
// Helmholtz derivatives.
bool helmholtz_part_code(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  if (code >= 151 && code <= 156) {
    first_use(st.relprop_run, ierr_i, herr, [&](int& e, std::string& m) {
      double dstart = 0.0;
      auto& x = st.excess;
      // Called at the pressure of the standard set, so the excess values refer to the temperature
      // and pressure of the state, not to its density.
      RELPROP(st.T, st.std_set.P, st.z, 0, dstart, x[1], x[2], x[3], x[4], x[5], x[6], e, m);
    });
    v = st.excess[static_cast<std::size_t>(code - 150)];
  } else if (code >= 161 && code <= 172) {
    ideal_gas_value(st, code, v);
  } else if (code >= 181 && code <= 188) {
    first_use(st.resprp_run, [&] {
      auto& r = st.residual;
      RESPRP(st.T, st.D, st.z, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
    });
    v = st.residual[static_cast<std::size_t>(code - 180)];
  } else if (code >= 201 && code <= 210) {
    const auto& o = kIdealOrders[static_cast<std::size_t>(code - 201)];
    // The ideal part takes temperature and density directly, whereas the residual part below takes
    // tau and delta and so needs run_redtd first.
    v = PHI0MX(o[0], o[1], st.T, st.D, st.z);
  } else if (code >= 221 && code <= 236) {
    run_redtd(st);
    const auto& o = kResidualOrders[static_cast<std::size_t>(code - 221)];
    v = PHIRX(o[0], o[1], st.tau, st.delta, st.z);
  } else {
    return false;
  }
  return true;
}

// Codes 241..256: critical points, the maximum temperature and pressure on the
// envelope, the critical estimate and the reducing values.
bool critical_code(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  if (code >= 241 && code <= 243) {
    first_use(st.crit_run, ierr_i, herr, [&](int& e, std::string& m) { CRTHMX(st.z, st.tc, st.pc, st.dc, e, m); });
    v = code == 241 ? st.tc : code == 242 ? st.pc : st.dc;
  } else if (code >= 244 && code <= 249) {
    double t = 0.0, p = 0.0, d = 0.0;
    if (code <= 246) MAXT(st.z, t, p, d, ierr_i, herr);
    if (code >= 247) MAXP(st.z, t, p, d, ierr_i, herr);
    // Both triples run temperature, pressure, density: code 248 gives (248 - 244) % 3 = 1, the
    // pressure.
    const int which = (code - 244) % 3;
    v = which == 0 ? t : which == 1 ? p : d;
  } else if (code >= 250 && code <= 252) {
    first_use(st.crit_estimate_run, ierr_i, herr, [&](int& e, std::string& m) {
      // The error variable carries a request into CRTHMX, so it must be set inside the lambda,
      // just before the call. The results have their own fields, letting one list ask for both the
      // critical point and its estimate.
      e = kNoEnvelopeRequest;  // the estimate alone
      CRTHMX(st.z, st.tc_est, st.pc_est, st.dc_est, e, m);
    });
    v = code == 250 ? st.tc_est : code == 251 ? st.pc_est : st.dc_est;
  } else if (code >= 253 && code <= 256) {
    run_redtd(st);
    const std::array<double, 4> reduced = {st.tred, st.dred, st.tau, st.delta};
    v = reduced[static_cast<std::size_t>(code - 253)];
  } else {
    return false;
  }
  return true;
}

// Codes 41..256: derivatives, virial, excess, ideal and residual properties,
// reduced Helmholtz derivatives, critical points and reducing values.
bool derivative_code(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  // The ranges of the three groups do not overlap, so their order affects only the number of
  // tests, not the result.
  return state_derivative_code(st, code, v) || helmholtz_part_code(st, code, v, ierr_i, herr) ||
         critical_code(st, code, v, ierr_i, herr);
}

// Codes 281..285: viscosity, thermal conductivity and the numbers formed from them.
void transport_value(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  const StandardSet& s = st.std_set;
  run_trnprp(st, ierr_i, herr);
  // A transport value that is not available (marked negative) passes through
  // as "not calculated" rather than into a group of other properties.
  const bool have_eta = st.eta >= 0.0, have_tcx = st.tcx >= 0.0;
  if (code == 281) v = st.eta;
  if (code == 282) v = st.tcx;
  // With viscosity in uPa s, heat capacity in J/(mol K), conductivity in W/(m K) and molar mass in
  // g/mol, the factor 1000 makes the ratio dimensionless.
  if (code == 283) v = have_eta && have_tcx ? DIVZ(st.eta * s.cp, st.tcx * 1000.0 * st.M) : kUnsetValue;
  if (code == 284) v = have_tcx ? 10.0 * st.tcx / (st.Dg * s.cp) : kUnsetValue;  // thermal diffusivity, cm2/s
  if (code == 285) v = have_eta ? st.eta / (100.0 * st.Dg * st.M) : kUnsetValue;  // kinematic viscosity, cm2/s
}

// Codes 301..309: the ancillary equations and their inverses.
void ancillary_value(const PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  // The inverse equations take their argument from st.D: a density for 305, a pressure in kPa for
  // 304, 307 and 309.
  switch (code) {
    case 301: PSATMX(st.T, st.z, v, ierr_i, herr); break;
    case 302: DLSATMX(st.T, st.z, v, ierr_i, herr); break;
    case 303: DVSATMX(st.T, st.z, v, ierr_i, herr); break;
    case 304: TSATP(st.D, st.z, v, ierr_i, herr); break;
    case 305: TSATDA(st.D, st.z, v, ierr_i, herr); break;
    case 306: MELTT(st.T, st.z, v, ierr_i, herr); break;
    case 307: MELTP(st.D, st.z, v, ierr_i, herr); break;
    case 308: SUBLMX(st.T, st.z, v, ierr_i, herr); break;
    default: SUBLP(st.D, st.z, v, ierr_i, herr); break;
  }
}

// Codes 323..325: the second virial coefficient, B/RT and RT, from the
// virial equation at low density and from the compressibility factor above.
double virial_value(const PropertyState& st, int code) {
  const StandardSet& s = st.std_set;
  const double rt = st.R * st.T;
  // Near zero density Z - 1 is a small difference of nearly equal numbers. With B = -0.1 dm3/mol
  // at 1e-7 mol/dm3 it is -1e-8, leaving about half the digits of a double, so the virial equation
  // is used instead. P / D tends to RT there.
  if (st.D <= kVirialDensity) {
    double b = 0.0, c = 0.0, dv = 0.0, e = 0.0;
    VIRSET(st.T, st.z, b, c, dv, e);
    return code == 323 ? b : code == 324 ? b / rt : rt;
  }
  const double zf = s.P / (st.Dg * rt);
  return code == 323 ? (zf - 1.0) / st.D : code == 324 ? (zf - 1.0) / s.P : s.P / st.D;
}

// Codes 321..329: quantities formed from the pressure derivatives.
void derived_value(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  const StandardSet& s = st.std_set;
  run_pvtdrv(st);
  // By kPvtCodes, slot 1 is dP/dD, 2 is dP/dT, 3 is d2P/dD2 and 5 is d2P/dTdD.
  const auto& d = st.pvtdrv;
  if (code == 321) v = d[2] / (st.Dg * s.cv);
  // For an ideal gas the first ratio is 1 / D and the second is 0, so the result is 2 - 1 = 1.
  if (code == 322) v = 2.0 - st.D * (DIVZ(d[5], d[2]) - DIVZ(d[3], d[1]));
  if (code >= 323 && code <= 325) v = virial_value(st, code);
  if (code == 326) v = s.s * st.D;
  if (code == 327) v = -1.0 / st.T;
  if (code == 328) {
    double curvature = 0.0;
    D3PROP(st.T, st.D, st.z, curvature);
    // The marker for a value not calculated is passed on unscaled; multiplied by 1e24 it would no
    // longer be recognised.
    v = curvature == kUnsetValue ? curvature : curvature * 1e24;
  }
  if (code == 329) {
    v = kUnsetValue;
    const SatState sat = SaturationAtT(st.T, st.z, SatKind::kBubblePoint, herr, {.ierr = ierr_i});
    ierr_i = sat.ierr;
    // Mean of the saturated liquid and vapour densities. Equal densities leave the unset marker in
    // place.
    if (!ISEQUAL(sat.dl, sat.dv)) v = (sat.dl + sat.dv) / 2.0;
  }
}

// Codes 341..344 of a pure fluid: the two-phase heat capacity, the
// saturation heat capacity and the slope of the vapour-pressure line.
void saturation_line_value(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  const StandardSet& s = st.std_set;
  if (FLDCONST.nc > 1) {
    no_mixtures(ierr_i, herr);
  } else if (code <= 342) {
    first_use(st.cv2pk_run, ierr_i, herr,
              [&](int& e, std::string& m) {
                double d = st.D;  // CV2PK may replace a non-positive density by the liquid's
                CV2PK(1, st.T, d, st.cv2p, st.csat, e, m);
              });
    v = code == 341 ? st.csat : st.cv2p;
  } else {
    first_use(st.dptsatk_run, ierr_i, herr, [&](int& e, std::string& m) {
      double p = 0.0, d = 0.0, csat = 0.0;
      DPTSATK(1, st.T, kPhaseLiquid, p, d, csat, st.dpdt_sat, e, m);
    });
    // R T^2 (dP/dT) / P is the heat of vaporisation divided by the change in compressibility
    // factor, by the Clapeyron equation. The pressure is that of the state, and zero or less gives
    // 0 to avoid the division.
    v = code == 343 ? st.dpdt_sat : s.P > 0.0 ? st.R * st.T * st.T * st.dpdt_sat / s.P : 0.0;
  }
}

// Codes 271..346: limits, transport, ancillaries and saturation-line quantities.
bool limit_code(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  if (code >= 271 && code <= 274) {
    first_use(st.modlimit_run, [&] { MODLIMIT("EOS", st.z, st.tmin, st.tmax, st.dmax, st.pmax); });
    const std::array<double, 4> limits = {st.tmin, st.tmax, st.dmax, st.pmax};
    v = limits[static_cast<std::size_t>(code - 271)];
  } else if (code >= 281 && code <= 285) {
    transport_value(st, code, v, ierr_i, herr);
  } else if (code == 286 || code == 287) {
    double t0 = 0.0, d0 = 0.0;
    // This branch runs no transport routine itself, so the values depend on what was calculated
    // before it.
    LastConformalState(t0, d0);
    v = code == 286 ? t0 : d0;
  } else if (code >= 301 && code <= 309) {
    ancillary_value(st, code, v, ierr_i, herr);
  } else if (code >= 321 && code <= 329) {
    derived_value(st, code, v, ierr_i, herr);
  } else if (code >= 341 && code <= 344) {
    saturation_line_value(st, code, v, ierr_i, herr);
  } else if (code == 345) {
    LIQSPNDL(st.T, st.z, v, ierr_i, herr);
  } else if (code == 346) {
    VAPSPNDL(st.T, st.z, v, ierr_i, herr);
  } else {
    return false;
  }
  return true;
}

// Codes 351..390: heating values, heats of vaporisation, energies of the
// state, internal pressure, exergy and critical flow.
bool energy_code(PropertyState& st, int code, double& v, int& ierr_i, std::string& herr) {
  const StandardSet& s = st.std_set;
  if (code == 351) {
    HEATFRM(st.T, st.D, st.z, v, ierr_i, herr);
  } else if (code == 352 || code == 353) {
    first_use(st.heat_run, ierr_i, herr,
              [&](int& e, std::string& m) { HEAT(st.T, st.D, st.z, st.hg, st.hn, e, m); });
    v = code == 352 ? st.hg : st.hn;
  } else if (code >= 361 && code <= 367) {
    vaporisation(st, code, v, ierr_i, herr);
  } else if (code == 381) {
    BCROSS(st.T, st.z, v);
  } else if (code == 382) {
    // A local copy is passed so that st.D stays as it is for the codes that follow.
    double dl = st.D;
    STNSAT(st.T, dl, st.z, v, ierr_i, herr);
  } else if (code == 383) {
    DEMX(st.T, st.D, st.z, v);
  } else if (code >= 384 && code <= 386) {
    run_prpdrv(st);
    const double pint = st.prpdrv[9];
    // The pressure is split in two: the repulsive part P + pint and the attractive part -pint add
    // up to P.
    v = code == 384 ? pint : code == 385 ? s.P + pint : -pint;
  } else if (code == 387 || code == 388) {
    exergy(st, code, v, ierr_i, herr);
  } else if (code == 389 || code == 390) {
    first_use(st.cstar_run, ierr_i, herr, [&](int& e, std::string& m) {
      double ts = 0.0, ds = 0.0, ps = 0.0, ws = 0.0;  // throat state: scratch values
      CSTAR(st.T, s.P, 0.0, st.z, st.cs, ts, ds, ps, ws, e, m);
    });
    if (code == 389) v = st.cs;
    // Mass flux in kg/(m2 s): the factors 1000 turn kPa into Pa and g/mol into kg/mol. With a flow
    // factor of 0.685, air at 300 K and 100 kPa gives 68500 * 0.003408, about 233. A factor of
    // zero or less leaves v untouched.
    if (code == 390 && st.cs > 0.0) v = st.cs * 1000.0 * s.P * SQRTP(st.M / (st.R * st.T) / 1000.0);
  } else {
    return false;
  }
  return true;
}

// Codes 391..412: standard-gas values, relative densities and API gravity,
// and the setup results.
bool gas_quality_code(PropertyState& st, int code, double& v) {
  const StandardSet& s = st.std_set;
  if (code == 391) {
    STDGAS(st.T, st.D, s.P, st.z, v);
  } else if (code == 392) {
    run_virall(st);
    // Follows from Z = 1 + B P / RT: the square of the result is 1 - Z. Slot 1 of the virial set
    // is B.
    v = SQRTP(-st.virial[1] * s.P / (st.R * st.T));
  } else if (code == 393) {
    v = st.M / kAirMolarMass;
  } else if (code == 394) {
    v = st.D * st.M / kWaterDensity;
  } else if (code == 395) {
    // D times M is g/dm3, equal to kg/m3, so the divisor is the relative density. A relative
    // density of 1 gives 141.5 - 131.5 = 10.
    if (st.D > 0.0) v = 141.5 / (st.D * st.M / kWaterDensity) - 131.5;
  } else if (code == 411 || code == 412) {
    v = static_cast<double>(code == 411 ? LIBFLAGS.setupresult : LIBFLAGS.setrefresult);
  } else {
    return false;
  }
  return true;
}

// Codes 441..456: values of component k (viscosity parts, fugacities,
// composition derivatives, mole and mass fractions).
void component_code(PropertyState& st, int code, int k, double& v, int& ierr_i, std::string& herr) {
  // Component numbers start at 1 and index the arrays directly. PROPBYCODE has checked the range;
  // nothing here repeats that check.
  const std::size_t kk = static_cast<std::size_t>(k);
  if (code >= 441 && code <= 447) {
    run_trnprp(st, ierr_i, herr);
    // Column is the code minus 440, from 1 for ETA0 to 7 for TCXC. The block is read after
    // run_trnprp, which calculates the transport values for this state.
    v = ETAPARTS.part[kk][static_cast<std::size_t>(code - 440)];
  } else if (code == 448) {
    ierr_i = kFailedWithoutMessage;
  } else if (code >= 449 && code <= 451) {
    CompVec f{};
    // Each of these calls fills the values of the whole mixture and one is kept. They are not
    // shared through the state, so asking for F of three components makes three calls.
    if (code == 449) FUGX(st.T, st.D, st.z, f, ierr_i, herr);
    if (code == 450) FUGPHI(st.T, st.D, st.z, f, ierr_i, herr);
    if (code == 451) CHMPOT(st.T, st.D, st.z, f, ierr_i, herr);
    v = f[kk];
  } else if (code == 452 || code == 453) {
    first_use(st.phiderv_run, ierr_i, herr,
              [&](int& e, std::string& m) { PHIDERV(kFirstLevel, st.T, st.D, st.z, st.dadn, st.dnadn, e, m); });
    v = code == 452 ? st.dadn[kk] : st.dnadn[kk];
  } else if (code == 455) {
    // A pure fluid returns 1 whatever z holds.
    v = FLDCONST.nc == 1 ? 1.0 : st.z[kk];
  } else if (code == 456) {
    CompVec w{};
    double wm = 0.0;
    XMASSFR(st.z, w, wm);
    v = FLDCONST.nc == 1 ? 1.0 : w[kk];
  }
}

// Codes 351..456: heating values, miscellaneous quantities and per-component values.
void further_code(PropertyState& st, int code, int k, double& v, int& ierr_i, std::string& herr) {
  if (energy_code(st, code, v, ierr_i, herr)) return;
  if (gas_quality_code(st, code, v)) return;
  component_code(st, code, k, v, ierr_i, herr);
}

}  // namespace

void StartPropertyState(PropertyState& st, double T, double D, const CompVec& z, bool with_set) {
  st.T = T;
  st.D = D;
  st.z = z;
  // Only the magnitude is tested, so a larger negative density is kept with its sign.
  st.Dg = std::abs(D) < kMinDensity ? kMinDensity : D;
  if (with_set) {
    StandardSet& s = st.std_set;
    PROPSTD(T, D, z, s.P, s.e, s.h, s.s, s.cv, s.cp, s.w, s.hjt);
  }
  PURECMP(z, st.icomp);
  // Must precede the next line, which reads the gas constant from the shared block for this
  // composition.
  SETRGAS(z);
  st.R = GASCONST.rxgas;
  st.M = WMOLMX(z);
}

// The groups are tried in ascending code order and the first to claim the code ends the search.
// Only further_code uses the component number. A code that no group evaluates leaves v as the
// caller had it.
void EvaluatePropertyCode(PropertyState& st, int code, int k, double& v, int& ierr_i, std::string& herr) {
  if (state_code(st, code, v, ierr_i, herr)) return;
  if (derivative_code(st, code, v, ierr_i, herr)) return;
  if (limit_code(st, code, v, ierr_i, herr)) return;
  further_code(st, code, k, v, ierr_i, herr);
}

}  // namespace valmeko
