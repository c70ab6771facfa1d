// Checks of the refrigerant inlet state with saturation states given by the
// test (the property access answers them once the look-up table and the
// library's saturation routines are built).
#include "driver/inlet_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "driver/driver_test_support.h"

namespace condenser {
namespace {

// 273.15 rounded to single precision, about 6.1e-6 below it. check_inlet converts inlet
// temperatures with this value, so the exact comparisons below need it too.
constexpr double kKelvinSingle = 273.1499938964844;
constexpr double kTc = 374.21, kPc = 4059.28;  // R134a

// A refrigerant whose dew and bubble temperatures are fixed, with dew pressure
// 1160 kPa at any temperature; the last arguments are recorded.
struct FakeSaturation {
  double t_dew = 320.0, t_bub = 319.0, p_dew = 1160.0;
  double asked_t = 0.0, asked_p = 0.0;
  // The lambdas hold a pointer to this object, so it must outlive the queries and stay in place.
  // Both temperature queries write asked_p, which thus keeps the last pressure asked for.
  SaturationQueries queries() {
    SaturationQueries q;
    q.dew_temperature = [this](double p) { asked_p = p; return t_dew; };
    q.bubble_temperature = [this](double p) { asked_p = p; return t_bub; };
    q.dew_pressure = [this](double t) { asked_t = t; return p_dew; };
    return q;
  }
};

// Pressure in kPa, inlet temperature in C, but air in K. Target subcooling is 5 K with isubc 1 and
// zero otherwise.
OpCond mode11(double p, double t_c, double tair_k, int isubc) {
  OpCond c;
  c.MODE = kModeInletPT;
  c.VAL5 = p;
  c.VAL6 = t_c;
  c.TAIR = tair_k;
  c.ISUBC = isubc;
  c.TSUBT = isubc == 1 ? 5.0 : 0.0;
  return c;
}

// VAL5 and VAL6 change meaning with the mode: here saturation temperature in C and superheat in K,
// not pressure and temperature.
OpCond mode12(double tsat_c, double superheat, double tair_k, double tsub) {
  OpCond c;
  c.MODE = kModeSatSuperheat;
  c.VAL5 = tsat_c;
  c.VAL6 = superheat;
  c.TAIR = tair_k;
  c.ISUBC = 1;
  c.TSUBT = tsub;
  return c;
}

struct Case {
  const char* name;
  OpCond c;
  InletVerdict verdict;
};

TEST(InletChecks, VerdictsOfBothModes) {
  // check_inlet adds the same constant back and lands on 320 K itself, which is not below the dew
  // point. Converted with 273.15, the inlet would come out 6e-6 K lower and be turned down as
  // below saturation.
  const double t_dew_c = 320.0 - kKelvinSingle;  // inlet temperature equal to the dew temperature
  // The two F cases differ in target subcooling alone: the bubble point 319 K less 5 K is 314 K,
  // below the air at 315 K, while less 3 K leaves 316 K. Among the supercritical cases 90 C is
  // 363.15 K, under Tc, and 120 C is 393.15 K, over it.
  const Case cases[] = {
      {"superheated inlet", mode11(1200.0, 75.0, 308.15, 1), InletVerdict::kAccepted},
      {"A: below saturation", mode11(1200.0, 40.0, 308.15, 1), InletVerdict::kBelowSaturation},
      {"equal to the dew temperature passes A", mode11(1200.0, t_dew_c, 308.15, 1), InletVerdict::kAccepted},
      {"B: air above saturation", mode11(1200.0, 75.0, 321.0, 1), InletVerdict::kAirAboveSaturation},
      {"C: supercritical below Tc", mode11(4500.0, 90.0, 308.15, 0), InletVerdict::kSupercriticalBelowTc},
      {"D: supercritical with a target", mode11(4500.0, 120.0, 308.15, 1), InletVerdict::kSubcoolingNotIterated},
      {"supercritical without a target", mode11(4500.0, 120.0, 308.15, 0), InletVerdict::kAccepted},
      {"P equal to Pc takes the supercritical checks", mode11(kPc, 90.0, 308.15, 0),
       InletVerdict::kSupercriticalBelowTc},
      {"mode 12 accepted", mode12(45.0, 25.0, 308.15, 5.0), InletVerdict::kAccepted},
      {"E: 9.99 K below Tc", mode12(kTc - 9.99 - 273.15, 20.0, 308.15, 5.0), InletVerdict::kNearCritical},
      {"F: outlet would lie below the air", mode12(45.0, 25.0, 315.0, 5.0), InletVerdict::kOutletBelowAir},
      {"F uses the target subcooling", mode12(45.0, 25.0, 315.0, 3.0), InletVerdict::kAccepted},
  };
  for (const Case& k : cases) {
    FakeSaturation sat;
    EXPECT_EQ(check_inlet(k.c, kTc, kPc, sat.queries()).verdict, k.verdict) << k.name;
  }
}

TEST(InletChecks, ExactlyTenKelvinBelowTcPassesE) {
  FakeSaturation sat;
  OpCond c = mode12(0.0, 20.0, 308.15, 5.0);
  // Built upward from the saturation temperature, 273.15 + 10, the gap suffers no rounding.
  // Starting from kTc and converting to C and back could put it a last digit below 10 and give
  // kNearCritical.
  const double tc = c.VAL5 + 273.15 + 10.0;  // exactly 10 K in double precision
  EXPECT_EQ(check_inlet(c, tc, kPc, sat.queries()).verdict, InletVerdict::kAccepted);
}

TEST(InletChecks, InletStateOfBothModes) {
  FakeSaturation sat;
  const InletState pt = check_inlet(mode11(1200.0, 75.0, 308.15, 1), kTc, kPc, sat.queries());
  EXPECT_EQ(pt.pressure, 1200.0);
  EXPECT_EQ(pt.temperature, 75.0 + kKelvinSingle);
  EXPECT_EQ(sat.asked_p, 1200.0);

  const InletState ts = check_inlet(mode12(45.0, 25.0, 308.15, 5.0), kTc, kPc, sat.queries());
  EXPECT_EQ(sat.asked_t, 45.0 + 273.15);  // the saturation temperature uses 273.15 exactly
  EXPECT_EQ(ts.pressure, 1160.0);         // the dew pressure there
  EXPECT_EQ(sat.asked_p, 1160.0);         // the bubble point is taken at that pressure
  // The superheated inlet uses the single-precision constant although the saturation temperature
  // above does not: 343.149994 K, not 343.15 K.
  EXPECT_EQ(ts.temperature, 45.0 + 25.0 + kKelvinSingle);
}

TEST(InletChecks, SaturationThatCannotBeComputedIsNotPassed) {
  FakeSaturation sat;
  // Comparisons such as < and > with NaN are false, so limit tests alone would find nothing wrong
  // and accept the state; the result has to be tested for being a number.
  sat.t_dew = sat.t_bub = sat.p_dew = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(check_inlet(mode11(1200.0, 75.0, 308.15, 1), kTc, kPc, sat.queries()).verdict,
            InletVerdict::kSaturationUnavailable);
  EXPECT_EQ(check_inlet(mode12(45.0, 25.0, 308.15, 5.0), kTc, kPc, sat.queries()).verdict,
            InletVerdict::kSaturationUnavailable);
  // Nor is a critical point that could not be computed.
  FakeSaturation fine;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(check_inlet(mode11(1200.0, 75.0, 308.15, 1), nan, nan, fine.queries()).verdict,
            InletVerdict::kSaturationUnavailable);
}

class InletReportTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    // The folder must exist before the file is opened in it. The inherited TearDown closes the
    // file before the temporary folder is torn down.
    std::filesystem::create_directory("diag");
    DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kCreateNew);
  }
  std::string diag() {
    DIAGFILES.DIAGRES.flush();
    return file_content("diag/diag.res");
  }
};

