// The standard property set against independently computed values for every
// project fluid, and its zero-density limits.
#include <gtest/gtest.h>

#include <cmath>

#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/setup/setup_blocks.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

// Compares properties computed at given temperature and density with a table of reference states,
// three consecutive rows to a fluid. One test loads the fluid of each row and checks pressure,
// heat capacities and speed of sound from PROPSTD. The other takes the rows in threes and checks
// how enthalpy and entropy from HOFTD and SOFTD change between the states. The loaded fluid is
// global state, so loading has to come before the evaluations and before GASCONST.rxgas is read
// for the scaling.
struct CheckState {
  const char* file;
  // Divides GASCONST.rxgas to give the factor r on the table values. If the library runs at
  // 8.314462618 and the row was computed at 8.31451, r is about 0.9999943; that shift of 5.7e-6 is
  // some 570 times the relative tolerance of 1e-8, so a wrong constant in a row makes its checks
  // fail.
  double gas_constant;  // of the published equation the values were computed with
  double T, D, P, cv, cp, w;
  // Just differences within a group of three rows are compared, so the reference state may differ
  // from the library's, but the three rows of one fluid must share it.
  double h, s;  // enthalpy and entropy on one reference state, where given
};

// Compared with == against the literal stored in the table, which is exact. Only the first row of
// a group is tested for it, so a fluid needs h and s in all three rows or in none.
constexpr double kNoValue = -1.0;

// Liquid, vapour and supercritical states (K, mol/dm3; kPa, J/(mol K), m/s, J/mol),
// computed with the published equations and their own gas constants.
constexpr CheckState kCheckStates[] = {
    {"R134A.FLD", 8.314471, 261.94837661, 13.0504743016, 382.522783172, 88.3021868391, 133.856967508, 674.620692619,
     3777.7043494, 15.1718213889},
    {"R134A.FLD", 8.314471, 336.790769927, 0.375765102393, 915.72134405, 88.6327709202, 105.087007484, 155.717807552,
     30468.5721924, 102.724713068},
    {"R134A.FLD", 8.314471, 449.054359902, 5.51924518396, 11528.2391897, 113.188674364, 188.49656137, 183.777717054,
     33931.823042, 97.42587386},
    {"R32.FLD", 8.314471, 245.878500314, 21.9809408974, 611.217004469, 48.5682137915, 85.1534874459, 845.479568383,
     1081.34866843, 4.4343843602},
    {"R32.FLD", 8.314471, 316.129500404, 0.591705240046, 1331.70143413, 42.3606370328, 59.8839679822, 226.919977067,
     21712.3765531, 76.4247989637},
    {"R32.FLD", 8.314471, 421.506000539, 8.96509239942, 16038.6879694, 56.0491203336, 129.565237568, 267.304123396,
     19426.9778621, 56.7958145949},
    {"R125.FLD", 8.314472, 237.424097719, 12.2373973758, 358.334386657, 89.5712103108, 137.011212093, 617.465953484,
     590.0356602, 2.4351982836},
    {"R125.FLD", 8.314472, 305.25955421, 0.373039114892, 827.305594665, 91.7430767338, 107.56977774, 136.4702744,
     24807.6042553, 90.1853742576},
    {"R125.FLD", 8.314472, 407.012738947, 5.25518237484, 10168.8770595, 114.788578288, 189.105079316, 163.921482948,
     28481.6979795, 86.4138319796},
    {"R143A.FLD", 8.314472, 242.099900608, 13.3466439348, 411.949228643, 74.7542922675, 115.197566803, 675.365507152,
     1029.1730676, 4.2468739609},
    {"R143A.FLD", 8.314472, 311.271300781, 0.39207606389, 875.542192051, 77.0828090683, 93.5395554576, 165.473736759,
     23558.6451867, 84.3318563704},
    {"R143A.FLD", 8.314472, 415.028401042, 5.6412997126, 10393.0684767, 96.7569700504, 168.989616167, 191.339340458,
     25594.8735508, 76.4124052334},
    {"R1234YF.FLD", 8.314462618, 257.495, 10.7355975067, 358.208764119, 97.2792404934, 142.932345599, 626.864334367,
     3408.4639694, 13.7905027266},
    {"R1234YF.FLD", 8.314462618, 331.065, 0.32694357377, 783.05369255, 104.105600529, 119.925233196, 143.902262699,
     29812.7623007, 102.135880744},
    {"R1234YF.FLD", 8.314462618, 441.42, 4.598, 9368.64480519, 129.000032881, 203.561941181, 165.677924267,
     35265.4069635, 102.464563539},
    {"R1234ZEE.FLD", 8.314472, 267.759101823, 11.0157847317, 353.488215887, 100.712841231, 148.985060004, 669.302430224,
     5052.2698855, 20.084040084},
    {"R1234ZEE.FLD", 8.314472, 344.261702345, 0.330713995481, 825.925340265, 103.297659659, 119.047555497, 147.253347162,
     33358.4034362, 111.061628199},
    {"R1234ZEE.FLD", 8.314472, 459.015603126, 4.71873305027, 10324.1305545, 128.114017628, 202.979346006, 177.842236789,
     38890.4621738, 110.696369563},
    {"R22.FLD", 8.31451, 258.506500006, 15.3884921336, 600.221756781, 57.3165194292, 97.9059249813, 730.64381364,
     2447.0225094, 9.8327223071},
    {"R22.FLD", 8.31451, 332.365500007, 0.497086476132, 1193.25503891, 55.2299465348, 71.0637609058, 174.622267789,
     24582.1300597, 83.6000086993},
    {"R22.FLD", 8.31451, 443.15400001, 6.66404200081, 13477.0833581, 69.5382847304, 140.831820479, 213.444997083,
     24387.4609662, 69.6297043643},
    {"PROPANE.FLD", 8.314472, 258.923006266, 12.4206776159, 598.954301152, 67.2341126375, 105.508400455, 982.380197088,
     2655.64243522, 10.6428874187},
    {"PROPANE.FLD", 8.314472, 332.901008056, 0.437738025863, 1052.96540019, 74.7360042643, 89.7766745519, 236.561810752,
     24789.9587245, 84.5723061159},
    {"PROPANE.FLD", 8.314472, 443.868010741, 5.50000068581, 11105.747959, 100.435565936, 169.010483376, 271.733620661,
     27851.2915846, 79.3289046359},
    {"ISOBUTAN.FLD", 8.314472, 285.467, 9.74835322312, 475.639294464, 94.9438031361, 136.563486859, 894.845249432,
     6756.55184507, 25.9265283797},
    {"ISOBUTAN.FLD", 8.314472, 367.029, 0.333161559038, 884.922294215, 110.191389497, 125.364412802, 210.867274165,
     34445.2860835, 109.794299777},
    {"ISOBUTAN.FLD", 8.314472, 489.372, 4.26773246711, 9602.7917989, 145.90787486, 216.108818993, 234.873313321,
     42632.8445407, 115.594410479},
    {"NITROGEN.FLD", 8.31451, 88.3344, 26.9416499381, 623.365175698, 28.7908289219, 59.2496700936, 740.748588189,
     kNoValue, kNoValue},
    {"NITROGEN.FLD", 8.31451, 113.5728, 1.09598266902, 896.378969947, 22.5880363612, 37.0666985047, 201.807233569,
     kNoValue, kNoValue},
    {"NITROGEN.FLD", 8.31451, 151.4304, 12.3022916101, 8306.29940779, 25.540982619, 90.0953499608, 277.914667804,
     kNoValue, kNoValue},
};

