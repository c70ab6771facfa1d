/*
 * Checks the two unit converters against published factors and against each other. UNITNUMCNV
 * converts one number, either for a numbered unit or for a kind of quantity whose unit the system
 * chooses, and the sign of the system sets the direction. UNITSYSCNV takes a dimension code
 * composed of powers, converts from internal units and builds the text "label {unit}". Both depend
 * on the tables in UNITTAB, the calorie flag and the molar mass, which SetUp puts in a known
 * state.
 */
#include "library/error_sentinel.h"
#include "library/interface/unit_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "library/interface/flags.h"
#include "library/interface/unit_factors.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

// One component of molar mass 2 g/mol, so that mass-based units show M.
class UnitConversion : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    int result = 0, ierr = 0;
    std::string herr;
    // Chooses the thermochemical calorie, on which the published table relies; the English round
    // trip switches to the other one.
    FLAGS("CALORIE", 0, result, ierr, herr);
    UNITINIT();
    FLDCONST.nc = 1;
    FLDCONST.wmas[1] = 2.0;
    x[1] = 1.0;
  }
  void TearDown() override { FreshLibrary::TearDown(); }
  // A positive system converts from internal units to the unit, a negative one back. System 0 has
  // no sign and converts from the unit to internal.
  double num(double v, int isys, int iunit, int* ierr_out = nullptr, std::string* unit_out = nullptr) {
    int ierr = kErrorNotSet;
    std::string herr, unit;
    const double r = UNITNUMCNV(v, isys, iunit, x, unit, ierr, herr);
    if (ierr_out) *ierr_out = ierr;
    if (unit_out) *unit_out = unit;
    return r;
  }
  struct Sys {
    double v;
    std::string unit;
    std::string label;
    int ierr;
  };
  // Converts from internal units. The label is passed on as a variable because the converter
  // extends it with the component number when icomp is above 0. An iopt of 0 asks for no unit
  // text.
  Sys sys(int isys, int idim, double vin, const std::string& label = "L", int icomp = 0, int iopt = 1) {
    Sys r{0.0, "", label, 0};
    std::string herr;
    UNITSYSCNV(isys, idim, iopt, icomp, x, r.label, vin, r.v, r.unit, r.ierr, herr);
    return r;
  }
  UnitComp x{};
};

// Published values (thermochemical calorie and Btu, the library's default).
TEST_F(UnitConversion, PublishedFactorsOfSingleUnits) {
  struct Case {
    int unit;
    double one_unit_in_internal;  // published value of one unit in internal units
    double tol;
  };
  // One unit goes through system 0, so the answer is its size in internal units. Units per mass
  // take in M = 2, while units per mole do not: Btu/lbmol is 1054.35 J over 453.59 mol, about
  // 2.324 J/mol.
  const Case cases[] = {
      {158, 6.894757293168, 1e-12},      // psi in kPa
      {157, 101.325, 1e-12},             // atm
      {155, 100.0, 1e-12},               // bar
      {204, 0.5, 1e-15},                 // kg/m^3 for M = 2: 0.5 mol/dm^3
      {208, 16.018463373960 / 2, 1e-12}, // lbm/ft^3
      {304, 2.0, 1e-15},                 // kJ/kg to J/mol
      {306, 4.184, 1e-15},               // thermochemical calorie
      {309, 1054.35026444 / 453.59237, 1e-9},     // Btu(th)/lbmol in J/mol
      {357, 4.184 * 2.0, 1e-12},          // Btu(th)/(lbm R) equals cal(th)/(g K)
      {404, 0.3048, 1e-15},              // ft/s
      {504, 1e5, 1e-9},                  // g/(cm-s) in uPa-s
      {508, 1.488163943569554e6, 1e-6},  // lbm/(ft s)
      {451, 1e4, 1e-12},                 // m^2/s in cm^2/s
      {360, 8.3144598, 1e-15},           // Cp/R
      {559, 1.729577206, 1e-8},          // Btu(th)/(h ft R) in W/(m K)
      {604, 14.593902937, 1e-8},         // lbf/ft in N/m
  };
  for (const Case& c : cases) {
    // The tolerance is relative, since the sizes run from below 1 to above a million.
    EXPECT_NEAR(num(1.0, kUnitsDefault, c.unit), c.one_unit_in_internal, c.tol * c.one_unit_in_internal) << c.unit;
  }
}

TEST_F(UnitConversion, EveryUnitRoundTrips) {
  // Runs over the library's own table, so an added unit is tested without a change here. The unit
  // number fixes the unit, and English is there for its sign.
  for (const UnitFactor& u : kUnitFactors) {
    for (double v : {0.37, 250.0, 1.0e4}) {
      const double there = num(v, kUnitsEnglish, u.number);
      EXPECT_NEAR(num(there, -kUnitsEnglish, u.number), v, 1e-12 * v) << u.number;
    }
  }
}

