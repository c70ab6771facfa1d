// Reading the ideal-gas sections of fluid files: the project's heat-capacity
// sections, the multiplier rule, the "PX" conversion, GERG-2008 scaling and the
// errors of malformed sections.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ideal_gas_fixture.h"
#include "library/eos/cp0_params.h"
#include "library/eos/ideal_gas.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "platform/fixed_text.h"

namespace valmeko::testing {
namespace {

constexpr double kGergRatio = 8.31451 / 8.314472;

struct ProjectSection {
  const char* file;
  double tred, cr;           // reducing temperature and heat capacity as written
  int npoly, nexp;           // power and Planck-Einstein terms
  double first_c, first_t;   // first term
  double last_c, last_t;     // last term
};

// The heat-capacity sections of the project's fluid files as the generator wrote them.
const ProjectSection kProjectSections[] = {
    {"ISOBUTAN.FLD", 407.81, 8.314472, 1, 4, 4.05956619, 0.0, 9.73918122, 4228.5242419784},
    {"NITROGEN.FLD", 126.192, 8.31451, 4, 1, 3.5, 0.0, 1.012941, 3364.011},
    {"PROPANE.FLD", 369.89, 8.314472, 1, 4, 4.0, 0.0, 7.922, 4351.00016473},
    {"R1234YF.FLD", 367.85, 8.314462618, 1, 3, 4.0, 0.0, 2.11, 4500.0},
    {"R1234ZEE.FLD", 382.513, 8.314472, 1, 2, 4.0, 0.0, 10.717, 1972.0},
    {"R125.FLD", 339.173, 8.314472, 1, 3, 5.485161, 0.1, 7.3, 1707.00004959},
    {"R134A.FLD", 374.18, 8.314471, 3, 0, -0.629789, 0.0, 5.154410625, 0.75},
    {"R143A.FLD", 1.0, 8.314472, 1, 2, 1.0578, 0.33, 3.7515, 823.0},
    {"R22.FLD", 1.0, 8.31451, 2, 9, 4.00526140446, 0.0, 1.0, 530.90982},
    {"R32.FLD", 351.255, 8.314471, 1, 4, 4.004486, 0.0, 1.129475, 11510.000062335},
};

class ReadIdealGasTest : public IdealGasTest {};

TEST_F(ReadIdealGasTest, ProjectHeatCapacitySections) {
  for (const ProjectSection& f : kProjectSections) {
    SCOPED_TRACE(f.file);
    SetUp();
    const SectionResult r = ReadIdealGasSection(ProjectFluid(f.file), "CPP", 1, kReadHeatCapacityForm);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    const Cp0Parms& p = CP0PARMS;
    EXPECT_EQ(p.tredcp0[1], f.tred);
    EXPECT_EQ(p.credcp0fil[1], f.cr);
    EXPECT_EQ(p.ncp0poly[1], f.npoly);
    EXPECT_EQ(p.ncp0exp[1], f.nexp);
    EXPECT_EQ(p.ncp0cosh[1], 0);
    EXPECT_EQ(p.ncp0sinh[1], 0);
    const std::size_t last = static_cast<std::size_t>(f.npoly + f.nexp);
    EXPECT_EQ(p.acp0[1][1], f.first_c);
    EXPECT_EQ(p.ticp0[1][1], f.first_t);
    EXPECT_EQ(p.acp0[1][last], f.last_c);
    EXPECT_EQ(p.ticp0[1][last], f.last_t);
    // Every file gives a gas constant as reducing heat capacity: the sums are cp0/R.
    EXPECT_EQ(p.credCp0[1], kStandardGasConstant);
    EXPECT_EQ(p.credcp0std[1], kStandardGasConstant);
    EXPECT_EQ(p.credcp0def[1], kStandardGasConstant);
    EXPECT_EQ(p.icp0mod[1], 0) << "the form is the fluid-file reader's choice";
  }
}

// The multiplier of the sums: a gas constant as reducing heat capacity gives the
// standard gas constant unless a fluid file kept its own and not every fluid
// uses the standard one; any other value multiplies as it stands.
TEST_F(ReadIdealGasTest, MultiplierRule) {
  struct Case {
    const char* model;
    bool rownfile, runiform;
    double multiplier, standard;
  };
  const Case cases[] = {
      {"CP2", false, true, kStandardGasConstant, kStandardGasConstant},
      {"CP2", true, true, kStandardGasConstant, kStandardGasConstant},
      {"CP2", true, false, 8.314472, kStandardGasConstant},
      {"CP3", false, true, 1.0, 1.0},
      {"CP3", true, false, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.rownfile ? " own R" : "") + (c.runiform ? " uniform R" : ""));
    SetUp();
    LIBFLAGS.rownfile = c.rownfile;
    LIBFLAGS.runiform = c.runiform;
    const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), c.model, 3, kReadHeatCapacityForm);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    EXPECT_EQ(CP0PARMS.credCp0[3], c.multiplier);
    EXPECT_EQ(CP0PARMS.credcp0def[3], c.multiplier);
    EXPECT_EQ(CP0PARMS.credcp0std[3], c.standard);
  }
}

