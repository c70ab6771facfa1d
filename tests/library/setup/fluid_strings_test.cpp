/*
 * Checks how fluid strings are split into names, composition, mixture kind and composition basis,
 * and how the set-up calls built on them behave. The parsing tests go through parse, which
 * collects the scalar and text results in a Parsed while the composition stays in the caller's
 * vector. The library remembers its last string and loaded mixture in globals, so the order of
 * calls within a test matters. The mixture tests first write a small mixture file, then load it by
 * name.
 */
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "library/interface/unit_systems.h"
#include "library/saturation/envelope.h"
#include "library/setup/mixture_file.h"
#include "library/setup/setup_blocks.h"
#include "platform/temp_folder.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

// The initial values stand for a caller's defaults: a string with no MASS marker and no mixture
// name must come back with kMoleFractions and kFluidList.
struct Parsed {
  std::string names;
  int imass = kMoleFractions, imix = kFluidList, status = 0, count = 0, ierr = 0;
  std::string herr;
};

// x is an input as well as a result: a string without fractions leaves it alone, and for a loaded
// mixture its contents decide between filling and refusal.
Parsed parse(const std::string& text, CompVec& x) {
  Parsed p;
  READFLUIDSTRING(text, p.names, p.imass, p.imix, p.status, p.count, x, p.ierr, p.herr);
  return p;
}

class FluidStrings : public setup_test::FreshLibrary {};

TEST_F(FluidStrings, FormsOfTheString) {
  struct Case {
    const char* text;
    const char* names;
    int count;
    double x1, x2;
    int imix, imass;
  };
  const Case cases[] = {
      {"R32;0.5;R125;0.5", "R32;R125", 2, 0.5, 0.5, kFluidList, kMoleFractions},
      {"R32*0.5;R125*0.5", "R32;R125", 2, 0.5, 0.5, kFluidList, kMoleFractions},
      {"R32;R125|50;50", "R32;R125", 2, 0.5, 0.5, kFluidList, kMoleFractions},
      {"R32;R125~0.25;0.75", "R32;R125", 2, 0.25, 0.75, kFluidList, kMoleFractions},
      {"R32;R125", "R32;R125", 2, -1.0, -1.0, kFluidList, kMoleFractions},  // no fractions: the caller's stay
      {"R410A", "R410A.MIX", 1, -1.0, -1.0, kPredefinedMixture, kMoleFractions},
      {"R1234YF", "R1234YF", 1, -1.0, -1.0, kFluidList, kMoleFractions},
      {"blend.mix", "blend.mix", 1, -1.0, -1.0, kPredefinedMixture, kMoleFractions},
      {"R32;0.2;R125;0.8 MASS", "R32;R125", 2, 0.2, 0.8, kFluidList, kMassFractions},
      {"/f/R32.FLD;/f/R125.FLD", "/f/R32.FLD;/f/R125.FLD", 2, -1.0, -1.0, kFluidList, kMoleFractions},  // names with folders
  };
  for (const Case& c : cases) {
    // Forgets the previous string, so that no case can be answered as unchanged.
    LASTFLUIDS.text.clear();
    CompVec x{};
    // No fraction can be -1, so finding it afterwards proves that the parser left the slot alone.
    // Slots count from 1.
    x[1] = x[2] = -1.0;
    const Parsed p = parse(c.text, x);
    EXPECT_EQ(p.ierr, 0) << c.text;
    EXPECT_EQ(p.status, kFluidStringParsed) << c.text;
    EXPECT_EQ(trimmed(p.names), c.names) << c.text;
    EXPECT_EQ(p.count, c.count) << c.text;
    EXPECT_DOUBLE_EQ(x[1], c.x1) << c.text;
    EXPECT_DOUBLE_EQ(x[2], c.x2) << c.text;
    EXPECT_EQ(p.imix, c.imix) << c.text;
    EXPECT_EQ(p.imass, c.imass) << c.text;
  }
}

TEST_F(FluidStrings, SameStringIsParsedOnce) {
  CompVec x{};
  LIBFLAGS.settingschanged = 0;
  EXPECT_EQ(parse("R32;0.5;R125;0.5", x).status, kFluidStringParsed);
  EXPECT_EQ(parse("R32;0.5;R125;0.5", x).status, kFluidStringUnchanged);
  // A changed setting must force a new parse even though the text is the same.
  LIBFLAGS.settingschanged = 1;
  EXPECT_EQ(parse("R32;0.5;R125;0.5", x).status, kFluidStringParsed);
}