TEST_F(UnitConversion, OffsetAndGaugeUnits) {
  EXPECT_NEAR(num(300.0, kUnitsMolarSi, 102), 26.85, 1e-12);
  EXPECT_NEAR(num(26.85, -kUnitsMolarSi, 102), 300.0, 1e-12);
  EXPECT_NEAR(num(373.15, kUnitsMolarSi, 104), 212.0, 1e-12);
  // Gauge pressure takes off one atmosphere after scaling: 1 kPa is 0.1450 psi, less 14.6959 gives
  // -14.5509.
  EXPECT_NEAR(num(1.0, kUnitsMolarSi, 162), -14.5509, 1e-4);
  EXPECT_NEAR(num(0.0, -kUnitsMolarSi, 162), 101.325, 1e-12);
  EXPECT_NEAR(num(26.85, kUnitsDefault, 102), 300.0, 1e-12);  // system 0: always from the unit
}

TEST_F(UnitConversion, KindsOfASystemAndTheirErrors) {
  std::string unit;
  int ierr = 0;
  EXPECT_DOUBLE_EQ(num(1.0, kUnitsMassSi, kUnitKindVolume, &ierr, &unit), 0.5);  // m^3/kg of 1 mol/dm^3 at M = 2
  EXPECT_EQ(unit, "m^3/kg");
  // Zero has no finite reciprocal, so the volume conversion answers with a very large number
  // instead of dividing by it.
  EXPECT_EQ(num(0.0, kUnitsMassSi, kUnitKindVolume), 1e20);
  num(1.0, kUnitsMassSi, kUnitKindEnergyAlias, &ierr, &unit);
  EXPECT_EQ(unit, "kJ/kg");
  constexpr int kKindWithoutUnit = 15, kNoKind = 45, kNoUnit = 1001;
  for (int bad : {kKindWithoutUnit, kNoKind, kNoUnit}) {
    // A failed conversion returns the value as it came and clears the unit text. The code is the
    // one sign that nothing was converted, so a caller has to look at it.
    EXPECT_EQ(num(7.0, kUnitsMassSi, bad, &ierr, &unit), 7.0) << bad;
    EXPECT_EQ(ierr, kUnitNotAvailable) << bad;
    EXPECT_TRUE(unit.empty());
  }
  EXPECT_EQ(num(7.0, static_cast<int>(kUnitSystems) + 1, 101, &ierr), 7.0);
  EXPECT_EQ(ierr, kUnitNotAvailable);
  constexpr int kSystemWithoutUnits = static_cast<int>(kUnitSystems) - 5;  // systems 31..40 have none
  EXPECT_EQ(num(7.0, kSystemWithoutUnits, kUnitKindTemperature, &ierr), 7.0);
  EXPECT_EQ(ierr, kUnitNotAvailable);
}

TEST_F(UnitConversion, SystemConversionRoundTripsThroughEnglish) {
  // SI -> English -> SI with the published factors: 1 kJ/kg = 0.429922614 Btu(IT)/lbm.
  int result = 0, ierr = 0;
  std::string herr;
  // Flag 1 selects the International Table Btu, which the expected value needs; with the
  // thermochemical one of SetUp, 1 kJ/kg would be about 0.43021 Btu/lbm.
  FLAGS("CALORIE", 1, result, ierr, herr);
  const Sys h = sys(kUnitsEnglish, kDimensionEnergy, 2.0);  // 2 J/mol at M = 2: 1 kJ/kg
  EXPECT_NEAR(h.v, 0.4299226139295, 1e-12);
  // The way back goes through the other converter, so an error in just one of them would show.
  EXPECT_NEAR(num(h.v, -kUnitsEnglish, kUnitKindEnergy), 2.0, 1e-14);
  const Sys t = sys(kUnitsEnglish, kDimensionTemperature, 373.15);
  EXPECT_NEAR(t.v, 212.0, 1e-12);
  EXPECT_NEAR(num(t.v, -kUnitsEnglish, kUnitKindTemperature), 373.15, 1e-12);
  const Sys p = sys(kUnitsEnglish, kDimensionPressure, 101.325);
  EXPECT_NEAR(p.v, 14.695948775513, 1e-11);
  EXPECT_NEAR(num(p.v, -kUnitsEnglish, kUnitKindPressure), 101.325, 1e-12);
}

