/*
 * Converts values between the library's units and the numbered unit systems, and writes the
 * matching unit text. UNITNUMCNV handles one value for one unit or kind of quantity, in either
 * direction. UNITSYSCNV takes library values to a system by dimension code; quantities without a
 * unit kind are built from temperature, pressure, density and energy, each converted through
 * UNITNUMCNV. Both read the shared tables in UNITTAB, which are filled on first use, and
 * UNITNUMCNV also needs the calorie factors in CALFACS.
 */
#include "library/interface/unit_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "library/interface/call_cache.h"
#include "library/interface/flags.h"
#include "library/interface/unit_factors.h"
#include "library/interface/unit_tables.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr int kMaxSystem = static_cast<int>(kUnitSystems);
constexpr int kMaxKind = static_cast<int>(kUnitKinds);
constexpr int kMaxUnit = static_cast<int>(kUnitNumbers);
// Smaller numbers up to kMaxKind mean a kind of quantity; the gap between the two ranges is
// invalid.
constexpr int kFirstUnitNumber = 100;

// Unit numbers with a conversion of their own form.
constexpr int kKelvin = 101, kCelsius = 102, kRankine = 103, kFahrenheit = 104;
constexpr int kPsia = 158, kPsig = 162;
constexpr double kZeroCelsius = 273.15;       // K
constexpr double kRankineInKelvin = 0.5555555555555556;
constexpr double kAtmosphereMPa = 0.101325;  // MPa
constexpr double kPsiMPa = 0.006894757293168362;

// Kinds of the quantities that are not products of the base quantities of the
// dimension codes (temperature, pressure, density, energy).
constexpr std::array kOwnKinds = {kUnitKindSpeed,          kUnitKindViscosity,    kUnitKindConductivity,
                                  kUnitKindSurfaceTension, kUnitKindMolarMass,    kUnitKindDiffusivity,
                                  kUnitKindMassFlux,       kUnitKindHeatingValue, kUnitKindDipoleMoment};

// Values that stand for no number: they pass through a conversion unchanged.
bool is_marker(double v) { return v == kNotRecognised || v == kTextResult || v == kUnsetValue; }

// The Btu factor is set with the calorie; a conversion before any set-up sets both.
void ensure_calorie() {
  if (CALFACS.BTUFAC != 0.0) return;
  int result = 0, ierr = 0;
  std::string herr;
  FLAGS("CALORIE", 0, result, ierr, herr);
}

void ensure_tables() {
  // The tables count as unfilled while the marker property is dimensionless. UNITINIT must give it
  // another code, or it would run again on each conversion.
  if (UNITTAB.idimcode[kFilledMarkerProperty] == kDimensionless) UNITINIT();
}

int default_unit(int kind, int isys) {
  // Expects a system number without its sign, already checked against kMaxSystem, as it is used
  // directly as an index.
  return UNITTAB.iunitdef[static_cast<std::size_t>(isys)][static_cast<std::size_t>(kind)];
}

const std::string& unit_name(int unit) { return UNITTAB.hunitname[static_cast<std::size_t>(unit)]; }

void unit_error(int& ierr, std::string& herr) { ERRSET(kUnitNotAvailable, 0, "", "", 0.0, 0.0, 0.0, ierr, herr); }

// A positive direction leads to library units. Units with an offset come first because a factor
// alone cannot express them: 212 Fahrenheit gives 373.15 K, and 0 psig gives 101.325 kPa.
double convert(double value, int unit, int direction, double wm) {
  if (unit == kCelsius) return direction > 0 ? value + kZeroCelsius : value - kZeroCelsius;
  if (unit == kFahrenheit) {
    return direction > 0 ? (value - 32.0) * kRankineInKelvin + kZeroCelsius
                         : (value - kZeroCelsius) / kRankineInKelvin + 32.0;
  }
  if (unit == kPsig) {
    return direction > 0 ? (kPsiMPa * value + kAtmosphereMPa) * 1000.0 : (value / 1000.0 - kAtmosphereMPa) / kPsiMPa;
  }
  const UnitFactor* factor = find_unit_factor(unit);
  // A unit without an entry in the factor table returns its value unchanged.
  if (factor == nullptr) return value;
  if (factor->form == UnitForm::kReciprocalDensity) {
    // A specific volume: the same reciprocal rule in both directions.
    const double c = apply_unit_factor(1.0, *factor, 1, wm, CALFACS.CALFAC, CALFACS.BTUFAC);
    // Dividing a constant by the value is its own inverse, so direction is not needed: with c at
    // 1000, 2 gives 500 and 500 gives 2.
    return DIVZ(c, value);
  }
  return apply_unit_factor(value, *factor, direction, wm, CALFACS.CALFAC, CALFACS.BTUFAC);
}

