/*
 * Deals with input codes and output names that need handling outside the ordinary two-letter
 * flash. On input it rewrites the request in HLCACHE as a quality flash, adjusts the root option,
 * or supplies the state directly. On output it writes a phase description or a fluid string built
 * from the phase compositions, which must therefore be known by then. HLCACHE.state tells the
 * caller whether to continue, use the known state or finish.
 */
#include "library/interface/special_io.h"

#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/interface/unit_systems.h"
#include "library/mixture/hmx_model.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace valmeko {
namespace {

constexpr double kNormalPressure = 101.325;  // kPa
constexpr double kMeltingQuality = -99.0;    // quality value that asks for the melting line
constexpr double kSublimationQuality = -98.0;
constexpr int kTheRootMustBeChosen = 999;     // option word of the TE and TH pairs
constexpr std::size_t kFractionWidth = 16;
constexpr std::size_t kListRoom = 15;        // a list needs a run of this many blanks to grow

// 0-based start of the first run of n blanks of the 255-character field.
std::size_t blank_run(const std::string& text, std::size_t n) {
  // Padding to 255 characters makes the blanks after a short text count: "PQ" gives 2.
  return platform::fixed(text, platform::kLen255).find(std::string(n, ' '));
}

std::string code_of(const std::string& text) { return std::string(platform::trim_right(text)); }

// The code becomes its first letter followed by "Q" and quality b'.
void quality_flash(HlCache& c, double b) {
  // The first letter still names the property held in a: "TLIQ" becomes "TQ" with quality 0.
  c.hin = c.hin.substr(0, 1) + "Q";
  c.b = b;
}

double sat_quality(const std::string& code, const HlCache& c, int& ierr, std::string& herr) {
  const char letter = code[0];
  if (letter == 'D') {
    double tc = 0.0, pc = 0.0, dc = 0.0;
    CompVec z = c.z;
    CRITMX(z, tc, pc, dc, ierr, herr);
    return dc > c.a ? 1.0 : 0.0;  // below the critical density: the vapour side
  }
  // The digit selects the saturation root: "SSAT2" gives 1, "SSAT3" gives 2, and codes without a
  // case here, such as "TSAT", give 0.
  if (letter == 'S' && code.starts_with("SSAT2")) return 1.0;
  if (letter == 'S' && code.starts_with("SSAT3")) return 2.0;
  if (letter == 'H' && code.starts_with("HSAT2")) return 1.0;
  return 0.0;
}

void special_input(double& q, int& ierr, std::string& herr) {
  HlCache& c = HLCACHE;
  // A start below 3 means an ordinary code of at most two letters. Passing this test also
  // guarantees the third character read below.
  if (blank_run(c.hin, 2) < 3) return;
  const std::string code = code_of(c.hin);
  const std::string rest = code.substr(1);
  if (code == "TD&" || code == "DT&") {
    c.T = code == "TD&" ? c.a : c.b;
    c.D = code == "TD&" ? c.b : c.a;
    c.state = kStateKnown;
    q = kUnsetValue;
  } else if (code[2] == '>' || code[2] == 'L') {
    c.option = c.option == kTheRootMustBeChosen ? 400 : 10;
  } else if (code[2] == '<' || code[2] == 'V') {
    c.option = c.option == kTheRootMustBeChosen ? 600 : 20;
  } else if (code == "NBP") {
    c.a = kNormalPressure;
    quality_flash(c, 0.0);
    // Has to follow quality_flash, which would leave "NQ" from the first letter of "NBP".
    c.hin = "PQ";
  } else if (rest == "LIQ" || rest == "VAP") {
    quality_flash(c, rest == "VAP" ? 1.0 : 0.0);
  } else if (rest.starts_with("SAT")) {
    quality_flash(c, sat_quality(code, c, ierr, herr));
  } else if (rest == "MELT" || rest == "SUBL") {
    quality_flash(c, rest == "MELT" ? kMeltingQuality : kSublimationQuality);
  } else if (code == "CRIT") {
    CompVec z = c.z;
    CRTHMX(z, c.T, c.P, c.D, ierr, herr);
    c.state = kStateKnown;
    q = kUnsetValue;
  } else if (code == "TRIP" || code == "EOSMIN") {
    CompVec z = c.z;
    int icomp = 0;
    PURECMP(z, icomp);
    // A pure component uses its stored temperature, a mixture the lower temperature limit from
    // MODLIMIT; both continue as a flash at quality 0.
    if (icomp > 0) {
      c.a = FLDCONST.ttpn[static_cast<std::size_t>(icomp)];
    } else {
      double tmax = 0.0, dmax = 0.0, pmax = 0.0;
      MODLIMIT("EOS", z, c.a, tmax, dmax, pmax);
    }
    c.b = 0.0;
    c.hin = "TQ";
  }
}

// Appends item to list after ";" at the list's first run of 15 blanks; false
// when the 255-character list has no such run left.
bool append(std::string& list, const std::string& item) {
  if (list.empty()) {
    list = item;
    return true;
  }
  // The run begins at the trailing blanks of the last item, so they are dropped: "A    " and "B"
  // join as "A;B".
  const std::size_t end = blank_run(list, kListRoom);
  if (end == std::string::npos) return false;
  list = platform::fixed(list.substr(0, end) + ";" + item, platform::kLen255);
  return true;
}

void phase_fluid_string(int imass, const InterfaceComp& phase, ListValues& results, std::string& hunit,
                        std::string& herr) {
  CompVec w = phase;
  if (imass == kMassFractions) {
    double wm = 0.0;
    XMASSFR(phase, w, wm);
  }
  std::string names, fractions;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    std::string hnam, file, hcas;
    FLDNAME(-i, hnam, file, hcas);
    const std::size_t ext = platform::to_upper(file).find(".FLD");
    const std::string name = std::string(platform::trim_right(file.substr(0, ext))) + "    ";
    const std::string fraction(platform::trim_left(platform::format_f(w[static_cast<std::size_t>(i)], 16, 9)));
    // If either list is full, the function leaves before writing any result, and the state reports
    // invalid input.
    if (!append(names, name) || !append(fractions, platform::fixed(fraction, kFractionWidth))) {
      HLCACHE.state = kStateInvalidInput;
      return;
    }
  }
  const std::string name_list(platform::trim_right(names));
  const std::string fraction_list(platform::trim_right(fractions));
  // Gives, for example, "A;B|0.400000000;0.600000000", with " mass" added for mass fractions. The
  // joined text may be cut at 255 characters, so herr carries the fraction list separately.
  hunit = name_list + "|" + fraction_list;
  if (imass == kMassFractions) hunit += " mass";
  if (hunit.size() > platform::kLen255) hunit.resize(platform::kLen255);
  herr = fraction_list;
  results[1] = kTextResult;
  HLCACHE.state = kStateDone;
}

