// Reverse-Polish equations: every command on a small program with a result
// worked out by hand, blocks read from a fixture section, and the faults.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "../setup/setup_test_state.h"
#include "feq_loader.h"
#include "library/eos/reverse_polish.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "library/transport/viscosity_store.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr int kSlot = 3;
constexpr double kT = 300.0;  // K
constexpr double kD = 2.0;    // mol/dm3

CompVec pure() {
  CompVec x{};
  x[kSlot] = 1.0;
  return x;
}

struct Result {
  int ierr = 0;
  std::string herr;
  double value = 0.0;
};

// Reads `block` for slot kSlot with iflag.
Result setup(int iflag, const std::string& block) {
  platform::LineReader unit = platform::LineReader::from_text("block.fld", block);
  Result r;
  r.value = RPNEQN(iflag, kSlot, unit, 0.0, 0.0, pure(), 0.0, r.ierr, r.herr);
  return r;
}

Result evaluate(int iset, double T = kT, double D = kD, double eta = 0.0) {
  Result r;
  r.value = RPNEQN(0, kSlot, iset, T, D, pure(), eta, r.ierr, r.herr);
  return r;
}

// A single function (set 11) with `commands` and the coefficient rows `rows`, evaluated at kT, kD.
Result run(const std::string& commands, const std::string& rows = "", double eta = 0.0) {
  EmptyReversePolishStore();
  const Result read = setup(1, "$FN " + commands + "\n$CF\n" + rows);
  if (read.ierr != 0) return read;
  return evaluate(11, kT, kD, eta);
}

std::string message(const std::string& detail) {
  return "[RPNEQN error 691] Error in setup of reverse Polish notation equations:  " + detail;
}

class ReversePolish : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    EmptyReversePolishStore();
    const auto k = static_cast<std::size_t>(kSlot);
    FLDCONST.wmas[k] = 44.0;
    FLDCONST.tcrit[k] = 370.0;
    FLDCONST.dcrit[k] = 5.0;
    FLDCONST.pcrit[k] = 4200.0;
  }
};

struct ProgramCase {
  const char* commands;
  const char* rows;
  double expected;
};

