#pragma once
// Conversion factors of the units of the unit tables: how many internal units
// (K, kPa, mol/dm^3, J/mol, J/(mol-K), m/s, cm^2/s, uPa-s, W/(m-K), N/m, g/mol,
// MJ/m^3, kg/(m^2*s), debye) one unit holds. A factor is a product of terms,
// each a constant, the molar mass M [g/mol], joules per calorie (CALFAC) or
// kilojoules per Btu (BTUFAC), raised to the power +1 or -1; from a unit to
// internal units a value is multiplied by the terms in their written order,
// and the other way by their inverses.
#include <array>
#include <cstddef>

namespace valmeko {

// Kilojoules per Btu for each joule per calorie: BTUFAC = CALFAC * kBtuPerCalorie.
inline constexpr double kBtuPerCalorie = 0.25199576111111116;

enum class UnitForm {
  kProportional,      // value times the factor
  kCelsius,           // t = T - 273.15
  kFahrenheit,        // t = (T - 273.15) / 0.5555555555555556 + 32
  kGauge,             // psig: v = (p / 1000 - 0.101325) / 0.006894757293168362
  kReciprocalDensity  // a specific volume: v = factor / D, D = factor / v
};

enum class FactorKind { kConstant, kMolarMass, kCalorie, kBtu };

struct FactorTerm {
  FactorKind kind = FactorKind::kConstant;
  double value = 1.0;  // the constant (kConstant only)
  int power = 0;       // +1 or -1; 0 marks an unused term
};

inline constexpr std::size_t kMaxFactorTerms = 5;

struct UnitFactor {
  int number;
  UnitForm form;
  std::array<FactorTerm, kMaxFactorTerms> terms;
};

namespace unit_terms {
constexpr FactorTerm times(double c) { return {FactorKind::kConstant, c, 1}; }
constexpr FactorTerm per(double c) { return {FactorKind::kConstant, c, -1}; }
inline constexpr FactorTerm kTimesM{FactorKind::kMolarMass, 1.0, 1};
inline constexpr FactorTerm kPerM{FactorKind::kMolarMass, 1.0, -1};
inline constexpr FactorTerm kCal{FactorKind::kCalorie, 1.0, 1};
inline constexpr FactorTerm kBtu{FactorKind::kBtu, 1.0, 1};
inline constexpr double kPound = 0.45359237;               // kg per lbm
inline constexpr double kCubicFoot = 0.02831684659199999;  // m^3 per ft^3
inline constexpr double kGallon = 0.0037854117839999997;   // m^3 per US gallon
inline constexpr double kRankine = 0.5555555555555556;     // K per R
inline constexpr double kFoot = 0.30479999999999996;       // m per ft
inline constexpr double kPsiInMPa = 0.006894757293168362;  // MPa per psi
}  // namespace unit_terms

// clang-format off
inline constexpr std::array<UnitFactor, 98> kUnitFactors = [] {
  using namespace unit_terms;
  using enum UnitForm;
  return std::array<UnitFactor, 98>{{
    // temperature
    {101, kProportional, {}}, {102, kCelsius, {}}, {103, kProportional, {times(kRankine)}}, {104, kFahrenheit, {}},
    // pressure
    {151, kProportional, {times(0.001)}}, {152, kProportional, {}}, {153, kProportional, {times(1000.0)}},
    {154, kProportional, {times(1e6)}}, {155, kProportional, {times(100.0)}}, {156, kProportional, {times(1e5)}},
    {157, kProportional, {times(101.325)}}, {158, kProportional, {times(kPsiInMPa), times(1000.0)}},
    {159, kProportional, {times(0.00004788025898033584), times(1000.0)}},
    {160, kProportional, {times(0.00013332236842105263), times(1000.0)}},
    {161, kProportional, {times(0.0033863881578947365), times(1000.0)}}, {162, kGauge, {}},
    // density
    {201, kProportional, {}}, {202, kProportional, {times(1000.0)}}, {203, kProportional, {times(0.001)}},
    {204, kProportional, {kPerM}}, {205, kProportional, {times(1000.0), kPerM}},
    {206, kProportional, {times(1000.0), kPerM}}, {207, kProportional, {kPerM}},
    {208, kProportional, {times(16.018463373960145), kPerM}}, {209, kProportional, {times(16.018463373960145)}},
    {210, kProportional, {times(119.82642731689664)}}, {211, kProportional, {times(119.82642731689664), kPerM}},
    // specific volume: 250 + n is the reciprocal of density unit 200 + n
    {251, kReciprocalDensity, {}}, {252, kReciprocalDensity, {times(1000.0)}},
    {253, kReciprocalDensity, {times(0.001)}}, {254, kReciprocalDensity, {kPerM}},
    {255, kReciprocalDensity, {times(1000.0), kPerM}}, {256, kReciprocalDensity, {times(1000.0), kPerM}},
    {257, kReciprocalDensity, {kPerM}}, {258, kReciprocalDensity, {times(kPound), per(kCubicFoot), kPerM}},
    {259, kReciprocalDensity, {times(kPound), per(kCubicFoot)}},
    {260, kReciprocalDensity, {times(kPound), per(kGallon)}},
    {261, kReciprocalDensity, {times(kPound), per(kGallon), kPerM}},
    // energy
    {301, kProportional, {}}, {302, kProportional, {times(1000.0)}}, {303, kProportional, {times(1e6)}},
    {304, kProportional, {kTimesM}}, {305, kProportional, {kTimesM, per(1000.0)}}, {306, kProportional, {kCal}},
    {307, kProportional, {kCal, kTimesM}}, {308, kProportional, {kBtu, per(kPound), kTimesM}},
    {309, kProportional, {kBtu, per(kPound)}},
    // entropy and heat capacity
    {351, kProportional, {}}, {352, kProportional, {times(1000.0)}}, {353, kProportional, {kTimesM}},
    {354, kProportional, {kTimesM, per(1000.0)}}, {355, kProportional, {kCal}}, {356, kProportional, {kCal, kTimesM}},
    {357, kProportional, {kBtu, per(kPound), per(kRankine), kTimesM}},
    {358, kProportional, {kBtu, per(kPound), per(kRankine)}}, {359, kProportional, {times(0.005380320455999998)}},
    {360, kProportional, {times(8.3144598)}},
    // speed
    {401, kProportional, {}}, {402, kProportional, {times(0.01)}}, {403, kProportional, {times(0.2777777777777778)}},
    {404, kProportional, {times(kFoot)}}, {405, kProportional, {times(0.0254)}},
    // kinematic viscosity
    {451, kProportional, {times(1e4)}}, {452, kProportional, {}}, {453, kProportional, {times(929.0303999999998)}},
    // viscosity
    {501, kProportional, {times(1e6)}}, {502, kProportional, {times(1000.0)}}, {503, kProportional, {}},
    {504, kProportional, {times(1e5)}}, {505, kProportional, {times(1000.0)}}, {506, kProportional, {times(100.0)}},
    {507, kProportional, {times(0.1)}}, {508, kProportional, {times(1.4881639435695542), times(1e6)}},
    {509, kProportional, {times(0.000413378873213765), times(1e6)}},
    {510, kProportional, {times(47.88025898033585), times(1e6)}},
    // thermal conductivity
    {551, kProportional, {times(0.001)}}, {552, kProportional, {}}, {553, kProportional, {times(1e-5)}},
    {554, kProportional, {}}, {555, kProportional, {kCal, times(100.0)}},
    {556, kProportional, {kCal, times(1000.0), per(3600.0)}},
    {557, kProportional, {times(248.85891787679998), per(1000.0)}},
    {558, kProportional, {times(8006.798907468899), per(1000.0)}},
    {559, kProportional, {kBtu, times(1000.0), per(3600.0), per(kFoot), per(kRankine)}},
    // surface tension
    {601, kProportional, {}}, {602, kProportional, {times(0.001)}}, {603, kProportional, {times(0.001)}},
    {604, kProportional, {times(14.593902937206366)}},
    // others; the mole and mass fraction units do not convert compositions
    {701, kProportional, {}}, {751, kProportional, {}}, {752, kProportional, {times(1000.0)}},
    {753, kProportional, {}}, {801, kProportional, {}}, {802, kProportional, {}}, {841, kProportional, {}},
    {861, kProportional, {}}, {881, kProportional, {}}, {882, kProportional, {kBtu, per(kCubicFoot), per(1000.0)}},
  }};
}();
// clang-format on

// The factor entry of a unit number, or nullptr when the number names no unit.
const UnitFactor* find_unit_factor(int number);

// `value` multiplied by the unit's terms in order, each raised to `sign` times
// its power: sign +1 converts a value in the unit to internal units, -1 the
// other way (for the proportional units). wm is the molar mass [g/mol]; calfac
// joules per calorie; btufac kilojoules per Btu.
double apply_unit_factor(double value, const UnitFactor& unit, int sign, double wm, double calfac, double btufac);

}  // namespace valmeko
