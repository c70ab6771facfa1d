/*
 * Checks ALLPROPS, which reads a list of property names and fills parallel arrays of values, unit
 * texts and dimension codes for a state of given T and D. One fixture works on liquid R134a, the
 * other on an R32/R125 blend, where a name can stand for two components. Besides the returned
 * arrays, the tests read the number of entries that the call leaves in HLCACHE.NLIST. Slots count
 * from 1; -9999990 marks a slot with no value and -9999950 one whose answer is a text.
 */
#include "library/interface/property_list.h"

#include <gtest/gtest.h>

#include <string>

#include "interface_fixture.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using interface_test::LiquidR134a;
using setup_test::trimmed;

class PropertyList : public interface_test::R134aLoaded {
 protected:
  // T and D are read in the unit system `iunits`. The default D is molar, so a call in a
  // mass-based system must pass its own, as the MASS SI test does with D * M.
  void list(const std::string& names, int iunits = kUnitsDefault, int iflag = kListValuesOnly, double T = LiquidR134a::T,
            double D = LiquidR134a::D) {
    UNITTAB.LISTMODE = kListDirect;
    ALLPROPS(names, iunits, kMoleFractions, iflag, T, D, z, out, units, dims, ierr, herr);
  }
  ListValues out{};
  UnitTexts units;
  ListInts dims{};
  int ierr = 0;
  std::string herr;
};

TEST_F(PropertyList, StateInInternalUnitsWithAndWithoutUnitTexts) {
  using L = LiquidR134a;
  list("T,P,D");
  EXPECT_EQ(HLCACHE.NLIST, 3);
  EXPECT_EQ(out[1], L::T);
  // r() enters as a change of gas constant would: linear in the pressure and in CP, and as a
  // square root in the speed of sound.
  EXPECT_NEAR(out[2], L::P * L::r(), 1e-8 * L::P);
  EXPECT_EQ(out[3], L::D);
  // The slot behind the last name holds the marker, not the 0.0 that `out` starts with.
  EXPECT_EQ(out[4], -9999990.0);
  EXPECT_TRUE(units[1].empty());
  EXPECT_EQ(ierr, 0);
  list("t,p,d", kUnitsDefault, kListAllUnits);  // lower case reads as upper case
  EXPECT_EQ(units[1], "T {K}");
  EXPECT_EQ(units[2], "P {kPa}");
  list("T,P", kUnitsDefault, kListFirstUnit);  // the first value only
  EXPECT_EQ(units[1], "T {K}");
  EXPECT_TRUE(units[2].empty());
  // The dimension code is filled even where the unit text was left out.
  EXPECT_EQ(dims[2], kDimensionPressure);
}

TEST_F(PropertyList, MassSiValuesMatchCheckValues) {
  using L = LiquidR134a;
  const double r = L::r();
  // T and D given in the system's units (K, kg/m3).
  list("P;D;CP;W;V", kUnitsMassSi, kListAllUnits, L::T, L::D * L::M);
  // kPa / 1000 gives MPa. For the density, mol/dm3 times g/mol is g/dm3, which equals kg/m3.
  EXPECT_NEAR(out[1], L::P * r / 1000.0, 1e-8 * L::P / 1000.0);
  EXPECT_NEAR(out[2], L::D * L::M, 1e-6);
  EXPECT_NEAR(out[3], L::cp * r / L::M, 1e-6);
  EXPECT_NEAR(out[4], L::w * std::sqrt(r), 1e-6);
  EXPECT_NEAR(out[5], 1.0 / (L::D * L::M), 1e-12);
  EXPECT_EQ(units[1], "P {MPa}");
  EXPECT_EQ(units[3], "CP {(kJ/kg)/K}");
  EXPECT_EQ(units[5], "V {m^3/kg}");
}

TEST_F(PropertyList, SeparatorsAndEmptySlots) {
  list("T, P");  // comma and blank: an empty slot between
  EXPECT_EQ(HLCACHE.NLIST, 3);
  EXPECT_EQ(out[2], -9999990.0);
  // Holds for any number and fails for NaN, so this checks that P was calculated without fixing
  // its value.
  EXPECT_EQ(out[3], out[3]);
  EXPECT_EQ(ierr, 0);
  // The comma separates here, so "T;P" stays one unknown name. Its slot takes the message as unit
  // text, and D is still calculated in slot 2.
  list("T;P,D");  // separators are not mixed
  EXPECT_EQ(HLCACHE.NLIST, 2);
  EXPECT_EQ(ierr, kStringNotRecognised);
  EXPECT_EQ(trimmed(units[1]), "Input string not recognized: T;P");
  EXPECT_EQ(out[2], LiquidR134a::D);
}