// The system's unit of a base quantity as composed units use it: temperature
// differences in K or R, pressures in psia.
int composed_unit(int kind, int isys) {
  const int unit = default_unit(kind, isys);
  // Inside a product or quotient an offset would be wrong: a change of one degree Celsius equals
  // one kelvin, so a value per degree must not be shifted by 273.15.
  if (unit == kCelsius) return kKelvin;
  if (unit == kFahrenheit) return kRankine;
  if (unit == kPsig) return kPsia;
  return unit;
}

double composed_value(int isys, int idim, const UnitComp& x, double vin, int& ierr, std::string& herr) {
  // A plain temperature or pressure does need its offset, so these cases are handled before the
  // product of factors.
  if (idim == kDimensionTemperature && default_unit(kUnitKindTemperature, isys) == kCelsius) return vin - kZeroCelsius;
  if (idim == kDimensionTemperature && default_unit(kUnitKindTemperature, isys) == kFahrenheit) {
    return (vin - kZeroCelsius) / kRankineInKelvin + 32.0;
  }
  if (idim == kDimensionPressure && default_unit(kUnitKindPressure, isys) == kPsig) {
    return (vin / 1000.0 - kAtmosphereMPa) / kPsiMPa;
  }
  const DimensionExponents ex = dimension_exponents(idim);
  double divisor = 1.0;
  const std::array<std::pair<int, int>, 4> parts = {{{kUnitKindTemperature, ex.t}, {kUnitKindPressure, ex.p},
                                                     {kUnitKindDensity, ex.d}, {kUnitKindEnergy, ex.e}}};
  for (const auto& [kind, exponent] : parts) {
    int ierr1 = 0;
    std::string herr1, name;
    // The negated system asks for the library value of one system unit, for example 1000 for MPa
    // because the library works in kPa.
    const double f = UNITNUMCNV(1.0, -isys, composed_unit(kind, isys), x, name, ierr1, herr1);
    // The first failing part sets the error; later ones do not replace it.
    if (ierr1 != 0 && ierr == 0) {
      ierr = ierr1;
      herr = herr1;
    }
    // An exponent of 0 contributes a factor of 1. For a pressure in MPa the divisor is 1000, so
    // 500 kPa becomes 0.5.
    divisor *= std::pow(f, exponent);
  }
  return DIVZ(vin, divisor);
}

std::string factor_name(int unit, bool bare) {
  std::string name(platform::trim_right(unit_name(unit)));
  // Brackets keep a quotient together as one factor: kJ/mol becomes (kJ/mol) before anything is
  // divided by it.
  if (!bare && name.find('/') != std::string::npos) name = "(" + name + ")";
  return name;
}

std::string with_power(const std::string& name, int exponent) {
  // The sign is dropped because composed_text has already chosen numerator or denominator; an
  // exponent of -2 reads as ^2.
  const int n = std::abs(exponent);
  std::string text = name;
  if (n >= 2 && n <= 4) text.append(1, '^').append(std::to_string(n));
  return text;
}

std::string composed_text(int isys, int idim) {
  if (idim == kDimensionEnergy) return factor_name(default_unit(kUnitKindEnergy, isys), true);
  if (idim == kDimensionDensity) return factor_name(default_unit(kUnitKindDensity, isys), true);
  if (idim == kDimensionVolume) return factor_name(default_unit(kUnitKindVolume, isys), true);
  DimensionExponents ex = dimension_exponents(idim);
  int v = 0;
  // Negative powers of density are written as positive powers of the system's volume unit, which
  // gives a shorter text than a nested quotient.
  if (ex.d < 0) {
    v = -ex.d;
    ex.d = 0;
  }
  // A plain pressure or temperature shows its own unit, such as psig or Celsius; elsewhere the
  // name without offset is used, in step with composed_value.
  const int pressure =
      idim == kDimensionPressure ? default_unit(kUnitKindPressure, isys) : composed_unit(kUnitKindPressure, isys);
  const int temperature = idim == kDimensionTemperature ? default_unit(kUnitKindTemperature, isys)
                                                        : composed_unit(kUnitKindTemperature, isys);
  const std::array<std::pair<std::string, int>, 5> slots = {{
      {factor_name(default_unit(kUnitKindEnergy, isys), false), ex.e},
      {factor_name(default_unit(kUnitKindDensity, isys), false), ex.d},
      {factor_name(pressure, false), ex.p},
      {factor_name(temperature, false), ex.t},
      {factor_name(default_unit(kUnitKindVolume, isys), false), v},
  }};
  std::string numerator, denominator;
  int below = 0;
  for (const auto& [name, exponent] : slots) {
    if (exponent == 0) continue;
    std::string& side = exponent > 0 ? numerator : denominator;
    if (!side.empty()) side.append(1, '*');
    side.append(with_power(name, exponent));
    // Counts factors, not powers, since brackets depend on how many names stand below the line.
    if (exponent < 0) ++below;
  }
  // No factor at all gives "-". Energy over pressure and temperature gives (kJ/mol)/[kPa*K], and
  // an inverse temperature alone gives 1/K.
  if (below == 0) return numerator.empty() ? "-" : numerator;
  if (numerator.empty()) numerator.assign(1, '1');
  numerator.append(below == 1 ? "/" : "/[");
  numerator.append(denominator);
  if (below > 1) numerator.append(1, ']');
  return numerator;
}

