#include "sweep_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "library/eos/critical.h"
#include "library/eos/pressure_rounding.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/fugacities.h"
#include "library/properties/pressure.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup_blocks.h"

namespace sweep {

using valmeko::CompVec;

namespace {

// Scale of the caloric tolerances where h or s pass through zero [J/(mol K)].
constexpr double kGasConstant = 8.314462618;
// Two phases are distinct when their densities or compositions differ by more than this.
constexpr double kSamePhase = 1e-9;
// Relative density resolution of a state: some hundred units in the last place.
constexpr double kDensityDigits = 1e-13;

int component_count() { return std::max(1, static_cast<int>(valmeko::FLDCONST.nc)); }

std::string format(const char* pattern, double a, double b, double c = 0.0) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

double composition_gap(const CompVec& a, const CompVec& b) {
  double gap = 0.0;
  for (int i = 1; i <= component_count(); ++i) gap = std::max(gap, std::fabs(a[i] - b[i]));
  return gap;
}

double relative_gap(double value, double target, double floor = 0.0) {
  const double scale = std::max(std::fabs(target), floor);
  return scale > 0.0 ? std::fabs(value - target) / scale : std::fabs(value - target);
}

bool relative_miss(double value, double target, double tolerance, double floor = 0.0) {
  return !(relative_gap(value, target, floor) <= tolerance);  // NaN misses
}

// Pressure to kPressureTolerance, or, where a stiff liquid turns the last
// digits of its density into more than that, density to kDensityDigits. The
// phase of a saturated end (q 0 or 1), whose density is the state's own, is
// held to what P(T, D) resolves there (the library's PressureResolution,
// within which the flashes' saturated ends take P(T, D) for the saturation
// pressure): R22's liquid near its triple point resolves P to some 1e-12 of
// D dP/dD.
bool within_pressure(double T, double D, const CompVec& x, double P, double target, bool saturated_end = false) {
  if (!relative_miss(P, target, kPressureTolerance)) return true;
  double dPdD = 0.0;
  valmeko::PDERD(T, D, x, dPdD);
  const double stiffness = D * std::fabs(dPdD);
  const double resolution =
      saturated_end ? valmeko::PressureResolution(T, D, x, stiffness) : kDensityDigits * stiffness;
  return std::fabs(P - target) <= resolution;
}

// Bulk P, h, s and density of a result recomputed from its phases.
struct Recomputed {
  double Pl = 0, Pv = 0, h = 0, s = 0, D = 0;
};

Recomputed recompute(const FlashState& r, const CompVec& z) {
  Recomputed c;
  double e = 0, g = 0;
  if (!is_two_phase(r)) {
    valmeko::PEHSG(r.T, r.D, z, c.Pl, e, c.h, c.s, g);
    c.Pv = c.Pl, c.D = r.D;
    return c;
  }
  double hl = 0, sl = 0, hv = 0, sv = 0;
  valmeko::PEHSG(r.T, r.Dl, r.x, c.Pl, e, hl, sl, g);
  valmeko::PEHSG(r.T, r.Dv, r.y, c.Pv, e, hv, sv, g);
  c.h = (1.0 - r.q) * hl + r.q * hv;
  c.s = (1.0 - r.q) * sl + r.q * sv;
  c.D = 1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv);
  return c;
}

void check_phases(const FlashState& r, const CompVec& z, std::vector<Finding>& findings) {
  const bool fraction = r.q > 0.0 && r.q < 1.0;
  if (fraction && !is_two_phase(r)) {
    findings.push_back({Fault::QualityCode, 1.0,
                        format("q = %.10g for one phase (Dl = %.10g, Dv = %.10g, x = y)", r.q, r.Dl, r.Dv)});
  }
  if ((r.q < 0.0 || r.q > 1.0) && (composition_gap(r.x, z) > kSamePhase || composition_gap(r.y, z) > kSamePhase)) {
    const double gap = std::max(composition_gap(r.x, z), composition_gap(r.y, z));
    findings.push_back({Fault::QualityCode, gap, format("single-phase q = %.10g with x or y unlike z (gap %.3g)", r.q,
                                                        gap)});
  }
  // A blend's saturated end (q exactly 0 or 1) is a saturation point: its
  // other phase is the incipient one, whose composition is not z.
  if (valmeko::FLDCONST.nc > 1 && (r.q == 0.0 || r.q == 1.0) && r.Dl > 0.0 && r.Dv > 0.0 && !is_two_phase(r)) {
    findings.push_back({Fault::QualityCode, 1.0,
                        format("saturated end q = %.0f without its incipient phase (Dl = %.10g, Dv = %.10g, x = y)",
                               r.q, r.Dl, r.Dv)});
  }
  if (!is_two_phase(r)) return;
  const PhaseBalance b = phase_balance(r, z);
  if (b.balance > 1e-8) {
    findings.push_back({Fault::MaterialBalance, b.balance,
                        format("(1-q) x + q y differs from z by %.3g (q = %.10g)", b.balance, r.q)});
  }
  if (b.worst > 0 && !(b.fugacity <= kFugacityTolerance)) {
    findings.push_back({Fault::Fugacity, b.fugacity, format("component %.0f: liquid %.12g kPa, vapour %.12g kPa",
                                                            b.worst, b.liquid, b.vapour)});
  }
}

// Saturation at T of the given kind (1 bubble, 2 dew); false where there is none.
bool saturation_at(double T, const CompVec& z, int kind, double& P, double& Dl, double& Dv) {
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::SATT(T, z, kind, P, Dl, Dv, x, y, ierr, herr);
  return ierr == 0 && P > 0.0;
}

// The relative pressure a round trip must return to: where the enthalpy hardly
// depends on density (a dilute gas), T and h fix the pressure only to the
// relative change in density that moves h by its own tolerance.
double round_trip_pressure(const FlashCall& call, const FlashState& seed) {
  if (call.routine != Routine::TH || is_two_phase(seed)) return kRoundTripPressure;
  valmeko::CaloricDerivatives dh{};
  valmeko::JTPROP(seed.T, seed.D, seed.x, dh);
  const double dh_per_relative_density = std::fabs(seed.D * dh[3]);
  const double h_tolerance = kCaloricTolerance * std::max(std::fabs(seed.h), kGasConstant * seed.T);
  return std::max(kRoundTripPressure, h_tolerance / dh_per_relative_density);
}

}  // namespace

