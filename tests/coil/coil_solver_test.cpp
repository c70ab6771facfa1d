#include "coil/coil_solver.h"
#include "platform/console.h"
#include "sim_services/driver_blocks.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "coil_fixture.h"
#include "library/setup/setup.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/diagnostics.h"

namespace condenser {
namespace {

using testing::kSlot;

TEST(AirFlowCorrection, OneAtTheReferenceStateBelowOneForThinnerAir) {
  EXPECT_NEAR(air_flow_correction(101.32499694824219, 299.82000732421875), 1.0, 1e-15);
  EXPECT_LT(air_flow_correction(90.0, 299.82000732421875), 1.0);
  EXPECT_LT(air_flow_correction(101.32499694824219, 310.0), 1.0);
  // (p/p0 x T0/T)^0.64 (the exponent as stored in single precision).
  EXPECT_NEAR(air_flow_correction(90.0, 310.0),
              std::pow(90.0 / 101.32499694824219 * 299.82000732421875 / 310.0, 0.6399999856948853), 1e-15);
}

TEST(LeverRule, MassQualityFromTheFirstComponent) {
  // Overall 0.40, liquid 0.45, vapour 0.30: a third of the mass is vapour.
  EXPECT_NEAR(lever_rule_quality(0.40, 0.45, 0.30, 0.5), 1.0 / 3.0, 1e-15);
  // Overall richer than the liquid in the first component: negative, raised to 0.
  EXPECT_EQ(lever_rule_quality(0.50, 0.45, 0.30, 0.5), 0.0);
}

TEST(LeverRule, EqualPhaseFractionsFallBackToTheMolarQuality) {
  EXPECT_EQ(lever_rule_quality(0.40, 0.40, 0.40, 0.7), 0.7);
  EXPECT_EQ(lever_rule_quality(0.40, 0.40, 0.40, -0.1), 0.0);
}

// Two rows of two tubes; behind row 1 the staggered split hands the tubes
// shares that add up to more than row 1's.
class RowExitAir : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::reset_coil_blocks();
    COILGEO.NTUBE[kSlot] = 5;
    const int rows[] = {1, 1, 2, 2, 3};
    const double shares[] = {0.5, 0.5, 0.75, 0.5, 0.0};
    const double exits[] = {300.0, 302.0, 304.0, 310.0, 320.0};
    for (int i = 1; i <= 5; ++i) {
      CIRCUIT->ROW[kSlot][i] = rows[i - 1];
      AIRDIST.AIRFR[kSlot][i] = shares[i - 1];
      TUBEAIR.TAIRT[kSlot][2][i] = exits[i - 1];
    }
  }
};

TEST_F(RowExitAir, WeightsByTheSharesOverTheRowsSumOfShares) {
  EXPECT_NEAR(row_exit_air_temperature(kSlot, 1), 301.0, 1e-12);
  // (0.75 x 304 + 0.5 x 310) / 1.25 = 306.4; without the division 383 K.
  EXPECT_NEAR(row_exit_air_temperature(kSlot, 2), 306.4, 1e-12);
}

TEST_F(RowExitAir, EqualExitTemperaturesGiveThatTemperature) {
  for (int i = 1; i <= 4; ++i) TUBEAIR.TAIRT[kSlot][2][i] = 315.0;
  EXPECT_NEAR(row_exit_air_temperature(kSlot, 1), 315.0, 1e-12);
  EXPECT_NEAR(row_exit_air_temperature(kSlot, 2), 315.0, 1e-12);
}

TEST_F(RowExitAir, RowWithoutAirFlowGivesZero) {
  EXPECT_EQ(row_exit_air_temperature(kSlot, 3), 0.0);
  EXPECT_EQ(row_exit_air_temperature(kSlot, 4), 0.0);
}

}  // namespace
}  // namespace condenser

namespace condenser {
namespace {

// The solver's bookkeeping with R134a from the property library (no look-up
// table): the inlet handed to every circuit and the run results.
class CoilSolverBookkeeping : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    testing::prepare_three_row_coil_run();
    COILGEO.IWARN = 1;
    testing::use_library_r134a();
  }
  void TearDown() override {
    set_diagnostic_stream(nullptr);
    RUNMODE.IRUN = 0;
    TempFolderTest::TearDown();
  }
};

