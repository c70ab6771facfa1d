// Checks of the refrigerant inlet state.
#include "driver/inlet_checks.h"

#include <cmath>
#include <string>
#include <vector>

#include "correlations/constants.h"
#include "correlations/single_precision.h"
#include "platform/console.h"
#include "platform/fortran_format.h"
#include "props/access/host_blocks.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

constexpr double kCriticalMargin = 10.0;             // K between the saturation and the critical temperature

using Lines = std::vector<std::string>;

// The lists are static, so the returned reference stays valid after the call. The default branch
// serves kSaturationUnavailable; kAccepted would land there too, but report_inlet_verdict returns
// before asking for its text.
const Lines& block_of(InletVerdict verdict) {
  static const Lines a{" ", "Specified refrigerant inlet temperature", "is below saturation temperature corresponding",
                       "to the inlet pressure.", "This simulation run will be terminated.", ""};
  static const Lines b{" ", "Specified air temperature is higher", "than the refrig. saturation temperature.",
                       "This simulation run will be terminated.", ""};
  static const Lines c{" ", "The specified refrigerant inlet pressure is above Pcrit,",
                       "but the specified inlet temperature is below Tcrit.", "ORLA-VESK can't perform this simulation.",
                       "This simulation run will be terminated.", ""};
  static const Lines d{"ORLA-VESK does not iterate condenser subcooling", "when the inlet condition is supercritical.",
                       "The specified subcooling will not be iterated.", ""};
  static const Lines e{" ", "Specified refrig. inlet sat. temperature and superheat",
                       " result in the refrigerant inlet condition in ",
                       "the neighborhood or above the critical point.", "This simulation run will be terminated.", ""};
  // This block has no termination line, unlike the others that end the run; report_inlet_verdict
  // adds that line on the console.
  static const Lines f{" ", "Specified refrigerant inlet saturation temperature and outlet subcooling",
                       "result in the refrigerant outlet temperature below the inlet air temperature",
                       "to the condenser."};
  static const Lines unavailable{" ", "The saturation state of the refrigerant at the specified inlet",
                                 "condition cannot be computed with the loaded property data.",
                                 "This simulation run will be terminated.", ""};
  switch (verdict) {
    case InletVerdict::kBelowSaturation: return a;
    case InletVerdict::kAirAboveSaturation: return b;
    case InletVerdict::kSupercriticalBelowTc: return c;
    case InletVerdict::kSubcoolingNotIterated: return d;
    case InletVerdict::kNearCritical: return e;
    case InletVerdict::kOutletBelowAir: return f;
    default: return unavailable;
  }
}

void to_console(const Lines& lines) {
  for (const std::string& line : lines) platform::write_line(line);
}

void to_diagnostic_file(const Lines& lines) {
  if (!DIAGFILES.DIAGRES.is_open()) return;
  for (const std::string& line : lines) DIAGFILES.DIAGRES.write_line(line);
  // Flushed here because a pause and usually a stop follow, and the message should be on file
  // before either.
  DIAGFILES.DIAGRES.flush();
}

void prompt() {
  platform::write_line(" ");
  platform::write_line(platform::blanks(56) + "Press ENTER to continue");
}

// Mode 11: VAL5 is the inlet pressure and VAL6 the inlet temperature in C. The first check that
// fails sets the verdict. With a dew temperature of 320 K, an inlet at 315 K is kBelowSaturation;
// an inlet at 330 K with air at 325 K is kAirAboveSaturation.
InletState check_inlet_pt(const OpCond& c, double tcrit, double pcrit, const SaturationQueries& sat) {
  InletState s{InletVerdict::kAccepted, c.VAL5, c.VAL6 + kKelvinSingle};
  // A dew point is asked for only below the critical pressure. A pressure equal to pcrit takes the
  // supercritical branch.
  if (s.pressure < pcrit) {
    const double t_dew = sat.dew_temperature(s.pressure);
    // This test must come first: comparisons with NaN are false, so a failed dew point would pass
    // both checks below and be accepted.
    if (!std::isfinite(t_dew)) {
      s.verdict = InletVerdict::kSaturationUnavailable;
    } else if (t_dew > s.temperature) {
      s.verdict = InletVerdict::kBelowSaturation;
    } else if (c.TAIR > t_dew) {
      s.verdict = InletVerdict::kAirAboveSaturation;
    }
  } else if (tcrit > s.temperature) {
    s.verdict = InletVerdict::kSupercriticalBelowTc;
  } else if (c.ISUBC == 1) {
    // Reached only with pressure and temperature both at or above critical. The state is complete,
    // as the run goes on with it after the warning.
    s.verdict = InletVerdict::kSubcoolingNotIterated;
  }
  return s;
}

