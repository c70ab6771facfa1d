/*
 * Converts a value between two units given as text by way of the family's internal unit. UNITCONV
 * normalises both texts, finds the family, cuts gauge or vacuum suffixes from pressures, looks up
 * both literals and calls convert once inwards and once outwards. The shift between gauge, vacuum
 * and absolute pressure happens between those two calls, where the value is in MPa. The calorie
 * factors are shared state in CALFACS and must be set before convert reads them.
 */
#include "library/interface/unit_strings.h"

#include <cmath>

#include "library/interface/flags.h"
#include "library/interface/unit_string_table.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using unit_strings::Family;
using unit_strings::Literal;
using unit_strings::Rule;

// Each round makes one edit, so this caps the edits made to one text.
constexpr int kMaxNormaliseRounds = 100;
constexpr double kAtmosphere = 0.101325;  // MPa
constexpr double kZeroCelsius = 273.15;
constexpr double kLimit = 1e50;
// So large that a conversion between mass and molar units falls outside kLimit and is reported,
// while it cancels out between two mass-based units.
constexpr double kNoMolarMass = 1e100;  // stands for a missing molar mass

std::string upper_of(const std::string& text) {
  return platform::to_upper(platform::trim_right(platform::before_nul(text)));
}

// Parentheses and hyphens of a compound unit become slashes: "kJ/(kg-K)" and
// "(kJ/kg)/K" both read "KJ/KG/K"; "/F" and "/C" at the end read "/R" and "/K".
std::string normalise(std::string u) {
  for (int round = 0; round < kMaxNormaliseRounds; ++round) {
    if (const std::size_t p = u.find(")/"); p != std::string::npos) {
      // The hyphen turns back into a slash once the parentheses are gone: (KJ/KG)/K goes through
      // KJ/KG-K to KJ/KG/K.
      u[p + 1] = '-';
    } else if (const std::size_t open = u.find('('); open != std::string::npos) {
      u.erase(open, 1);
    } else if (const std::size_t close = u.find(')'); close != std::string::npos) {
      u.erase(close, 1);
    } else if (const std::size_t slash = u.find('/');
               slash != std::string::npos && u.find('-', slash) != std::string::npos) {
      u[u.find('-', slash)] = '/';
    } else {
      break;
    }
  }
  // A degree in a denominator is an interval, and those of F and R, or of C and K, are equal, so
  // the tables need just the R and K forms.
  if (u.size() >= 2 && u[u.size() - 2] == '/') {
    if (u.back() == 'F') u.back() = 'R';
    if (u.back() == 'C') u.back() = 'K';
  }
  return u;
}

const Family* family_of(const std::string& htype) {
  // Trimming again after the cut lets a short code followed by a blank and more text still match.
  const std::string code(platform::trim_right(upper_of(htype).substr(0, 3)));
  for (const Family& fam : unit_strings::kFamilies) {
    if (code == fam.code1 || (!fam.code2.empty() && code == fam.code2)) return &fam;
  }
  return nullptr;
}

const Literal* literal_of(const Family& fam, const std::string& unit) {
  for (const Literal& lit : fam.units) {
    if (unit == lit.name) return &lit;
  }
  return nullptr;
}

// direction +1: a value in the unit to the family's internal unit; -1 back.
double convert(double v, const Literal& lit, int direction, double wm) {
  switch (lit.rule) {
    case Rule::kCelsius:
      return direction > 0 ? v + kZeroCelsius : v - kZeroCelsius;
    case Rule::kFahrenheit:
      // 212 F gives 180 * 0.5556 + 273.15 = 373.15 K.
      return direction > 0 ? (v - 32.0) * unit_strings::kRankine + kZeroCelsius
                           : (v - kZeroCelsius) / unit_strings::kRankine + 32.0;
    case Rule::kPsig:
      return direction > 0 ? v * unit_strings::kPsi + kAtmosphere : (v - kAtmosphere) / unit_strings::kPsi;
    case Rule::kSquared:
      return direction > 0 ? std::sqrt(v) : v * v;
    case Rule::kFactor:
    case Rule::kReciprocal:
      break;
  }
  // An exponent of 0 makes its power 1, so a literal without M, calorie or Btu is unaffected by
  // those values.
  const double f = lit.c * std::pow(wm, lit.m) * std::pow(CALFACS.CALFAC, lit.cal) *
                   std::pow(CALFACS.BTUFAC, lit.btu);
  // This form is its own inverse, so the direction plays no part.
  if (lit.rule == Rule::kReciprocal) return f / v;
  return direction > 0 ? v * f : v / f;
}