// Text before the first run of n blanks of a field of `width` characters (npos: none).
std::size_t blank_run(const std::string& text, std::size_t n, std::size_t width) {
  // Padding to the field width makes a short label end in blanks, so the run is found at the
  // label's own end.
  return platform::fixed(text, width).find(std::string(n, ' '));
}

void decorate(int icomp, const std::string& unit, std::string& hlabel, std::string& hunit) {
  const std::size_t w = platform::kLen255;
  if (icomp > 0) {
    const std::size_t end = blank_run(hlabel, 3, w);
    // Component numbers are written with at most two digits: 3 gives (3) and 12 gives (12).
    const std::string number = icomp < 10 ? std::to_string(icomp) : std::to_string(icomp % 100 / 10) +
                                                                         std::to_string(icomp % 10);
    hlabel = platform::fixed(hlabel, w).substr(0, end == std::string::npos ? w : end) + "(" + number + ")";
    if (hlabel.size() > w) hlabel.resize(w);
  }
  // Searched again, because the component number may just have lengthened the label.
  const std::size_t end = blank_run(hlabel, 3, w);
  // A label that fills its 50-character field leaves no room for the unit.
  const bool with_label = end != std::string::npos && end > 0 && end != 50;
  std::string unit_part(platform::trim_right(unit));
  if (unit_part.find("  ") != std::string::npos) unit_part.resize(unit_part.find("  "));
  if (unit_part.size() > 48) unit_part.resize(48);
  // The unit goes between braces, where unit_string of the string-driven call looks for it.
  // Without a usable label the text starts with a blank.
  hunit = (with_label ? hlabel.substr(0, end) : std::string()) + " {" + unit_part + "}";
}

}  // namespace

// iunit is either a kind, resolved to the default unit of the system, or a unit number. On an
// error the value comes back unconverted with an empty unit text.
double UNITNUMCNV(double value, int isys, int iunit, const UnitComp& x, std::string& hunit, int& ierr,
                  std::string& herr) {
  ierr = 0;
  herr.clear();
  hunit.clear();
  if (std::abs(isys) > kMaxSystem) {
    unit_error(ierr, herr);
    return value;
  }
  ensure_calorie();
  ensure_tables();
  const double wm = WMOLMX(x);
  // A positive system converts from library units; zero or a negative one converts towards them.
  const int direction = isys > 0 ? -1 : 1;
  int unit = iunit;
  if (unit <= 0) unit = kUnitKindTemperature;
  // With a kind, the system decides the unit; numbers between the kinds and 100 become 0 and are
  // refused by the range test below.
  if (unit <= kMaxKind) unit = default_unit(unit == kUnitKindEnergyAlias ? kUnitKindEnergy : unit, std::abs(isys));
  else if (unit < kFirstUnitNumber) unit = 0;
  if (unit < 1 || unit > kMaxUnit) {
    unit_error(ierr, herr);
    return value;
  }
  hunit = unit_name(unit);
  return convert(value, unit, direction, wm);
}

void UNITSYSCNV(int isys, int idim, int iopt, int icomp, const UnitComp& x, std::string& hlabel, double vin,
                double& vout, std::string& hunit, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  hunit.clear();
  // Preset so that markers and refused systems return the input value.
  vout = vin;
  if (std::abs(isys) > kMaxSystem) {
    unit_error(ierr, herr);
    return;
  }
  ensure_tables();
  // The sign of the system has no effect here; the value is taken as being in library units.
  const int sys = std::abs(isys);
  std::string unit;
  if (!has_unit_kind(idim)) {
    // A marker must stay recognisable to the caller, so it is not scaled, but its unit text is
    // still built.
    if (!is_marker(vin)) vout = composed_value(sys, idim, x, vin, ierr, herr);
    if (iopt > 0) unit = composed_text(sys, idim);
  } else {
    const int kind = unit_kind_of(idim);
    if (std::find(kOwnKinds.begin(), kOwnKinds.end(), kind) != kOwnKinds.end()) {
      const int u = default_unit(kind, sys);
      if (iopt > 0) unit = unit_name(u);
      if (!is_marker(vin)) {
        std::string name;
        vout = UNITNUMCNV(vin, kind, u, x, name, ierr, herr);
      }
    }
  }
  // Without a request for text, hunit stays empty and the label is left alone.
  if (iopt <= 0) return;
  decorate(icomp, unit, hlabel, hunit);
}

}  // namespace valmeko