TEST_F(ReadIdealGasTest, CountRecordEndedBySlashLeavesHyperbolicCountsZero) {
  CP0PARMS.ncp0cosh[2] = 5;
  CP0PARMS.ncp0sinh[2] = 5;
  const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "CP2", 2, kReadHeatCapacityForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(CP0PARMS.ncp0poly[2], 1);
  EXPECT_EQ(CP0PARMS.ncp0exp[2], 0);
  EXPECT_EQ(CP0PARMS.ncp0cosh[2], 0);
  EXPECT_EQ(CP0PARMS.ncp0sinh[2], 0);
  EXPECT_EQ(CP0PARMS.acp0[2][1], 4.0);
}

TEST_F(ReadIdealGasTest, HyperbolicTermsKeepAllFiveNumbers) {
  const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "CP1", 1, kReadHeatCapacityForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  const Cp0Parms& p = CP0PARMS;
  EXPECT_EQ(p.ncp0cosh[1], 1);
  EXPECT_EQ(p.ncp0sinh[1], 1);
  EXPECT_EQ(p.acp0[1][3], 3.0e6);
  EXPECT_EQ(p.ticp0[1][3], -2.0);
  EXPECT_EQ(p.thcp0[1][3], 500.0);
  EXPECT_EQ(p.kcp0[1][3], -1.0);
  EXPECT_EQ(p.pcp0[1][3], -2.0);
  EXPECT_EQ(p.thcp0[1][4], 900.0);
}

TEST_F(ReadIdealGasTest, HelmholtzFormIsReadAfterFourSkippedRecords) {
  const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PH1", 2, kReadHelmholtzForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  const Cp0Parms& p = CP0PARMS;
  EXPECT_EQ(p.nph0log[2], 1);
  EXPECT_EQ(p.nph0pow[2], 2);
  EXPECT_EQ(p.nph0pe[2], 3);
  EXPECT_EQ(p.nph0cosh[2], 0);
  EXPECT_EQ(p.nph0sinh[2], 0);
  EXPECT_EQ(p.aph0[2][1], 3.0);
  EXPECT_EQ(p.tph0[2][1], 1.0);
  EXPECT_EQ(p.aph0[2][6], 2.11);
  EXPECT_EQ(p.tph0[2][6], -12.233247247519369);
}

// A "PX" section holds cv0/R terms in T; power terms of exponent e (other than
// 0 and 1) become -a / (Tc^e e (e - 1)) and characteristic temperatures -theta/Tc.
TEST_F(ReadIdealGasTest, Px0SectionsAreConvertedWithTheCriticalTemperature) {
  FLDCONST.tcrit[1] = 300.0;
  SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PX1", 1, kReadPx0Form);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(CP0PARMS.aph0[1][1], 5.0);
  EXPECT_EQ(CP0PARMS.aph0[1][2], 7.0);
  EXPECT_DOUBLE_EQ(CP0PARMS.aph0[1][3], -450.0);
  EXPECT_EQ(CP0PARMS.tph0[1][3], -1.0);

  r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PX2", 1, kReadPx0Form);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(CP0PARMS.nph0pow[1], 2);
  EXPECT_EQ(CP0PARMS.aph0[1][1], 5.0);
  EXPECT_EQ(CP0PARMS.aph0[1][2], 7.0);
  EXPECT_EQ(CP0PARMS.tph0[1][2], 1.0);

  r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PX3", 1, kReadPx0Form);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(CP0PARMS.aph0[1][1], 2.0);
  EXPECT_EQ(CP0PARMS.tph0[1][1], -2.0);
}

TEST_F(ReadIdealGasTest, Px0ConversionWithoutCriticalTemperatureIsAnError) {
  FLDTEXT.hname[1] = "R134a";
  const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PX1", 1, kReadPx0Form);
  EXPECT_EQ(r.ierr, kFileError);
  EXPECT_EQ(CP0PARMS.nph0pow[1], 0) << "nothing is stored";
  EXPECT_EQ(CP0PARMS.aph0[1][3], 0.0);
}