// Values worked out by hand at T = 300 K, D = 2 mol/dm3 (TR = T, DR = D until a program changes them).
const ProgramCase kPrograms[] = {
    // Two operands: a is the value pushed first, b the top; comparisons take b as their left operand.
    {"2 3 +", "", 5.0}, {"2 3 -", "", -1.0}, {"2 3 *", "", 6.0}, {"2 3 /", "", 2.0 / 3.0}, {"2 0 /", "", 1e20},
    {"2 3 AND", "", 1.0}, {"2 0 AND", "", 0.0}, {"0 5 OR", "", 1.0}, {"0 0 OR", "", 0.0},
    {"1 0 XOR", "", 1.0}, {"1 1 XOR", "", 0.0}, {"1 1 XAND", "", 0.0}, {"0 0 XAND", "", 1.0},
    {"1 0 XAND", "", 0.0}, {"2 3 >", "", 1.0}, {"2 3 <", "", 0.0}, {"3 3 >=", "", 1.0}, {"2 3 <=", "", 0.0},
    {"3 3 =", "", 1.0}, {"3 3 <>", "", 0.0}, {"3 4 <>", "", 1.0}, {"2 3 POWR", "", 8.0},
    // One operand.
    {"3 SQR", "", 9.0}, {"9 SQRT", "", 3.0}, {"9 SIGN SQRT", "", 0.0}, {"2 CUBE", "", 8.0},
    {"8 SIGN CBRT", "", -2.0}, {"5 SIGN", "", -5.0}, {"5 SIGN ABS", "", 5.0}, {"4 INV", "", 0.25},
    {"0 EXP", "", 1.0}, {"1 LOG", "", 0.0}, {"1 SIGN LOG", "", -1.0}, {"100 LOG10", "", 2.0},
    {"1 SIGN LOG10", "", -1.0}, {"2 POWERTEN", "", 100.0}, {"0 SIN", "", 0.0}, {"0 COS", "", 1.0},
    {"0 TAN", "", 0.0}, {"0 SINH", "", 0.0}, {"0 COSH", "", 1.0}, {"0 TANH", "", 0.0}, {"0 NOT", "", 1.0},
    {"5 NOT", "", 0.0},
    // Constants and variables.
    {"THRD", "", 1.0 / 3.0}, {"THRD2", "", 2.0 / 3.0}, {"BOLTZ", "", 1.380648509796223e-23},
    {"PI", "", std::numbers::pi}, {"RGAS", "", 8.3144598}, {"WMAS", "", 44.0}, {"TEMP", "", kT},
    {"DENS", "", kD}, {"TAU", "", 1.0}, {"DEL", "", 1.0}, {"TAU1", "", 1.0}, {"DEL1", "", 1.0}, {"TR", "", kT},
    {"DR", "", kD}, {"TC", "", 370.0}, {"DC", "", 5.0}, {"PC", "", 4200.0}, {"TRED", "", 1.0},
    {"DRED", "", 1.0}, {"123", "", 123.0}, {"CNST", "7.5 0 0 0 0\n", 7.5},
    {"CNST:5 CNST +", "7.5 0 0 0 0\n2.5 0 0 0 0\n", 10.0},  // CNST always consumes one row
    // Stores.
    {"4 =TR TR", "", 4.0}, {"4 =DR DR", "", 4.0}, {"5 =TAU TAU", "", 5.0}, {"6 =DEL DEL", "", 6.0},
    {"7 =TAU1 TAU1", "", 7.0}, {"8 =DEL1 DEL1", "", 8.0}, {"100 =TRED TR", "", 3.0},
    {"100 =TRED TRED", "", 100.0}, {"4 =DRED DR", "", 0.5}, {"RED TR", "2 100 4 0 0\n", 6.0},
    {"RED DR", "2 100 4 0 0\n", 1.0}, {"7 =V5 V5", "", 7.0}, {"8 =C99 C99", "", 8.0},
    // Stack and flow.
    {"3 DUP *", "", 9.0}, {"3 4 POP", "", 3.0}, {"3 EXIT 4", "", 3.0}, {"JMP1 JUMP 5 JP1 6", "", 6.0},
    {"9 JMP2 1 2 JUMP< 10 EXIT JP2 20", "", 10.0}, {"9 JMP2 1 2 JUMP> 10 EXIT JP2 20 +", "", 29.0},
    {"9 JMP7 1 1 JUMP= 10 JP7", "", 9.0}, {"9 JMP7 1 1 JUMP<> 10 JP7", "", 10.0},
    {"9 JMP7 1 2 JUMP<= 10 JP7", "", 10.0}, {"9 JMP7 1 2 JUMP>= 10 JP7", "", 9.0},
    {"9 7 3 3 POP=", "", 9.0}, {"9 7 3 4 POP=", "", 7.0}, {"5 1 2 EXIT> 6", "", 5.0},
    {"5 1 2 EXIT< 6", "", 6.0},
    {"JMP1 JUMP CNST JP1 CNST", "1 0 0 0 0\n2 0 0 0 0\n", 2.0},  // the skipped CNST's row is skipped too
    // Sums: c1 X^c2 Y^c3 DEL^c4 F.
    {"SUM:2", "2 1 0 0 0\n3 0 1 0 0\n", 2.0 * kT + 3.0 * kD}, {"SUM", "", 0.0}, {"SUMEX", "", 1.0},
    {"SUMEX:1", "1 0 1 0 0\n", std::exp(kD)}, {"SUM:1", "1 0 1 0 2\n", kD * std::exp(-kD * kD)},
    {"2 =DEL SUMDEL:1", "1 0 3 0 0\n", 8.0}, {"3 =TAU SUMTAU:1", "1 2 1 0 0\n", 9.0 * kD},
    {"SUMDTHRD:1", "1 0 3 0 0\n", kD}, {"SUMTTHRD:1", "1 3 0 0 0\n", kT},
    {"2 =TAU 3 =DEL SUMTAUDEL:1", "1 1 1 2 0\n", 2.0 * 3.0 * 9.0}, {"SUMLOGD:1", "1 0 1 0 0\n", std::log(kD)},
    {"SUMLOGT:1", "1 2 0 0 0\n", std::log(kT) * std::log(kT)},
    {"SUMLOGL:1", "1 0 1 0 2\n", kD * std::log(kD * kD)},
    {"CMPLX:1", "^12TERMS\n2 1 1 2 2 -1 0.5 299 1 0 0 0\n^END12TERMS\n", 2.0 * kT * kD * std::exp(-0.5)},
    // Properties that need no equation of state.
    {"ETA", "", 12.5},
};