// Mode 12: VAL5 is the saturation temperature in C and VAL6 the superheat in K. The superheat is a
// difference, so the Kelvin offset is added once: 45 C and 20 K give 65 C plus the offset.
InletState check_inlet_saturation(const OpCond& c, double tcrit, const SaturationQueries& sat) {
  const double t_sat = c.VAL5 + kZeroCelsius;  // exactly 273.15: the saturation temperature of mode 12
  InletState s{InletVerdict::kAccepted, 0.0, c.VAL5 + c.VAL6 + kKelvinSingle};
  // Also catches saturation temperatures above the critical one, where the difference is negative.
  // With tcrit at 350 K, 341 K leaves 9 K and is refused, while 340 K leaves exactly 10 K and
  // passes. The pressure stays 0 on this return.
  if (tcrit - t_sat < kCriticalMargin) {
    s.verdict = InletVerdict::kNearCritical;
    return s;
  }
  s.pressure = sat.dew_pressure(t_sat);
  // A pressure that is not finite is handed on in place of the bubble temperature, so the bubble
  // query is skipped and the one test below covers both failures.
  const double t_bub = std::isfinite(s.pressure) ? sat.bubble_temperature(s.pressure) : s.pressure;
  if (!std::isfinite(t_bub)) {
    s.verdict = InletVerdict::kSaturationUnavailable;
  } else if (c.TAIR > t_bub - c.TSUBT) {
    // The outlet target is the bubble temperature less the subcooling: 318 K less 5 K is 313 K,
    // which air at 314 K cannot reach. TSUBT is 0 when no subcooling is asked for, leaving the
    // bubble temperature itself as the limit.
    s.verdict = InletVerdict::kOutletBelowAir;
  }
  return s;
}

}  // namespace

// The lambdas capture nothing and read REFCOMP.XMOLE at each call. The composition must therefore
// be filled before a query is used, not before this function is called.
SaturationQueries property_access_saturation() {
  SaturationQueries q;
  q.dew_temperature = [](double p) {
    // At the dew point the vapour has the bulk composition, so XMOLE goes in as y and the flag is
    // false. The bubble query mirrors this with XMOLE as x and the flag true.
    CompVec x{}, y = REFCOMP.XMOLE;
    double t = 0.0, vl = 0.0, vv = 0.0;
    int ierr = 0;
    BBLPTB(p, x, y, t, vl, vv, false, ierr);
    return t;
  };
  q.bubble_temperature = [](double p) {
    CompVec x = REFCOMP.XMOLE, y{};
    double t = 0.0, vl = 0.0, vv = 0.0;
    int ierr = 0;
    BBLPTB(p, x, y, t, vl, vv, true, ierr);
    return t;
  };
  q.dew_pressure = [](double t) {
    CompVec x{}, y = REFCOMP.XMOLE;
    double p = 0.0, vl = 0.0, vv = 0.0;
    int ierr = 0;
    BBLTTB(t, x, y, p, vl, vv, false, ierr);
    return p;
  };
  return q;
}

InletState check_inlet(const OpCond& c, double tcrit, double pcrit, const SaturationQueries& sat) {
  // Tested before either mode runs: with a NaN critical pressure the comparison in check_inlet_pt
  // would be false and send a subcritical inlet down the supercritical branch.
  if (!std::isfinite(tcrit) || !std::isfinite(pcrit)) return {InletVerdict::kSaturationUnavailable, c.VAL5, 0.0};
  // Any other mode is taken as pressure and temperature; read_operating_conditions lets only modes
  // 11 and 12 through.
  if (c.MODE == kModeSatSuperheat) return check_inlet_saturation(c, tcrit, sat);
  return check_inlet_pt(c, tcrit, pcrit, sat);
}

void report_inlet_verdict(InletVerdict verdict) {
  if (verdict == InletVerdict::kAccepted) return;
  const Lines& block = block_of(verdict);
  switch (verdict) {
    case InletVerdict::kBelowSaturation:
    case InletVerdict::kAirAboveSaturation:
    case InletVerdict::kSubcoolingNotIterated:
      to_console(block);
      prompt();
      to_diagnostic_file(block);
      break;
    case InletVerdict::kOutletBelowAir:
      to_console(block);
      // The extra line goes to the console alone; the diagnostic file gets just the block.
      platform::write_line("       This simulation run will be terminated.");
      to_diagnostic_file(block);
      prompt();
      break;
    default:
      to_console(block);
      to_diagnostic_file(block);
      prompt();
      break;
  }
  platform::pause();
  // The subcooling warning is the one reported verdict that returns to the caller, so the caller
  // must be ready to continue with the inlet state.
  if (verdict != InletVerdict::kSubcoolingNotIterated) platform::stop(platform::kExitError);
}

}  // namespace condenser