const char* routine_name(Routine routine) {
  static const char* const names[kRoutines] = {"TPFLSH", "PHFLSH", "PSFLSH", "THFLSH", "TDFLSH", "PQFLSH",
                                               "TQFLSH", "TSFLSH", "DHFLSH", "DSFLSH", "PDFLSH", "HSFLSH"};
  return names[static_cast<int>(routine)];
}

const char* fault_name(Fault fault) {
  static const char* const names[kFaults] = {"pressure", "enthalpy",   "entropy",   "density",
                                             "quality code", "material balance", "fugacity", "round trip",
                                             "stability"};
  return names[static_cast<int>(fault)];
}

// A mixture's phases differ in composition (x = y = z is one phase, whatever
// the densities); a pure fluid's in density.
bool is_two_phase(const FlashState& r) {
  if (!(r.q >= 0.0 && r.q <= 1.0) || !(r.Dl > 0.0) || !(r.Dv > 0.0)) return false;
  if (valmeko::FLDCONST.nc > 1) return composition_gap(r.x, r.y) > kSamePhase;
  return std::fabs(r.Dl - r.Dv) > kSamePhase * std::max(r.Dl, r.Dv);
}

PhaseBalance phase_balance(const FlashState& r, const CompVec& z) {
  PhaseBalance b{};
  CompVec bulk{};
  for (int i = 1; i <= component_count(); ++i) bulk[i] = (1.0 - r.q) * r.x[i] + r.q * r.y[i];
  b.balance = composition_gap(bulk, z);
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  valmeko::FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
  valmeko::FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
  for (int i = 1; i <= component_count(); ++i) {
    const double gap = relative_gap(fl[i], fv[i]);
    if (z[i] > 0.0 && !(gap <= b.fugacity)) b.worst = i, b.fugacity = gap;
  }
  if (b.worst > 0) b.liquid = fl[b.worst], b.vapour = fv[b.worst];
  return b;
}

