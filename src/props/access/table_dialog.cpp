// The configuration dialog of the look-up table: pressure range, number of
// rows and enthalpy grid, with the enthalpy limits from the refrigerant's
// saturation states.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"
#include "platform/number_text.h"
#include "props/access/inverse_states.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_builder.h"
#include "props/access/table_lookup.h"

namespace condenser {

namespace {

constexpr double kPsiaToKpa = 6.89475679397583;  // 6.894757 in single precision
constexpr double kEntropyFactor = 1.2000000476837158;  // 1.2 in single precision: margin on the vapour entropy
constexpr double kUpperLimitTemperature = 430.0;  // K
// 8314 J/(kmol K) times the upper limit temperature; divided by the upper
// pressure it is the volume at which the upper entropy is taken.
constexpr double kGasConstantTimesUpperLimit = 8314.0 * kUpperLimitTemperature;
static_assert(kGasConstantTimesUpperLimit == 3575020.0);
constexpr int kDefaultRows = 25;
constexpr int kMostRequestedRows = 49;  // the builder may add the critical-pressure row
constexpr int kFineGrid = 48;
constexpr int kCoarseGrid = 24;

// The next console line; the end of input ends the dialog's run.
std::string answer() {
  std::string line;
  if (!platform::read_line(line)) platform::stop(platform::kExitError, " No more input: the dialog ends.");
  return line;
}

bool yes(const std::string& line) {
  const std::string_view a = platform::trim(line);
  return !a.empty() && (a[0] == 'Y' || a[0] == 'y');
}

// Prompts are whole lines: with the answers piped in (no echo of the user's
// ENTER), prompts without a line end ran together on one line.
double ask_real(const std::string& prompt) {
  for (;;) {
    platform::write_line(prompt);
    const std::string line = answer();
    double value = 0.0;
    if (platform::parse_real(platform::trim(line), value)) return value;
  }
}

int ask_integer(const std::string& prompt) {
  for (;;) {
    platform::write_line(prompt);
    const std::string line = answer();
    int value = 0;
    const std::string_view text = platform::trim(line);
    if (text.empty()) return 0;
    if (platform::parse_integer(text, value)) return value;
  }
}

double bubble_temperature(double P, double& vl) {
  CompVec x = REFCOMP.XMOLE, y{};
  double T = 0.0, vv = 0.0;
  int ierr = 0;
  SATPW(P, x, y, T, vl, vv, true, ierr);
  return T;
}

double dew_temperature(double P) {
  CompVec x{}, y = REFCOMP.XMOLE;
  double T = 0.0, vl = 0.0, vv = 0.0;
  int ierr = 0;
  SATPW(P, x, y, T, vl, vv, false, ierr);
  return T;
}

// Enthalpy where the vapour at T with entropy s lies (STINSP from the dew point at T).
double vapour_enthalpy_at_entropy(double s, double T) {
  CompVec x{}, y = REFCOMP.XMOLE;
  double p_dew = 0.0, vl = 0.0, vv = 0.0;
  int ierr = 0;
  SATTW(T, x, y, p_dew, vl, vv, false, ierr);
  const double s_dew = STVW(T, vv, REFCOMP.XMOLE);
  double P = 0.0, v = 0.0, h = 0.0;
  STINSP(s, T, REFCOMP.XMOLE, p_dew, vv, s_dew, P, v, h);
  return h;
}

void enthalpy_limits(double Pc, double Tc) {
  TableHdr& hdr = TABLEHDR;
  const CompVec& z = REFCOMP.XMOLE;
  auto step = [&] { hdr.DHTAB = (hdr.HMAX - hdr.HMIN) / (hdr.NH - 1); };
  if (Pc > hdr.PLOW) {
    double vl = 0.0;
    const double tb = bubble_temperature(hdr.PLOW, vl);
    hdr.HMIN = enthalpy_tv(tb, vl, z);
    CompVec x{}, y = z;
    double p_dew = 0.0, vld = 0.0, vd = 0.0;
    int ierr = 0;
    SATTW(tb, x, y, p_dew, vld, vd, false, ierr);
    const double s_star = kEntropyFactor * STVW(tb + 10.0, vd, z);
    double t_star = 0.0, q = 0.0, vl2 = 0.0, vv2 = 0.0, sl = 0.0, sv = 0.0;
    CompVec xs{}, ys{};
    PSFLW(s_star, hdr.PHIGH, z, t_star, q, xs, ys, vl2, vv2, sl, sv);
    hdr.HMAX = vapour_enthalpy_at_entropy(s_star, t_star);
    step();
  }
  if (hdr.PHIGH >= Pc) {
    hdr.T1 = kUpperLimitTemperature;
    const double s = STVW(kUpperLimitTemperature, kGasConstantTimesUpperLimit / hdr.PHIGH, z);
    hdr.HMAX = vapour_enthalpy_at_entropy(s, kUpperLimitTemperature);
    if (hdr.PLOW >= Pc) {
      hdr.T2 = Tc - 15.0;
      CompVec x = z, y{};
      double p = 0.0, vl = 0.0, vv = 0.0;
      int ierr = 0;
      SATTW(hdr.T2, x, y, p, vl, vv, true, ierr);
      hdr.HMIN = enthalpy_tv(hdr.T2, vl, z);
    }
    step();
  }
  if (Pc > hdr.PLOW) {
    double vl = 0.0;
    hdr.T2 = dew_temperature(hdr.PLOW);
    hdr.T1 = bubble_temperature(hdr.PHIGH, vl);
    if (hdr.PHIGH >= Pc) {
      double T = 0.0, q = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
      CompVec x{}, y{};
      PHFLW(hdr.HMIN, hdr.PLOW, z, T, q, x, y, vl, vv, hl, hv);
      hdr.T2 = T;
    }
  }
  if (hdr.NH == kCoarseGrid) {
    hdr.ISATL = 25;
    hdr.ISATV = 26;
  } else if (hdr.NH == kFineGrid) {
    hdr.ISATL = 49;
    hdr.ISATV = 50;
  }
}

void show_configuration(const std::string& label) {
  platform::write_line(" ");
  for (int n = 0; n < 40; ++n) platform::write_line("");
  platform::write_line(std::string(12, ' ') + "Current Configuration of the Property Look-up Table");
  const std::string indent(14, ' ');
  platform::write_line(indent + "number of pressure points:" + platform::format_i(TABLEHDR.NP, 3));
  platform::write_line(indent + "lower-limit pressure.....:" + platform::format_f(TABLEHDR.PLOW, 8, 1) + label);
  platform::write_line(indent + "upper-limit pressure ....:" + platform::format_f(TABLEHDR.PHIGH, 8, 1) + label);
  platform::write_line(indent + "number of enthalpy points:" + platform::format_i(TABLEHDR.NH, 3));
  platform::write_line("");
}

// The dialog, with in_use in place of the table switch.
void run_dialog(int in_use) {
  refuse_components_beyond_the_table();
  TableHdr& hdr = TABLEHDR;
  const std::string label = hdr.IUNITS == 1 ? "[kPa] " : "[psia]";
  bool change = true;
  if (in_use != 0) {
    show_configuration(label);
    platform::write_line("Do you wish to change look-up table configuration?  (Y or N)  [default = No] : ");
    change = yes(answer());
  }
  if (change) {
    platform::write_line("");
    platform::write_line("Define the table configuration.");
    platform::write_line("");
    const std::string unit(platform::trim_right(label));
    for (;;) {
      hdr.PLOW = ask_real("Select lower limit pressure " + unit + ": ");
      hdr.PHIGH = ask_real("Select upper limit pressure " + unit + ": ");
      if (hdr.PLOW <= hdr.PHIGH) break;
      platform::write_line("Upper limit is less then lower limit. Try again.");
    }
    if (hdr.IUNITS == 0) {
      hdr.PLOW *= kPsiaToKpa;
      hdr.PHIGH *= kPsiaToKpa;
    }
  }
  double Tc = 0.0, Pc = 0.0, vc = 0.0;
  CRITW(REFCOMP.XMOLE, Tc, Pc, vc);
  REFCOMP.PCH2 = Pc;
  for (;;) {
    const int np = ask_integer("Select number of pressure points in the table,  [default = 25, max = 50]: ");
    if (np < 0 || np == 1) continue;
    hdr.NP = np == 0 ? kDefaultRows : std::min(np, kMostRequestedRows);
    break;
  }
  hdr.DPTAB = (hdr.PHIGH - hdr.PLOW) / (hdr.NP - 1);
  hdr.ILOGP = 0;
  if (!change) return;
  platform::write_line("");
  platform::write_line("Enthalpy grid is fine.");
  hdr.NH = kFineGrid;
  platform::write_line("Do you wish to change enthalpy grid to coarse? (Y or N)  [default = No] :");
  if (yes(answer())) hdr.NH = kCoarseGrid;
  enthalpy_limits(Pc, Tc);
}

}  // namespace

void LUTCFG() {
  run_dialog(TABLEHDR.IUSETB);
  LUTBLD();
  TABLEHDR.IUSETB = 1;
}

void LUTCFG2(int IFLAG) { run_dialog(IFLAG); }

}  // namespace condenser
