// The simulation driver.
#include "driver/driver.h"

#include <string>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "coil/coil_solver.h"
#include "driver/inlet_checks.h"
#include "driver/operating_conditions.h"
#include "driver/result_files.h"
#include "driver/subcooling_loop.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fortran_format.h"
#include "props/access/host_blocks.h"
#include "props/access/library_flashes.h"
#include "props/access/library_memo.h"
#include "props/access/library_wrappers.h"
#include "props/access/property_access.h"
#include "props/access/table_lookup.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr double kAirMargin = 0.03999999910593033;  // 0.04 K in single precision
constexpr double kModeQualityPreset = 1.5;

// Inlet enthalpy (kJ/kg) of the checked inlet state.
double inlet_enthalpy(const InletState& inlet) {
  double q = OPCOND.MODE == kModeSatSuperheat ? kModeQualityPreset : 0.0;
  CompVec x{}, y{};
  double v = 0.0, vl = 0.0, vv = 0.0, h = 0.0, hl = 0.0, hv = 0.0;
  TPINTB(inlet.temperature, inlet.pressure, REFCOMP.XMOLE, q, x, y, v, vl, vv, h, hl, hv);
  return h / REFCOMP.WMIX;
}

// One coil run with the operating conditions, inlet state and slab flow rate.
CoilOutlet run_coil(double rmass, double hin, const InletState& inlet) {
  CoilOutlet out;
  double xout = 0.0;
  const CoilOutcome outcome = HXCOIL(kDriverSlot, rmass, hin, inlet.pressure, OPCOND.TAIR, OPCOND.PAIR,
                                     OPCOND.RHAIR, out.temperature, out.pressure, out.enthalpy, xout);
  if (outcome.status == CoilStatus::kFailed) end_case(outcome.failure);
  normalise_quality_codes(kDriverSlot);
  return out;
}

// The loop's coil runs and target states through the coil model, the property
// access and the library.
SubcoolingModel driver_model(double hin, const InletState& inlet) {
  SubcoolingModel m;
  m.run_coil = [hin, inlet](double rmass) { return run_coil(rmass, hin, inlet); };
  m.bubble_temperature = [](double p, int& ierr, std::string& herr) {
    CompVec x = REFCOMP.XMOLE, y{};
    double t = 0.0, h = 0.0, vl = 0.0, vv = 0.0;
    BBLPTH(p, x, y, t, h, vl, vv, true);
    // The library's saturation state at the outlet is computed as well; only
    // its error pair is used.
    double ts = 0.0, dl = 0.0, dv = 0.0;
    CompVec xs{}, ys{};
    SATP(p, REFCOMP.XMOLE, kPhaseLiquid, ts, dl, dv, xs, ys, ierr, herr);
    return t;
  };
  m.target_state = [](double t, double p, double& h, double& cp, int& ierr, std::string& herr) {
    double d = 0, dl = 0, dv = 0, q = 0, e = 0, hm = 0, s = 0, cv = 0, cpm = 0, w = 0;
    CompVec x{}, y{};
    TPFLSH(t, p, REFCOMP.XMOLE, d, dl, dv, x, y, q, e, hm, s, cv, cpm, w, ierr, herr);
    h = hm / REFCOMP.WMIX;
    cp = cpm / REFCOMP.WMIX;
  };
  return m;
}

// The screen-clearing blank lines of a terminal of old are left out: they
// pushed every earlier message off the screen.
void print_progress_screen() { platform::write_line("  Simulation is in progress."); }

// A flash's quality code as the quality of the coil results: a subcooled
// liquid 0, a superheated vapour or a supercritical state 1.
double normalised(double q) {
  if (q <= kQualitySubcooled) return 0.0;
  if (q >= kQualitySuperheated) return 1.0;
  return q;
}

void warn_outlet_below_air() {
  const char* lines[] = {" ",
                         "  Calculated refrigerant temperature at the condenser outlet is below the inlet",
                         "  air temperature. This result is unrealistic for a condenser operating",
                         "  in a system.",
                         "  Probable reason: The specified refrigerant mass flow rate is unrealistically",
                         "  high for the specified inlet refrig. condition and inlet air temperature",
                         "  causing an excessive drop of refrigerant saturation temperature."};
  for (const char* line : lines) {
    if (DIAGFILES.DIAGRES.is_open()) DIAGFILES.DIAGRES.write_line(line);
    if (COILGEO.IWARN == 1) platform::write_line(line);
  }
}