FlashCall run_flash(Routine routine, double a, double b, const CompVec& z, int kr) {
  FlashCall c;
  c.routine = routine, c.a = a, c.b = b, c.kr = kr;
  FlashState& r = c.out;
  // Processor time, so that the figures hold on a loaded machine too.
  const std::clock_t start = std::clock();
  switch (routine) {
    case Routine::TP:
      r.T = a, r.P = b;
      valmeko::TPFLSH(a, b, z, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::PH:
      r.P = a, r.h = b;
      valmeko::PHFLSH(a, b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::PS:
      r.P = a, r.s = b;
      valmeko::PSFLSH(a, b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::TH:
      r.T = a, r.h = b;
      valmeko::THFLSH(a, b, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::TD:
      r.T = a, r.D = b;
      valmeko::TDFLSH(a, b, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::PQ:
      r.P = a, r.q = b;
      valmeko::PQFLSH(a, b, z, valmeko::kQualityMolar, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w,
                      r.ierr, r.herr);
      break;
    case Routine::TQ:
      r.T = a, r.q = b;
      valmeko::TQFLSH(a, b, z, valmeko::kQualityMolar, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w,
                      r.ierr, r.herr);
      break;
    case Routine::TS:
      r.T = a, r.s = b;
      valmeko::TSFLSH(a, b, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::DH:
      r.D = a, r.h = b;
      valmeko::DHFLSH(a, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::DS:
      r.D = a, r.s = b;
      valmeko::DSFLSH(a, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::PD:
      r.P = a, r.D = b;
      valmeko::PDFLSH(a, b, z, r.T, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
    case Routine::HS:
      r.h = a, r.s = b;
      valmeko::HSFLSH(a, b, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      break;
  }
  c.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return c;
}

void check_state(const FlashCall& call, const CompVec& z, std::vector<Finding>& findings) {
  const FlashState& r = call.out;
  if (!std::isfinite(r.T) || !std::isfinite(r.P) || !std::isfinite(r.D) || !(r.T > 0.0) || !(r.D > 0.0)) {
    findings.push_back({Fault::Density, 1.0,
                        format("no state: T = %.10g K, P = %.10g kPa, D = %.10g mol/dm3", r.T, r.P, r.D)});
    return;
  }
  const Recomputed c = recompute(r, z);
  const bool two = is_two_phase(r);
  const double densities[2] = {two ? r.Dl : r.D, two ? r.Dv : r.D};
  const CompVec* phases[2] = {two ? &r.x : &z, two ? &r.y : &z};
  for (int k = 0; k < 2; ++k) {
    const double P = k == 0 ? c.Pl : c.Pv;
    const bool saturated_end = two && r.q == (k == 0 ? 0.0 : 1.0);
    if (!within_pressure(r.T, densities[k], *phases[k], P, r.P, saturated_end)) {
      findings.push_back({Fault::Pressure, relative_gap(P, r.P), format("P(T, D) = %.12g kPa for P = %.12g kPa", P,
                                                                        r.P)});
      break;
    }
  }
  if (relative_miss(c.h, r.h, kCaloricTolerance, kGasConstant * r.T)) {
    findings.push_back({Fault::Enthalpy, relative_gap(c.h, r.h, kGasConstant * r.T),
                        format("h(T, D) = %.12g J/mol for h = %.12g J/mol", c.h, r.h)});
  }
  if (relative_miss(c.s, r.s, kCaloricTolerance, kGasConstant)) {
    findings.push_back({Fault::Entropy, relative_gap(c.s, r.s, kGasConstant),
                        format("s(T, D) = %.12g J/(mol K) for s = %.12g J/(mol K)", c.s, r.s)});
  }
  if (relative_miss(c.D, r.D, kPressureTolerance)) {
    findings.push_back({Fault::Density, relative_gap(c.D, r.D),
                        format("bulk density of the phases %.12g for D = %.12g mol/dm3", c.D, r.D)});
  }
  check_phases(r, z, findings);
}

void check_round_trip(const FlashCall& call, const FlashState& seed, std::vector<Finding>& findings) {
  const FlashState& r = call.out;
  const bool given_temperature = call.routine == Routine::TP || call.routine == Routine::TH ||
                                 call.routine == Routine::TD || call.routine == Routine::TQ ||
                                 call.routine == Routine::TS;
  if (!given_temperature && !(std::fabs(r.T - seed.T) <= kRoundTripTemperature)) {
    findings.push_back({Fault::RoundTrip, std::fabs(r.T - seed.T),
                        format("T = %.12g K, started from %.12g K (q %.6g)", r.T, seed.T, seed.q)});
  }
  if (given_temperature && relative_miss(r.P, seed.P, round_trip_pressure(call, seed)) &&
      (is_two_phase(seed) || !within_pressure(seed.T, seed.D, seed.x, r.P, seed.P))) {
    findings.push_back({Fault::RoundTrip, relative_gap(r.P, seed.P),
                        format("P = %.12g kPa, started from %.12g kPa (q %.6g)", r.P, seed.P, seed.q)});
  }
}

// Relative margin inside the saturation line beyond which a single phase is
// inside the dome: far above the saturation's own resolution.
constexpr double kInsideDome = 1e-7;

void check_stability(const FlashCall& call, const CompVec& z, std::vector<Finding>& findings) {
  const FlashState& r = call.out;
  double Tc = 0, Pc = 0, Dc = 0;
  int ierr = 0;
  std::string herr;
  valmeko::CRITMX(z, Tc, Pc, Dc, ierr, herr);
  if (is_two_phase(r) || !(r.T < Tc) || ierr > 0) return;
  double P = 0, Dl = 0, Dv = 0;
  if (valmeko::FLDCONST.nc <= 1) {
    if (saturation_at(r.T, z, 1, P, Dl, Dv) && r.D > Dv * (1.0 + kInsideDome) && r.D < Dl * (1.0 - kInsideDome)) {
      findings.push_back({Fault::Stability, std::min(r.D / Dv - 1.0, 1.0 - r.D / Dl),
                          format("one phase at D = %.12g between the saturated densities %.12g and %.12g", r.D, Dv,
                                 Dl)});
    }
    return;
  }
  double Pdew = 0, Pbubble = 0;
  if (!saturation_at(r.T, z, 2, Pdew, Dl, Dv) || !saturation_at(r.T, z, 1, Pbubble, Dl, Dv)) return;
  // A stiff liquid's pressure is fixed only to the last digits of its density
  // (as in within_pressure): at a few Pa that is more than kInsideDome of it.
  double dPdD = 0.0;
  valmeko::PDERD(r.T, r.D, z, dPdD);
  const double resolution = kDensityDigits * r.D * std::fabs(dPdD);
  if (r.P > Pdew * (1.0 + kInsideDome) && r.P < Pbubble * (1.0 - kInsideDome) - resolution) {
    findings.push_back({Fault::Stability, std::min(r.P / Pdew - 1.0, 1.0 - r.P / Pbubble),
                        format("one phase at P = %.12g between the dew and bubble pressures %.12g and %.12g", r.P,
                               Pdew, Pbubble)});
  }
}

}  // namespace sweep
