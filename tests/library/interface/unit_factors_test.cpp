#include "library/interface/unit_factors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "library/interface/unit_table_data.h"
#include "library/interface/unit_tables.h"

namespace valmeko {
namespace {

// International-table calorie and Btu, as the "Calorie" 1 setting selects.
constexpr double kCalIT = 4.1868;
constexpr double kBtuIT = kCalIT * kBtuPerCalorie;

double factor(int number, double wm = 1.0, double calfac = kCalIT) {
  const UnitFactor* unit = find_unit_factor(number);
  EXPECT_NE(unit, nullptr) << number;
  return unit == nullptr ? 0.0 : apply_unit_factor(1.0, *unit, +1, wm, calfac, calfac * kBtuPerCalorie);
}

TEST(UnitFactors, OneEntryPerNamedUnit) {
  ASSERT_EQ(kUnitFactors.size(), kUnitNames.size());
  for (std::size_t k = 0; k < kUnitNames.size(); ++k) EXPECT_EQ(kUnitFactors[k].number, kUnitNames[k].number);
  EXPECT_EQ(find_unit_factor(105), nullptr);
  EXPECT_NEAR(kBtuIT, 1.05505585262, 1e-11);  // kJ per international Btu
}

struct IndependentFactor {
  int number;
  double internal;  // internal units in one unit (molar mass 1 g/mol for mass-based units)
  double relative;  // tolerance
};

// The inch-pound units from their definitions in SI units.
constexpr double kLbm = 0.45359237;                        // kg
constexpr double kFt = 0.3048;                             // m
constexpr double kLbf = 4.4482216152605;                   // N
constexpr double kBtuJ = 1055.05585262;                    // J, international-table Btu
constexpr double kR = 5.0 / 9.0;                           // K
constexpr double kMmHg = 101.325 / 760.0;                  // kPa
constexpr double kGal = 231.0 * 0.0254 * 0.0254 * 0.0254;  // m^3, US gallon

TEST(UnitFactors, AgreeWithTheUnitDefinitions) {
  const IndependentFactor cases[] = {
      {103, kR, 1e-15},
      {158, 6.894757293168, 1e-12},  // psia in kPa
      {158, kLbf / (0.0254 * 0.0254) / 1000.0, 1e-14},
      {159, kLbf / (kFt * kFt) / 1000.0, 1e-14},  // psf
      {160, kMmHg, 1e-14},
      {161, 25.4 * kMmHg, 1e-14},  // inHg
      {157, 101.325, 0},
      {155, 100.0, 0},
      {208, kLbm / (kFt * kFt * kFt), 1e-14},  // lbm/ft^3 in kg/m^3
      {209, kLbm / (kFt * kFt * kFt), 1e-14},  // lbmol/ft^3 in mol/dm^3
      {211, kLbm / kGal, 1e-14},               // lbm/gal
      {210, kLbm / kGal, 1e-14},
      {308, 2.326, 1e-14},                              // Btu/lbm in kJ/kg
      {309, 2.326, 1e-14},                              // Btu/lbmol in J/mol
      {357, 4.1868, 1e-14},                             // Btu/(lbm-R) in kJ/(kg-K)
      {307, 4.1868, 1e-15},                             // cal/g in kJ/kg
      {359, kLbf * kFt / (kLbm * 1000.0) / kR, 1e-14},  // ft-lbf/(lbmol-R) in J/(mol-K)
      {404, kFt, 1e-15},
      {405, 0.0254, 1e-15},
      {403, 1.0 / 3.6, 1e-15},
      {453, kFt * kFt * 1e4, 1e-15},  // ft^2/s in cm^2/s
      {451, 1e4, 0},
      {504, 1e5, 0},                                  // poise in uPa-s
      {505, 1e3, 0},                                  // centipoise
      {508, kLbm / kFt * 1e6, 1e-14},                 // lbm/(ft-s)
      {509, kLbm / kFt / 3600.0 * 1e6, 1e-14},        // lbm/(ft-h)
      {510, kLbf / (kFt * kFt) * 1e6, 1e-14},         // lbf-s/ft^2
      {555, 418.68, 1e-15},                           // cal/(s-cm-K) in W/(m-K)
      {556, 1.163, 1e-15},                            // kcal/(h-m-K)
      {557, kLbm * kFt / kR, 1e-14},                  // lbm-ft/(s^3-R)
      {558, kLbf / kR, 1e-14},                        // lbf/(s-F)
      {559, kBtuJ / 3600.0 / kFt / kR, 1e-11},        // Btu/(h-ft-R)
      {604, kLbf / kFt, 1e-14},                       // lbf/ft in N/m
      {882, kBtuJ / (kFt * kFt * kFt) / 1e6, 1e-11},  // Btu/ft^3 in MJ/m^3
      {360, 8.3144598, 0},                            // Cp/R
  };
  for (const auto& c : cases) EXPECT_NEAR(factor(c.number), c.internal, c.relative * c.internal) << c.number;
}

TEST(UnitFactors, MassBasedUnitsScaleWithMolarMass) {
  constexpr double wm = 44.0098;                                 // g/mol
  EXPECT_NEAR(factor(304, wm), wm, 0);                           // kJ/kg -> J/mol
  EXPECT_NEAR(factor(308, wm), 2.326 * wm, 1e-14 * 2.326 * wm);  // Btu/lbm -> J/mol
  EXPECT_NEAR(factor(204, wm), 1.0 / wm, 1e-16);                 // kg/m^3 -> mol/dm^3
  EXPECT_NEAR(factor(356, wm, 4.184), 4.184 * wm, 1e-14 * wm);   // thermochemical cal/(g-K)
  // Specific volumes: the factor c of v = c / D; 1 mol/dm^3 of M = 2 g/mol is 0.5 m^3/kg.
  EXPECT_NEAR(factor(254, 2.0), 0.5, 0);
  EXPECT_NEAR(factor(258, 1.0), kLbm / (kFt * kFt * kFt), 1e-14 * 16.0);
  // Each reciprocal unit has the factor of the density unit it inverts.
  for (int n = 1; n <= 11; ++n) EXPECT_NEAR(factor(250 + n, wm), factor(200 + n, wm), 1e-14 * factor(200 + n, wm)) << n;
}

TEST(UnitFactors, TheTwoDirectionsAreInverse) {
  for (const auto& unit : kUnitFactors) {
    const double there = apply_unit_factor(3.7, unit, +1, 58.1222, 4.184, 4.184 * kBtuPerCalorie);
    EXPECT_NEAR(apply_unit_factor(there, unit, -1, 58.1222, 4.184, 4.184 * kBtuPerCalorie), 3.7, 1e-14) << unit.number;
  }
}

// The default units of the inch-pound and SI systems, read through their factors.
TEST(UnitFactors, SystemDefaultsHaveTheExpectedSize) {
  UNITINIT();
  const auto default_factor = [](int system, int kind, double wm) {
    return factor(UNITTAB.iunitdef[static_cast<std::size_t>(system)][static_cast<std::size_t>(kind)], wm);
  };
  constexpr double wm = 102.032;                                                  // g/mol
  constexpr double lbm_per_ft3 = kLbm / (kFt * kFt * kFt);                        // kg/m^3
  EXPECT_NEAR(default_factor(5, kUnitKindPressure, wm), 6.894757293168, 1e-12);  // ENGLISH pressure: psia in kPa
  EXPECT_NEAR(default_factor(5, kUnitKindEnergy, wm) / wm, 2.326, 1e-14);        // ENGLISH energy: Btu/lbm in kJ/kg
  EXPECT_NEAR(default_factor(5, kUnitKindEntropy, wm) / wm, 4.1868, 1e-14);      // ENGLISH entropy
  EXPECT_NEAR(default_factor(5, kUnitKindDensity, wm) * wm, lbm_per_ft3, 1e-13);  // ENGLISH density
  EXPECT_NEAR(default_factor(6, kUnitKindEnergy, wm), 2.326, 1e-14);             // MOLAR ENGLISH: Btu/lbmol in J/mol
  EXPECT_NEAR(default_factor(2, kUnitKindPressure, wm), 1000.0, 0);              // MASS SI: MPa
  EXPECT_NEAR(default_factor(2, kUnitKindEnergy, wm), wm, 0);                    // MASS SI: kJ/kg
  EXPECT_NEAR(default_factor(10, kUnitKindPressure, wm), 100.0, 0);              // MEUNITS: bar
  EXPECT_NEAR(default_factor(10, kUnitKindViscosity, wm), 1000.0, 0);            // MEUNITS: centipoise
  EXPECT_NEAR(default_factor(20, kUnitKindPressure, wm), 0.001, 0);              // MOLAR BASE SI: Pa
  EXPECT_NEAR(default_factor(20, kUnitKindViscosity, wm), 1e6, 0);               // MOLAR BASE SI: Pa-s
  EXPECT_NEAR(default_factor(21, kUnitKindEnergy, wm), wm / 1000.0, 0);          // MASS BASE SI: J/kg
  EXPECT_NEAR(default_factor(0, kUnitKindConductivity, wm), 1.0, 0);             // DEFAULT: W/(m-K)
  EXPECT_NEAR(default_factor(1, kUnitKindConductivity, wm), 0.001, 0);           // MOLAR SI: mW/(m-K)
}

}  // namespace
}  // namespace valmeko
