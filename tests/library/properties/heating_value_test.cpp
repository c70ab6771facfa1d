// Heating values and enthalpies of formation against published values
// (gross and net heating values of ISO 6976 at 25 and 15 C, enthalpies of
// formation and product enthalpies of the thermochemical tables), and the
// formula parser.
#include "library/properties/heating_value.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

TEST(AtomCount, ParsesFormulas) {
  struct Case {
    const char* formula;
    double C, H, O, Cl, F;
  };
  const Case cases[] = {{"CH4", 1, 4, 0, 0, 0},       {"C3H8O", 3, 8, 1, 0, 0},  {"CCl2F2", 1, 0, 0, 2, 2},
                        {"C2H2F4", 2, 2, 0, 0, 4},    {"C10H22", 10, 22, 0, 0, 0}, {"XeF2", 0, 0, 0, 0, 2},
                        {"C123H4", 123, 4, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    double nC = -1, nH = -1, nO = -1, nN = -1, nS = -1, nHe = -1, nAr = -1, nCl = -1, nF = -1;
    int ierr = kErrorNotSet;
    std::string herr;
    ATOMCNT(1, c.formula, nC, nH, nO, nN, nS, nHe, nAr, nCl, nF, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nC, c.C);
    EXPECT_EQ(nH, c.H);
    EXPECT_EQ(nO, c.O);
    EXPECT_EQ(nCl, c.Cl);
    EXPECT_EQ(nF, c.F);
    EXPECT_EQ(nN + nS + nHe + nAr, 0.0);
  }
}

TEST(AtomCount, RejectsUnknownElementsAndRepeats) {
  struct Case {
    const char* formula;
    int error;
    const char* message;
  };
  const Case cases[] = {{"NaCl", kUnknownSpecies, "[SPECIES error 664] Unknown species in chemical formula."},
                        {"C1234H4", kUnknownSpecies, "[SPECIES error 664] Unknown species in chemical formula."},
                        {"CH3CH3", kFormulaError, "[SPECIES error 665] Error in chemical formula."}};
  for (const Case& c : cases) {
    double n[9] = {};
    int ierr = 0;
    std::string herr;
    ATOMCNT(1, c.formula, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], ierr, herr);
    EXPECT_EQ(ierr, c.error) << c.formula;
    EXPECT_EQ(herr.substr(0, herr.find_last_not_of(' ') + 1), c.message);
  }
  double n[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  int ierr = kErrorNotSet;
  std::string herr = "x";
  ATOMCNT(0, "CH4", n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n[0], 7.0);  // component 0: nothing is counted
}

TEST(CombustionProducts, EnthalpiesMatchThermochemicalTables) {
  // H(400 K) - H(298.15 K) of the ideal gases [J/mol].
  const double expected[] = {3452.0, 3027.0, 4003.0, 2971.0, 4250.0};
  for (int k = 1; k <= 5; ++k) {
    double dh = 0;
    HCOMBP(k, 400.0, 298.15, dh);
    EXPECT_NEAR(dh, expected[k - 1], 12.0) << k;
  }
  // Enthalpy of vaporisation of water at 25 C, 43.99 kJ/mol.
  double vapour = 0, liquid = 0;
  HCOMBP(1, 298.15, -1.0, vapour);
  HCOMBP(0, 298.15, -1.0, liquid);
  EXPECT_NEAR(vapour - liquid, 43990.0, 30.0);
  // Liquid water from 25 C to 100 C: 75.4 J/(mol K) on average.
  double dh = 0;
  HCOMBP(0, 373.15, 298.15, dh);
  EXPECT_NEAR(dh, 5654.0, 15.0);
  for (const auto& [k, T1, T2] : {std::tuple{0, 700.0, 300.0}, std::tuple{0, 300.0, 650.0}, std::tuple{6, 400.0, 300.0}}) {
    dh = 1;
    HCOMBP(k, T1, T2, dh);
    EXPECT_EQ(dh, 0.0);
  }
}

class Fuels : public ::testing::Test {
 protected:
  // Propane and isobutane with their published gross heating values at 25 C.
  void SetUp() override {
    FileNameList files;
    files.fill("");
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/PROPANE.FLD";
    files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/ISOBUTAN.FLD";
    int ierr = 0;
    std::string herr;
    SETUP(2, files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
    FLDCONST.heatvalue[1] = 2219170.0;
    FLDCONST.heatvalue[2] = 2868200.0;
  }
  // The tests write heating values and formulas into the loaded fluids; the
  // next set-up of the same files must read them again.
  void TearDown() override { setup_test::fresh_library(); }
  CompVec propane = PureComposition();
};

TEST_F(Fuels, HeatingValuesMatchPublishedValues) {
  CompVec isobutane{};
  isobutane[2] = 1.0;
  struct Case {
    const CompVec* z;
    double T, gross, net;  // K, J/mol
  };
  const Case cases[] = {{&propane, 298.15, 2219170.0, 2043110.0},
                        {&propane, 288.15, 2221100.0, 2043370.0},
                        {&isobutane, 298.15, 2868200.0, 2648120.0}};
  for (const Case& c : cases) {
    double hg = 0, hn = 0;
    int ierr = kErrorNotSet;
    std::string herr;
    HEAT(c.T, 0.0, *c.z, hg, hn, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(hg, c.gross, 100.0) << c.T;
    EXPECT_NEAR(hn, c.net, 100.0) << c.T;
  }
  // A mixture burns as the sum of its components.
  CompVec mix{};
  mix[1] = 0.4;
  mix[2] = 0.6;
  double hg = 0, hn = 0, hg1 = 0, hn1 = 0, hg2 = 0, hn2 = 0;
  int ierr = 0;
  std::string herr;
  HEAT(320.0, 0.0, mix, hg, hn, ierr, herr);
  HEAT(320.0, 0.0, propane, hg1, hn1, ierr, herr);
  HEAT(320.0, 0.0, isobutane, hg2, hn2, ierr, herr);
  EXPECT_NEAR(hg, 0.4 * hg1 + 0.6 * hg2, 1e-3);
  EXPECT_NEAR(hn, 0.4 * hn1 + 0.6 * hn2, 1e-3);
}

TEST_F(Fuels, EnthalpiesOfFormationMatchPublishedValues) {
  CompVec mix{};
  mix[1] = 0.5;
  mix[2] = 0.5;
  const std::pair<const CompVec*, double> cases[] = {{&propane, -104700.0}, {&mix, -0.5 * (104700.0 + 134200.0)}};
  for (const auto& [z, expected] : cases) {
    double hf = 0;
    int ierr = kErrorNotSet;
    std::string herr;
    HEATFRM(300.0, 1.0, *z, hf, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(hf, expected, 800.0);
  }
}

TEST_F(Fuels, MissingHeatingValuesAndHeteroatomsAreReported) {
  FLDCONST.heatvalue[1] = -1.0;
  double hg = 5, hn = 5, hf = 5;
  int ierr = 0;
  std::string herr;
  HEAT(300.0, 0.0, propane, hg, hn, ierr, herr);
  EXPECT_EQ(ierr, kHeatingValueMissing);
  EXPECT_EQ(herr.substr(0, herr.find_last_not_of(' ') + 1),
            "[HEAT error 662] Heating values are not available for all species in the mixture.");
  EXPECT_EQ(hg, 0.0);
  EXPECT_EQ(hn, 0.0);
  HEATFRM(300.0, 0.0, propane, hf, ierr, herr);
  EXPECT_EQ(ierr, kHeatingValueMissing);
  EXPECT_EQ(hf, -9999990.0);
  // An ether (oxygen in the formula) has a heating value but no enthalpy of formation here.
  FLDCONST.heatvalue[1] = 1460400.0;
  FLDTEXT.hformula[1] = "C2H6O";
  HEAT(298.15, 0.0, propane, hg, hn, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(hn, 1460400.0 - 3.0 * 44014.0, 20.0);
  HEATFRM(298.15, 0.0, propane, hf, ierr, herr);
  EXPECT_EQ(ierr, kHeatingValueMissing);
  EXPECT_EQ(herr.substr(0, 21), "[HEATFRM error 662] H");
  FLDTEXT.hformula[1] = "C3Na";
  HEAT(298.15, 0.0, propane, hg, hn, ierr, herr);
  EXPECT_EQ(ierr, kUnknownSpecies);
}

}  // namespace
}  // namespace valmeko::testing