// Closes the diagnostic file, removing it when nothing was logged beyond the
// two lines the main program wrote.
void close_diagnostic_file() {
  platform::LineWriter& diag = DIAGFILES.DIAGRES;
  if (!diag.is_open()) return;
  write_repeat_counts();
  diagnostic_stream().flush();
  const std::string name = diag.name();
  diag.close();
  platform::LineReader in(name);
  int lines = 0;
  for (std::string line; lines < 3 && in.read_line(line);) ++lines;
  in.close();
  if (lines < 3) platform::delete_file(name);
}

}  // namespace

void normalise_quality_codes(int icoil) {
  COILRES.X1 = normalised(COILRES.X1);
  COILRES.X2 = normalised(COILRES.X2);
  for (int i = 1; i <= COILGEO.NTUBE[icoil]; ++i) {
    for (int end = 1; end <= 2; ++end) TUBEX.XREF[icoil][end][i] = normalised(TUBEX.XREF[icoil][end][i]);
  }
}

void complete_run(double tout) {
  write_run_results();
  if (OPCOND.MODE == kModeInletPT && OPCOND.TAIR - kAirMargin > tout) warn_outlet_below_air();
  close_diagnostic_file();
}

void end_case(const CaseFailure& failure) {
  report_case_failure(failure);
  platform::stop(platform::kExitError);
}

std::string non_convergence_line(const RunConvergence& c) {
  if (c.converged()) return "";
  std::string line = "  Results written, but not converged:";
  if (!c.coil) {
    line += " the coil solution (heat still changing by" + platform::format_1pe(c.coil_miss, 10, 2) + " kW)";
  }
  if (!c.coil && !c.subcooling) line += " and";
  if (!c.subcooling) {
    line += " the subcooling loop (" + platform::format_f(c.subcooling_miss, 6, 2) + " K from the target)";
  }
  return line + ".";
}

namespace {

// The run of HXDRV.
RunConvergence run_case() {
  // Every table look-up refreshes the critical point of its composition; within
  // the run it is computed once per composition. The coil asks the library
  // again for states it has just asked for; within the run a repeat is answered
  // from the memo. Nothing writes the table during the run: its rising rows are
  // searched by bisection.
  const CriticalPointMemo critical_point_memo;
  const LibraryMemo library_memo;
  const TableScanIndex table_scan_index;
  read_run_inputs();
  CIRINI(kDriverSlot);
  DISTR4(kDriverSlot);
  EDGEFAC(kDriverSlot);
  DOTPRD(REFCOMP.XMOLE, REFCOMP.WM, REFCOMP.WMIX);
  write_result_placeholders();

  double tcrit = 0.0;
  CRITW(REFCOMP.XMOLE, tcrit, HOSTCRIT.PCRIT, HOSTCRIT.VCRIT);
  const InletState inlet = check_inlet(OPCOND, tcrit, HOSTCRIT.PCRIT, property_access_saturation());
  report_inlet_verdict(inlet.verdict);
  const double hin = inlet_enthalpy(inlet);
  print_progress_screen();

  SUBCLOOP.ISUBIT = 0;
  RunConvergence c;
  double tout = 0.0;
  if (OPCOND.ISUBC == 0 || inlet.pressure > HOSTCRIT.PCRIT) {
    tout = run_coil(OPCOND.RMASS, hin, inlet).temperature;
  } else {
    const SubcoolingResult r =
        subcooling_loop(OPCOND.RMASS, hin, OPCOND.TSUBT, HOSTCRIT.PCRIT, driver_model(hin, inlet));
    tout = r.outlet.temperature;
    c.subcooling = r.converged;
    c.subcooling_miss = OPCOND.TSUBT - r.subcooling;
  }
  c.coil = COILRES.ISTAT != -1;
  c.coil_miss = COILRES.QMISS * COILGEO.NSECT[kDriverSlot];
  complete_run(tout);
  if (!c.converged()) platform::write_line(non_convergence_line(c));
  return c;
}

}  // namespace

RunConvergence HXDRV() {
  try {
    return run_case();
  } catch (const CaseFailure& failure) {
    end_case(failure);
  }
}

}  // namespace condenser
