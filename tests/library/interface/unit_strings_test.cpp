/*
 * Runs UNITCONV on unit strings and checks the three things it hands back: the value, the error
 * number and the text. Each call goes through conv, which packs them into a Result. The tests
 * cover known conversions, the text returned on success, there-and-back conversions, refused input
 * and the effect of the calorie setting.
 */
#include "library/error_sentinel.h"
#include "library/interface/unit_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "library/interface/flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

// herr has two uses: the normalised output unit after a conversion, the error message after a
// failure, so read it together with ierr.
struct Result {
  double v;
  int ierr;
  std::string herr;
};

// ierr starts at kErrorNotSet, so the checks see that value if the call leaves it alone. The
// default wm of 2 g/mol makes a mass-to-molar step visible as a factor of 2.
Result conv(double v, const std::string& type, const std::string& in, const std::string& out, double wm = 2.0) {
  Result r{0.0, kErrorNotSet, ""};
  r.v = UNITCONV(v, type, in, out, wm, r.ierr, r.herr);
  return r;
}

class UnitStrings : public setup_test::FreshLibrary {};

TEST_F(UnitStrings, DocumentedConversions) {
  struct Case {
    double v;
    const char* type;
    const char* in;
    const char* out;
    double expected;
  };
  // Gauge and vacuum units shift as well as scale: 1 MPa less 0.101325 is 0.898675 gauge, and 50
  // kPa lies 101.325 - 50 = 51.325 below one atmosphere. "W" between M^2/S^2 and M/S takes a root
  // or a square. A zero density turned into a volume gives 1e50 with ierr 0.
  const Case cases[] = {
      {300.0, "T", "K", "C", 26.85},
      {5.0, "t", "F", "C", -15.0},
      {1.0, "S", "kJ/(kg-K)", "J/(mol-K)", 2.0},
      {1.0, "S", "(kJ/kg)/K", "J/mol-K", 2.0},
      {1.0, "P", "MPA", "MPA_G", 0.898675},
      {1.0, "P", "MPA_G", "MPA", 1.101325},
      {0.05, "P", "MPA", "KPA VACM", 51.325},
      {1.0, "P", "PSIG", "PSIA", 15.695948775513449},
      {4.0, "W", "M^2/S^2", "M/S", 2.0},
      {2.0, "W", "M/S", "M^2/S^2", 4.0},
      {1.0, "VISCOSITY", "PA-S", "POISE", 10.0},
      {1.0, "L", "M", "DM", 10.0},
      {1.0, "S", "J/MOL/K", "CP/R", 1.0 / 8.3144598},
      {0.0, "E", "J", "J", 0.0},
      {0.0, "D", "MOL/DM^3", "DM^3/MOL", 1e50},
      {1.0, "D", "MOL/L", "M^3/KG", 0.5},          // 1 mol/L of M = 2 g/mol is 2 kg/m^3
      {1.0, "L", "MILE", "FT", 5280.0},
      {1.0, "Q", "HP", "W", 745.69987158227},
      {1.0, "F", "LBF", "N", 4.4482216152605},
      {1.0, "K", "W/M/K", "MW/M/K", 1000.0},
      {1.0, "TCX", "BTU/H/FT/F", "W/M/K", 1.729577206},  // thermochemical Btu, /F read as /R
      {14.503773773, "P", "PSIA", "BAR", 1.0},
      {1.0, "JT", "K/KPA", "K/MPA", 1000.0},
  };
  for (const Case& c : cases) {
    const Result r = conv(c.v, c.type, c.in, c.out);
    EXPECT_NEAR(r.v, c.expected, 1e-9 * std::max(1.0, std::abs(c.expected))) << c.in << " -> " << c.out;
    EXPECT_EQ(r.ierr, 0) << c.in << " -> " << c.out;
  }
}

TEST_F(UnitStrings, NormalisedOutputUnitComesBack) {
  EXPECT_EQ(trimmed(conv(1.0, "S", "kJ/(kg-K)", "J/(mol-K)").herr), "J/MOL/K");
  EXPECT_EQ(trimmed(conv(1.0, "S", "J/MOL-K", "kJ/(kg-K)").herr), "KJ/KG/K");
}

TEST_F(UnitStrings, EveryUnitRoundTripsThroughAnother) {
  for (const char* unit : {"BTU/LBM", "CAL/G", "KJ/KMOL", "FT^2/S^2"}) {
    const double there = conv(3.5, "H", unit, "BTU/LBMOL").v;
    EXPECT_NEAR(conv(there, "H", "BTU/LBMOL", unit).v, 3.5, 1e-12) << unit;
  }
  for (const char* unit : {"GAL/LBM", "FT^3/SLUG", "LB/GAL", "SLUG/FT^3", "CC/G"}) {
    const double there = conv(3.5, "D", unit, "MOL/L").v;
    EXPECT_NEAR(conv(there, "D", "MOL/L", unit).v, 3.5, 1e-12) << unit;
  }
}

TEST_F(UnitStrings, Failures) {
  Result r = conv(1.0, "H", "KJ/KG", "J/MOL", 0.0);
  EXPECT_EQ(r.ierr, kMolarMassRequired);
  EXPECT_EQ(r.v, 1e100);
  EXPECT_EQ(trimmed(r.herr), "[UNITCONV error 611] Molar mass required for conversion or input value is zero.");
  r = conv(0.0, "D", "MOL/M^3", "MOL/DM^3");
  EXPECT_EQ(r.ierr, kMolarMassRequired);
  for (const char* bad : {" MPA", "KPA*S", "FURLONG"}) {
    r = conv(7.0, "P", bad, "MPA");
    EXPECT_EQ(r.ierr, kUnitNotAvailable) << bad;
    EXPECT_EQ(r.v, 7.0);
    EXPECT_EQ(trimmed(r.herr),
              "[UNITCONV error 610] Requested unit is not available or array indices are out of bounds.");
  }
  // An ierr of 0 does not prove that a conversion took place: 7 K would be -266.15 C, yet 7.0
  // comes back.
  r = conv(7.0, "TEMP", "K", "C");  // "TEM" names no family
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.v, 7.0);
}

TEST_F(UnitStrings, CalorieSettingChangesTheBtu) {
  // Must run before FLAGS, whose setting outlasts that call and reaches the next conv.
  EXPECT_NEAR(conv(1.0, "E", "BTU", "J").v, 1054.3502644, 1e-6);  // thermochemical by default
  int result = 0, ierr = 0;
  std::string herr;
  FLAGS("CALORIE", 1, result, ierr, herr);
  EXPECT_NEAR(conv(1.0, "E", "BTU", "J").v, 1055.05585262, 1e-6);  // international table
}

}  // namespace
}  // namespace valmeko