// Under GERG-2008 the coefficients are scaled to its gas constant: each form
// once, also when a component has sections of both forms.
TEST_F(ReadIdealGasTest, GergScalesEachFormOnce) {
  LIBFLAGS.gergactive = true;
  SectionResult r = ReadIdealGasSection(ProjectFluid("R134A.FLD"), "CPP", 1, kReadHeatCapacityForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_DOUBLE_EQ(CP0PARMS.acp0[1][1], -0.629789 * kGergRatio);
  EXPECT_DOUBLE_EQ(CP0PARMS.acp0[1][3], 5.154410625 * kGergRatio);
  r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PH1", 1, kReadHelmholtzForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_DOUBLE_EQ(CP0PARMS.acp0[1][1], -0.629789 * kGergRatio) << "heat-capacity form scaled twice";
  EXPECT_DOUBLE_EQ(CP0PARMS.aph0[1][1], 3.0 * kGergRatio);
  EXPECT_DOUBLE_EQ(CP0PARMS.aph0[1][6], 2.11 * kGergRatio);
  EXPECT_EQ(CP0PARMS.ticp0[1][3], 0.75) << "exponents are not scaled";
}

TEST_F(ReadIdealGasTest, ReadingClearsTheCachesOfEveryComponent) {
  CP0PARMS.tcp0last[7] = 300.0;
  CP0PARMS.hcp0last[7] = 5.0;
  CP0PARMS.tph0last[2] = 300.0;
  CP0PARMS.ph0last[2][1] = 5.0;
  const SectionResult r = ReadIdealGasSection(ProjectFluid("R32.FLD"), "CPP", 1, kReadHeatCapacityForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(CP0PARMS.tcp0last[7], 0.0);
  EXPECT_EQ(CP0PARMS.hcp0last[7], 0.0);
  EXPECT_EQ(CP0PARMS.tph0last[2], 0.0);
  EXPECT_EQ(CP0PARMS.ph0last[2][1], 0.0);
}

// Malformed sections: error 102 naming the component; a count over the store's
// limit (or below 0) is refused before any count or term is stored.
TEST_F(ReadIdealGasTest, MalformedSectionsGiveFileErrorsNamingTheComponent) {
  struct Case {
    const char* fixture;
    const char* model;
    int mode;
    int icomp;
    const char* name;
    bool store_untouched;
  };
  const Case cases[] = {
      {"idg_bad_number.fld", "CPP", kReadHeatCapacityForm, 1, "R134a", false},
      {"idg_early_end.fld", "CPP", kReadHeatCapacityForm, 2, "R32", false},
      {"idg_too_many_terms.fld", "CPP", kReadHeatCapacityForm, 3, "propane", true},
      {"idg_negative_count.fld", "CPP", kReadHeatCapacityForm, 20, "R22", true},
      {"idg_helmholtz_too_many.fld", "PH0", kReadHelmholtzForm, 4, "R125", true},
      {"idg_huge_count.fld", "CPP", kReadHeatCapacityForm, 5, "R143a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    SetUp();
    const std::size_t k = static_cast<std::size_t>(c.icomp);
    FLDTEXT.hname[k] = c.name;
    const SectionResult r = ReadIdealGasSection(EosFixture(c.fixture), c.model, c.icomp, c.mode);
    EXPECT_EQ(r.ierr, kFileError);
    EXPECT_TRUE(platform::trim_right(r.herr).starts_with("[SETUP error 102] Error in file or premature end of file for component " +
                                          std::to_string(c.icomp) + ": " + c.name + " ("))
        << platform::trim_right(r.herr);
    // The message says where the reader stopped.
    EXPECT_NE(r.herr.find(c.fixture), std::string::npos) << r.herr;
    if (c.store_untouched) {
      const Cp0Parms& p = CP0PARMS;
      EXPECT_EQ(HeatCapacityTermCount(k), 0);
      EXPECT_EQ(HelmholtzTermCount(k), 0);
      EXPECT_EQ(p.acp0[k][1], 0.0);
      EXPECT_EQ(p.aph0[k][1], 0.0);
    }
  }
}

TEST_F(ReadIdealGasTest, ComponentOutsideTheStoreIsRefused) {
  for (int icomp : {0, -1, 21, 41}) {
    SCOPED_TRACE(icomp);
    platform::LineReader unit(ProjectFluid("R134A.FLD"));
    int ierr = 0;
    std::string herr;
    RDIDG(unit, icomp, kReadHeatCapacityForm, ierr, herr);
    EXPECT_EQ(ierr, kFileError);
    EXPECT_EQ(unit.line_number(), 0) << "nothing is read";
  }
}

}  // namespace
}  // namespace valmeko::testing

namespace valmeko::testing {
namespace {

// Through the set-up: the fluid file's "CPP" section is read into the
// component and selected as its heat-capacity form.
TEST_F(ReadIdealGasTest, SetupSelectsTheHeatCapacityForm) {
  FileNameList files;
  files.fill("");
  files[1] = ProjectFluid("R134A.FLD");
  files[2] = ProjectFluid("R32.FLD");
  int ierr = 0;
  std::string herr;
  SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  for (std::size_t k : {1u, 2u}) {
    EXPECT_EQ(CP0PARMS.icp0mod[k], kIdealGasHeatCapacityForm);
    EXPECT_EQ(CP0PARMS.ncp0poly[k] + CP0PARMS.ncp0exp[k], k == 1 ? 3 : 5);
  }
  EXPECT_EQ(CP0PARMS.acp0[2][5], 1.129475);
  const double T = 300.0;
  const double cp0_over_r = -0.629789 + 7.292937 * std::sqrt(T / 374.18) + 5.154410625 * std::pow(T / 374.18, 0.75);
  EXPECT_NEAR(CP0CMP(1, T), kStandardGasConstant * cp0_over_r, 1e-12 * cp0_over_r);
}

}  // namespace
}  // namespace valmeko::testing