TEST_F(ReversePolish, EveryCommandGivesItsHandWorkedValue) {
  for (const ProgramCase& c : kPrograms) {
    const Result r = run(c.commands, c.rows, 12.5);
    EXPECT_EQ(r.ierr, 0) << c.commands << ": " << r.herr;
    EXPECT_NEAR(r.value, c.expected, 1e-13 * std::max(1.0, std::abs(c.expected))) << c.commands;
  }
}

TEST_F(ReversePolish, LoopsCountInRegistersThatOutliveTheCall) {
  // V9 counts from 0 to 3 around a backward jump.
  Result r = run("0 =V9 JP4 V9 1 + =V9 JMP4 V9 3 JUMP> V9");
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(r.value, 3.0);
  run("7 =C5");
  r = run("V9 C5 +");  // registers keep their values between calls
  EXPECT_EQ(r.value, 10.0);
  // A loop without a way out is stopped.
  r = run("JP1 JMP1 JUMP");
  EXPECT_EQ(r.ierr, kEquationTextError);
  EXPECT_EQ(platform::trim_right(r.herr), message("Endless loop."));
}

TEST_F(ReversePolish, PassesAndSetsOfABlock) {
  // Set 1 sets the reducing values used by set 2; a "$DG" line repeated appends to its set.
  ASSERT_EQ(setup(-1, "! viscosity\n$VR RED 11\n$DG SUM:2 !comment\n$DG 3 *\n$RF 7 POP\n$CF\n"
                      "2 100 4 0 0\n1 1 0 0 0\n1 0 1 0 0\n").ierr, 0);
  EXPECT_EQ(RPNSTORE->set[kSlot][2].ncommands, 3);
  EXPECT_EQ(RPNSTORE->rows_used, 3);
  // 2 * (TR + DR) * 3 with TR = 300/100, DR = 2/4.
  EXPECT_DOUBLE_EQ(evaluate(2).value, 2.0 * (3.0 + 0.5) * 3.0);
  EXPECT_EQ(evaluate(1).value, 22.0);       // scaled by the factor of RED
  EXPECT_EQ(evaluate(4).value, 22.0);       // an empty stack keeps the result of the pass before
  EXPECT_EQ(evaluate(3).value, 0.0);        // a set without commands
  EXPECT_EQ(evaluate(2, 0.0).value, 0.0);   // T = 0
  Result r = evaluate(2, kT, -1.0);
  EXPECT_EQ(r.value, 0.0);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NE(evaluate(2, kT, 0.0).value, 0.0);  // zero density is allowed

  // A second block continues the row numbering.
  ASSERT_EQ(setup(-3, "$CE CNST\n$CF\n!\n5 0 0 0 0\n").ierr, 0);
  EXPECT_EQ(RPNSTORE->set[kSlot][10].first_row, 4);
  EXPECT_EQ(evaluate(10).value, 5.0);
}

TEST_F(ReversePolish, ABlockIsReadFromAFluidFileSection) {
  platform::LineReader unit(std::string(TEST_DATA_DIR) + "/eos/rpn_viscosity.fld");
  ASSERT_TRUE(unit.is_open());
  Result r;
  RPNEQN(-1, kSlot, unit, 0.0, 0.0, pure(), 0.0, r.ierr, r.herr);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  std::string next;
  ASSERT_TRUE(unit.read_line(next));
  EXPECT_EQ(next, "#STN        !surface tension follows the equations");
  // Scale 1.5, Tred 300 K, Dred 10 mol/dm3: at 450 K and 5 mol/dm3 TR = 1.5, DR = 0.5.
  constexpr double T = 450.0, D = 5.0;
  EXPECT_DOUBLE_EQ(evaluate(2, T, D).value, 1.5 * 2.0 * std::sqrt(4.0 * 1.5 + 5.0));
  EXPECT_DOUBLE_EQ(evaluate(4, T, D).value, 1.5 * 2.0 * 0.5 * 0.5 * 0.5);
  EXPECT_DOUBLE_EQ(evaluate(5, T, D).value, 1.5 * 3.0 * 0.5);
  EXPECT_EQ(evaluate(3, T, D).value, 0.0);
}

