/*
 * Lists the accepted unit texts with the numbers that take each one to its family's internal unit.
 * Small constexpr helpers build the rows, kFamilies ties type codes to row arrays, and UNITCONV
 * picks the family first and then the row by exact name. Names therefore stand as normalise leaves
 * them: upper case, no parentheses, no hyphen after the first slash. Since case is lost, the
 * family decides what a leading M means: MPA is 1e6 Pa among pressures, MPA-S is 0.001 Pa-s among
 * viscosities.
 */
#pragma once
// The unit literals of UNITCONV by family, each with the value of one unit in
// the family's internal unit: c * M^m * CALFAC^cal * BTUFAC^btu (M the molar
// mass in g/mol), or a rule of its own.
#include <array>
#include <span>
#include <string_view>

namespace valmeko::unit_strings {

// kFactor multiplies on the way in and divides on the way out, while kReciprocal divides the
// factor by the value both ways. The other rules have their own formulas in convert and ignore c
// and the exponents.
enum class Rule { kFactor, kCelsius, kFahrenheit, kPsig, kReciprocal, kSquared };

// The helpers below fill this aggregate by position, so a change in the order of the fields must
// be carried into each of them.
struct Literal {
  std::string_view name;
  double c = 1.0;
  // Exponent of the molar mass: -1 takes a mass density to a molar one (36 kg/m^3 at M = 18 gives
  // 2 mol/dm^3), +1 takes a value per mass to one per mole.
  int m = 0;
  int cal = 0;
  int btu = 0;
  Rule rule = Rule::kFactor;
};

// One lbm/ft^3 is 0.45359237 kg in 0.0283168 m^3, so a value in lbm/ft^3 times this number is in
// kg/m^3.
inline constexpr double kLbftCubed = 16.018463373960145;   // (lbm/ft^3) per (kg/m^3)
inline constexpr double kLbGallon = 119.82642731689664;    // (lbm/gal) per (kg/m^3)
inline constexpr double kPsi = 0.006894757293168362;       // MPa
inline constexpr double kFt = 0.30479999999999996;         // m
inline constexpr double kRankine = 0.5555555555555556;     // K
inline constexpr double kLbm = 0.45359237;                 // kg
// 9.80665 / 0.3048 is the number of pounds in a slug, about 32.174; times 16.0185 this gives about
// 515.38 kg/m^3 for one slug/ft^3.
inline constexpr double kSlugPerFt3 = 9.80665 * kLbftCubed / kFt;

constexpr Literal f(std::string_view n, double c, int m = 0) { return {n, c, m, 0, 0, Rule::kFactor}; }
// The calorie power is set to 1, so c holds just what remains beside CALFAC; btu does the same
// with BTUFAC, which is in kilojoules.
constexpr Literal cal(std::string_view n, double c, int m = 0) { return {n, c, m, 1, 0, Rule::kFactor}; }
constexpr Literal btu(std::string_view n, double c, int m = 0) { return {n, c, m, 0, 1, Rule::kFactor}; }
// c is the factor of the matching density, not of the volume: CM^3/MOL carries the same 1000 as
// MOL/CM^3.
constexpr Literal recip(std::string_view n, double c, int m = 0) { return {n, c, m, 0, 0, Rule::kReciprocal}; }
constexpr Literal rule(std::string_view n, Rule r) { return {n, 1.0, 0, 0, 0, r}; }

// clang-format off
inline constexpr auto kTemperature = std::to_array<Literal>({
  f("K", 1), rule("C", Rule::kCelsius), f("R", kRankine), rule("F", Rule::kFahrenheit)});
// The internal unit here is MPa, whereas the numbered units of unit_factors.h use kPa; factors
// cannot be copied between the two tables unchanged.
inline constexpr auto kPressure = std::to_array<Literal>({
  f("PA", 1e-6), f("KPA", 0.001), f("MPA", 1), f("GPA", 1000), f("BAR", 0.1), f("KBAR", 100),
  f("ATM", 0.101325), f("KGF/CM^2", 0.0980665), f("KG/CM^2", 0.0980665), f("ATA", 0.0980665),
  f("AT", 0.0980665), f("PSI", kPsi), f("PSIA", kPsi), f("PSF", 0.00004788025898033584),
  f("MMHG", 0.00013332236842105263), f("TORR", 0.00013332236842105263), f("CMHG", 0.0013332236842105263),
  f("INHG", 0.0033863881578947365), f("INH2O", 2.49082e-4), rule("PSIG", Rule::kPsig)});
// Internal unit mol/dm^3. Specific volumes share the family, so a density converts straight to a
// volume: 50 cm^3/mol is 1000 / 50 = 20 mol/dm^3.
inline constexpr auto kDensity = std::to_array<Literal>({
  f("MOL/DM^3", 1), f("MOL/L", 1), f("KMOL/M^3", 1), f("MOL/CM^3", 1000), f("MOL/CC", 1000),
  f("MOL/M^3", 0.001), f("KG/M^3", 1, -1), f("KG/DM^3", 1000, -1), f("KG/L", 1000, -1), f("G/DM^3", 1, -1),
  f("G/L", 1, -1), f("G/CC", 1000, -1), f("G/CM^3", 1000, -1), f("G/ML", 1000, -1),
  f("LBM/FT^3", kLbftCubed, -1), f("LB/FT^3", kLbftCubed, -1), f("LBMOL/FT^3", kLbftCubed),
  f("SLUG/FT^3", kSlugPerFt3, -1), f("LBMOL/GAL", kLbGallon), f("LB/GAL", kLbGallon, -1),
  f("LBM/GAL", kLbGallon, -1),
  recip("DM^3/MOL", 1), recip("L/MOL", 1), recip("M^3/KMOL", 1), recip("CM^3/MOL", 1000), recip("CC/MOL", 1000),
  recip("ML/MOL", 1000), recip("M^3/MOL", 0.001), recip("M^3/KG", 1, -1), recip("DM^3/KG", 1000, -1),
  recip("L/KG", 1000, -1), recip("CC/G", 1000, -1), recip("CM^3/G", 1000, -1), recip("ML/G", 1000, -1),
  recip("DM^3/G", 1, -1), recip("FT^3/LBM", kLbftCubed, -1), recip("FT^3/LB", kLbftCubed, -1),
  recip("FT^3/LBMOL", kLbftCubed), recip("FT^3/SLUG", kSlugPerFt3, -1), recip("GAL/LBMOL", kLbGallon),
  recip("GAL/LB", kLbGallon, -1), recip("GAL/LBM", kLbGallon, -1)});
// Internal unit J/mol. One kJ/kg equals one J/g, so times M in g/mol it is J/mol: 100 kJ/kg at M =
// 18 gives 1800. The Btu rows divide by the pound in kg, and BTU/LBMOL needs no M because the
// pound cancels between lbmol and kmol.
inline constexpr auto kEnthalpy = std::to_array<Literal>({
  f("J/MOL", 1), f("KJ/KMOL", 1), f("KJ/MOL", 1000), f("MJ/MOL", 1e6), f("KJ/KG", 1, 1), f("J/G", 1, 1),
  f("J/KG", 0.001, 1), f("M^2/S^2", 0.001, 1), f("FT^2/S^2", 0.09290303999999998 / 1000, 1),
  cal("CAL/MOL", 1), cal("KCAL/KMOL", 1), cal("CAL/G", 1, 1), cal("KCAL/KG", 1, 1),
  btu("BTU/LBM", 1 / kLbm, 1), btu("BTU/LB", 1 / kLbm, 1), btu("BTU/LBMOL", 1 / kLbm)});
// Internal unit J/(mol-K). CP/R is a pure number scaled by the gas constant: 3.5 becomes about
// 29.10.
inline constexpr auto kEntropy = std::to_array<Literal>({
  f("J/MOL/K", 1), f("KJ/KMOL/K", 1), f("KJ/MOL/K", 1000), f("KJ/KG/K", 1, 1), f("J/G/K", 1, 1),
  f("J/KG/K", 0.001, 1), btu("BTU/LBM/R", 1 / kLbm / kRankine, 1), btu("BTU/LB/R", 1 / kLbm / kRankine, 1),
  btu("BTU/LBMOL/R", 1 / kLbm / kRankine), cal("CAL/G/K", 1, 1), cal("KCAL/KG/K", 1, 1), cal("CAL/MOL/K", 1),
  f("FT/LBF/LBMOL/R", 0.005380320455999998), f("CP/R", 8.3144598)});
// Internal unit m/s. M^2/S^2 means a squared speed here, so 90000 reads as 300 m/s; the same text
// among the enthalpies is an energy per mass with a plain factor.
inline constexpr auto kSpeed = std::to_array<Literal>({
  f("M/S", 1), f("CM/S", 0.01), f("KM/H", 0.2777777777777778), f("FT/S", kFt), f("IN/S", 0.0254),
  f("MILE/H", 0.44703999999999994), f("MPH", 0.44703999999999994), f("KNOT", 0.5144444444),
  rule("M^2/S^2", Rule::kSquared)});
// Internal unit Pa-s. A hyphen before the first slash survives normalising, which is why
// LBF-S/FT^2 keeps its own.
inline constexpr auto kViscosity = std::to_array<Literal>({
  f("PA-S", 1), f("KG/M/S", 1), f("MPA-S", 0.001), f("CENTIPOISE", 0.001), f("UPA-S", 1e-6), f("G/CM/S", 0.1),
  f("POISE", 0.1), f("MILLIPOISE", 1e-4), f("MPOISE", 1e-4), f("MICROPOISE", 1e-7), f("UPOISE", 1e-7),
  f("LBM/FT/S", 1.4881639435695542), f("LB/FT/S", 1.4881639435695542), f("LBF-S/FT^2", 47.88025898033585),
  f("LBM/FT/H", 0.000413378873213765), f("LB/FT/H", 0.000413378873213765)});
// Internal unit mW/(m-K), so MW is a milliwatt and W/M/K carries 1000. The Btu row starts from 1e6
// because BTUFAC is in kilojoules and the result in milliwatts.
inline constexpr auto kConductivity = std::to_array<Literal>({
  f("MW/M/K", 1), f("W/M/K", 1000), f("KG-M/S^3/K", 1000), f("G-CM/S^3/K", 0.01), cal("CAL/S/CM/K", 100000),
  cal("KCAL/H/M/K", 1e8 / 100 / 3600), f("LBM-FT/S^3/R", 248.85891787679998),
  f("LB-FT/S^3/R", 248.85891787679998), f("LBF/S/R", 8006.798907468899),
  btu("BTU/H/FT/R", 1e6 / 3600 / kFt / kRankine)});
// Internal unit K/MPa. These are temperature differences, so C and K share factors without the
// 273.15 offset, and F and R both use 0.0124106, which is kPsi / kRankine.
inline constexpr auto kJouleThomson = std::to_array<Literal>({
  f("K/MPA", 1), f("C/MPA", 1), f("K/KPA", 1000), f("C/KPA", 1000), f("K/PA", 1e6), f("C/PA", 1e6),
  f("K/ATM", 1 / 0.101325), f("C/ATM", 1 / 0.101325), f("K/BAR", 1 / 0.1), f("C/BAR", 1 / 0.1),
  f("K/PSI", 1 / kPsi), f("K/PSIA", 1 / kPsi), f("F/PSI", 1 / 0.01241056312770305),
  f("F/PSIA", 1 / 0.01241056312770305), f("R/PSIA", 1 / 0.01241056312770305)});
// Internal unit metre; MIL is a thousandth of an inch, not a short form of MILE.
inline constexpr auto kLength = std::to_array<Literal>({
  f("METER", 1), f("METRE", 1), f("M", 1), f("DM", 0.1), f("CM", 0.01), f("MM", 0.001), f("KM", 1000),
  f("INCH", 0.0254), f("IN", 0.0254), f("FOOT", kFt), f("FT", kFt), f("YARD", 0.9144), f("YD", 0.9144),
  f("MILE", 1609.3439999999998), f("MI", 1609.3439999999998), f("LIGHT YEAR", 9.46055e15),
  f("ANGSTROM", 1e-10), f("FATHOM", 1.8287999999999998), f("MIL", 0.000025399999999999997),
  f("PARSEC", 3.08374e16)});
inline constexpr auto kArea = std::to_array<Literal>({
  f("METER^2", 1), f("METRE^2", 1), f("M^2", 1), f("CM^2", 1e-4), f("MM^2", 1e-6), f("KM^2", 1e6),
  f("INCH^2", 6.4516e-4), f("IN^2", 6.4516e-4), f("FOOT^2", 0.09290303999999998),
  f("FT^2", 0.09290303999999998), f("YARD^2", 0.83612736), f("YD^2", 0.83612736),
  f("MILE^2", 2589988.1103359996), f("MI^2", 2589988.1103359996), f("ACRE", 4046.8564224),
  f("HECTARE", 10000)});
// Internal unit m^3. The quart, pint, cup, ounce and spoons are fractions of the US gallon (an
// ounce is 1/128 of it); the imperial gallon has names of its own.
inline constexpr auto kVolume = std::to_array<Literal>({
  f("METER^3", 1), f("METRE^3", 1), f("M^3", 1), f("CM^3", 1e-6), f("ML", 1e-6), f("LITER", 0.001),
  f("LITRE", 0.001), f("L", 0.001), f("DM^3", 0.001), f("INCH^3", 1.6387064e-5), f("IN^3", 1.6387064e-5),
  f("FOOT^3", 0.028316846591999997), f("FT^3", 0.028316846591999997), f("YARD^3", 0.7645548579839999),
  f("YD^3", 0.7645548579839999), f("GALLON", 0.0037854117839999997), f("GAL", 0.0037854117839999997),
  f("IMPGALLON", 0.00454609), f("IMPGAL", 0.00454609), f("QUART", 0.0009463529459999999),
  f("QT", 0.0009463529459999999), f("PINT", 0.00047317647299999996), f("PT", 0.00047317647299999996),
  f("CUP", 0.00023658823649999998), f("OUNCE", 0.000029573529562499998),
  f("TABLESPOON", 0.000014786764781249999), f("TBSP", 0.000014786764781249999),
  f("TEASPOON", 4.92892159375e-6), f("TSP", 4.92892159375e-6)});
// Internal unit kg; TON is 2000 lbm, while TONNE is 1000 kg.
inline constexpr auto kMass = std::to_array<Literal>({
  f("KG", 1), f("G", 0.001), f("MG", 1e-6), f("LBM", kLbm), f("LB", kLbm), f("SLUG", 14.593902937206366),
  f("TON", 907.18474), f("TONNE", 1000)});
// Internal unit newton, with MN as the millinewton.
inline constexpr auto kForce = std::to_array<Literal>({
  f("NEWTON", 1), f("N", 1), f("MN", 0.001), f("KGF", 9.80665), f("DYNE", 1e-5), f("LBF", 4.4482216152605),
  f("POUNDAL", 0.138254954376), f("OZF", 0.2780138509537812)});
// Internal unit joule. BTU carries 1000 because BTUFAC is in kilojoules, whereas CAL carries 1
// because CALFAC is already in joules.
inline constexpr auto kEnergy = std::to_array<Literal>({
  f("JOULE", 1), f("J", 1), f("KJ", 1000), f("MJ", 1e6), f("KW-H", 3600000), cal("CAL", 1), cal("KCAL", 1000),
  f("ERG", 1e-7), btu("BTU", 1000), f("FT-LBF", 1.3558179483314001)});
inline constexpr auto kSurfaceTension = std::to_array<Literal>({
  f("N/M", 1), f("MN/M", 0.001), f("DYNE/CM", 0.001), f("DYN/CM", 0.001), f("LBF/FT", 14.593902937206366)});
// Internal unit watt. The rows per minute and per hour divide by 60 and 3600, and HP is 550
// ft-lbf/s.
inline constexpr auto kPower = std::to_array<Literal>({
  f("WATT", 1), f("W", 1), f("KWATT", 1000), f("KW", 1000), btu("BTU/S", 1000), btu("BTU/MIN", 1000.0 / 60),
  btu("BTU/H", 1000.0 / 3600), cal("CAL/S", 1), cal("KCAL/S", 1000), cal("CAL/MIN", 1.0 / 60),
  cal("KCAL/MIN", 1000.0 / 60), f("FT-LBF/S", 1.3558179483314001), f("FT-LBF/MIN", 0.022596965805523336),
  f("FT-LBF/H", 0.00037661609675872226), f("HP", 745.69987158227)});
// clang-format on

struct Family {
  // An empty code2 means that the family has no second code, and the lookup must not compare
  // against it.
  std::string_view code1, code2;  // the type codes (three characters at most)
  // A view of one of the arrays above, which have static storage, so nothing is owned or copied.
  std::span<const Literal> units;
};

// The codes are distinct and compared whole, so the order of the rows does not matter and V is not
// taken for VIS. Keep the size equal to the number of rows: a row left over would have an empty
// code1 and match a blank type.
inline constexpr std::array<Family, 17> kFamilies = {{
    {"T", "", kTemperature},     {"P", "", kPressure},       {"D", "", kDensity},
    {"H", "", kEnthalpy},        {"S", "", kEntropy},        {"W", "", kSpeed},
    {"U", "VIS", kViscosity},    {"K", "TCX", kConductivity}, {"JT", "", kJouleThomson},
    {"L", "", kLength},          {"A", "", kArea},           {"V", "", kVolume},
    {"M", "", kMass},            {"F", "", kForce},          {"E", "", kEnergy},
    {"N", "STN", kSurfaceTension}, {"Q", "", kPower},
}};

}  // namespace valmeko::unit_strings