enum class Gauge { kNone, kGauge, kVacuum };

// Finds a gauge or vacuum suffix of a pressure unit and cuts it (with a "_"
// or blank before it) from the unit text.
Gauge take_suffix(std::string& unit) {
  Gauge g = Gauge::kNone;
  std::size_t at = std::string::npos;
  for (const auto& [mark, kind] : {std::pair{"GAGE", Gauge::kGauge}, std::pair{"_G", Gauge::kGauge},
                                   std::pair{"VACM", Gauge::kVacuum}, std::pair{"_V", Gauge::kVacuum}}) {
    const std::size_t p = unit.find(mark);
    if (p == std::string::npos) continue;
    // The mark that starts earliest wins, but a second mark of the same kind is skipped: in
    // PSI_GAGE the cut stays at GAGE and the loop below removes the underscore. PSIG holds no mark
    // and is left to its own table row.
    if (g != Gauge::kNone && (kind == g || p >= at)) continue;
    g = kind;
    at = p;
  }
  if (g == Gauge::kNone) return g;
  unit.resize(at);
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '_')) unit.pop_back();
  return g;
}

}  // namespace

double UNITCONV(double value, const std::string& htype, const std::string& hin, const std::string& hout,
                double molmass, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  // Zero is taken as not yet set; with it, a Btu unit would convert to zero on the way in and
  // divide by zero on the way out.
  if (CALFACS.BTUFAC == 0.0) {
    int result = 0;
    FLAGS("Calorie", 0, result, ierr, herr);
  }
  std::string unit_in = normalise(upper_of(hin));
  std::string unit_out = normalise(upper_of(hout));
  const double wm = molmass == 0.0 ? kNoMolarMass : molmass;
  const Family* fam = family_of(htype);
  // Here ierr keeps its value from above, and herr gets the output unit although nothing was
  // converted.
  if (fam == nullptr) {
    herr = unit_out;
    return value;
  }
  const bool pressure = fam->code1 == "P";
  const bool density = fam->code1 == "D";
  const Gauge gauge_in = pressure ? take_suffix(unit_in) : Gauge::kNone;
  const Gauge gauge_out = pressure ? take_suffix(unit_out) : Gauge::kNone;
  const Literal* in = literal_of(*fam, unit_in);
  const Literal* out = literal_of(*fam, unit_out);
  if (in == nullptr || out == nullptr) {
    ERRSET(kUnitNotAvailable, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
    return value;
  }
  // A tiny density stands in for zero, so that a specific volume can be formed without dividing by
  // zero.
  double v = density && value == 0.0 ? 1e-50 : value;
  v = convert(v, *in, 1, wm);
  if (gauge_in == Gauge::kGauge) v += kAtmosphere;
  // Vacuum counts downwards from the atmosphere: 0.05 MPa of vacuum is 0.051325 MPa absolute, and
  // the same subtraction turns it back on output.
  if (gauge_in == Gauge::kVacuum) v = kAtmosphere - v;
  if (gauge_out == Gauge::kGauge) v -= kAtmosphere;
  if (gauge_out == Gauge::kVacuum) v = kAtmosphere - v;
  if (density && v == 0.0) v = 1e-50;
  v = convert(v, *out, -1, wm);
  // Exactly zero is let through. Without a molar mass, 1000 kg/m^3 to mol/L gives 1e-97 and ends
  // here.
  if (std::abs(v) > kLimit || (v != 0.0 && std::abs(v) < 1.0 / kLimit)) {
    ERRSET(kMolarMassRequired, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  } else {
    // A pressure suffix has been cut by now, so PSI_G is reported as PSI.
    herr = unit_out;
  }
  return v;
}

}  // namespace valmeko