// The pressure commands on a fluid with an equation of state: each derivative
// agrees with the difference quotient of the command below it.
TEST_F(ReversePolish, PressureCommandsAreConsistentDerivatives) {
  const std::int32_t nc = FLDCONST.nc;
  FLDCONST.nc = kSlot;  // so that the pure composition selects slot kSlot
  int ierr = 0;
  std::string herr;
  feq_test::load_fluid("R134A.FLD", kSlot, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  LIBFLAGS.imodel[kSlot] = 20;
  auto command = [](const char* word, double T, double D) {
    EmptyReversePolishStore();
    setup(1, std::string("$FN ") + word + "\n$CF\n");
    return evaluate(11, T, D).value;
  };
  constexpr double T = 350.0, D = 3.0, h = 1e-4;
  const double dpdd = (command("P", T, D + h) - command("P", T, D - h)) / (2 * h);
  const double dpdt = (command("P", T + h, D) - command("P", T - h, D)) / (2 * h);
  const double d2pdd2 = (command("DPDD", T, D + h) - command("DPDD", T, D - h)) / (2 * h);
  EXPECT_NEAR(command("DPDD", T, D), dpdd, 1e-6 * std::abs(dpdd));
  EXPECT_NEAR(command("DPDT", T, D), dpdt, 1e-6 * std::abs(dpdt));
  EXPECT_NEAR(command("D2PDD2", T, D), d2pdd2, 1e-5 * std::abs(d2pdd2));
  // At zero density: the ideal gas, and the limit of d2P/dD2 from a small density.
  EXPECT_EQ(command("P", T, 0.0), 0.0);
  EXPECT_NEAR(command("DPDD", T, 0.0), 8.3144598 * T, 1e-9);
  EXPECT_NEAR(command("D2PDD2", T, 0.0), command("D2PDD2", T, 1e-6), 1e-4 * std::abs(command("D2PDD2", T, 1e-6)));
  FLDCONST.nc = nc;
}

TEST_F(ReversePolish, CollisionIntegralCommands) {
  const auto k = static_cast<std::size_t>(kSlot);
  TRNVARS.epsk[k] = 150.0;  // T* = 2 at 300 K
  TRNVARS.sigma[k] = 0.5;
  TRNVARS.rpnConst1[k] = 0.0266958;  // prefactor
  TRNVARS.rpnConst2[k] = 0.5;        // exponent
  TRNVARS.tDilute[k] = 1.0;          // temperature scale
  TRNCODES.hcieta[k] = "CI0";
  const double omega = 1.16145 * std::pow(2.0, -0.14874) + 0.52487 * std::exp(-0.7732 * 2.0) +
                       2.16178 * std::exp(-2.43787 * 2.0);
  EXPECT_NEAR(run("CI0").value, omega, 1e-14);
  EXPECT_NEAR(run("OMEGAS").value, omega, 1e-3);  // the same integral by another fit
  EXPECT_NEAR(run("CI").value, 0.0266958 * std::sqrt(kT) / (0.25 * omega), 1e-14);
}

TEST_F(ReversePolish, TwelveValueRowsTakeLFromTheFifthValue) {
  ASSERT_EQ(setup(-2, "$DG SUM:1\n$CF\n^12TERMS\n1 2 3 4 2.7 6 7 8 9 10 11 12\n").ierr, 0);
  const RpnRow& row = RPNCOEF->row[kSlot][1];
  EXPECT_EQ(row.l, 2);
  EXPECT_EQ(row.c[12], 12.0);
}

TEST_F(ReversePolish, AFunctionBlockMayEndWithTheFile) {
  ASSERT_EQ(setup(2, "$FN 4 5 *\n").ierr, 0);
  EXPECT_EQ(evaluate(12).value, 20.0);
}

TEST_F(ReversePolish, TheEtaCommandAsksForTheViscosity) {
  LIBFLAGS.etause = false;
  ASSERT_EQ(setup(-2, "$DG ETA 2 *\n$CF\n").ierr, 0);
  EXPECT_TRUE(LIBFLAGS.etause);
  EXPECT_EQ(evaluate(7, kT, kD, 21.0).value, 42.0);
  EmptyReversePolishStore();
  setup(1, "$FN DPDT\n$CF\n");
  EXPECT_EQ(evaluate(11, kT, 0.0).value, 1.0);  // at zero density
}

TEST_F(ReversePolish, RowsAreCountedOverAllBlocks) {
  std::string rows;
  for (int k = 1; k <= kRpnRows; ++k) rows += std::to_string(k) + " 0 0 0 0\n";
  ASSERT_EQ(setup(-1, "$DG SUM:299\n$CF\n" + rows).ierr, 0);
  EXPECT_EQ(evaluate(2).value, 299.0 * 300.0 / 2.0);
  const Result r = setup(-2, "$DG CNST\n$CF\n1 0 0 0 0\n");
  EXPECT_EQ(r.ierr, kEquationTextError);
  EXPECT_EQ(platform::trim_right(r.herr), message("Array size not large enough for the number of coefficients."));
  EXPECT_EQ(RPNSTORE->rows_used, kRpnRows);
}

struct SetupFault {
  int iflag;
  const char* block;
  const char* detail;
};

const SetupFault kSetupFaults[] = {
    {-4, "$VR 1\n$CF\n", "Incorrect input for iFlag."},
    {0, "$VR 1\n$CF\n", "Incorrect input for iFlag."},
    {6, "$FN 1\n$CF\n", "Array size not large enough for the input iFlag."},
    {-1, "$DG 1\n$VR 2\n$CF\n", "Unknown function:  $VR 2"},
    {-1, "$FN 1\n$CF\n", "Unknown function:  $FN 1"},
    {-1, "$DG FOO\n$CF\n", "Unknown input:  FOO"},
    {-1, "$DG 1 END 2\n$CF\n", "Unknown input:  END"},
    {-1, "$DG 1 POPX\n$CF\n", "Invalid input for conditional command."},
    {-1, "$DG 1 EXIT=>\n$CF\n", "Invalid input for conditional command."},
    {-1, "$DG V-1\n$CF\n", "Unknown input:  V-1"},
    {-1, "$DG SUM:-2\n$CF\n", "Unknown input:  SUM:-2"},
    {-1, "$DG SUM:300\n$CF\n", "Unknown input:  SUM:300"},
    {-1, "$DG 1 2 +\n", "Premature end of file."},
    {-1, "$DG SUM:X\n$CF\n", "Premature end of file."},
    {-1, "$DG VX\n$CF\n", "Premature end of file."},
    {1, "! nothing\n", "Premature end of file."},
    {-1, "$DG SUM:1\n$CF\n1 0 abc\n", "Missing or incorrect entry in coefficients:  1 0 abc"},
    {-1, "$DG SUM:1\n$CF\n^12TERMS\n1 2 3 4 1e300 6 7 8 9 10 11 12\n",
     "Missing or incorrect entry in coefficients:  1 2 3 4 1e300 6 7 8 9 10 11 12"},
};

TEST_F(ReversePolish, SetupFaultsAreEquationTextErrorsWithTheirDetail) {
  for (const SetupFault& f : kSetupFaults) {
    EmptyReversePolishStore();
    const Result r = setup(f.iflag, f.block);
    EXPECT_EQ(r.ierr, kEquationTextError) << f.block;
    EXPECT_EQ(platform::trim_right(r.herr), message(f.detail)) << f.block;
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(RPNSTORE->rows_used, 0) << f.block;
  }
  // Lines are cut at 255 characters, so the commands come on header lines repeated.
  std::string line = "$DG";
  for (int k = 1; k <= 125; ++k) line += " 1";
  EXPECT_EQ(platform::trim_right(setup(-1, line + "\n" + line + "\n" + line + "\n$CF\n").herr),
            message("Array size not large enough for number of commands."));
}

TEST_F(ReversePolish, AFaultKeepsTheLinesReadBeforeIt) {
  EXPECT_EQ(setup(-1, "$VR 1 2\n$DG 3 FOO\n$CF\n").ierr, kEquationTextError);
  EXPECT_EQ(RPNSTORE->set[kSlot][1].ncommands, 2);
  EXPECT_EQ(RPNSTORE->set[kSlot][2].ncommands, 0);
  // A bad coefficient line takes the commands of the block's first set.
  EmptyReversePolishStore();
  EXPECT_EQ(setup(-1, "$VR CNST\n$DG CNST\n$CF\n1 0 0 0 0\nx\n").ierr, kEquationTextError);
  EXPECT_EQ(RPNSTORE->set[kSlot][1].ncommands, 0);
  EXPECT_EQ(RPNSTORE->set[kSlot][2].ncommands, 1);
}

struct EvaluationFault {
  const char* commands;
  const char* detail;
};

const EvaluationFault kEvaluationFaults[] = {
    {"5 +", "Stack underflow."},   {"SQR", "Stack underflow."},      {"POP", "Stack underflow."},
    {"=V1", "Stack underflow."},   {"=TR", "Stack underflow."},      {"DUP", "Stack underflow."},
    {"JUMP", "Stack underflow."},  {"1 2 JUMP=", "Stack underflow."}, {"1 POP<", "Stack underflow."},
    {"1 1 POP=", "Stack underflow."}, {"1 EXIT>", "Stack underflow."},
};

TEST_F(ReversePolish, EvaluationFaultsAreEquationTextErrorsNeverAStrayAccess) {
  for (const EvaluationFault& f : kEvaluationFaults) {
    const Result r = run(f.commands);
    EXPECT_EQ(r.ierr, kEquationTextError) << f.commands;
    EXPECT_EQ(platform::trim_right(r.herr), message(f.detail)) << f.commands;
  }
  std::string deep;
  for (int k = 0; k <= kRpnStackDepth; ++k) deep += "1 ";
  EXPECT_EQ(platform::trim_right(run(deep).herr), message("Stack overflow."));
  // A backward jump past the set's first row.
  EXPECT_EQ(platform::trim_right(run("JP1 CNST JMP1 JUMP:5", "1 0 0 0 0\n").herr),
            message("Coefficient row out of range."));
  // The result of a completed first pass survives a fault in the second.
  ASSERT_EQ(setup(-1, "$VR 4\n$DG +\n$CF\n").ierr, 0);
  const Result r = evaluate(2);
  EXPECT_EQ(r.ierr, kEquationTextError);
  EXPECT_EQ(r.value, 4.0);
}

TEST_F(ReversePolish, IndexArgumentsAreChecked) {
  Result r;
  for (int iset : {0, 16}) {
    r.value = RPNEQN(0, kSlot, iset, kT, kD, pure(), 0.0, r.ierr, r.herr);
    EXPECT_EQ(r.ierr, kEquationTextError);
    EXPECT_EQ(platform::trim_right(r.herr), message("Unknown index."));
  }
  for (int icomp : {0, 42}) {
    r.value = RPNEQN(0, icomp, 2, kT, kD, pure(), 0.0, r.ierr, r.herr);
    EXPECT_EQ(r.ierr, kEquationTextError);
    platform::LineReader unit = platform::LineReader::from_text("block.fld", "$DG 1\n$CF\n");
    RPNEQN(-1, icomp, unit, 0.0, 0.0, pure(), 0.0, r.ierr, r.herr);
    EXPECT_EQ(platform::trim_right(r.herr), message("Component index out of range."));
  }
  r.value = RPNEQN(1, kSlot, 11, kT, kD, pure(), 0.0, r.ierr, r.herr);
  EXPECT_EQ(platform::trim_right(r.herr), message("Incorrect input for iFlag."));
}

}  // namespace
}  // namespace valmeko
