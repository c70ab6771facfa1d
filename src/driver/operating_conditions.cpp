// Operating conditions, run options and the diagnostic level of a run.
#include "driver/operating_conditions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "coil/circuit_walks.h"
#include "coil/coil_blocks.h"
#include "correlations/constants.h"
#include "correlations/psychrometrics.h"
#include "correlations/single_precision.h"
#include "driver/case_limits.h"
#include "driver/coil_file.h"
#include "driver/driver.h"
#include "driver/field_checks.h"
#include "platform/console.h"
#include "platform/fixed_fields.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"
#include "props/access/host_blocks.h"
#include "props/access/library_setup.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr std::size_t kOpcLabel = 32;     // label width of "hx\VESK.OPC" and "hx\cdset.txt"
constexpr std::size_t kManageLabel = 48;  // label width of "diag\manage.txt"
constexpr std::size_t kNameField = 12;    // the driver's file-name field

void report(const std::string& line) {
  platform::write_line(line);
  if (DIAGFILES.DIAGRES.is_open()) DIAGFILES.DIAGRES.write_line(line);
}

[[noreturn]] void terminate_run(const std::string& detail) {
  if (!detail.empty()) report(" " + detail);
  report("      This run is terminated");
  platform::stop(platform::kExitError);
}

// Reads the labelled real of the next line; a missing line or a field that is
// not a number ends the run, naming the field.
void read_field(platform::LineReader& in, const std::string& fname, const std::string& label, double& value) {
  const platform::ReadResult r = platform::read_labelled_real(in, kOpcLabel, value);
  if (r) return;
  if (r.error != platform::ReadError::kEndOfFile) {
    report("      Error in reading file" + platform::fixed(fname, kNameField) + ".");
    report("");
    refuse_unreadable_field(in, label, r);
  }
  report(" File " + platform::fixed(fname, kNameField) + " ends before all operating conditions are given.");
  terminate_run("(" + label + ": " + r.message + ")");
}

// Reads and checks one labelled real.
void read_checked(platform::LineReader& in, const std::string& fname, const CaseField& field, double& value) {
  read_field(in, fname, field.label, value);
  check_field(in, field.label, value, field.range);
}

// An integer of the run-option file: its name in a refusal, where it goes, its digits.
struct RunOption {
  const char* label;
  int* value;
  std::size_t digits;
};

// The moist-air correlations hold from -100 C to 200 C and up to 5000 kPa.
constexpr double kAirColdest = -100.0, kAirHottest = 200.0;  // C
constexpr double kAirHighestPressure = 5000.0;               // kPa
constexpr double kAbsoluteZero = -kZeroCelsius;             // C

constexpr std::size_t kLine6 = 4, kFlowLine = 5;  // places of lines 6 and 7 among lines 2 to 7

// The range of the refrigerant's equation of state, within which the property
// library answers: temperatures in C rounded inward to whole kelvin, the
// highest pressure in kPa. Unbounded above while no refrigerant is loaded.
struct FluidRange {
  double tmin = kAbsoluteZero, tmax = std::numeric_limits<double>::infinity();
  double pmax = std::numeric_limits<double>::infinity();
  bool loaded = false;
  FieldRange temperature() const { return loaded ? within(tmin, tmax) : above(kAbsoluteZero); }
};

FluidRange fluid_range() {
  FluidRange r;
  if (HOSTNC.NC < 1) return r;
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", REFCOMP.XMOLE, tmin, tmax, dmax, pmax);
  if (!(tmin > 0.0 && tmax > tmin && pmax > 0.0)) return r;
  r.tmin = std::ceil(tmin - kZeroCelsius);
  r.tmax = std::floor(tmax - kZeroCelsius);
  r.pmax = std::floor(pmax);
  r.loaded = true;
  return r;
}