TEST_F(PropertyList, ComponentNumbersSuffixesAndTexts) {
  list("TCRIT(42),NAME,DLIQ,TCRIT(1)");
  // The negated code makes this a warning: the bad component number costs its own slot, and the
  // names after it are still answered.
  EXPECT_EQ(ierr, -kComponentNumberOutOfRange);
  EXPECT_EQ(out[1], -9999990.0);
  EXPECT_EQ(out[2], -9999950.0);
  EXPECT_EQ(units[2], "R134a");
  EXPECT_EQ(out[3], -9999990.0);  // a phase value needs the string call's phase pass
  EXPECT_NEAR(out[4], 374.21, 0.01);
}

TEST_F(PropertyList, TooManyNames) {
  std::string names = "T";
  // With the first "T" this makes 201 names for 200 slots; the last is dropped with a warning.
  for (int i = 0; i < 200; ++i) names += ",T";
  list(names);
  EXPECT_EQ(HLCACHE.NLIST, 200);
  EXPECT_EQ(out[200], LiquidR134a::T);
  EXPECT_EQ(ierr, kMoreInputsThanOutputs);
  EXPECT_EQ(trimmed(herr), "[ALLPROPS warning -851] Number of inputs exceeds length of output array.");
}

TEST_F(PropertyList, QualityAtASingleStateIsNotCalculated) {
  HLCACHE.QFLASH = 998.0;
  // The names argument below is empty, so the entry that a parsed list would leave in HLCACHE is
  // set by hand.
  HLCACHE.NLIST = 1;
  HLCACHE.LISTCODE[1] = 9;
  HLCACHE.LISTCOMP[1] = 0;
  HLCACHE.LISTPHASE[1] = 0;
  UNITTAB.LISTMODE = kListBulkPass;
  ALLPROPS("", -kUnitsMassSi, kMoleFractions, kListFirstUnit, LiquidR134a::T, LiquidR134a::D, z, out, units, dims, ierr,
           herr);
  EXPECT_EQ(out[1], -9999990.0);
  EXPECT_EQ(ierr, kQualityNotCalculated);
  EXPECT_EQ(trimmed(herr), "State is single phase, quality not calculated");
  // The bulk-pass mode holds for one call; a caller has to set it again before the next.
  EXPECT_EQ(UNITTAB.LISTMODE, 0);
}

class PropertyListMixture : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    HLCACHE = HlCache{};
    FileNameList files;
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R32.FLD";
    files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/R125.FLD";
    int e = 0;
    std::string m;
    SETUP(2, files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "DEF", e, m);
    // Negative codes are warnings and may pass; a positive one stops the test, since the blend
    // would not be loaded.
    ASSERT_LE(e, 0) << m;
    z[1] = z[2] = 0.5;
  }
  CompVec z{};
  ListValues out{};
  UnitTexts units;
  ListInts dims{};
  int ierr = 0;
  std::string herr;
};

TEST_F(PropertyListMixture, PerComponentNamesSpreadOverTheComponents) {
  UNITTAB.LISTMODE = kListDirect;
  ALLPROPS("TCRIT", kUnitsDefault, kMoleFractions, kListAllUnits, 300.0, 1.0, z, out, units, dims, ierr, herr);
  EXPECT_EQ(HLCACHE.NLIST, 2);
  EXPECT_EQ(out[1], FLDCONST.tcrit[1]);
  EXPECT_EQ(out[2], FLDCONST.tcrit[2]);
  EXPECT_EQ(units[1], "TCRIT(1) {K}");
  EXPECT_EQ(units[2], "TCRIT(2) {K}");
  // One name gave two values, and the code tells the caller that slots and names no longer match
  // one to one.
  EXPECT_EQ(ierr, kExtraPropertiesInOutput);
  ALLPROPS("TCRIT(2)", kUnitsDefault, kMoleFractions, kListValuesOnly, 300.0, 1.0, z, out, units, dims, ierr, herr);
  EXPECT_EQ(HLCACHE.NLIST, 1);
  EXPECT_EQ(out[1], FLDCONST.tcrit[2]);
  EXPECT_EQ(ierr, 0);
}

TEST_F(PropertyListMixture, TextOfAMissingComponentEndsTheList) {
  ALLPROPS("T,NAME(3),P", kUnitsDefault, kMoleFractions, kListValuesOnly, 300.0, 1.0, z, out, units, dims, ierr,
           herr);
  // Unlike TCRIT(42) above, a missing component's text gives the positive code, and P in slot 3 is
  // not calculated.
  EXPECT_EQ(ierr, kComponentNumberOutOfRange);
  EXPECT_EQ(trimmed(herr), "[VALMEKO error 804] Component number out of range.");
  EXPECT_EQ(out[3], -9999990.0);
}

}  // namespace
}  // namespace valmeko