// A negative power of density is written as a positive power of the volume unit, and two units in
// a denominator share square brackets. Composed units take an absolute temperature scale, R or K,
// even in systems that show F or C, because a quantity per degree has no offset.
TEST_F(UnitConversion, UnitTextsOfComposedDimensions) {
  struct Case {
    int isys, idim;
    const char* unit;
  };
  // Exponents of energy, density, pressure and temperature.
  const Case cases[] = {
      {kUnitsMassSi, dimension_powers(1, 0, 0, -1), "L {(kJ/kg)/K}"},
      {kUnitsMassSi, dimension_powers(0, 0, -1, 1), "L {K/MPa}"},
      {kUnitsMassSi, dimension_powers(0, 0, -1, 0), "L {1/MPa}"},
      {kUnitsMassSi, dimension_powers(0, 0, 1, -2), "L {MPa/K^2}"},
      {kUnitsMassSi, dimension_powers(0, -1, 1, 0), "L {MPa*(m^3/kg)}"},
      {kUnitsMassSi, dimension_powers(0, -2, 1, 0), "L {MPa*(m^3/kg)^2}"},
      {kUnitsMassSi, dimension_powers(1, 1, 0, -1), "L {(kJ/kg)*(kg/m^3)/K}"},
      {kUnitsMassSi, dimension_powers(1, 0, -1, -1), "L {(kJ/kg)/[MPa*K]}"},
      {kUnitsMassSi, dimension_powers(0, -4, 0, 0), "L {(m^3/kg)^4}"},
      {kUnitsMassSi, dimension_powers(0, -1, -1, 1), "L {K*(m^3/kg)/MPa}"},
      {kUnitsEnglish, dimension_powers(1, 0, 0, -1), "L {(Btu/lbm)/R}"},
      {kUnitsEnglish, dimension_powers(0, 1, -1, -1), "L {(lbm/ft^3)/[psia*R]}"},
      {kUnitsDefault, dimension_powers(0, 0, 1, -1), "L {kPa/K}"},
      {kUnitsSiWithC, dimension_powers(0, 0, 1, -1), "L {MPa/K}"},
      {kUnitsMassSi, kDimensionEnergy, "L {kJ/kg}"},
      {kUnitsMassSi, kDimensionVolume, "L {m^3/kg}"},
      {kUnitsMassSi, kDimensionless, "L {-}"},
      {kUnitsMassSi, dimension_of_kind(kUnitKindDimensionless), "L {}"},  // a kind of no conversion
      {kUnitsMassSi, dimension_of_kind(kUnitKindViscosity), "L {uPa-s}"},
      {kUnitsEnglish, dimension_of_kind(kUnitKindConductivity), "L {Btu/(h-ft-R)}"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(sys(c.isys, c.idim, 1.0).unit), c.unit) << c.idim;
}

TEST_F(UnitConversion, SystemConversionValuesAndLabels) {
  // A plain temperature, unlike one inside a composed unit, does get the offset: 300 - 273.15 =
  // 26.85.
  const Sys t = sys(kUnitsSiWithC, kDimensionTemperature, 300.0, "T");
  EXPECT_NEAR(t.v, 26.85, 1e-12);
  EXPECT_EQ(t.unit, "T {C}");
  // 2 J/(mol K) over 2 g/mol gives 1 kJ/(kg K). The component number goes into the label alone, so
  // 3 is accepted although one component is set up.
  const Sys cp = sys(kUnitsMassSi, kDimensionEntropy, 2.0, "CP", 3);
  EXPECT_DOUBLE_EQ(cp.v, 1.0);
  EXPECT_EQ(cp.label, "CP(3)");
  EXPECT_EQ(cp.unit, "CP(3) {(kJ/kg)/K}");
  // Scaling by M would turn the marker into -4999995, which a caller could no longer tell from a
  // real value.
  EXPECT_EQ(sys(kUnitsMassSi, kDimensionEntropy, -9999990.0).v, -9999990.0);  // markers pass unchanged
  EXPECT_EQ(sys(kUnitsMassSi, dimension_of_kind(kUnitKindViscosity), -9999950.0).v, -9999950.0);
  EXPECT_EQ(sys(kUnitsMassSi, dimension_of_kind(kUnitKindDimensionless), 4.5).v, 4.5);
  EXPECT_TRUE(sys(kUnitsMassSi, kDimensionEntropy, 1.0, "CP", 0, 0).unit.empty());  // no text asked for
  const Sys bad = sys(static_cast<int>(kUnitSystems) + 1, kDimensionTemperature, 300.0);
  EXPECT_EQ(bad.ierr, kUnitNotAvailable);
  EXPECT_EQ(bad.v, 300.0);
  EXPECT_TRUE(bad.unit.empty());
}

TEST_F(UnitConversion, LabelThatFillsItsFieldIsDropped) {
  // A label of 50 characters is dropped while one of 49 is kept; the unit is written in both
  // cases.
  EXPECT_EQ(sys(kUnitsDefault, kDimensionTemperature, 1.0, std::string(50, 'A')).unit, " {K}");
  EXPECT_EQ(sys(kUnitsDefault, kDimensionTemperature, 1.0, std::string(49, 'A')).unit, std::string(49, 'A') + " {K}");
  EXPECT_EQ(sys(kUnitsDefault, kDimensionTemperature, 1.0, "").unit, " {K}");
}

TEST_F(UnitConversion, TablesAreFilledOnFirstUse) {
  // Empties the tables that SetUp filled, so the conversion has to fill them itself before it can
  // give 26.85.
  UNITTAB = UnitTab{};
  EXPECT_NEAR(sys(kUnitsSiWithC, kDimensionTemperature, 300.0).v, 26.85, 1e-12);
  EXPECT_EQ(UNITTAB.idimcode[kFilledMarkerProperty], kDimensionTemperature);
}

}  // namespace
}  // namespace valmeko
