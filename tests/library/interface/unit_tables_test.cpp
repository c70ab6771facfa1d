/*
 * Checks the tables that UNITINIT writes into the shared UNITTAB: the unit number of each system
 * and kind, the name of each unit number, and the dimension code of each property. Some tests
 * compare entries with values written out here, while others check rules that tie entries
 * together, such as copied rows, volumes as reciprocals of densities, and derivative codes that
 * follow from their quantities. The fixture calls UNITINIT before each of its tests, because the
 * lookups read UNITTAB directly and need it filled.
 */
#include "library/interface/unit_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "library/interface/property_list.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_table_data.h"
#include "library/setup/fluid_strings.h"

namespace valmeko {
namespace {

// UNITTAB outlives a single test, so a test that changes more than UNITINIT rewrites has to
// restore it itself. Names are found in two steps: system and kind give a unit number, and that
// number indexes the names. Pressure in kUnitsEnglish, for example, leads to 158 and then to
// "psia".
class UnitTables : public ::testing::Test {
 protected:
  void SetUp() override { UNITINIT(); }
  // Neither index is checked here, so callers must stay within the table's systems and kinds.
  static int unit(int system, int kind) {
    return UNITTAB.iunitdef[static_cast<std::size_t>(system)][static_cast<std::size_t>(kind)];
  }
  static std::string unit_name(int system, int kind) {
    return UNITTAB.hunitname[static_cast<std::size_t>(unit(system, kind))];
  }
};

// Uses plain TEST and a local UnitTab on purpose: the fixture would call UNITINIT first, and
// UNITTAB may already have been filled by an earlier test in the same process.
TEST(UnitTablesAtStart, EmptyUntilFilled) {
  const UnitTab fresh;
  for (const auto& row : fresh.iunitdef) {
    for (auto unit : row) EXPECT_EQ(unit, 0);
  }
  for (auto code : fresh.idimcode) EXPECT_EQ(code, 0);
  for (const auto& name : fresh.hunitname) EXPECT_TRUE(name.empty());
}

TEST_F(UnitTables, FilledMarkerAndInterfaceWordsUntouched) {
  // SetUp has already filled the tables, so the UNITINIT below is a second call. The three words
  // get values other than their resting 0 first, otherwise a UNITINIT that cleared them would go
  // unnoticed.
  UNITTAB.imixfile = kPredefinedMixture;
  UNITTAB.LISTMODE = kListPhasePass;
  UNITTAB.LISTNOSTATE = 1;
  UNITINIT();
  EXPECT_TRUE(unit_tables_built());
  EXPECT_EQ(UNITTAB.idimcode[kFilledMarkerProperty], kDimensionTemperature);
  EXPECT_EQ(UNITTAB.imixfile, kPredefinedMixture);
  EXPECT_EQ(UNITTAB.LISTMODE, kListPhasePass);
  EXPECT_EQ(UNITTAB.LISTNOSTATE, 1);
  // Puts the shared words back to 0 for the tests that follow. The checks above are EXPECT, not
  // ASSERT, so this line is reached even when one of them fails.
  UNITTAB.imixfile = UNITTAB.LISTMODE = UNITTAB.LISTNOSTATE = 0;
}

struct NamedUnit {
  int system;
  int kind;
  const char* name;
};

// Units each system is known by: the inch-pound systems in °F, psia and Btu/lbm,
// the metric ones in K or °C with MPa, bar or Pa.
TEST_F(UnitTables, SystemsUseTheirDocumentedUnits) {
  // Each row tests two tables at once: a wrong unit number in iunitdef and a wrong text in
  // hunitname both show up as a wrong name. The comparison is exact, including case, so "BTU/ft^3"
  // and "Btu/lbm" must keep their different spellings.
  const NamedUnit cases[] = {
      {kUnitsDefault, kUnitKindTemperature, "K"},
      {kUnitsDefault, kUnitKindPressure, "kPa"},
      {kUnitsDefault, kUnitKindDensity, "mol/dm^3"},
      {kUnitsDefault, kUnitKindEnergy, "J/mol"},
      {kUnitsDefault, kUnitKindEntropy, "J/(mol-K)"},
      {kUnitsDefault, kUnitKindViscosity, "uPa-s"},
      {kUnitsDefault, kUnitKindConductivity, "W/(m-K)"},
      {kUnitsDefault, kUnitKindSurfaceTension, "N/m"},
      {kUnitsDefault, kUnitKindComposition, "mole fraction"},
      {kUnitsMolarSi, kUnitKindPressure, "MPa"},
      {kUnitsMolarSi, kUnitKindConductivity, "mW/(m-K)"},
      {kUnitsMolarSi, kUnitKindSurfaceTension, "mN/m"},
      {kUnitsMassSi, kUnitKindDensity, "kg/m^3"},
      {kUnitsMassSi, kUnitKindEnergy, "kJ/kg"},
      {kUnitsMassSi, kUnitKindEntropy, "kJ/(kg-K)"},
      {kUnitsSiWithC, kUnitKindTemperature, "C"},
      {kUnitsSiWithC, kUnitKindPressure, "MPa"},
      {kUnitsEnglish, kUnitKindTemperature, "F"},
      {kUnitsEnglish, kUnitKindPressure, "psia"},
      {kUnitsEnglish, kUnitKindDensity, "lbm/ft^3"},
      {kUnitsEnglish, kUnitKindEnergy, "Btu/lbm"},
      {kUnitsEnglish, kUnitKindEntropy, "Btu/(lbm-R)"},
      {kUnitsEnglish, kUnitKindViscosity, "lbm/(ft-s)"},
      {kUnitsEnglish, kUnitKindConductivity, "Btu/(h-ft-R)"},
      {kUnitsEnglish, kUnitKindSurfaceTension, "lbf/ft"},
      {kUnitsEnglish, kUnitKindHeatingValue, "BTU/ft^3"},
      {kUnitsMolarEnglish, kUnitKindDensity, "lbmol/ft^3"},
      {kUnitsMolarEnglish, kUnitKindEnergy, "Btu/lbmol"},
      {kUnitsMolarEnglish, kUnitKindComposition, "mole fraction"},
      {kUnitsMks, kUnitKindPressure, "kPa"},
      {kUnitsMks, kUnitKindConductivity, "W/(m-K)"},
      {kUnitsCgs, kUnitKindDensity, "g/cm^3"},
      {kUnitsCgs, kUnitKindSpeed, "cm/s"},
      {kUnitsCgs, kUnitKindSurfaceTension, "dyne/cm"},
      {kUnitsMixed, kUnitKindPressure, "psia"},
      {kUnitsMixed, kUnitKindTemperature, "K"},
      {kUnitsMeUnits, kUnitKindTemperature, "C"},
      {kUnitsMeUnits, kUnitKindPressure, "bar"},
      {kUnitsMeUnits, kUnitKindViscosity, "cpoise"},
      {kUnitsMolarBaseSi, kUnitKindPressure, "Pa"},
      {kUnitsMolarBaseSi, kUnitKindDensity, "mol/m^3"},
      {kUnitsMolarBaseSi, kUnitKindVolume, "m^3/mol"},
      {kUnitsMolarBaseSi, kUnitKindViscosity, "Pa-s"},
      {kUnitsMolarBaseSi, kUnitKindDiffusivity, "m^2/s"},
      {kUnitsMolarBaseSi, kUnitKindMolarMass, "kg/mol"},
      {kUnitsMassBaseSi, kUnitKindDensity, "kg/m^3"},
      {kUnitsMassBaseSi, kUnitKindVolume, "m^3/kg"},
      {kUnitsMassBaseSi, kUnitKindEnergy, "J/kg"},
      {kUnitsMassBaseSi, kUnitKindEntropy, "J/(kg-K)"},
  };
  for (const auto& c : cases) EXPECT_EQ(unit_name(c.system, c.kind), c.name) << c.system << "/" << c.kind;
}

// Every system up to kLastCopiedSystem without a row of its own starts as
// MASS SI: the two user systems and the numbers that no unit-system keyword
// names (4, 13-19, 22-30), which therefore have no name here either. The
// systems above have no units.
TEST_F(UnitTables, CopiedRowsAndEmptyRows) {
  // A system that is given a row of its own in the tables must be added here, or the loop below
  // will expect it to equal kUnitsMassSi. kUnitsMassSi is listed too, though comparing it with
  // itself would pass anyway.
  const std::set<int> own_rows = {kUnitsMolarSi,      kUnitsMassSi,      kUnitsSiWithC,   kUnitsEnglish,
                                  kUnitsMks,          kUnitsCgs,         kUnitsMixed,     kUnitsMeUnits,
                                  kUnitsMolarEnglish, kUnitsMolarBaseSi, kUnitsMassBaseSi};
  // Starts at kUnitsMolarSi, which leaves out kUnitsDefault: that system has its own units (kPa
  // and mol/dm^3, for instance) and is not in own_rows.
  for (int system = kUnitsMolarSi; system <= static_cast<int>(kLastCopiedSystem); ++system) {
    if (!own_rows.contains(system)) {
      EXPECT_EQ(UNITTAB.iunitdef[system], UNITTAB.iunitdef[kUnitsMassSi]) << system;
    }
  }
  // The bound is inclusive because systems are numbered from 0, so the last row has the index
  // kUnitSystems itself.
  for (std::size_t system = kLastCopiedSystem + 1; system <= kUnitSystems; ++system) {
    for (auto unit : UNITTAB.iunitdef[system]) EXPECT_EQ(unit, 0) << system;
  }
}

// The kinds that have a name have a unit with a name in every system up to
// kLastCopiedSystem; the others (kUnitKindEnergyAlias and the numbers left
// without a name) have none.
TEST_F(UnitTables, KindsShareUnitsAcrossSystems) {
  // A new kind with units has to be added here as well, since the loop below demands 0 for each
  // kind that is not in this list.
  constexpr std::array kKindsWithUnits = {
      kUnitKindTemperature,    kUnitKindPressure,      kUnitKindDensity,   kUnitKindVolume,      kUnitKindEnergy,
      kUnitKindEntropy,        kUnitKindComposition,   kUnitKindSpeed,     kUnitKindViscosity,   kUnitKindConductivity,
      kUnitKindSurfaceTension, kUnitKindDimensionless, kUnitKindMolarMass, kUnitKindDiffusivity, kUnitKindMassFlux,
      kUnitKindHeatingValue,   kUnitKindDipoleMoment};
  for (int system = kUnitsDefault; system <= static_cast<int>(kLastCopiedSystem); ++system) {
    // Densities are numbered from 201 and volumes from 251 in the same order, so the offset of 50
    // finds the reciprocal unit: 211 is lbm/gal and 261 is gal/lbm. Changing the density unit of a
    // system therefore means changing its volume unit too.
    EXPECT_EQ(unit(system, kUnitKindVolume), unit(system, kUnitKindDensity) + 50) << system;  // volume = 1/density
    EXPECT_EQ(unit(system, kUnitKindMassFlux), 861);
    EXPECT_EQ(unit(system, kUnitKindDipoleMoment), 841);
    EXPECT_EQ(unit_name(system, kUnitKindDimensionless), "-");
    for (int kind = 1; kind <= static_cast<int>(kUnitKinds); ++kind) {
      const bool named = std::ranges::find(kKindsWithUnits, kind) != kKindsWithUnits.end();
      // Compares two truth values, so it fails both for a listed kind without a unit and for an
      // unlisted kind that has one.
      EXPECT_EQ(unit(system, kind) != 0, named) << system << "/" << kind;
      if (named) {
        EXPECT_FALSE(unit_name(system, kind).empty()) << system << "/" << kind;
      }
    }
  }
}

TEST_F(UnitTables, UnitNames) {
  const std::array<std::pair<int, const char*>, 12> named = {{{101, "K"},
                                                              {104, "F"},
                                                              {158, "psia"},
                                                              {162, "psig"},
                                                              {211, "lbm/gal"},
                                                              {261, "gal/lbm"},
                                                              {359, "ft/(lbf-lbmol-R)"},
                                                              {510, "lbf/(ft2-s)"},
                                                              {557, "lbm-ft/(s^3-R)"},
                                                              {861, "kg/(m^2*s)"},
                                                              {882, "BTU/ft^3"},
                                                              {802, "mass fraction"}}};
  for (const auto& [number, name] : named) EXPECT_EQ(UNITTAB.hunitname[number], name);
  // Numbers in the gaps between the families of units. Several sit right beside a used number,
  // such as 105 after 104 (F), 163 after 162 (psig) and 212 after 211 (lbm/gal), so a name stored
  // one place too far is caught.
  for (int number : {0, 100, 105, 150, 163, 212, 250, 262, 450, 454, 511, 700, 702, 754, 1000}) {
    EXPECT_TRUE(UNITTAB.hunitname[number].empty()) << number;
  }
  for (const auto& name : UNITTAB.hunitname) EXPECT_LE(name.size(), kUnitNameLength);
  // Specific volumes are the reciprocals of the densities, unit by unit.
  for (int n = 1; n <= 11; ++n) {
    // Splits both names at the first slash and compares them crosswise. For n = 11, "lbm/gal"
    // gives lbm and gal, and "gal/lbm" must give the same two parts in reverse order.
    const std::string density = UNITTAB.hunitname[200 + n];
    const std::string volume = UNITTAB.hunitname[250 + n];
    const auto slash_d = density.find('/');
    const auto slash_v = volume.find('/');
    EXPECT_EQ(density.substr(0, slash_d), volume.substr(slash_v + 1)) << n;
    EXPECT_EQ(density.substr(slash_d + 1), volume.substr(0, slash_v)) << n;
  }
}

struct PropertyDimension {
  int property;
  int code;
};

// The dimension code of every property code 0..500: the 175 codes below as
// numbers (copied once from the table when its rows were written with bare
// codes), every other property dimensionless (0).
TEST_F(UnitTables, DimensionCodeOfEveryProperty) {
  // Pairs of property and code, grouped by code rather than by property. The numbers are kept
  // literal so that a changed constant in the table's source cannot change the expectation along
  // with it.
  const PropertyDimension coded[] = {
      {1, 1},      {241, 1},    {244, 1},    {247, 1},    {250, 1},    {253, 1},    {271, 1},    {272, 1},
      {286, 1},    {304, 1},    {305, 1},    {307, 1},    {309, 1},    {421, 1},    {424, 1},    {426, 1},
      {429, 1},    {433, 1},    {2, 10},     {46, 10},    {47, 10},    {161, 10},   {172, 10},   {181, 10},
      {242, 10},   {245, 10},   {248, 10},   {251, 10},   {274, 10},   {301, 10},   {306, 10},   {308, 10},
      {384, 10},   {385, 10},   {386, 10},   {422, 10},   {427, 10},   {449, 10},   {3, 100},    {162, 100},
      {243, 100},  {246, 100},  {249, 100},  {252, 100},  {254, 100},  {273, 100},  {287, 100},  {302, 100},
      {303, 100},  {329, 100},  {345, 100},  {346, 100},  {423, 100},  {425, 100},  {428, 100},  {434, 100},
      {5, 1000},   {6, 1000},   {16, 1000},  {17, 1000},  {49, 1000},  {152, 1000}, {153, 1000}, {155, 1000},
      {156, 1000}, {163, 1000}, {164, 1000}, {170, 1000}, {171, 1000}, {182, 1000}, {183, 1000}, {187, 1000},
      {188, 1000}, {344, 1000}, {351, 1000}, {352, 1000}, {353, 1000}, {361, 1000}, {362, 1000}, {363, 1000},
      {364, 1000}, {365, 1000}, {387, 1000}, {388, 1000}, {435, 1000}, {438, 1000}, {451, 1000}, {7, 1009},
      {11, 1009},  {12, 1009},  {18, 1009},  {91, 1009},  {92, 1009},  {154, 1009}, {165, 1009}, {166, 1009},
      {167, 1009}, {184, 1009}, {185, 1009}, {186, 1009}, {341, 1009}, {342, 1009}, {430, 1009}, {436, 1009},
      {4, 900},    {48, 900},   {121, 900},  {131, 900},  {151, 900},  {323, 900},  {381, 900},  {122, 800},
      {132, 800},  {123, 700},  {124, 600},  {42, 9},     {327, 9},    {41, 90},    {45, 90},    {324, 90},
      {20, 91},    {65, 91},    {62, 19},    {343, 19},   {68, 18},    {73, 81},    {64, 109},   {71, 108},
      {63, 190},   {70, 180},   {72, 199},   {61, 910},   {325, 910},  {67, 810},   {69, 919},   {66, 901},
      {74, 801},   {75, 991},   {125, 909},  {126, 908},  {127, 809},  {128, 808},  {129, 709},  {130, 708},
      {101, 1008}, {102, 1008}, {95, 1090},  {96, 1090},  {105, 1099}, {106, 1099}, {93, 1900},  {94, 1900},
      {103, 1909}, {104, 1909}, {326, 1109}, {14, -9},    {169, -9},   {281, -10},  {441, -10},  {442, -10},
      {443, -10},  {444, -10},  {282, -11},  {445, -11},  {446, -11},  {447, -11},  {382, -12},  {19, -14},
      {431, -14},  {284, -17},  {285, -17},  {390, -27},  {366, -37},  {367, -37},  {437, -38},
  };
  // The braces set every entry to 0, which is the expected code of a property not listed above. A
  // property that gains a code in the table thus fails here until it is added to the list. The
  // extra element makes room for property 0.
  std::array<int, kPropertyCodes + 1> expected{};
  for (const auto& c : coded) expected[static_cast<std::size_t>(c.property)] = c.code;
  for (std::size_t property = 0; property <= kPropertyCodes; ++property) {
    EXPECT_EQ(UNITTAB.idimcode[property], expected[property]) << property;
  }
}

// Exponents of energy, density, pressure and temperature of a composed code.
struct Exponents {
  // The order of the members follows the decimal digits of a code, from thousands to ones: 1000 is
  // energy, 100 density, 10 pressure and 1 temperature. Equality compares all four, so no exponent
  // can differ unnoticed.
  int e = 0, d = 0, p = 0, t = 0;
  friend bool operator==(const Exponents&, const Exponents&) = default;
};
// Valid only for codes from 0 up. The negative codes in the table, such as -9, are not made of
// digits, so the properties that carry them must stay out of the derivative test.
Exponents decode(int code) {
  // One digit holds an exponent from -4 to 5: 0 to 5 stand for themselves and 6 to 9 for -4 to -1.
  // So 1909 reads as energy 1, density -1, pressure 0, temperature -1, the entropy derivative with
  // respect to density.
  const auto digit = [](int v) { return v >= 6 ? v - 10 : v; };
  return {digit(code / 1000), digit(code / 100 % 10), digit(code / 10 % 10), digit(code % 10)};
}
// Multiplies dimensions by adding exponents: sign_b is +1 for a product and -1 for a quotient, and
// times_b is the power of b. For a second derivative of pressure by temperature, pressure stays 1
// and temperature becomes 0 - 2 = -2, written as the digit 8, which gives code 18.
Exponents combine(Exponents a, Exponents b, int sign_b, int times_b = 1) {
  return {a.e + sign_b * times_b * b.e, a.d + sign_b * times_b * b.d, a.p + sign_b * times_b * b.p,
          a.t + sign_b * times_b * b.t};
}

// A row may omit by2, which then stays 0 and means that there is no second variable. The power n
// applies to by alone; by2 always enters once.
struct DerivativeCase {
  int property;  // d(of)/d(by)^n
  int of;
  int by;
  int n;
  int by2 = 0;  // second variable of a mixed derivative
};

// A derivative has the dimension of the differentiated quantity divided by
// those of the variables; the codes must agree with that.
TEST_F(UnitTables, DerivativeCodesFollowFromTheirQuantities) {
  // These are property numbers, not dimension codes: P is property 2, whose code is 10. They are
  // looked up through dim before any exponents are combined.
  constexpr int T = 1, P = 2, D = 3, H = 6, S = 7, B = 121, C = 122, Dv = 123;
  const DerivativeCase cases[] = {
      {62, P, T, 1},    {65, T, P, 1},    {64, D, T, 1},    {63, D, P, 1},  {61, P, D, 1},  {66, T, D, 1},
      {68, P, T, 2},    {73, T, P, 2},    {71, D, T, 2},    {70, D, P, 2},  {67, P, D, 2},  {74, T, D, 2},
      {72, D, P, 1, T}, {69, P, T, 1, D}, {75, T, P, 1, D}, {91, H, T, 1},  {92, H, T, 1},  {93, H, D, 1},
      {94, H, D, 1},    {95, H, P, 1},    {96, H, P, 1},    {101, S, T, 1}, {102, S, T, 1}, {103, S, D, 1},
      {104, S, D, 1},   {105, S, P, 1},   {106, S, P, 1},   {125, B, T, 1}, {126, B, T, 2}, {127, C, T, 1},
      {128, C, T, 2},   {129, Dv, T, 1},  {130, Dv, T, 2},  {343, P, T, 1}, {20, T, P, 1},
  };
  // Reads the base quantities from the same table as the derivatives, so this test shows only that
  // the codes agree with each other. Their actual values are pinned by
  // DimensionCodeOfEveryProperty.
  const auto dim = [](int property) { return decode(UNITTAB.idimcode[static_cast<std::size_t>(property)]); };
  for (const auto& c : cases) {
    // The work is done on exponents because the codes cannot be subtracted as plain numbers.
    // Pressure by density is 10 and 100, which gives density -1 and pressure 1, hence 910.
    Exponents expected = combine(dim(c.of), dim(c.by), -1, c.n);
    // The second variable divides once more: density by pressure and temperature has exponents 0,
    // 1, -1, -1 and so the code 199.
    if (c.by2 != 0) expected = combine(expected, dim(c.by2), -1);
    EXPECT_EQ(dim(c.property), expected) << c.property;
  }
  // Products and reciprocals.
  EXPECT_EQ(dim(326), combine(dim(S), dim(D), +1));      // S*D
  // V is the reciprocal of D, so multiplying by V is written as a division by D.
  EXPECT_EQ(dim(325), combine(dim(P), dim(D), -1));      // P*V
  EXPECT_EQ(dim(C), combine(dim(B), dim(B), +1));        // C ~ B^2
  // Density exponents -3 and -1 add up to -4, the digit 6, which is the lowest exponent a digit
  // can hold.
  EXPECT_EQ(dim(124), combine(dim(Dv), dim(4), +1));     // E ~ D*V
  // A default Exponents is all zeros, the dimension of a pure number, so dividing it by
  // temperature leaves the reciprocal: -1, code 9.
  EXPECT_EQ(dim(42), combine(Exponents{}, dim(T), -1));  // expansivity 1/K
  EXPECT_EQ(dim(41), combine(Exponents{}, dim(P), -1));  // compressibility 1/kPa
}

}  // namespace
}  // namespace valmeko
