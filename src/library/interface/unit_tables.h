#pragma once
// Unit tables of the string-driven interface: for each unit system the unit of
// each kind of quantity, for each property code its dimension, and the
// printable name of every unit. Filled once per program run by UNITINIT; no
// library reset clears them, so the user systems 11 and 12 keep what the
// "UNITUSER" command puts there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kUnitKinds = 40;       // kinds of quantity 1..40
inline constexpr std::size_t kUnitSystems = 40;     // unit systems 0..40
inline constexpr std::size_t kPropertyCodes = 500;  // property codes 0..500
inline constexpr std::size_t kUnitNumbers = 1000;   // unit numbers 0..1000
inline constexpr std::size_t kUnitNameLength = 20;

// Unit kinds, the columns of iunitdef: the quantity a unit measures. The kinds
// left out (15, 16, 18-26, 28-36, 39, 40) have no unit in any system.
inline constexpr int kUnitKindTemperature = 1;
inline constexpr int kUnitKindPressure = 2;
inline constexpr int kUnitKindDensity = 3;
inline constexpr int kUnitKindVolume = 4;       // specific volume
inline constexpr int kUnitKindEnergyAlias = 5;  // no column of its own: UNITNUMCNV reads kUnitKindEnergy
inline constexpr int kUnitKindEnergy = 6;       // energy per amount (internal energy, enthalpy, ...)
inline constexpr int kUnitKindEntropy = 7;      // also heat capacity
inline constexpr int kUnitKindComposition = 8;  // mole or mass fraction
inline constexpr int kUnitKindSpeed = 9;
inline constexpr int kUnitKindViscosity = 10;
inline constexpr int kUnitKindConductivity = 11;  // thermal conductivity
inline constexpr int kUnitKindSurfaceTension = 12;
inline constexpr int kUnitKindDimensionless = 13;
inline constexpr int kUnitKindMolarMass = 14;
inline constexpr int kUnitKindDiffusivity = 17;    // m^2/s: kinematic viscosity, thermal diffusivity
inline constexpr int kUnitKindMassFlux = 27;
inline constexpr int kUnitKindHeatingValue = 37;   // per volume
inline constexpr int kUnitKindDipoleMoment = 38;

// Dimension codes, the entries of idimcode. A quantity built from energy (per
// amount), density, pressure and temperature has four decimal digits, the
// exponents of those four from the thousands to the units digit, 1..5 standing
// for +1..+5 and 6..9 for -4..-1 (1009: energy per temperature). A quantity
// with a unit kind of its own has the negative kind.
inline constexpr std::int32_t kDimensionless = 0;  // also every text value: no conversion
struct DimensionExponents {
  int e, d, p, t;  // energy, density, pressure, temperature
};
// The code of energy^energy density^density ... (each exponent -4..5).
constexpr std::int32_t dimension_powers(int energy, int density, int pressure, int temperature) {
  const auto digit = [](int exponent) { return exponent < 0 ? exponent + 10 : exponent; };
  return 1000 * digit(energy) + 100 * digit(density) + 10 * digit(pressure) + digit(temperature);
}
// The exponents of a code that names no unit kind.
constexpr DimensionExponents dimension_exponents(std::int32_t code) {
  const auto exponent = [](int digit) { return digit >= 6 ? digit - 10 : digit; };
  return {exponent(code / 1000), exponent(code % 1000 / 100), exponent(code % 100 / 10), exponent(code % 10)};
}
// The code of a quantity measured in unit kind `kind` (kUnitKind*), and back.
constexpr std::int32_t dimension_of_kind(int kind) { return -kind; }
constexpr bool has_unit_kind(std::int32_t code) { return code < 0; }
constexpr int unit_kind_of(std::int32_t code) { return -code; }
inline constexpr std::int32_t kDimensionTemperature = dimension_powers(0, 0, 0, 1);
inline constexpr std::int32_t kDimensionPressure = dimension_powers(0, 0, 1, 0);
inline constexpr std::int32_t kDimensionDensity = dimension_powers(0, 1, 0, 0);
inline constexpr std::int32_t kDimensionVolume = dimension_powers(0, -1, 0, 0);  // specific volume
inline constexpr std::int32_t kDimensionEnergy = dimension_powers(1, 0, 0, 0);
inline constexpr std::int32_t kDimensionEntropy = dimension_powers(1, 0, 0, -1);  // also heat capacity

// Property code whose dimension entry (kDimensionTemperature) marks the tables as filled.
inline constexpr std::size_t kFilledMarkerProperty = 1;

struct UnitTab {
  // Default unit number, iunitdef[system][kind] (system 0..40, kind 1..40):
  // one row of 40 kinds per system. 0: the system has no unit for that kind.
  std::array<platform::OneBased<std::int32_t, kUnitKinds>, kUnitSystems + 1> iunitdef{};
  // Dimension code by property code 0..500 (kDimension*, dimension_powers,
  // dimension_of_kind); kDimensionless for dimensionless and text values.
  std::array<std::int32_t, kPropertyCodes + 1> idimcode{};
  // Interface words of the string-driven interface (not touched by UNITINIT).
  std::int32_t imixfile = 0;     // what the fluids were set up from: READFLUIDSTRING's imix
  std::int32_t LISTMODE = 0;     // pass word for the property-list call
  std::int32_t LISTNOSTATE = 0;  // outputs-complete flag of the property-list call
  // Unit name by unit number 0..1000 (at most 20 characters, kept without
  // trailing blanks); an empty name marks a number that names no unit.
  std::array<std::string, kUnitNumbers + 1> hunitname{};
};

extern thread_local UnitTab UNITTAB;

// True once UNITINIT has filled the tables (the set-up's test: the default
// temperature unit of system 0 is no longer 0).
bool unit_tables_built();

// Fills iunitdef, idimcode and hunitname; reads nothing, cannot fail, leaves
// the interface words and every other block untouched.
void UNITINIT();

}  // namespace valmeko
