// Every public routine refuses arguments that no state can have with an error
// of its own and a fresh message that says what is wrong. Before the check,
// SATT(NaN) and SATP(NaN) returned the cached state of the previous call,
// PHFLSH(h = NaN) a saturation temperature, TQFLSH(q = NaN), TDFLSH(D = NaN)
// and TRNPRP(T <= 0) success, TPRHO(P < 0) a density with the previous error
// text, and a blend composition summing to 1.2 "did not converge", all with
// error 0 or an untrue message.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../properties/properties_fixture.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/flash/ab_flash.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/transport/transport_entry.h"

namespace valmeko {
namespace {

// A NaN fails every ordered comparison, so a test such as T <= 0 lets it through; the rows below
// expect the not-finite error for it, apart from the not-positive one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity passes a test for T > 0, yet the rows expect it to be refused as not finite, with
// either sign.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Outputs of whichever routine a row calls.
struct Out {
  // The members start at zero, so a test that wants to see a routine clear an output must first
  // put another value there.
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  double eta = 0, tcx = 0;
  CompVec x{}, y{};
  int ierr = 0;
  // Carried with ierr from one call to the next when the same Out is reused, which RunRows does on
  // purpose.
  std::string herr;
};

using Call = std::function<void(const CompVec& z, Out& o)>;

// One refusal to check: a call with a bad argument, and the exact error number and message it must
// give.
struct Row {
  const char* tag;  // the routine called, as the message names it
  // Only labels a failure in the test output; it is not compared with anything. It tells apart
  // rows that share a tag.
  const char* what;
  Call call;
  int ierr;
  const char* text;  // the message after "[tag error n] "
};

// These wrappers spread an Out over the long output lists, so a row shows only the inputs that
// matter. Both the rows for the pure fluid and the blend cases call them.
void Tp(double T, double P, const CompVec& z, Out& o) {
  TPFLSH(T, P, z, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
}
void Ph(double P, double h, const CompVec& z, Out& o) {
  PHFLSH(P, h, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
}
// Asks for the liquid side, so T and the composition are the only inputs left to vary.
void Satt(double T, const CompVec& z, Out& o) { SATT(T, z, kPhaseLiquid, o.P, o.Dl, o.Dv, o.x, o.y, o.ierr, o.herr); }
void Trn(double T, double D, const CompVec& z, Out& o) { TRNPRP(T, D, z, o.eta, o.tcx, o.ierr, o.herr); }

// Names the argument, whereas the text for a value not above zero names none; rows for T and for P
// can therefore share the latter.
const char* const kNotFiniteT = "Input value of T is not a finite number.";
const char* const kNotPositive = "Input value equal to or less than zero.";

// Builds the whole message that is expected: tag "SATT", number 5 and text "x" would give "[SATT
// error 5] x".
std::string Message(const char* tag, int ierr, const std::string& text) {
  return std::string("[") + tag + " error " + std::to_string(ierr) + "] " + text;
}

// A call that leaves another error (SATT far above the critical point) in the
// error record and in the caller's pair, so that a message not formed afresh
// shows.
void LeaveAnotherError(const CompVec& z, Out& o) {
  Satt(1000.0, z, o);
  // The ASSERT macros return from the function they stand in, which must therefore return void.
  // The planted error has to be a stopping one.
  ASSERT_GE(o.ierr, kFirstStoppingError) << o.herr;
  // If the planted error had one of the two numbers the rows expect, a routine that left ierr
  // untouched could pass the number check.
  ASSERT_NE(o.ierr, kInputNotPositive);
  ASSERT_NE(o.ierr, kInputNotFinite);
}

void RunRows(const std::vector<Row>& rows, const CompVec& z) {
  for (const Row& row : rows) {
    // A new Out for each row keeps the values of one routine from reaching the next row.
    Out o;
    LeaveAnotherError(z, o);
    // The same Out goes in again, still holding the planted error, so the routine must overwrite
    // both ierr and herr to pass.
    row.call(z, o);
    EXPECT_EQ(o.ierr, row.ierr) << row.what << ": " << o.herr;
    // Compares the entire text, so the tag, the number and the wording must all agree.
    EXPECT_EQ(setup_test::trimmed(o.herr), Message(row.tag, row.ierr, row.text)) << row.what;
    // A refusal leaves the routine early, and the nesting count must be back at zero on that path
    // too; a leftover count would carry into the next row.
    EXPECT_EQ(FLASHFLAGS.nesting, 0) << row.what;
  }
}

TEST(ArgumentChecks, PureFluidRoutinesRefuseImpossibleValues) {
  ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
  const CompVec z = testing::PureComposition();
  // Each row spoils one argument and keeps the others ordinary, so the expected error can come
  // only from that one.
  const std::vector<Row> rows = {
      {"SATT", "SATT T = NaN", [](const CompVec& z, Out& o) { Satt(kNaN, z, o); }, kInputNotFinite, kNotFiniteT},
      {"SATT", "SATT T = 0", [](const CompVec& z, Out& o) { Satt(0.0, z, o); }, kInputNotPositive, kNotPositive},
      {"SATP", "SATP P = NaN",
       [](const CompVec& z, Out& o) { SATP(kNaN, z, kPhaseLiquid, o.T, o.Dl, o.Dv, o.x, o.y, o.ierr, o.herr); },
       kInputNotFinite, "Input value of P is not a finite number."},
      {"SATP", "SATP P = 0",
       [](const CompVec& z, Out& o) { SATP(0.0, z, kPhaseLiquid, o.T, o.Dl, o.Dv, o.x, o.y, o.ierr, o.herr); },
       kInputNotPositive, kNotPositive},
      {"SATD", "SATD D = inf",
       [](const CompVec& z, Out& o) {
         // Takes an output that no check reads; the same goes for the local variables in the SATH
         // and SATS rows.
         int kr = 0;
         SATD(kInf, z, kPhaseNotGiven, kr, o.T, o.P, o.Dl, o.Dv, o.x, o.y, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of D is not a finite number."},
      {"SATH", "SATH h = NaN",
       [](const CompVec& z, Out& o) {
         int n = 0, k1 = 0, k2 = 0;
         SATH(kNaN, z, kPhaseNotGiven, n, k1, o.T, o.P, o.D, k2, o.Dl, o.Dv, o.q, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of h is not a finite number."},
      {"SATS", "SATS s = -inf",
       [](const CompVec& z, Out& o) {
         int n = 0, k1 = 0, k2 = 0, k3 = 0;
         double t3 = 0, p3 = 0, d3 = 0;
         SATS(-kInf, z, kPhaseNotGiven, n, k1, o.T, o.P, o.D, k2, o.Dl, o.Dv, o.q, k3, t3, p3, d3, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of s is not a finite number."},
      {"TPFLSH", "TPFLSH T = inf", [](const CompVec& z, Out& o) { Tp(kInf, 1000.0, z, o); }, kInputNotFinite,
       kNotFiniteT},
      {"TPFLSH", "TPFLSH P < 0", [](const CompVec& z, Out& o) { Tp(300.0, -1.0, z, o); }, kInputNotPositive,
       kNotPositive},
      {"TPRHO", "TPRHO P < 0",
       [](const CompVec& z, Out& o) { TPRHO(300.0, -100.0, z, kPhaseLiquid, kNoStartValues, o.D, o.ierr, o.herr); },
       kInputNotPositive, kNotPositive},
      {"TPRHO", "TPRHO T = NaN",
       [](const CompVec& z, Out& o) { TPRHO(kNaN, 100.0, z, kPhaseVapour, kNoStartValues, o.D, o.ierr, o.herr); },
       kInputNotFinite,
       kNotFiniteT},
      {"PHFLSH", "PHFLSH h = NaN", [](const CompVec& z, Out& o) { Ph(1000.0, kNaN, z, o); }, kInputNotFinite,
       "Input value of h is not a finite number."},
      {"PHFLSH", "PHFLSH h = -inf", [](const CompVec& z, Out& o) { Ph(1000.0, -kInf, z, o); }, kInputNotFinite,
       "Input value of h is not a finite number."},
      {"PHFLSH", "PHFLSH P = 0", [](const CompVec& z, Out& o) { Ph(0.0, 40000.0, z, o); }, kInputNotPositive,
       kNotPositive},
      {"PSFLSH", "PSFLSH s = NaN",
       [](const CompVec& z, Out& o) {
         PSFLSH(1000.0, kNaN, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of s is not a finite number."},
      {"PHFL1", "PHFL1 h = NaN", [](const CompVec& z, Out& o) { PHFL1(1000.0, kNaN, z, 0, o.T, o.D, o.ierr, o.herr); },
       kInputNotFinite, "Input value of h is not a finite number."},
      {"THFLSH", "THFLSH T < 0",
       [](const CompVec& z, Out& o) {
         THFLSH(-300.0, 40000.0, z, kLowerRoot, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       },
       kInputNotPositive, kNotPositive},
      {"DHFLSH", "DHFLSH h = NaN",
       [](const CompVec& z, Out& o) {
         DHFLSH(5.0, kNaN, z, o.T, o.P, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of h is not a finite number."},
      {"HSFLSH", "HSFLSH s = NaN",
       [](const CompVec& z, Out& o) {
         HSFLSH(40000.0, kNaN, z, o.T, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of s is not a finite number."},
      {"TQFLSH", "TQFLSH q = NaN",
       [](const CompVec& z, Out& o) {
         TQFLSH(280.0, kNaN, z, kQualityMolar, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr,
                o.herr);
       },
       kInputNotFinite, "Input value of q is not a finite number."},
      {"TPDFLSH", "TDFLSH D = NaN",
       [](const CompVec& z, Out& o) {
         // The message is expected under the tag TPDFLSH although TDFLSH is called, so the label
         // spells out the routine.
         TDFLSH(280.0, kNaN, z, o.P, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of D is not a finite number."},
      {"PHFLSH", "ABFLSH PH, h = NaN",
       [](const CompVec& z, Out& o) {
         // With "PH" the two values are P and h, and the refusal must carry the tag PHFLSH, not
         // ABFLSH.
         ABFLSH("PH", 1000.0, kNaN, z, 0, o.T, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w,
                o.ierr, o.herr);
       },
       kInputNotFinite, "Input value of h is not a finite number."},
      {"TRNPRP", "TRNPRP T = 0", [](const CompVec& z, Out& o) { Trn(0.0, 10.0, z, o); }, kInputNotPositive,
       kNotPositive},
      {"TRNPRP", "TRNPRP D = NaN", [](const CompVec& z, Out& o) { Trn(300.0, kNaN, z, o); }, kInputNotFinite,
       "Input value of D is not a finite number."},
  };
  RunRows(rows, z);
}

// A NaN compared as a match in the saturation cache: SATT(NaN) right after a
// good SATT returned that state with error 0.
TEST(ArgumentChecks, NaNIsNeverAnsweredFromTheSaturationCache) {
  ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
  const CompVec z = testing::PureComposition();
  Out good, bad;
  Satt(280.0, z, good);
  // Without a good state before it, the NaN call would have nothing cached to return and the test
  // would prove nothing.
  ASSERT_EQ(good.ierr, 0) << good.herr;
  // Neither the cached pressure nor zero, so the zero expected below can only have been written by
  // the refused call.
  bad.P = -1.0;
  Satt(kNaN, z, bad);
  EXPECT_EQ(bad.ierr, kInputNotFinite);
  EXPECT_EQ(bad.P, 0.0);  // a refusal returns no values, the cached state's least of all
}

TEST(ArgumentChecks, BlendRoutinesRefuseCompositionsThatAreNone) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  // Components count from 1, so the changes below touch elements 1 and 2; the braces set all of
  // negative to zero first.
  CompVec over = z, negative{}, not_a_number = z;
  // Raises the sum from 1 to 1.2 with no fraction negative.
  over[1] += 0.2;
  // 1.1 - 0.1 is still 1, so the sum is right and only the sign of the second fraction can be
  // refused.
  negative[1] = 1.1, negative[2] = -0.1;
  // A NaN fraction makes the sum NaN, which is not one; it is expected under the error for the
  // sum, not the one for values that are not finite.
  not_a_number[2] = kNaN;
  const std::string sum =
      "The composition of the mixture does not sum to one, further calculation of properties will result in "
      "erroneous values or failure of the routines and/or DLL.";
  const std::string neg = "The composition of the mixture holds a negative mole fraction.";
  // Holds no expected error, because each routine is run against all three bad compositions, 12
  // refusals in all.
  struct Case {
    const char* tag;
    std::function<void(const CompVec&, Out&)> call;
  };
  // The other arguments are ordinary, as the last call of each case shows by passing with the same
  // ones.
  const std::vector<Case> calls = {
      {"TPFLSH", [](const CompVec& c, Out& o) { Tp(300.0, 1000.0, c, o); }},
      {"PHFLSH", [](const CompVec& c, Out& o) { Ph(1000.0, 30000.0, c, o); }},
      {"SATT", [](const CompVec& c, Out& o) { Satt(280.0, c, o); }},
      {"TRNPRP", [](const CompVec& c, Out& o) { Trn(300.0, 1.0, c, o); }},
  };
  for (const Case& c : calls) {
    // The spelled-out tuple fixes the element type of the list; the two braced entries after it
    // are converted to that type.
    for (const auto& [comp, number, text] : {std::tuple{over, kCompositionSumNotOne, sum},
                                             {negative, kNegativeMoleFraction, neg},
                                             {not_a_number, kCompositionSumNotOne, sum}}) {
      Out o;
      LeaveAnotherError(z, o);
      c.call(comp, o);
      EXPECT_EQ(o.ierr, number) << c.tag;
      EXPECT_EQ(setup_test::trimmed(o.herr), Message(c.tag, number, text)) << c.tag;
    }
    // The blend's own composition passes.
    Out o;
    c.call(z, o);
    // Allows a number below the stopping errors, since the point is only that the composition is
    // not refused.
    EXPECT_LT(o.ierr, kFirstStoppingError) << c.tag << ": " << o.herr;
  }
}

}  // namespace
}  // namespace valmeko
