#pragma once
// How a caller of the string interface gives and receives its values: the
// unit system (the rows of UNITTAB.iunitdef, the numbers of the unit-system
// keywords) and the mass switch (the basis of compositions and qualities).

namespace valmeko {

// Unit systems. The numbers left out (4, 13-19, 22-30) start as MASS SI;
// 31-40 have no units.
inline constexpr int kUnitsDefault = 0;      // the library's internal units: K, kPa, mol/dm^3, J/mol
inline constexpr int kUnitsMolarSi = 1;      // molar SI with MPa, mW/(m-K), mN/m
inline constexpr int kUnitsMassSi = 2;       // mass-based SI with MPa, kg/m^3, kJ/kg
inline constexpr int kUnitsSiWithC = 3;      // MASS SI with degrees Celsius
inline constexpr int kUnitsEnglish = 5;      // mass-based inch-pound with degrees Fahrenheit and psia
inline constexpr int kUnitsMolarEnglish = 6;
inline constexpr int kUnitsMks = 7;          // MASS SI with kPa and W/(m-K)
inline constexpr int kUnitsCgs = 8;          // MPa, g/cm^3, cm/s, dyne/cm
inline constexpr int kUnitsMixed = 9;        // psia with metric units otherwise
inline constexpr int kUnitsMeUnits = 10;     // degrees Celsius, bar, g/cm^3, centipoise
inline constexpr int kUnitsUser = 11;        // MASS SI until the "UNITUSER" command sets it
inline constexpr int kUnitsUser2 = 12;       // likewise, by "UNITUSER2"
inline constexpr int kUnitsMolarBaseSi = 20;  // Pa, mol/m^3, J/mol, Pa-s
inline constexpr int kUnitsMassBaseSi = 21;   // Pa, kg/m^3, J/kg, Pa-s

// The mass switch: compositions (and qualities) given and returned as
// mole or as mass fractions.
inline constexpr int kMoleFractions = 0;
inline constexpr int kMassFractions = 1;
// The remembered switch (LIBFLAGS.massbasis, LIBFLAGS.lastmode) before a
// call has set it: no change of basis to notice.
inline constexpr int kMassSwitchNotSet = -1;

}  // namespace valmeko