TEST_F(FluidStrings, BadSumsAndBadFractions) {
  CompVec x{};
  // The sum is 1.2. The fractions still reach x, but the remembered text must be empty after the
  // failure.
  Parsed p = parse("R32;0.6;R125;0.6", x);
  EXPECT_EQ(p.ierr, kCompositionSumNotOne);
  EXPECT_TRUE(LASTFLUIDS.text.empty());
  EXPECT_EQ(x[1], 0.6);
  EXPECT_EQ(x[2], 0.6);
  p = parse("R32;R125|0.5;abc", x);
  EXPECT_EQ(p.ierr, kFluidStringError);
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(trimmed(p.herr), "[READFLUIDSTRING error 906] Error in input string.");
}

TEST_F(FluidStrings, SetFluidsCountsItsNames) {
  int ierr = 0;
  SETFLUIDS("", ierr);
  EXPECT_EQ(ierr, kFluidNameCount);
  EXPECT_EQ(trimmed(FLDSTRMOD.herr), "[SETFLUIDS error 109] Insufficient fluid names; n=0.");
  // Builds F1 to F21, one name too many; the message must quote just the surplus F21.
  std::string many = "F1";
  for (int i = 2; i <= 21; ++i) many += ";F" + std::to_string(i);
  SETFLUIDS(many, ierr);
  EXPECT_EQ(ierr, kFluidNameCount);
  EXPECT_EQ(trimmed(FLDSTRMOD.herr), "[SETFLUIDS error 109] Too many fluid names; additional text sent to routine: F21");
  const std::string dir = std::string(PROJECT_DATA_DIR) + "/fluids/";
  SETFLUIDS(dir + "R32.FLD;" + dir + "R125.FLD", ierr);
  // Negative codes are warnings, so they pass here.
  EXPECT_LE(ierr, 0) << FLDSTRMOD.herr;
  EXPECT_EQ(FLDCONST.nc, 2);
}

class PredefinedMixtureString : public setup_test::FreshLibraryInTempFolder {
 protected:
  void SetUp() override {
    FreshLibraryInTempFolder::SetUp();
    const std::string dir = std::string(PROJECT_DATA_DIR) + "/fluids/";
    // The lines are the title, four mixture constants, the component count, one file path per
    // component, the mole fractions and a flag for further parameters.
    make_file("BLEND.MIX", "blend\n0 344 4900 6.3\n2\n" + dir + "R32.FLD\n" + dir + "R125.FLD\n0.7 0.3\n0\n");
  }
};

TEST_F(PredefinedMixtureString, NameOfTheLoadedMixtureSuppliesOrGuardsItsComposition) {
  CompVec z{}, x{};
  int ierr = kErrorNotSet;
  std::string herr;
  SETFLDSTR("BLEND.MIX", kMoleFractions, kNoEnvelope, z, x, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(z[1], 0.7);
  EXPECT_EQ(x[2], 0.3);
  // An all-zero composition counts as not given, so the loaded mixture's 0.7 is filled in, and the
  // lower-case name still matches.
  CompVec zero{};
  Parsed p = parse("blend.mix", zero);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(zero[1], 0.7);
  CompVec other{};
  // 0.5/0.5 contradicts the loaded 0.7/0.3 and must be refused rather than overwritten.
  other[1] = other[2] = 0.5;
  p = parse("BLEND.MIX", other);
  EXPECT_EQ(p.ierr, kCompositionNotOfMixture);
}

TEST_F(PredefinedMixtureString, EnvelopeSplinesOnRequestOnly) {
  CompVec z{}, x{};
  int ierr = kErrorNotSet;
  std::string herr;
  SETFLDSTR("BLEND.MIX", kMoleFractions, kNoEnvelope, z, x, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_FALSE(EnvelopeSplinesAvailable());
  // The mixture is already loaded, yet the request for an envelope must still be carried out.
  SETFLDSTR("BLEND.MIX", kMoleFractions, kBuildEnvelope, z, x, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_TRUE(EnvelopeSplinesAvailable());
  EXPECT_EQ(SATSPLNCMN.composition[1], 0.7);
}

TEST_F(PredefinedMixtureString, MassBasedCallerGetsMassFractions) {
  CompVec z{}, x{};
  int ierr = kErrorNotSet;
  std::string herr;
  SETFLDSTR("BLEND.MIX", kMassFractions, kNoEnvelope, z, x, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // The file holds mole fractions, so each is weighted by its molar mass. With 52.024 and 120.0214
  // g/mol this gives 36.417 / 72.423, about 0.503 for R32.
  const double m1 = 0.7 * FLDCONST.wmas[1], m2 = 0.3 * FLDCONST.wmas[2];
  EXPECT_NEAR(x[1], m1 / (m1 + m2), 1e-12);
}

}  // namespace
}  // namespace valmeko
