// The subcooling loop of the driver.
#include "driver/subcooling_loop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "coil/coil_blocks.h"
#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"
#include "sim_services/driver_blocks.h"
#include "sim_services/iteration.h"

namespace condenser {

namespace {

// Single-precision constants widened to double.
constexpr double kFirstStep = 0.10000000149011612;     // 0.1 of the given flow rate
// Multiplied by the flow rate of the pass before it goes to ITER4A, so the band shrinks and grows
// with the flow.
constexpr double kTolerance = 0.004999999888241291;    // 0.005 of the current flow rate
constexpr double kFreeChange = 0.05000000074505806;    // relative changes up to 5 % pass unlimited
constexpr double kLargestCut = 0.30000001192092896;    // a flow rate falls by at most 30 % per pass
constexpr double kMaxFlow = 10000.0;
// Subcooling, K, within which the outlet enthalpy meets its target (a quarter
// kelvin times the liquid's specific heat).
constexpr double kSubcoolingMatch = 0.25;

// Silent unless IRUN is 0; text that must be kept in every mode goes through note instead.
void console(const std::string& line) {
  if (RUNMODE.IRUN == 0) platform::write_line(line);
}

// Reaches the diagnostic file even when IRUN silences the console, and flushes so the line
// survives an early stop.
void note(const std::string& line) {
  console(line);
  if (DIAGFILES.DIAGRES.is_open()) {
    DIAGFILES.DIAGRES.write_line(line);
    DIAGFILES.DIAGRES.flush();
  }
}

void trace(const std::string& line) {
  platform::write_line(line);
  if (DIAGFILES.DIAG82.is_open()) DIAGFILES.DIAG82.write_line(line);
}

// A failed property call of pass ISUBIT, with the library's code and message.
void note_property_failure(const char* call, int ierr, const std::string& herr) {
  // Code 0 means success and leaves no line. A failure is only recorded here; the caller's finite
  // check decides whether the loop goes on.
  if (ierr == 0 || !DIAGFILES.DIAGRES.is_open()) return;
  DIAGFILES.DIAGRES.write_line("  Subcooling loop, pass " + std::to_string(SUBCLOOP.ISUBIT) + ": " + call +
                               " returned code " + std::to_string(ierr) + ": " +
                               std::string(platform::trim_right(herr)));
  DIAGFILES.DIAGRES.flush();
}

std::string trace_line(const CoilOutlet& out, double h_target, double dh, double rmass, double rnew, double change) {
  platform::FormatLine l;
  l.x(1).i(SUBCLOOP.ISUBIT, 3).x(1);
  l.f(out.pressure, 10, 5).f(out.enthalpy, 10, 5).f(h_target, 10, 5).f(dh, 10, 5).x(1);
  l.f(rmass, 10, 5).f(rnew, 10, 5).f(change, 10, 5);
  return l.str();
}

}  // namespace

// Damps the relative step. A rise is capped by the enthalpy miss relative to the coil's enthalpy
// drop plus a small logarithmic term: change 0.2, dh -10 and a drop of 200 give 0.075 + 0.018 =
// 0.093. A fall of 0.5 is cut to 0.3.
double limit_flow_change(double change, double dh, double hin, double hout) {
  if (std::abs(change) <= kFreeChange) return change;
  if (change > 0.0) return std::min(change, 1.5 * std::abs(dh / (hin - hout)) + std::log(1.0 + change) / 10.0);
  return std::max(change, -kLargestCut);
}

// Each pass runs the coil at one flow rate, compares the outlet enthalpy with that of the target
// subcooling at the same outlet pressure, and lets ITER4A propose the next flow. The result
// describes the last coil run, converged or not.
SubcoolingResult subcooling_loop(double rmass, double hin, double tsub, double pcrit, const SubcoolingModel& model) {
  SubcoolingResult r;
  // Fixed from the starting flow and not rescaled as rmass changes: a start of 0.05 gives 0.005 in
  // every pass.
  const double step = kFirstStep * rmass;
  console("  (Condenser simulation runs iterating refrigerant mass flow rate");
  console("  to converge on enthalpy for target subcooling)");
  console("");
  for (SUBCLOOP.ISUBIT = 1; SUBCLOOP.ISUBIT <= kMaxSubcoolingPasses; ++SUBCLOOP.ISUBIT) {
    // Stored before any exit from the pass, so the returned flow rate and outlet belong to the
    // same coil run.
    r.rmass = rmass;
    r.outlet = model.run_coil(rmass);
    r.passes = SUBCLOOP.ISUBIT;
    const CoilOutlet& out = r.outlet;
    // Written as a negation so that a pressure that is not a number also ends the loop.
    if (!(out.pressure < pcrit)) {
      note("  The outlet pressure is not below the critical pressure: the refrigerant has no");
      note("  bubble point there and the subcooling cannot be iterated.");
      break;
    }
    int ierr = 0;
    std::string herr;
    const double t_bubble = model.bubble_temperature(out.pressure, ierr, herr);
    note_property_failure("the saturation state at the outlet pressure", ierr, herr);
    double h_target = 0.0, cp = 0.0;
    // Cleared so that a failed bubble-point call is not reported again as a failed flash.
    ierr = 0;
    herr.clear();
    model.target_state(t_bubble - tsub, out.pressure, h_target, cp, ierr, herr);
    note_property_failure("the flash of the target state", ierr, herr);
    const double dh = h_target - out.enthalpy;
    if (!std::isfinite(dh) || !std::isfinite(cp)) {
      note("  The target state of the subcooling loop is not a number; the loop stops.");
      break;
    }
    r.subcooling = t_bubble - out.temperature;
    // Shared with the result table, which adds it to the outlet temperature to print the
    // saturation temperature.
    COILRES.TSUB = r.subcooling;
    console("  VESK run" + platform::format_i(SUBCLOOP.ISUBIT, 3));

    // Tested before a new flow is proposed, so the flow returned is the one just simulated. With
    // cp 1.5 the band is 0.375, and a miss of 0.3 converges.
    if (kSubcoolingMatch * cp > std::abs(dh)) {
      r.converged = true;
      console("");
      console("  'Target subcooling' - 'Obtained subcooling' =" + platform::format_f(tsub - r.subcooling, 5, 1) +
              " (C)");
      return r;
    }
    double proposed = 0.0;
    bool konv = true, done = false;
    ITER4A(SUBCLOOP.ISUBIT, step, 0.0, kMaxFlow, rmass, dh, kTolerance * rmass, proposed, konv, done);
    // Only the enthalpy test above sets converged, so leaving here returns an unconverged result.
    if (done || !konv) break;
    // Relative to the current flow: from 0.05 to a proposed 0.03 is -0.4, limited to -0.3, and the
    // next pass runs at 0.035.
    const double change = limit_flow_change((proposed - rmass) / rmass, dh, hin, out.enthalpy);
    const double rnew = (1.0 + change) * rmass;
    if (COILGEO.IDIAG == 1) {
      if (SUBCLOOP.ISUBIT == 1) trace(platform::free_line("lvesk,p2,h2,hfixw,diff,rms,xout,change"));
      trace(trace_line(out, h_target, dh, rmass, rnew, change));
    }
    rmass = rnew;
  }
  // Running out of passes leaves the counter one past the limit; this brings it back to the last
  // pass run. After a break it changes nothing.
  SUBCLOOP.ISUBIT = std::min(SUBCLOOP.ISUBIT, kMaxSubcoolingPasses);
  note(platform::free_line("The subcooling loop # 200 did not converge"));
  return r;
}

}  // namespace condenser