TEST_F(CoilSolverBookkeeping, InletsAndRunResults) {
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  double TOUT = 0, POUT = 0, HOUT = 0, XOUT = 0;
  HXCOIL(kSlot, 0.02, 430.0, 1500.0, 308.15, 101.325, 0.4, TOUT, POUT, HOUT, XOUT);
  const CoilRes& r = COILRES;
  // Superheated R134a at 1500 kPa into 35 C air: the coil settles within its 20 passes.
  EXPECT_EQ(r.ISTAT, 1);
  EXPECT_EQ(diag.str().find("did not converge"), std::string::npos) << diag.str();
  // The inlet superheat is counted from the saturation temperature at 1500 kPa
  // (55.23 C, R134a tables); the vapour leaves as liquid above the air inlet.
  EXPECT_NEAR(r.TRIN - r.TSUP, 328.38, 0.02);
  EXPECT_GT(r.TSUP, 0.0);
  EXPECT_EQ(XOUT, 0.0);
  EXPECT_GT(r.TSUB, 0.0);
  EXPECT_GT(TOUT, 308.15);
  EXPECT_EQ(r.TROUT, TOUT);
  EXPECT_LT(POUT, 1500.0);
  EXPECT_NEAR(r.QCOIL, r.RMASS * (r.HRIN - r.HROUT), 1e-9 * r.QCOIL);
  EXPECT_EQ(r.RMASS, 0.02);
  EXPECT_EQ(r.HRIN, 430.0);
  EXPECT_EQ(r.PRIN, 1500.0);
  EXPECT_EQ(r.FCORR, 1.0);
  EXPECT_EQ(COILGEO.FLOWFAC[kSlot], 1.0);
  EXPECT_EQ(HTCPRM.DI, COILGEO.DI[kSlot]);
  EXPECT_EQ(HTCPRM.Z[1], 1.0);
  EXPECT_EQ(r.TAROW[1][0], 308.15);
  // Every circuit starts at the coil inlet, handed over as vapour.
  for (int c = 1; c <= CIRCUIT->NINL[kSlot]; ++c) {
    const int i = CIRCUIT->INLTUB[kSlot][c];
    EXPECT_EQ(TUBEP.PREF[kSlot][1][i], 1500.0);
    EXPECT_EQ(TUBEH.HREF[kSlot][1][i], 430.0);
    EXPECT_EQ(TUBEX.XREF[kSlot][1][i], 1.0);
    EXPECT_EQ(TUBEQ.HINTB[1][i], 430.0);
  }
}

TEST_F(CoilSolverBookkeeping, AirCorrectionFollowsTheOption) {
  COILOPT.IAIRC[kSlot] = 1;
  double TOUT = 0, POUT = 0, HOUT = 0, XOUT = 0;
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  HXCOIL(kSlot, 0.02, 430.0, 1500.0, 318.15, 95.0, 0.4, TOUT, POUT, HOUT, XOUT);
  EXPECT_NEAR(COILRES.FCORR, air_flow_correction(95.0, 318.15), 1e-15);
  EXPECT_LT(COILRES.FCORR, 1.0);
}

// Solves the three-row coil with the console captured (no input) and the
// diagnostic stream in `diag`.
struct CapturedSolution {
  CoilOutcome outcome;
  std::string console;
};

CapturedSolution solve_captured(std::ostringstream& diag) {
  std::ostringstream console;
  std::istringstream input;
  set_diagnostic_stream(&diag);
  CapturedSolution run;
  {
    platform::ConsoleRedirect redirect(input, console);
    double TOUT = 0, POUT = 0, HOUT = 0, XOUT = 0;
    run.outcome = HXCOIL(kSlot, 0.02, 430.0, 1500.0, 308.15, 101.325, 0.4, TOUT, POUT, HOUT, XOUT);
  }
  run.console = console.str();
  return run;
}

// A multiplier that is not a number once let a NaN pressure past the
// negative-pressure guard (NaN < 0 is false) and into every later tube and
// the result files; the solver now fails the solution at the first tube. It
// hands the failure to its caller, in-process: nothing on the console.
TEST_F(CoilSolverBookkeeping, NonFiniteStateFailsTheSolution) {
  HXMULT.DPMULT[kSlot] = std::numeric_limits<double>::quiet_NaN();
  std::ostringstream diag;
  const CapturedSolution run = solve_captured(diag);
  EXPECT_EQ(run.outcome.status, CoilStatus::kFailed);
  const std::vector<std::string>& lines = run.outcome.failure.lines;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(" Calculated refrigerant pressure in tube ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" is not a finite number."), std::string::npos);
  EXPECT_EQ(lines[2], " This simulation will be terminated.");
  EXPECT_FALSE(run.outcome.failure.pause);
  EXPECT_EQ(run.console, "");
  EXPECT_NE(diag.str().find(" is not a finite number."), std::string::npos);
}

// A pressure drop far beyond the inlet pressure: the interactive program's
// report asks for ENTER, the report for a calling program asks for the empty
// capacity file. The solver itself prints nothing, waits for nothing and
// writes no capacity file.
TEST_F(CoilSolverBookkeeping, NegativePressureFailsWithTheReportOfTheRunMode) {
  HXMULT.DPMULT[kSlot] = 1e6;
  struct Case {
    int irun;
    std::vector<std::string> lines;
    bool pause, zero_capacity;
  };
  const Case cases[] = {
      {0,
       {" Calculated refrigerant pressure in condenser < 0", " Probable reason: too high mass flow rate.",
        " This simulation will be terminated.", " ", std::string(56, ' ') + "Press ENTER to continue"},
       true,
       false},
      {1, {" Simulation aborted due to excessive pressure drop"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.irun);
    RUNMODE.IRUN = c.irun;
    std::ostringstream diag;
    const CapturedSolution run = solve_captured(diag);
    EXPECT_EQ(run.outcome.status, CoilStatus::kFailed);
    EXPECT_EQ(run.outcome.failure.lines, c.lines);
    EXPECT_EQ(run.outcome.failure.pause, c.pause);
    EXPECT_EQ(run.outcome.failure.zero_capacity, c.zero_capacity);
    EXPECT_EQ(run.console, "");
    EXPECT_FALSE(std::filesystem::exists("capa.txt"));
  }
}

}  // namespace
}  // namespace condenser