// Lines 2 to 7 of the conditions of a mode.
std::array<CaseField, 6> condition_fields(int mode, const FluidRange& fluid) {
  const CaseField air_t{"air inlet temperature (C)", within(kAirColdest, kAirHottest)};
  const CaseField air_p{"air pressure (kPa)", above_up_to(0.0, kAirHighestPressure)};
  const CaseField air_rh{"air relative humidity (0-1)", kFraction};
  const CaseField flow{"refrigerant mass flow rate (kg/h)", kPositive};
  if (mode == kModeInletPT) {
    return {air_t, air_p, air_rh, CaseField{"refrigerant inlet pressure (kPa)", above_up_to(0.0, fluid.pmax)},
            CaseField{"refrigerant inlet temperature (C)", fluid.temperature()}, flow};
  }
  return {air_t, air_p, air_rh, CaseField{"refrigerant inlet saturation temperature (C)", fluid.temperature()},
          CaseField{"refrigerant inlet superheat (K)", kNonNegative}, flow};
}

// Mode 12: the superheat takes the inlet from the saturation temperature
// t_sat (C) at most to the highest temperature of the fluid.
FieldRange superheat_range(const FluidRange& fluid, double t_sat) {
  return fluid.loaded ? within(0.0, std::floor(fluid.tmax - t_sat)) : kNonNegative;
}

// The mass flow rate (kg/h, all slabs) as the mass flux in the circuit inlet
// tubes of the coil read before.
void check_mass_flux(const platform::LineReader& in, const std::string& label, double mass_kgh) {
  const int k = kDriverSlot;
  int inlets = 0;
  for (int tube = 1; tube <= COILGEO.NTUBE[k]; ++tube) {
    if (COILGEO.CONN[k][tube] != kUnusedTube && circuit_walks::inflow_count(k, COILGEO.NTUBE[k], tube) == 0) ++inlets;
  }
  if (inlets == 0 || COILGEO.DI[k] <= 0.0) return;  // no coil read
  const double tube_area = kPiSingle / 4.0 * COILGEO.DI[k] * COILGEO.DI[k];  // m2
  const double flux = mass_kgh / 3600.0 / COILGEO.NSECT[k] / (inlets * tube_area);
  if (flux <= kMaxMassFlux) return;
  refuse_field(in, label,
               number_text(mass_kgh) + " is a mass flux of " + derived_text(flux) + " kg/(m2 s) in the " +
                   std::to_string(inlets) + " circuit inlet tubes, above " + number_text(kMaxMassFlux));
}

// Air inlet state: the humidity ratio 0.622 pv / (P - pv) needs a finite pv below P.
void check_air_state(const std::string& fname) {
  const double pv = OPCOND.RHAIR * PSATW(OPCOND.TAIR);
  if (!std::isfinite(pv) || pv >= OPCOND.PAIR) {
    report(" File " + platform::fixed(fname, kNameField) +
           ": the air inlet state (temperature, pressure, relative humidity) has no humidity ratio.");
    terminate_run("");
  }
}

}  // namespace

void read_operating_conditions(const std::string& fname) {
  platform::LineReader in(fname);
  if (!in.is_open()) {
    platform::write_line(" File " + platform::fixed(fname, kNameField) + " does not exist. ");
    platform::write_line("      This run is terminated");
    platform::stop(platform::kExitError);
  }
  OpCond& c = OPCOND;
  if (platform::ReadResult r = platform::read_list(in, c.MODE); !r) refuse_unreadable_field(in, "mode", r);
  if (c.MODE != kModeInletPT && c.MODE != kModeSatSuperheat) {
    report(" File " + platform::fixed(fname, kNameField) + ", line 1: mode " + std::to_string(c.MODE) +
           " is neither 11 (inlet pressure and temperature) nor 12 (saturation temperature and superheat).");
    terminate_run("");
  }
  double tair_c = 0.0, mass_kgh = 0.0;
  const FluidRange fluid = fluid_range();
  std::array<CaseField, 6> fields = condition_fields(c.MODE, fluid);
  const std::array<double*, 6> values{&tair_c, &c.PAIR, &c.RHAIR, &c.VAL5, &c.VAL6, &mass_kgh};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i == kLine6 && c.MODE == kModeSatSuperheat) fields[i].range = superheat_range(fluid, c.VAL5);
    read_checked(in, fname, fields[i], *values[i]);
  }
  check_mass_flux(in, fields[kFlowLine].label, mass_kgh);
  if (platform::ReadResult r = platform::read_labelled_int(in, kOpcLabel, 1, c.ISUBC); !r) {
    if (r.error == platform::ReadError::kEndOfFile) {
      report(" File " + platform::fixed(fname, kNameField) + " ends before all operating conditions are given.");
    }
    refuse_unreadable_field(in, "subcooling flag", r);
  }
  if (c.ISUBC != 0 && c.ISUBC != 1) {
    report(" File " + platform::fixed(fname, kNameField) + ", " + in.where() + ": subcooling flag " +
           std::to_string(c.ISUBC) + " is neither 0 nor 1.");
    terminate_run("");
  }
  c.TSUBT = 0.0;
  // Below the critical temperature less the lowest of the fluid, the target
  // lies below the fluid's range whatever the outlet pressure.
  const double span = std::floor(HOSTCRIT.TCRIT - kZeroCelsius - fluid.tmin);
  const FieldRange subcooling = fluid.loaded && span > 0.0 ? within(0.0, span) : kNonNegative;
  if (c.ISUBC == 1) read_checked(in, fname, {"target subcooling (K)", subcooling}, c.TSUBT);
  in.close();

  c.TAIR = tair_c + kKelvinSingle;
  c.RMASS = mass_kgh / (3600.0 * COILGEO.NSECT[kDriverSlot]);
  check_air_state(fname);
}

