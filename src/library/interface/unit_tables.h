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

// Property code whose dimension entry (1, temperature) marks the tables as filled.
inline constexpr std::size_t kFilledMarkerProperty = 1;

struct UnitTab {
  // Default unit number, iunitdef[system][kind] (system 0..40, kind 1..40):
  // one row of 40 kinds per system. 0: the system has no unit for that kind.
  std::array<platform::OneBased<std::int32_t, kUnitKinds>, kUnitSystems + 1> iunitdef{};
  // Dimension code by property code 0..500: four digits giving the exponents of
  // energy, density, pressure and temperature (1..5 positive, 6..9 for -4..-1),
  // or -k for a quantity of unit kind k; 0 for dimensionless and text values.
  std::array<std::int32_t, kPropertyCodes + 1> idimcode{};
  // Interface words of the string-driven interface (not touched by UNITINIT).
  std::int32_t imixfile = 0;     // 1 after a set-up from a predefined mixture file, 0 after a list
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
