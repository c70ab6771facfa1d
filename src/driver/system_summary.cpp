// System summary and system table writers.
#include "driver/system_summary.h"

#include <string>

#include "coil/coil_blocks.h"
#include "driver/record.h"
#include "driver/summary_units.h"
#include "driver/system_blocks.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_text.h"

namespace condenser {

namespace {

// Single-precision conversion constants widened to double.
constexpr double kBtuhPerKwS = 3412.139892578125;     // 3412.14
constexpr double kBtuhPerWS = 3.412139892578125;      // 3.41214
constexpr double kLbPerKgS = 2.2046220302581787;      // 2.204622
constexpr double kKpaPerPsiS = 6.894743919372559;     // 6.894744
constexpr double kBtuPerKjS = 0.42992261052131653;    // 0.4299226 (per kJ/kg to Btu/lb)
// Converts entropy from kJ/(kg K) to Btu/(lb F).
constexpr double kBtuLbFS = 0.23884600400924683;      // 0.238846
constexpr int kCopiedWidth = 80;
// Exactly the length of the table with a unit line: four result lines, two heading lines and ten
// state points. Adding a line to write_system_table requires raising this, or SYSSUM drops the
// last state.
constexpr int kSystemTableLines = 16;
// An upper bound for a summary in which the closing line is never found.
constexpr int kMaxCoilSummaryLines = 70;

// Point 1 lives in INDRES and the others in SYSSTATE; reading through here keeps the table from
// picking up the unused first entry of STATE.
const StatePoint& state_point(int p) { return p == 1 ? INDRES.STATE1 : SYSSTATE.STATE[p]; }

// Failure to open ends the run with the file name in the message, so the writers below do not test
// the stream themselves.
platform::LineWriter open_or_stop(const std::string& name) {
  platform::LineWriter out(name, platform::WriteMode::kOpenOrCreate);
  if (!out.is_open()) {
    platform::stop(platform::kExitError, " Result file " + name + " cannot be written.");
  }
  return out;
}

// The three forms of the system table.
struct TableForm {
  const char* file;
  bool si;
  bool unit_line;
  int exp_width, exp_digits;  // 1PE fields of enthalpy and entropy
};

// One body serves all three tables: TableForm selects units, headings and field widths. Rates are
// first formed in SI and then replaced for the inch-pound form.
void write_system_table(const TableForm& form, double rmass, double pcomp, int icoil) {
  platform::LineWriter out = open_or_stop(form.file);
  const int n = COILGEO.NSECT[icoil];
  // Slot 1 is the indoor coil and slot 2 the outdoor coil, matching the i-fan and o-fan columns of
  // the power line.
  const double pf1 = COILGEO.FANPWR[1], pf2 = COILGEO.FANPWR[2];
  double total = 1000.0 * INDRES.QTOT * n;
  // Fan heat warms the supply air and so reduces sensible cooling: 2.5 kW per slab, two slabs and
  // a 300 W fan leave 4700 W.
  double sensible = 1000.0 * INDRES.QSEN * n - pf1;
  double latent = 1000.0 * INDRES.QLAT * n;
  // Unlike the heat rates, rmass is not multiplied by the slab count, so the caller passes the
  // flow of the whole coil. 0.05 kg/s gives 180 kg/h, or about 396.8 lb/h.
  double flow = 3600.0 * rmass;
  if (!form.si) {
    total = kBtuhPerKwS * INDRES.QTOT * n;
    sensible = (1000.0 * INDRES.QSEN * n - COILGEO.FANPWR[icoil]) * kBtuhPerWS;
    latent = kBtuhPerKwS * INDRES.QLAT * n;
    flow = kLbPerKgS * rmass * 3600.0;
  }
  // In watts for both unit systems, as the compressor power comes in kW and the fan powers in W.
  const double power = 1000.0 * pcomp + pf1 + pf2;
  Record capacity;
  capacity.a(form.si ? " Total, sensible, latent capacity  (W)  :" : " Total, sensible, latent capacity  (Btu/h)  :");
  for (double q : {total, sensible, latent}) capacity.f(q, 7, 0).x(1);
  out.write_line(capacity);
  out.write_line(Record()
                     .a(form.si ? " Refrig. mass flow rate  (kg/h)         :" : " Refrig. mass flow rate  (lb/h)         :")
                     .f(flow, 8, 1));
  out.write_line(Record().a(" Power: compr, i-fan,  o-fan, total  (W):").f(1000.0 * pcomp, 8, 1).f(pf1, 8, 1).f(
      pf2, 8, 1).f(power, 8, 1));
  // The same quotient gives either figure, because total is in W or in Btu/h while power stays in
  // W. 10000 W over 3000 W is a COP of 3.33 and an EER of 11.37.
  out.write_line(Record()
                     .a(form.si ? " COP                                    :" : " EER                                    :")
                     .f(total / power, 9, 2));
  if (form.unit_line) {
    out.write_line(Record().x(5).a("Pressure").x(2).a("Temp").x(1).a("Quality").x(2).a("Enthalpy").x(4).a("Entropy"));
    if (form.si) {
      out.write_line(Record().x(7).a("[kPa]").x(4).a("[C]").x(4).a("[-]").x(3).a("[kJ/kg]").x(4).a("[kJ/kg.C]"));
    } else {
      out.write_line(Record().x(6).a("[psia]").x(4).a("[F]").x(4).a("[-]").x(3).a("[Btu/kg]").x(3).a("[Btu/lb.F]"));
    }
  } else {
    // Closer column spacing, to suit the 10-character exponent fields of this form instead of 12.
    out.write_line(Record().x(5).a("Pressure").x(2).a("Temp").x(1).a("Quality").x(1).a("Enthalpy").x(2).a("Entropy"));
  }
  for (int p = 1; p <= kStatePoints; ++p) {
    const StatePoint& s = state_point(p);
    // Local copies are converted, so the stored state points stay in SI for the next table.
    double pres = s[kStateP], temp = s[kStateT], h = s[kStateH], entropy = s[kStateS];
    if (!form.si) {
      pres /= kKpaPerPsiS;
      // State point temperatures are in Celsius, not kelvin, hence the offset of 32.
      temp = temp * summary_units::k18S + 32.0;
      h *= kBtuPerKjS;
      entropy *= kBtuLbFS;
    }
    out.write_line(Record()
                       .i(p, 3).f(pres, 9, 1).f(temp, 7, 1).f(s[kStateQ], 7, 3)
                       .pe(h, form.exp_width, form.exp_digits).pe(entropy, form.exp_width, form.exp_digits));
  }
}

// Copies lines of `name` (each as an 80-character field), at most `limit`,
// up to and including the first that starts with `last` when one is given.
void copy_lines(platform::LineWriter& out, const std::string& name, int limit, const std::string& last) {
  platform::LineReader in(name);
  if (!in.is_open()) {
    // A missing source leaves a note in the summary and the remaining parts are still written,
    // whereas a result file that cannot be opened stops the run.
    out.write_line(" (" + name + " not found)");
    return;
  }
  std::string line;
  // The count is tested before reading, so no line beyond the limit is taken from the file.
  for (int n = 0; n < limit && in.read_line(line); ++n) {
    out.write_line(platform::fixed(line, kCopiedWidth));
    // The test follows the write, so the closing line itself is copied. The line is cut or padded
    // to the length of last, which makes this a prefix comparison.
    if (!last.empty() && platform::fixed(line, last.size()) == last) break;
  }
}

}  // namespace

// Assembles files written earlier: SPTBSI must have run before the SI summary and SPTBBT before
// the inch-pound one, and the coil summaries must exist too. The tables are copied, not
// recomputed, so they show the values of that earlier call.
void SYSSUM(int iunit) {
  const bool si = iunit == 1;
  platform::LineWriter out = open_or_stop(si ? "results\\SI.txt" : "results\\BT.txt");
  out.write_line(" ----------------SUMMARY OF SIMULATION RESULTS----------------");
  out.write_line("");
  out.write_line(Record().a(" SYSTEM: ").a(SYSSTATE.TITLE, 50));
  out.write_line("");
  static const char* const kLabels[kSystemFiles] = {
      "Compressor data file:           ", "Indoor coil data file:          ", "Outoor coil data file:          ",
      "Expansion device data file:     ", "Refrigerant lines data file:    ", "Operating conditions data file: "};
  for (int f = 1; f <= kSystemFiles; ++f) {
    // Files 2 and 3 describe the coils, whose titles are kept with the coil data in slots 1 and 2.
    const std::string& title = f == 2 ? COILGEO.TITLE[1] : f == 3 ? COILGEO.TITLE[2] : SYSSTATE.TITLES[f];
    out.write_line(Record().x(1).a(kLabels[f - 1]).a(SYSSTATE.FILES[f], 30));
    out.write_line(Record().x(1).a(title, 50));
    out.write_line("");
  }
  out.write_line("");
  out.write_line(" --------------------SYSTEM RESULTS SUMMARY--------------------");
  out.write_line("");
  copy_lines(out, si ? "results\\resSI.txt" : "results\\resbt.txt", kSystemTableLines, "");
  out.write_line("");
  copy_lines(out, si ? "results\\siind.txt" : "results\\btind.txt", kMaxCoilSummaryLines, "  Total mass");
  copy_lines(out, si ? "results\\siout.txt" : "results\\btout.txt", kMaxCoilSummaryLines, "  Total mass");
}

// Produces the file that SYSSUM(1) copies, including its unit line.
void SPTBSI(double rmass, double pcomp, int icoil) {
  write_system_table({"results\\resSI.txt", true, true, 12, 4}, rmass, pcomp, icoil);
}

// Produces the file that SYSSUM copies for any flag other than 1.
void SPTBBT(double rmass, double pcomp, int icoil) {
  write_system_table({"results\\resbt.txt", false, true, 12, 4}, rmass, pcomp, icoil);
}

// SYSSUM does not read this file. Without the unit line it has 15 lines, and enthalpy and entropy
// carry two decimals instead of four.
void SPTBRS(double rmass, double pcomp, int icoil) {
  write_system_table({"results\\result.txt", true, false, 10, 2}, rmass, pcomp, icoil);
}

}  // namespace condenser