// The library evaluates the refrigerants with the standard gas constant (nitrogen
// keeps its own): P, cv and cp scale with R, the speed of sound with its root.
TEST(StandardSetTest, MatchesCheckValuesOfEveryProjectFluid) {
  // The set-up is loaded anew for each row, so a row depends neither on its neighbours nor on the
  // order of the table.
  for (const CheckState& c : kCheckStates) {
    SCOPED_TRACE(std::string(c.file) + " T=" + std::to_string(c.T));
    // A fluid that fails to load ends the whole test here and leaves the later rows unchecked,
    // whereas a missed value below is reported and the loop goes on.
    ASSERT_TRUE(LoadProjectFluid(c.file));
    const CompVec x = PureComposition();
    double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, hjt = 0;
    // The energy, enthalpy, entropy and hjt outputs are there for the signature; enthalpy and
    // entropy are checked as differences in the next test, since their absolute values depend on
    // the reference state.
    PROPSTD(c.T, c.D, x, P, e, h, s, cv, cp, w, hjt);
    const double r = GASCONST.rxgas / c.gas_constant;
    // The tolerance is relative to the table value: for the first row, 382.52 kPa, it is about
    // 3.8e-6 kPa.
    EXPECT_NEAR(P, c.P * r, 1e-8 * c.P);
    EXPECT_NEAR(cv, c.cv * r, 1e-8 * c.cv);
    EXPECT_NEAR(cp, c.cp * r, 1e-8 * c.cp);
    // The square of w is proportional to R, hence the root: r = 0.9999943 lowers w by about 2.8e-6
    // of its value, half the relative shift of the pressure.
    EXPECT_NEAR(w, c.w * std::sqrt(r), 1e-8 * c.w);
  }
}

// Enthalpy and entropy differences between the states of one fluid do not
// depend on the reference state; they too scale with the gas constant.
TEST(StandardSetTest, CaloricDifferencesMatchCheckValues) {
  // Steps from the first state of one fluid to the first of the next. With the 30 rows here k runs
  // from 0 to 27; the bound keeps c[2] inside the table, and an incomplete group at the end would
  // be passed over silently. Rows must therefore be added in threes and kept together.
  for (std::size_t k = 0; k + 2 < std::size(kCheckStates); k += 3) {
    const CheckState* c = &kCheckStates[k];
    // Nitrogen has no caloric values and is left out before its file is loaded.
    if (c[0].h == kNoValue) continue;
    SCOPED_TRACE(c[0].file);
    ASSERT_TRUE(LoadProjectFluid(c[0].file));
    const CompVec x = PureComposition();
    double h[3], s[3];
    // All three states are evaluated under one loading, so the library's own reference constants
    // are the same in each and cancel in the differences below.
    for (int j = 0; j < 3; ++j) {
      HOFTD(c[j].T, c[j].D, x, h[j]);
      SOFTD(c[j].T, c[j].D, x, s[j]);
    }
    // The constant of the first row stands for the group, so the three rows must carry the same
    // one.
    const double r = GASCONST.rxgas / c[0].gas_constant;
    for (int j = 1; j < 3; ++j) {
      // The tolerance follows the difference, not the enthalpy itself: 30468.57 - 3777.70 =
      // 26690.87 J/mol for R134A allows about 2.7e-4 J/mol. Two states with equal table values
      // would leave no tolerance at all.
      EXPECT_NEAR(h[j] - h[0], (c[j].h - c[0].h) * r, 1e-8 * std::abs(c[j].h - c[0].h));
      EXPECT_NEAR(s[j] - s[0], (c[j].s - c[0].s) * r, 1e-8 * std::abs(c[j].s - c[0].s));
    }
  }
}

}  // namespace
}  // namespace valmeko::testing
