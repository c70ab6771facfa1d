/*
 * Turns tube connection tables into circuits and checks the inlets, outlets, merges and flow
 * shares that result, the rule that splits flow between parallel branches, and the tables that are
 * refused. Tests that describe a coil write rows and connections into the global blocks for one
 * slot, run the set-up, then read CIRCUIT back. These blocks outlive a test, so the blocks are
 * reset before a new coil is described. A bad table shows up in two ways: CHKCONN returns a code,
 * a tube and a text, while CIRINI throws a CaseFailure.
 */
#include "coil/circuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "coil/coil_blocks.h"
#include "coil_fixture.h"
#include "library/error_sentinel.h"
#include "platform/console.h"
#include "sim_services/case_failure.h"

namespace condenser {
namespace {

using testing::kSlot;

// CONN text of a single row of n tubes built from a rule tube -> next.
std::string chain(int n, const std::function<int(int)>& next) {
  std::string text;
  // Tubes count from 1, so the first number in the text is the target of tube 1. Positions after
  // the n-th get no number, and set_connections fills them with the unused mark.
  for (int i = 1; i <= n; ++i) text += std::to_string(next(i)) + " ";
  return text;
}

TEST(CircuitSetUp, ThreeRowCoilHasThreeCounterCrossFlowCircuitsOfEqualShare) {
  testing::load_three_row_coil();
  CIRINI(kSlot);
  const auto& c = *CIRCUIT;
  EXPECT_EQ(COILGEO.NTUBE[kSlot], 36);
  EXPECT_EQ(COILGEO.NROW[kSlot], 3);
  // ASSERT ends the test on a wrong count, so the entries below are read only when all three
  // exist.
  ASSERT_EQ(c.NINL[kSlot], 3);
  EXPECT_EQ(c.INLTUB[kSlot][1], 28);  // every circuit enters in row 3, where the air leaves
  EXPECT_EQ(c.INLTUB[kSlot][2], 32);
  EXPECT_EQ(c.INLTUB[kSlot][3], 36);
  ASSERT_EQ(c.NOUT[kSlot], 3);
  EXPECT_EQ(c.OUTTUB[kSlot][1], 1);  // and leaves in row 1, where the air enters
  EXPECT_EQ(c.OUTTUB[kSlot][2], 5);
  EXPECT_EQ(c.OUTTUB[kSlot][3], 9);
  EXPECT_EQ(c.NMRG[kSlot], 0);
  // Three circuits of 12 tubes: equal resistances, so each carries exactly 1/3.
  for (int i = 1; i <= 36; ++i) {
    EXPECT_EQ(c.FRAC[kSlot][i], 1.0 / 3.0) << "tube " << i;
    EXPECT_EQ(c.ROW[kSlot][i], (i - 1) / 12 + 1) << "tube " << i;
  }
  // LINK runs against CONN: it names the tube that feeds a tube. Tube 36 flows into 35, so slot 1
  // of 35 holds 36. An inlet has no feeder and holds -1, and slot 2 stays 0 while there is only
  // one feeder.
  EXPECT_EQ(c.LINK[kSlot][36][1], -1);
  EXPECT_EQ(c.LINK[kSlot][35][1], 36);
  EXPECT_EQ(c.LINK[kSlot][21][1], 33);  // row change 3 -> 2
  EXPECT_EQ(c.LINK[kSlot][12][1], 24);  // row change 2 -> 1
  EXPECT_EQ(c.LINK[kSlot][35][2], 0);
}

TEST(CircuitSetUp, CircuitsOfTenAndTwentyTubesSplitByThe175PowerRule) {
  testing::reset_coil_blocks();
  testing::set_rows(30);
  // The outlets at 10 and 30 cut the row into circuits 1 to 10 and 11 to 30, a length ratio of 1
  // to 2.
  testing::set_connections(chain(30, [](int i) { return i == 10 || i == 30 ? 0 : i + 1; }));
  CIRINI(kSlot);
  // Equal pressure drop with dp ~ L m^1.75: m_10 / m_20 = 2^0.571.
  const double short_share = 1.0 / (1.0 + std::pow(0.5, 0.571));
  // Checks the expected formula itself against a hand value: 0.5^0.571 is about 0.673, and 1 /
  // 1.673 is about 0.598. The exponent is 1 / 1.75, rounded.
  EXPECT_NEAR(short_share, 0.598, 5e-4);
  for (int i = 1; i <= 30; ++i) {
    EXPECT_NEAR(CIRCUIT->FRAC[kSlot][i], i <= 10 ? short_share : 1.0 - short_share, 1e-15) << "tube " << i;
  }
  EXPECT_NEAR(CIRCUIT->FRAC[kSlot][30], 0.402, 5e-4);
}

TEST(CircuitSetUp, TwoBranchesMergeIntoACommonPart) {
  testing::reset_coil_blocks();
  testing::set_rows(25);
  // 1..10 and 11..20 both flow into 21; 21..25 lead to the outlet.
  testing::set_connections(chain(25, [](int i) { return i == 10 || i == 20 ? 21 : i == 25 ? 0 : i + 1; }));
  CIRINI(kSlot);
  ASSERT_EQ(CIRCUIT->NMRG[kSlot], 1);
  EXPECT_EQ(CIRCUIT->MRGTUB[kSlot][1], 21);
  EXPECT_EQ(CIRCUIT->MRGCNT[kSlot][1], 2);
  EXPECT_EQ(CIRCUIT->LINK[kSlot][21][1], 20);  // the branch arriving last takes slot 1
  EXPECT_EQ(CIRCUIT->LINK[kSlot][21][2], 10);
  // Both branches have 10 tubes, so the halves are exact. Tubes 21 to 25 lie behind the merge and
  // carry the whole flow.
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(CIRCUIT->FRAC[kSlot][i], i <= 20 ? 0.5 : 1.0) << "tube " << i;
}

TEST(CircuitSetUp, OneCircuitAndAnEmptyMiddleRow) {
  testing::reset_coil_blocks();
  // Tube numbers run on across the empty row, so tube 11 is the first of row 3. The empty row
  // still counts in NROW, which is 3 for only two rows with tubes.
  testing::set_rows(10, 0, 10);
  testing::set_connections(chain(20, [](int i) { return i == 20 ? 0 : i + 1; }));
  CIRINI(kSlot);
  EXPECT_EQ(COILGEO.NROW[kSlot], 3);
  EXPECT_EQ(COILGEO.NTUBE[kSlot], 20);
  EXPECT_EQ(CIRCUIT->ROW[kSlot][10], 1);
  EXPECT_EQ(CIRCUIT->ROW[kSlot][11], 3);
  EXPECT_EQ(CIRCUIT->NINL[kSlot], 1);
  EXPECT_EQ(CIRCUIT->NOUT[kSlot], 1);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(CIRCUIT->FRAC[kSlot][i], 1.0);
}

TEST(BranchSplit, SplitRuleCases) {
  struct Case {
    const char* name;
    int n;
    // Entry 0 is a placeholder, since branches count from 1.
    BranchList dp;
    double fr1, fr2, dpeq;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double g = 1.0 / (std::pow(0.5, 0.571) + 1.0);  // branch 1's share against a branch of twice its measure
  // The expected dpeq is the reciprocal of the summed reciprocals: 10 and 20 give 1 / (0.1 + 0.05)
  // = 20/3. With no branch the sum is 0 and the result infinite, yet share 1 is still 1. Negative
  // measures keep their sign, and their shares stay positive.
  const Case cases[] = {
      {"one branch", 1, {0, 7.0}, 1.0, 0.0, 7.0},
      {"no branch", 0, {}, 1.0, 0.0, inf},
      {"equal pair", 2, {0, 4.0, 4.0}, 0.5, 0.5, 2.0},
      {"unequal pair", 2, {0, 10.0, 20.0}, g, 1.0 - g, 20.0 / 3.0},
      {"equal three", 3, {0, -3.0, -3.0, -3.0}, 1.0 / 3.0, 1.0 / 3.0, -1.0},
  };
  for (const Case& c : cases) {
    BranchList fr{};
    // No case expects a share of 9, so an entry that FRACT2 leaves alone is noticed. The check on
    // the last entry shows that shares beyond n are set to 0.
    fr.fill(9.0);
    double dpeq = 0.0;
    FRACT2(c.n, c.dp, fr, dpeq);
    EXPECT_NEAR(fr[1], c.fr1, 1e-15) << c.name;
    EXPECT_NEAR(fr[2], c.fr2, 1e-15) << c.name;
    EXPECT_EQ(fr[kMaxBranches], c.n == kMaxBranches ? fr[kMaxBranches] : 0.0) << c.name;
    // Infinity minus infinity is not a number, so a tolerance cannot judge this case; the sign is
    // tested instead.
    if (std::isinf(c.dpeq)) {
      EXPECT_TRUE(std::isinf(dpeq) && dpeq > 0) << c.name;
    } else {
      EXPECT_NEAR(dpeq, c.dpeq, 1e-14) << c.name;
    }
  }
}

TEST(BranchSplit, MoreThanFiftyBranchesAreRefusedWithAMessage) {
  BranchList dp{}, fr{};
  dp.fill(1.0);
  fr.fill(0.25);
  // The values set here and in fr must survive the call, which proves that a refused split leaves
  // its outputs untouched.
  double dpeq = -5.0;
  std::istringstream in;
  std::ostringstream out;
  {
    platform::ConsoleRedirect redirect(in, out);
    FRACT2(51, dp, fr, dpeq);
  }
  EXPECT_EQ(out.str(), "  ERROR IN CALLING FRACT2, NSPLIT = 51\n");
  EXPECT_EQ(dpeq, -5.0);
  EXPECT_EQ(fr[1], 0.25);
}

// Connection tables that break the circuit capacities or make no sense.
struct BadTable {
  const char* name;
  std::function<void()> set_up;
  int code;
  // Tube number expected in ibad; 0 where the fault belongs to the table as a whole, such as too
  // many outlets.
  int tube;
};

TEST(ConnectionCheck, RefusesEveryViolationWithTheTubeConcerned) {
  // The tube reported is the one whose entry is at fault. For "2 999 0" that is tube 1, which
  // points at the unused position, not tube 2. For "2 3 2 0" it is tube 2, the first on the loop,
  // not inlet 1 that leads into it.
  const BadTable cases[] = {
      {"value beyond the coil", [] { testing::load_three_row_coil(); COILGEO.CONN[kSlot][12] = 140; }, kConnBadValue, 12},
      {"unused tube number", [] { testing::load_three_row_coil(); COILGEO.CONN[kSlot][12] = 37; }, kConnBadValue, 12},
      {"negative value", [] { testing::load_three_row_coil(); COILGEO.CONN[kSlot][3] = -2; }, kConnBadValue, 3},
      {"into an unused tube", [] { testing::reset_coil_blocks(); testing::set_rows(3); testing::set_connections("2 999 0"); },
       kConnIntoUnused, 1},
      {"closed loop", [] { testing::reset_coil_blocks(); testing::set_rows(4); testing::set_connections("2 3 1 0"); },
       kConnCycle, 1},
      {"loop behind an inlet", [] { testing::reset_coil_blocks(); testing::set_rows(4); testing::set_connections("2 3 2 0"); },
       kConnCycle, 2},
      {"tube into itself", [] { testing::reset_coil_blocks(); testing::set_rows(2); testing::set_connections("1 0"); },
       kConnCycle, 1},
      {"51 tubes into one", [] {
         testing::reset_coil_blocks();
         testing::set_rows(52);
         // Here the receiving tube is reported: 1 to 51 all flow into 52, one more than the limit
         // of 50.
         testing::set_connections(chain(52, [](int i) { return i == 52 ? 0 : 52; }));
       }, kConnInflows, 52},
      {"51 outlets", [] {
         testing::reset_coil_blocks();
         testing::set_rows(51);
         testing::set_connections(chain(51, [](int) { return 0; }));
       }, kConnOutlets, 0},
      {"51 merges", [] {
         // Merge chain 1 -> 2 -> ... -> 51 -> outlet, each merge also fed by
         // one inlet tube 52..102; merge 1 by two (52 and 103).
         testing::reset_coil_blocks();
         testing::set_rows(103);
         // Tubes 52 to 102 feed merges 1 to 51 in order, and 103 gives merge 1 its second inflow.
         // Each merge thus has two inflows, and with 52 inlets and one outlet only the merge limit
         // is exceeded.
         testing::set_connections(chain(103, [](int i) { return i < 51 ? i + 1 : i == 51 ? 0 : i == 103 ? 1 : i - 51; }));
       }, kConnMerges, 0},
      {"101 inlets", [] {
         // 50 inlets into tube 101, 50 into tube 102, and tube 103 alone.
         testing::reset_coil_blocks();
         testing::set_rows(103);
         // Both merges take exactly 50 inflows, which is still allowed. Tube 103 is inlet and
         // outlet at once and brings the inlets to 101.
         testing::set_connections(chain(103, [](int i) { return i <= 50 ? 101 : i <= 100 ? 102 : 0; }));
       }, kConnInlets, 0},
      {"131 tubes", [] { testing::reset_coil_blocks(); testing::set_rows(100, 31); }, kConnTubeCount, 0},
      {"negative row count", [] { testing::reset_coil_blocks(); testing::set_rows(10, -1); }, kConnTubeCount, 0},
      {"no circuit", [] { testing::reset_coil_blocks(); testing::set_rows(3); testing::set_connections("999 999 999"); },
       kConnNoCircuit, 0},
      {"repeat count 0", [] { testing::load_three_row_coil(); COILGEO.NREP[kSlot] = 0; }, kConnRepeat, 0},
  };
  for (const BadTable& c : cases) {
    c.set_up();
    int ibad = -1, ierr = 0;
    std::string herr;
    CHKCONN(kSlot, ibad, ierr, herr);
    EXPECT_EQ(ierr, c.code) << c.name << ": " << herr;
    EXPECT_EQ(ibad, c.tube) << c.name << ": " << herr;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(herr.rfind("Coil connection table: ", 0), 0u) << c.name << ": " << herr;
  }
}

TEST(ConnectionCheck, AcceptsTheThreeRowCoilAndNamesTheBadValue) {
  testing::load_three_row_coil();
  // A good table must set ibad to 0 and empty the text; the -1 and "x" placed here show that
  // CHKCONN really writes both.
  int ibad = -1, ierr = valmeko::kErrorNotSet;
  std::string herr = "x";
  CHKCONN(kSlot, ibad, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ibad, 0);
  EXPECT_EQ(herr, "");
  COILGEO.CONN[kSlot][12] = 140;
  CHKCONN(kSlot, ibad, ierr, herr);
  EXPECT_EQ(herr,
            "Coil connection table: tube 12 flows into 140, which is neither a tube of the coil (1 to 36), the outlet "
            "header (0) nor an unused position (999).");
}

// The set-up hands a bad table to its caller with the lines the program prints;
// it writes nothing itself.
TEST(ConnectionCheck, CircuitSetUpFailsTheCaseOnABadTable) {
  testing::reset_coil_blocks();
  testing::set_rows(4);
  testing::set_connections("2 3 1 0");
  std::istringstream in;
  std::ostringstream out;
  platform::ConsoleRedirect redirect(in, out);
  try {
    CIRINI(kSlot);
    // Reached only if CIRINI returns normally. Without it a missing exception would go unnoticed,
    // because the output would be empty as well.
    ADD_FAILURE() << "no failure";
  } catch (const CaseFailure& failure) {
    EXPECT_EQ(failure.lines, (std::vector<std::string>{
                                 " Coil connection table: tube 1 lies on a closed loop of connections.",
                                 " Run will be terminated"}));
    EXPECT_FALSE(failure.pause);
  }
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace condenser

namespace condenser {
namespace {

TEST(CircuitSetUp, VariantMakesAnUnfedUnusedPositionAnInletWithoutFlow) {
  testing::reset_coil_blocks();
  testing::set_rows(4);
  testing::set_connections("2 0 999 0");
  CIRFLO(testing::kSlot);
  // Tube 3 is unused and nothing flows into it, yet CIRFLO lists it as an inlet between 1 and 4.
  ASSERT_EQ(CIRCUIT->NINL[testing::kSlot], 3);
  EXPECT_EQ(CIRCUIT->INLTUB[testing::kSlot][2], 3);
  EXPECT_EQ(CIRCUIT->FRAC[testing::kSlot][3], 0.0);
  // Circuits of 2 and 1 tubes: the shorter gets 1 / (1 + 0.5^0.571).
  EXPECT_NEAR(CIRCUIT->FRAC[testing::kSlot][4], 1.0 / (1.0 + std::pow(0.5, 0.571)), 1e-15);
  EXPECT_NEAR(CIRCUIT->FRAC[testing::kSlot][1] + CIRCUIT->FRAC[testing::kSlot][4], 1.0, 1e-15);
  // Runs on the same table without a reset, so CIRINI has to replace the inlet list left by
  // CIRFLO; it leaves tube 3 out.
  CIRINI(testing::kSlot);
  EXPECT_EQ(CIRCUIT->NINL[testing::kSlot], 2);
}

}  // namespace
}  // namespace condenser

namespace condenser {
namespace {

TEST(CircuitSetUp, MergesInSeriesMultiplyTheirSplits) {
  // Branches 1-3 and 4-6 merge into 7; 7-8 then merges with branch 10-12 into
  // 9, the outlet. Resistances: 3 and 3 (split 1/2 : 1/2, combined 1.5), then
  // 1.5 + 2 = 3.5 against 3 at the second merge.
  testing::reset_coil_blocks();
  testing::set_rows(12);
  testing::set_connections("2 3 7 5 6 7 8 9 0 11 12 9");
  CIRINI(testing::kSlot);
  const auto& frac = CIRCUIT->FRAC[testing::kSlot];
  // (3 / 3.5)^0.571 is about 0.916, so branch 10 to 12 takes about 0.522 and tubes 7 and 8 about
  // 0.478.
  const double short_branch = 1.0 / (1.0 + std::pow(3.0 / 3.5, 0.571));
  EXPECT_EQ(CIRCUIT->NMRG[testing::kSlot], 2);
  EXPECT_NEAR(frac[9], 1.0, 1e-15);
  for (int i : {10, 11, 12}) EXPECT_NEAR(frac[i], short_branch, 1e-15) << i;
  for (int i : {7, 8}) EXPECT_NEAR(frac[i], 1.0 - short_branch, 1e-15) << i;
  // The first merge halves what the second one passes back: 0.5 x 0.478 is about 0.239 for each of
  // the two branches.
  for (int i : {1, 2, 3, 4, 5, 6}) EXPECT_NEAR(frac[i], 0.5 * (1.0 - short_branch), 1e-15) << i;
}

}  // namespace
}  // namespace condenser