const std::string kPrompt = " \n" + std::string(56, ' ') + "Press ENTER to continue\n";

TEST_F(InletReportTest, MessageABlockPromptThenDiagnosticCopy) {
  const auto outcome = testing::run_captured([] { report_inlet_verdict(InletVerdict::kBelowSaturation); });
  const std::string block =
      " \nSpecified refrigerant inlet temperature\nis below saturation temperature corresponding\n"
      "to the inlet pressure.\nThis simulation run will be terminated.\n\n";
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.console, block + kPrompt);
  EXPECT_EQ(diag(), block);
}

TEST_F(InletReportTest, WarningDGoesOn) {
  const auto outcome = testing::run_captured([] { report_inlet_verdict(InletVerdict::kSubcoolingNotIterated); });
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.console.rfind("ORLA-VESK does not iterate condenser subcooling\n", 0), 0u);
  EXPECT_NE(diag().find("The specified subcooling will not be iterated."), std::string::npos);
}

TEST_F(InletReportTest, MessageFAddsTheTerminationLineOnTheConsoleOnly) {
  const auto outcome = testing::run_captured([] { report_inlet_verdict(InletVerdict::kOutletBelowAir); });
  // Unlike message A, the termination line is not in the shared block: the console shows it after
  // the block, indented by seven blanks, and the file ends without it.
  const std::string block =
      " \nSpecified refrigerant inlet saturation temperature and outlet subcooling\n"
      "result in the refrigerant outlet temperature below the inlet air temperature\nto the condenser.\n";
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.console, block + "       This simulation run will be terminated.\n" + kPrompt);
  EXPECT_EQ(diag(), block);
}

TEST_F(InletReportTest, MessagesCAndEStopWithTheirBlocks) {
  // The diagnostic file stays open and gathers the text of all four verdicts, so only the console,
  // captured anew on each pass, is compared.
  for (InletVerdict v : {InletVerdict::kSupercriticalBelowTc, InletVerdict::kNearCritical,
                         InletVerdict::kAirAboveSaturation, InletVerdict::kSaturationUnavailable}) {
    const auto outcome = testing::run_captured([v] { report_inlet_verdict(v); });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.status, platform::kExitError);
    EXPECT_NE(outcome.console.find("This simulation run will be terminated."), std::string::npos);
    EXPECT_EQ(outcome.console.substr(outcome.console.size() - kPrompt.size()), kPrompt);
  }
  EXPECT_FALSE(testing::run_captured([] { report_inlet_verdict(InletVerdict::kAccepted); }).stopped);
}

}  // namespace
}  // namespace condenser
