// Operating conditions, run options and the diagnostic level of a run.
#include "driver/operating_conditions.h"

#include <algorithm>

#include "coil/coil_blocks.h"
#include "correlations/psychrometrics.h"
#include "driver/coil_file.h"
#include "platform/console.h"
#include "platform/fixed_fields.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr std::size_t kOpcLabel = 32;     // label width of "hx\VESK.OPC" and "hx\cdset.txt"
constexpr std::size_t kManageLabel = 48;  // label width of "diag\manage.txt"
constexpr std::size_t kNameField = 12;    // the driver's file-name field
constexpr double kKelvinSingle = 273.1499938964844;  // single-precision 273.15
constexpr int kDriverSlot = 2;

void report(const std::string& line) {
  platform::write_line(line);
  if (DIAGFILES.DIAGRES.is_open()) DIAGFILES.DIAGRES.write_line(line);
}

[[noreturn]] void terminate_run(const std::string& detail) {
  if (!detail.empty()) report(" " + detail);
  report("      This run is terminated");
  platform::stop(platform::kExitError);
}

// A labelled value that is missing or not a number ends the run.
void need(const platform::ReadResult& r, const std::string& fname) {
  if (r) return;
  if (r.error == platform::ReadError::kBadValue) {
    report("      Error in reading file" + platform::fixed(fname, kNameField) + ".");
    report("");
  } else {
    report(" File " + platform::fixed(fname, kNameField) + " ends before all operating conditions are given.");
  }
  terminate_run("(" + r.message + ")");
}

// Air inlet state: the humidity ratio 0.622 pv / (P - pv) needs 0 <= pv < P.
void check_air_state(const std::string& fname) {
  const double pv = OPCOND.RHAIR * PSATW(OPCOND.TAIR);
  if (OPCOND.RHAIR < 0.0 || OPCOND.PAIR <= 0.0 || pv >= OPCOND.PAIR) {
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
  need(platform::read_list(in, c.MODE), fname);
  if (c.MODE != kModeInletPT && c.MODE != kModeSatSuperheat) {
    report(" File " + platform::fixed(fname, kNameField) + ", line 1: mode " + std::to_string(c.MODE) +
           " is neither 11 (inlet pressure and temperature) nor 12 (saturation temperature and superheat).");
    terminate_run("");
  }
  double tair_c = 0.0, mass_kgh = 0.0;
  for (double* v : {&tair_c, &c.PAIR, &c.RHAIR, &c.VAL5, &c.VAL6, &mass_kgh}) {
    need(platform::read_labelled_real(in, kOpcLabel, *v), fname);
  }
  need(platform::read_labelled_int(in, kOpcLabel, 1, c.ISUBC), fname);
  if (c.ISUBC != 0 && c.ISUBC != 1) {
    report(" File " + platform::fixed(fname, kNameField) + ", " + in.where() + ": subcooling flag " +
           std::to_string(c.ISUBC) + " is neither 0 nor 1.");
    terminate_run("");
  }
  c.TSUBT = 0.0;
  if (c.ISUBC == 1) need(platform::read_labelled_real(in, kOpcLabel, c.TSUBT), fname);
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
    // Each value keeps its default when its line is missing or unreadable.
    for (auto [value, digits] : {std::pair{&icorr, 1}, {&iairc, 1}, {&nseg, 2}, {&iopt4, 1}}) {
      int v = *value;
      if (platform::read_labelled_int(in, kOpcLabel, digits, v)) *value = v;
    }
    in.close();
  }
  if (icorr < kCorrTraviss || icorr > kCorrFlowPattern) {
    if (DIAGFILES.DIAGRES.is_open()) {
      DIAGFILES.DIAGRES.write_line("Diagnostic note: condensation correlation " + std::to_string(icorr) + " of " +
                                   platform::native_path(fname) + " is not 1 to 3; the Shah type (2) is used.");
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
