#include "coil/flow_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil_fixture.h"
#include "platform/console.h"
#include "platform/temp_folder.h"
#include "sim_services/case_failure.h"

namespace condenser {
namespace {

using testing::kSlot;
constexpr double kInletPressure = 1500.0;  // kPa

// A stand-in for one pass of the coil solver: every tube loses
// resistance(tube) x FRAC^exponent of pressure, walking each circuit from the
// inlet header (a merge tube starts from the pressure of the branch arriving last).
void model_pass(const std::function<double(int)>& resistance, double exponent) {
  const int k = kSlot;
  for (int c = 1; c <= CIRCUIT->NINL[k]; ++c) {
    int tube = CIRCUIT->INLTUB[k][c];
    double p = kInletPressure;
    for (int step = 0; step < COILGEO.NTUBE[k] && tube >= 1; ++step) {
      TUBEP.PREF[k][1][tube] = p;
      p -= resistance(tube) * std::pow(CIRCUIT->FRAC[k][tube], exponent);
      TUBEP.PREF[k][2][tube] = p;
      tube = COILGEO.CONN[k][tube];
    }
  }
}

// Summed tube pressure drops along the circuit that starts at inlet.
double circuit_drop(int inlet) {
  double sum = 0.0;
  for (int tube = inlet; tube >= 1; tube = COILGEO.CONN[kSlot][tube]) {
    sum += TUBEP.PREF[kSlot][1][tube] - TUBEP.PREF[kSlot][2][tube];
  }
  return sum;
}

// One row of tubes holding the given circuits one after the other, each
// flowing upward to its outlet.
void load_row_of_circuits(std::initializer_list<int> lengths) {
  testing::reset_coil_blocks();
  int ntube = 0;
  for (int n : lengths) ntube += n;
  testing::set_rows(ntube);
  std::string table;
  int end = 0;
  for (int n : lengths) {
    end += n;
    for (int i = end - n + 1; i <= end; ++i) table += std::to_string(i == end ? 0 : i + 1) + " ";
  }
  testing::set_connections(table);
  CIRINI(kSlot);
}

TEST(FlowBalance, IdenticalCircuitsKeepFiniteHalfSharesThroughAllPasses) {
  load_row_of_circuits({6, 6});
  // Flat air profile over a face of 12 pitches: every tube gets 1/12 of the air.
  COILGEO.PT[kSlot] = 0.025;
  COILGEO.YOFF[kSlot] = 0.0125;
  COILGEO.HFACE[kSlot] = 0.3;
  AIRPROF.NPROF[kSlot] = 2;
  AIRPROF.HPROF[kSlot][2] = 0.3;
  AIRPROF.VPROF[kSlot][1] = AIRPROF.VPROF[kSlot][2] = 2.0;
  DISTR4(kSlot);
  const auto resistance = [](int tube) { return 3.0 * (1.0 + AIRDIST.AIRFR[kSlot][tube]); };
  for (int pass = 1; pass <= 20; ++pass) {
    model_pass(resistance, 1.9);
    BALFL6(pass, kSlot);
    // The shares never change, so from pass 5 on the secant slopes are 0/0:
    // that step is not taken and the shares stay exactly 1/2.
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(CIRCUIT->FRAC[kSlot][i], 0.5) << "pass " << pass << ", tube " << i;
  }
}

TEST(FlowBalance, UnequalCircuitsConvergeToEqualPressureDrops) {
  // Circuits of 4 and 8 tubes losing FRAC^2 per tube: equal drops need
  // 4 f1^2 = 8 f2^2, so f1 = sqrt(2) / (1 + sqrt(2)).
  load_row_of_circuits({4, 8});
  const auto resistance = [](int) { return 10.0; };
  for (int pass = 1; pass <= 20; ++pass) {
    model_pass(resistance, 2.0);
    BALFL6(pass, kSlot);
    const double f1 = CIRCUIT->FRAC[kSlot][1], f2 = CIRCUIT->FRAC[kSlot][5];
    ASSERT_TRUE(std::isfinite(f1) && std::isfinite(f2)) << "pass " << pass;
    EXPECT_NEAR(f1 + f2, 1.0, 1e-12) << "pass " << pass;
  }
  const double f1 = std::sqrt(2.0) / (1.0 + std::sqrt(2.0));
  for (int i = 1; i <= 12; ++i) EXPECT_NEAR(CIRCUIT->FRAC[kSlot][i], i <= 4 ? f1 : 1.0 - f1, 1e-9) << "tube " << i;
  model_pass(resistance, 2.0);
  EXPECT_NEAR(circuit_drop(1), circuit_drop(5), 1e-7);
}

TEST(FlowBalance, NewtonStepChangesNoShareByMoreThanThreePercent) {
  load_row_of_circuits({5, 5});
  double factor = 1.0;  // resistance of circuit 1 relative to circuit 2
  const auto resistance = [&](int tube) { return tube <= 5 ? 10.0 * factor : 10.0; };
  for (int pass = 1; pass <= 4; ++pass) {
    factor = pass == 4 ? 1.2 : 1.0;  // gives the shares a change before the first Newton step
    model_pass(resistance, 2.0);
    BALFL6(pass, kSlot);
  }
  factor = 50.0;  // a large imbalance from pass 5 on
  double largest = 0.0;
  for (int pass = 5; pass <= 12; ++pass) {
    const double before = CIRCUIT->FRAC[kSlot][1];
    model_pass(resistance, 2.0);
    BALFL6(pass, kSlot);
    const double after = CIRCUIT->FRAC[kSlot][1];
    const double change = std::fabs(after - before) / before;
    EXPECT_LE(change, 0.03 * (1 + 1e-12)) << "pass " << pass;
    largest = std::max(largest, change);
    EXPECT_NEAR(after + CIRCUIT->FRAC[kSlot][6], 1.0, 1e-12) << "pass " << pass;
  }
  EXPECT_NEAR(largest, 0.03, 1e-12);  // the limit did act
}

TEST(FlowBalance, SingleCircuitKeepsTheWholeFlow) {
  load_row_of_circuits({7});
  for (int pass = 1; pass <= 20; ++pass) {
    model_pass([](int) { return 4.0; }, 2.0);
    BALFL6(pass, kSlot);
  }
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(CIRCUIT->FRAC[kSlot][i], 1.0);
}

TEST(FlowBalance, TubesAfterAMergeCarryTheSumOfTheirCircuits) {
  // 1..10 and 11..20 merge into 21..25; branch 11..20 has twice the resistance.
  testing::reset_coil_blocks();
  testing::set_rows(25);
  std::string table;
  for (int i = 1; i <= 25; ++i) table += std::to_string(i == 10 || i == 20 ? 21 : i == 25 ? 0 : i + 1) + " ";
  testing::set_connections(table);
  CIRINI(kSlot);
  for (int pass = 1; pass <= 20; ++pass) {
    model_pass([](int tube) { return tube > 10 && tube <= 20 ? 2.0 : 1.0; }, 2.0);
    BALFL6(pass, kSlot);
  }
  const double f1 = CIRCUIT->FRAC[kSlot][1], f2 = CIRCUIT->FRAC[kSlot][11];
  // Equal branch drops: 10 f1^2 = 20 f2^2.
  EXPECT_NEAR(f1, std::sqrt(2.0) / (1.0 + std::sqrt(2.0)), 1e-6);
  for (int i = 21; i <= 25; ++i) EXPECT_NEAR(CIRCUIT->FRAC[kSlot][i], f1 + f2, 1e-15) << "tube " << i;
  EXPECT_NEAR(f1 + f2, 1.0, 1e-12);
}

TEST(FlowBalance, ResplitKeepsSharesWhenTheMeasuresCannotBeSplit) {
  // No pressure drop at all: 0 / 0 measures; the shares stay as they were.
  load_row_of_circuits({4, 8});
  const double first = CIRCUIT->FRAC[kSlot][1];
  model_pass([](int) { return 0.0; }, 2.0);
  CIRFL6(1, kSlot);
  EXPECT_EQ(CIRCUIT->FRAC[kSlot][1], first);
  EXPECT_EQ(CIRCUIT->FRAC[kSlot][5], 1.0 - first);
}

// The balance hands the failure to the coil solver with the lines the program
// prints and the pause it asks for; it writes nothing and does not wait.
TEST(FlowBalance, ALoopInTheConnectionsFailsTheCase) {
  load_row_of_circuits({6, 6});
  for (int pass = 1; pass <= 4; ++pass) {
    model_pass([](int) { return 1.0; }, 2.0);
    BALFL6(pass, kSlot);
  }
  COILGEO.CONN[kSlot][6] = 1;  // circuit 1 now runs in a circle
  std::istringstream in;
  std::ostringstream out;
  platform::ConsoleRedirect redirect(in, out);
  try {
    BALFL6(5, kSlot);
    ADD_FAILURE() << "no failure";
  } catch (const CaseFailure& failure) {
    EXPECT_EQ(failure.lines,
              (std::vector<std::string>{" BALFL6: error in refrigerant cricuitry", " Run will be terminated"}));
    EXPECT_TRUE(failure.pause);
  }
  EXPECT_EQ(out.str(), "");
}

class FlowBalanceNote : public platform_test::TempFolderTest {};

TEST_F(FlowBalanceNote, SharesOffOneAreNotedInTheExtraFile) {
  load_row_of_circuits({5, 5});
  double factor = 1.0;
  const auto resistance = [&](int tube) { return tube <= 5 ? 10.0 * factor : 10.0; };
  for (int pass = 1; pass <= 4; ++pass) {
    factor = pass == 4 ? 1.2 : 1.0;
    model_pass(resistance, 2.0);
    BALFL6(pass, kSlot);
  }
  // Shares that add up to 0.9: the 3 % step limit cannot restore the sum.
  for (int i = 1; i <= 10; ++i) CIRCUIT->FRAC[kSlot][i] *= 0.9;
  model_pass(resistance, 2.0);
  std::istringstream in;
  std::ostringstream out;
  platform::ConsoleRedirect redirect(in, out);
  BALFL6(5, kSlot);
  const std::string note = file_content(kBalanceNoteFile);
  EXPECT_EQ(note.rfind(" sum= 0.9", 0), 0u) << note;
}

}  // namespace
}  // namespace condenser

namespace condenser {
namespace {

TEST(FlowBalance, OutletPressureVariantBalancesTheInletTubes) {
  // BALFL5 makes the outlet pressures of the circuits' first tubes equal. With
  // tube drops 10 f^2 on circuits of 4 and 8 tubes that asks for equal shares
  // in the first tubes; the re-split of passes 1 to 4 works on the rest of the
  // circuits. Either way the shares stay finite and add up to 1.
  load_row_of_circuits({4, 8});
  for (int pass = 1; pass <= 20; ++pass) {
    model_pass([](int) { return 10.0; }, 2.0);
    BALFL5(pass, kSlot);
    const double f1 = CIRCUIT->FRAC[kSlot][1], f2 = CIRCUIT->FRAC[kSlot][5];
    ASSERT_TRUE(std::isfinite(f1) && std::isfinite(f2)) << "pass " << pass;
    EXPECT_NEAR(f1 + f2, 1.0, 1e-12) << "pass " << pass;
  }
  EXPECT_NEAR(CIRCUIT->FRAC[kSlot][1], 0.5, 1e-6);
}

}  // namespace
}  // namespace condenser