void special_output(int imass, const InterfaceComp& x, const InterfaceComp& y, double q, ListValues& results,
                    std::string& hunit, std::string& herr) {
  const HlCache& c = HLCACHE;
  const std::size_t run = blank_run(c.hout, 2);
  // Names shorter than four characters are ordinary properties and are left to the normal path.
  if (run != std::string::npos && run < 4) return;
  const std::string out = code_of(c.hout);
  if (out == "PHASE") {
    PHASETEXT(q, hunit);
    results[1] = kTextResult;
    HLCACHE.state = kStateDone;
  } else if (out == "LIQUIDFLUIDSTRING" || out == "VAPORFLUIDSTRING") {
    phase_fluid_string(imass, out == "LIQUIDFLUIDSTRING" ? x : y, results, hunit, herr);
  }
}

}  // namespace

void SPECIALIO(int mode, int imass, const InterfaceComp& x, const InterfaceComp& y, const InterfaceComp&,
               double& q, ListValues& results, std::string& hunit, int& ierr, std::string& herr) {
  // Set before the branches so that an unmatched code or name leaves the caller on its ordinary
  // path.
  HLCACHE.state = kStateContinue;
  ierr = 0;
  if (mode == kSpecialInput) special_input(q, ierr, herr);
  if (mode == kSpecialOutput) special_output(imass, x, y, q, results, hunit, herr);
}

}  // namespace valmeko