void read_run_options(const std::string& fname) {
  const int k = kDriverSlot;
  int icorr = kCorrShah, iairc = 0, nseg = 1, iopt4 = 0;
  platform::LineReader in(fname);
  if (in.is_open()) {
    // Each value keeps its default when its line is missing or unreadable; a
    // number beside its column would be read as another value, and stops the run.
    const std::array<RunOption, 4> options{{{"condensation correlation", &icorr, 1},
                                            {"air-flow scaling switch", &iairc, 1},
                                            {"segments per tube", &nseg, 2},
                                            {"fourth run option", &iopt4, 1}}};
    for (const RunOption& option : options) {
      int v = *option.value;
      const platform::ReadResult r = platform::read_labelled_int(in, kOpcLabel, option.digits, v);
      if (r.error == platform::ReadError::kMisplaced) refuse_unreadable_field(in, option.label, r);
      if (r) *option.value = v;
    }
    in.close();
  }
  if (icorr < kCorrTraviss || icorr > kCorrFlowPattern) {
    if (DIAGFILES.DIAGRES.is_open()) {
      DIAGFILES.DIAGRES.write_line("Diagnostic note: condensation correlation " + std::to_string(icorr) + " of " +
                                   platform::native_path(fname) + " is not " + std::to_string(kCorrTraviss) +
                                   " to " + std::to_string(kCorrFlowPattern) + "; the Shah type (" +
                                   std::to_string(kCorrShah) + ") is used.");
    }
    icorr = kCorrShah;
  }
  COILOPT.ICORR = icorr;
  COILOPT.IAIRC[k] = iairc;
  COILOPT.NSEG[k] = std::clamp(nseg, 1, kMaxSegments);
  COILOPT.IOPT4[k] = iopt4;
}

void read_diagnostic_level(const std::string& fname) {
  COILGEO.IDIAG = 0;
  platform::LineReader in(fname);
  if (!in.is_open()) return;
  if (platform::ReadResult r = platform::read_labelled_int(in, kManageLabel, 1, COILGEO.IDIAG); !r) {
    if (r.error == platform::ReadError::kMisplaced) refuse_unreadable_field(in, "diagnostic level", r);
    report(" Error in reading file " + platform::native_path(fname) + " (" + r.message + ")");
    terminate_run("");
  }
  in.close();
  if (COILGEO.IDIAG == 1) {
    platform::delete_file("diag\\diag82.txt");
    DIAGFILES.DIAG82.open("diag\\diag82.txt", platform::WriteMode::kOpenOrCreate);
  }
}

void read_run_inputs() {
  RDHXF("hx\\vesk.DAT", kDriverSlot);
  read_operating_conditions("hx\\VESK.OPC");
  read_run_options("hx\\cdset.txt");
  read_diagnostic_level("diag\\manage.txt");
}

}  // namespace condenser
