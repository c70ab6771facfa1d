// Messages as the table forms them, through the error service.
#include "library/services/message_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "library/error_sentinel.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/message_table_entries.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// One call of ERRSET and the message it must form. The number and the sub-code jerr together
// choose the text; tag, text2 and the three values are what the text may draw on, and many texts
// use only some of them.
struct MessageCase {
  int ierr;
  int jerr;
  std::string tag;
  std::string text2;
  double v1, v2, v3;
  std::string expected;  // without trailing blanks
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe the
// parameter of a failing case. Without it the struct would be shown as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << c.ierr << " sub-code " << c.jerr << " tag \"" << c.tag << "\" text \"" << c.text2 << "\"";
}

class MessageTable : public ::testing::TestWithParam<MessageCase> {
 protected:
  // The error record and the flags are globals shared by all tests in the program, so each test
  // starts by clearing them. The nesting counter matters most: while it is above zero ERRSET
  // records the error but forms no text, and a count left over from elsewhere would make the
  // message tests fail.
  void SetUp() override {
    ERRCMN = ErrCmn{};
    ERRTXT = ErrTxt{};
    FLASHFLAGS.nesting = 0;
    LIBFLAGS.printswitch = 0;
  }
};

// Runs once for each row of kMessages. Both outputs start with values that no row expects, so the
// checks hold only if ERRSET writes them. The message comes back padded with blanks to
// kMessageLength, which is why its size is checked first and the blanks are trimmed before the
// comparison.
TEST_P(MessageTable, FormsTheTableText) {
  const MessageCase& c = GetParam();
  int ierr = kErrorNotSet;
  std::string herr = "untouched";
  ERRSET(c.ierr, c.jerr, c.tag, c.text2, c.v1, c.v2, c.v3, ierr, herr);
  EXPECT_EQ(ierr, c.ierr);
  EXPECT_EQ(herr.size(), kMessageLength);
  EXPECT_EQ(platform::trim_right(herr), c.expected);
  // The text can be formed again from the record.
  std::string again;
  // again starts empty and GETERRMSG receives only the number, so the tag, texts and values must
  // come from what ERRSET recorded. The comparison is with herr untrimmed, so the padding must
  // match too.
  GETERRMSG(c.ierr, again);
  EXPECT_EQ(again, herr);
}

// The rows also fix how values print: six significant digits, as in 300.000 or 0.500000, with an
// exponent for small ones, so 0.001 becomes 0.100000E-02. An upper limit of 0 prints as NA. The
// sign of the number does not alone decide between error and warning: temperature sub-code 4 says
// "error 1" for either sign, while -1 with sub-code 7 says "warning -1". State checks say
// "warning" for both signs. A sub-code may select a text, as 101 does for a mixture file, or be
// printed in it, as component 2 is.
const MessageCase kMessages[] = {
    {kSaturationAtTNotConverged, 0, "SATT", "", 300.0, 0.0, 0.0,
     "[SATT error 124] Iteration for saturation state did not converge for T = 300.000 K."},
    // The entry names its routine whatever tag was recorded.
    {kSaturationAtTNotConverged, 0, "SATP", "", 300.0, 0.0, 0.0,
     "[SATT error 124] Iteration for saturation state did not converge for T = 300.000 K."},
    {kIterationNotConverged, 0, "MINEIGEN", "", 0.0, 0.0, 0.0, "[MINEIGEN error 151] Iteration failed to converge."},
    {kSinglePhaseFlashNotConverged, 0, "TP", "", 300.0, 1.5, 0.0,
     "[TPFLSH error 248] Single-phase iteration did not converge for T = 300.000 K and P = 1.50000 MPa."},
    // A letter without a unit: two blanks after the first value, one after the second.
    {kSinglePhaseFlashNotConverged, 0, "TQ", "", 300.0, 0.5, 0.0,
     "[TQFLSH error 248] Single-phase iteration did not converge for T = 300.000 K and Q = 0.500000 ."},
    {kInputOutsideLimits, 0, "TP", "P", 15.0, 0.1, 0.0,
     "[TPFLSH error 17] Input value of 15.0000 MPa for P is outside limits: Pmin = 0.100000 MPa and "
     "Pmax = NA MPa."},
    {kInputOutsideLimits, 0, "PH", "h", -5.0, 100.0, 2000.0,
     "[PHFLSH error 17] Input value of -5.00000 J/mol for h is outside limits: hmin = 100.000 J/mol and "
     "hmax = 2000.00 J/mol."},
    // The enthalpy-entropy flash's h is its first letter: the unit is the letter's own.
    {kInputOutsideLimits, 0, "HS", "H", 1918.64, 5008.24, 0.0,
     "[HSFLSH error 17] Input value of 1918.64 J/mol for H is outside limits: Hmin = 5008.24 J/mol and "
     "Hmax = NA J/mol."},
    {kQualityOutOfRange, 0, "PQ", "", 1.5, 0.0, 0.0,
     "[PQFLSH error 19] Input quality is out of range (quality must be between 0 and 1): q = 1.50000"},
    {kMinimumAboveIirReference, 1, "NBP", "", 300.0, 0.0, 0.0,
     "[SETUP warning 22] Minimum temperature for component 1 is greater than IIR reference temperature: "
     "Tmin = 300.000 K, Tref = 273.15 K; will use default: NBP"},
    {kNoLiquidRoot, 0, "TH", "h", 100.0, 200.0, 250.0,
     "[THFLSH error 238] No root exists in the liquid phase for the input temperature 250.000 K; h = "
     "100.000 and hmin = 200.000 J/mol."},
    // Limit messages: the tag and the entry's word in front, the closing ";" made a full stop.
    {kDensityOutOfRange, 1, "TPRHO", "", -1.0, 0.0, 0.0, "[TPRHO error 2] Density below zero: D = -1.00000 mol/L."},
    {kDensityOutOfRange, 1, "", "", -1.0, 0.0, 0.0, " Density below zero: D = -1.00000 mol/L;"},
    {kDensityOutOfRange, 1, "     ", "", -1.0, 0.0, 0.0, " Density below zero: D = -1.00000 mol/L;"},
    {kTemperatureOutOfRange, 4, "TPFLSH", "below", 10.0, 20.0, 0.0,
     "[TPFLSH error 1] Temperature below triple-point or minimum temperature: T = 10.0000 K, "
     "Tmin = 20.0000 K."},
    {-kTemperatureOutOfRange, 4, "TPFLSH", "below", 10.0, 20.0, 0.0,
     "[TPFLSH error 1] Temperature below triple-point or minimum temperature: T = 10.0000 K, "
     "Tmin = 20.0000 K."},
    {-kTemperatureOutOfRange, 7, "SATT", "", 600.0, 500.0, 0.0,
     "[SATT warning -1] Temperature above upper limit: T = 600.000 K, Tmax = 500.000 K."},
    {kTemperatureOutOfRange, 8, "SATT", "", 800.0, 500.0, 0.0,
     "[SATT error 1] Temperature above 1.5x(upper limit): T = 800.000 K, Tmax = 500.000 K."},
    {-kPressureOutOfRange, 2, "SATP", "below", 0.001, 0.002, 0.0,
     "[SATP warning -4] Pressure below triple-point pressure: P = 0.100000E-02 MPa, Ptrp = 0.200000E-02 MPa."},
    {kPressureOutOfRange, 7, "TPRHO", "", 300.0, 100.0, 0.0,
     "[TPRHO error 4] Pressure above 2x(upper limit): P = 300.000 MPa, Pmax = 100.000 MPa."},
    {kCompositionOutOfRange, 3, "LIMITX", "-0.1", 1.1, 0.0, 0.0,
     "[LIMITX error 8] Compositions out of range, xsum = 1.10000 mol frac, x(i) = -0.1"},
    // The solid-phase body never takes a tag, so it keeps its ";".
    {kInSolidPhase, 2, "TPRHO", "", 0.0, 0.0, 0.0, " Inputs are within the solid phase;"},
    // An empty second text at the end: the ";" becomes a full stop.
    {kDensityNotConverged, 0, "TPRHO", "", 0.0, 0.0, 0.0, "[TPRHO error 213] Density iteration did not converge."},
    {kDensityNotConverged, 0, "TPRHO", "T = 5", 0.0, 0.0, 0.0,
     "[TPRHO error 213] Density iteration did not converge; T = 5"},
    // Sub-code conditions.
    {kFileOpenFailed, 101, "SETMIX", "R410A.MIX", 0.0, 0.0, 0.0,
     "[SETMIX error 101] Error in opening mixture file: R410A.MIX"},
    {kFileOpenFailed, 2, "fluids\\R32.FLD", "", 0.0, 0.0, 0.0,
     "[SETUP error 101] Error in opening file for component 2: filename = fluids\\R32.FLD"},
    {kFileError, 3, "R32", "", 0.0, 0.0, 0.0,
     "[SETUP error 102] Error in file or premature end of file for component 3: R32"},
    {kFileError, 3, "R32", "invalid number \"x\" in file R32.FLD, line 6", 0.0, 0.0, 0.0,
     "[SETUP error 102] Error in file or premature end of file for component 3: R32 (invalid number \"x\" in file "
     "R32.FLD, line 6)"},
    {kFileError, 102, "R32", "", 0.0, 0.0, 0.0, "[SETUP error 102] Error in file or premature end of file"},
    {kModelNotFound, 103, "FEQ", "", 0.0, 0.0, 0.0,
     "[SETUP error 105] Selected equation (FEQ) not found for component #3"},
    {kModelNotFound, 2, "FEQ", "R32.FLD", 0.0, 0.0, 0.0,
     "[SETUP error 105] Selected equation of state (FEQ) not found for component 2: R32.FLD"},
    {kFluidNameCount, 2, "SETFLUIDS", "", 0.0, 0.0, 0.0, "[SETFLUIDS error 109] Insufficient fluid names; n=2."},
    {kFluidNameCount, -1, "SETFLUIDS", "R32|R125", 0.0, 0.0, 0.0,
     "[SETFLUIDS error 109] Too many fluid names; additional text sent to routine: R32|R125"},
    {-kMixingParametersMissing, 10, "", "", 0.0, 0.0, 0.0,
     "[SETUP warning -117] Mixture data have not been fitted for one or more binary pairs in the specified "
     "mixture; the mixing parameters have been estimated."},
    {kAirNameAmbiguous, 0, "", "", 0.0, 0.0, 0.0,
     "[SETUP warning -114] Entry of \"Air\" for fluid name is ambiguous; the pseudo-pure fluid file "
     "\"Air.ppf\" was read in.  To use air as a mixture, send \"Air.mix\" to the setup routines."},
    {kUnknownModel, 0, "SETUP", "XYZ", 0.0, 0.0, 0.0, "[SETUP error 502] Unknown model specified: XYZ"},
    {-kViscosityInputsOutOfRange, 0, "warning -75", "T too high", 0.0, 0.0, 0.0,
     "[TRNPRP warning -75] Inputs to the viscosity correlation are out of range - results may be in "
     "error; T too high"},
    {kEcsFallbackFailed, 0, "[TRNECS error 73] One or more inputs", "", 0.0, 0.0, 0.0,
     "[TRNPRP warning -510] Pure fluid correlation out of range; attempted to use ECS method, it generated "
     "error: [TRNECS error 73] One or more inputs"},
    {-kNotDefinedForTwoPhase, 0, "warning -810", "", 0.0, 0.0, 0.0,
     "[VALMEKO warning -810] One or more of the input properties is not thermophysically defined for "
     "two-phase states and cannot be calculated."},
    {kStringNotRecognised, 0, "XYZ", "", 0.0, 0.0, 0.0, "[GETENUM error 811] Input string not recognized: XYZ"},
    {kComponentCountOutOfBounds, 0, "PASSCMN", "", 0.0, 0.0, 0.0,
     "[PASSCMN error 113] Number of components out of bounds."},
    {kInvalidInput, 0, "PASSCMN", "ABC", 0.0, 0.0, 0.0, "[PASSCMN error 601] Invalid input: ABC"},
    {kUnitNotAvailable, 0, "UNITCONV", "", 0.0, 0.0, 0.0,
     "[UNITCONV error 610] Requested unit is not available or array indices are out of bounds."},
    {kFileNameRetired, 0, "OLD.FLD", "NEW.FLD", 0.0, 0.0, 0.0,
     "[SETUP error 901] The file name OLD.FLD is no longer valid, please use NEW.FLD instead."},
    {kModelsWaitForSetup, 0, "", "", 0.0, 0.0, 0.0,
     "[SETMOD warning -912] Models specified by a call to SETMOD will not be active till the next call to "
     "SETUP."},
    // State checks, either sign.
    {-kPositiveLogPressureSlope, 0, "TPFLSH", "", 0.0, 0.0, 0.0,
     "[CHECKSTATE warning -710] State appears to be two-phase:  TPFLSH"},
    {kPositiveLogPressureSlope, 0, "TPFLSH", "", 0.0, 0.0, 0.0,
     "[CHECKSTATE warning 710] State appears to be two-phase:  TPFLSH"},
    {kBetweenAncillaryDensities, 0, "X", "", 0.0, 0.0, 0.0,
     "[CHECKSTATE warning 700] State appears to be two-phase:  X"},
    {-kLastStateCheck, 0, "X", "", 0.0, 0.0, 0.0, "[CHECKSTATE warning -720] State appears to be two-phase:  X"},
    // Generic forms take precedence over every entry.
    {kSaturationAtTNotConverged, kGenericErrorSubcode, "MYROUTINE", "my own words", 300.0, 0.0, 0.0,
     "[MYROUTINE error 124] my own words"},
    {-(kTemperatureOutOfRange + kPressureOutOfRange), kGenericWarningSubcode, "MYROUTINE", "careful", 0.0, 0.0, 0.0,
     "[MYROUTINE warning -5] careful"},
    {kDensityOutOfRange, kGenericErrorSubcode, "TPRHO", "x", -1.0, 0.0, 0.0, "[TPRHO error 2] x"},
    {kPositiveLogPressureSlope, kGenericWarningSubcode, "CHK", "odd", 0.0, 0.0, 0.0, "[CHK warning 710] odd"},
};

// Builds a readable test name for each row. GoogleTest accepts only letters, digits and
// underscores in such names, so signs have to be spelled as letters: W stands for a negative
// number, E for the others, and "m" marks a negative sub-code.
INSTANTIATE_TEST_SUITE_P(Entries, MessageTable, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           const MessageCase& c = info.param;
                           std::string name(c.ierr < 0 ? "W" : "E");
                           name.append(std::to_string(std::abs(c.ierr)));
                           name.append(c.jerr < 0 ? "_subm" : "_sub").append(std::to_string(std::abs(c.jerr)));
                           // The index keeps names unique, as GoogleTest requires. The first two
                           // rows share number 124 and sub-code 0, and differ only as E124_sub0_0
                           // and E124_sub0_1.
                           return name.append("_").append(std::to_string(info.index));
                         });

// Takes over the clearing in SetUp for tests that run once, without a parameter. Such tests must
// not call GetParam(), since there is no row behind them.
class UnlistedMessage : public MessageTable {};

// A number or sub-code without a text leaves the caller's message as it was.
TEST_F(UnlistedMessage, LeavesTheMessageUnchanged) {
  // Several of these numbers do have a text under another sub-code: temperature has one for 4, 7
  // and 8 but not for 6, and the solid phase has one for 2 but not for 1. The last two pairs lie
  // just outside the range of state checks, one below its first number and one above its last.
  const std::tuple<int, int> cases[] = {{kTemperatureOutOfRange, 6},       {kDensityOutOfRange, 3},
                                        {kMixingParametersMissing, 5},     {5, 0},
                                        {-kMixingParametersMissing, 1},    {kInSolidPhase, 1},
                                        {kFirstStateCheck - 1, 0},         {kLastStateCheck + 1, 0}};
  for (const auto& [number, sub] : cases) {
    int ierr = 0;
    std::string herr = "caller's text";
    ERRSET(number, sub, "TAG", "", 1.0, 2.0, 3.0, ierr, herr);
    // The error itself is still reported. Only the text is missing, so a caller has to judge by
    // ierr and not by whether the message changed.
    EXPECT_EQ(ierr, number);
    EXPECT_EQ(herr, "caller's text") << number << " sub-code " << sub;
  }
}

// Trailing blanks count as part of the tag, because its length is recorded as passed. A tag made
// only of blanks is another matter: the density rows in kMessages show it treated like an empty
// one.
TEST_F(UnlistedMessage, TagAtItsRecordedLengthKeepsItsBlanks) {
  int ierr = 0;
  std::string herr;
  // A 255-character tag fills the message: nothing of the table text fits.
  ERRSET(kIterationNotConverged, 0, platform::fixed("MINEIGEN", kMessageLength), "", 0.0, 0.0, 0.0, ierr, herr);
  // The opening bracket takes one place, so 254 of the tag's 255 characters fit: MINEIGEN and 246
  // blanks.
  EXPECT_EQ(herr, platform::fixed("[MINEIGEN", kMessageLength));
  // A tag with a few trailing blanks keeps them.
  ERRSET(kIterationNotConverged, 0, "SATT  ", "", 0.0, 0.0, 0.0, ierr, herr);
  // Three blanks stand before "error": two from the tag and one from the table text.
  EXPECT_EQ(platform::trim_right(herr), "[SATT   error 151] Iteration failed to converge.");
}

// Cutting happens at two points. A tag or text is limited when it is recorded, and the finished
// message is limited again, since the parts together can still be too long.
TEST_F(UnlistedMessage, OverlongTextsAreCutAt255) {
  int ierr = 0;
  std::string herr;
  const std::string long_text(400, 'x');
  ERRSET(kInvalidInput, 0, long_text, long_text, 0.0, 0.0, 0.0, ierr, herr);
  // One bracket and 254 letters make 255; the rest of the tag and the whole table text are lost.
  EXPECT_EQ(herr, std::string(1, '[').append(254, 'x'));
  // The recorded tag length is cut as well, from 400 to 255, so it agrees with the text that was
  // kept.
  EXPECT_EQ(ERRCMN.lenrout, 255);
  ERRSET(kInvalidInput, 0, "PASSCMN", long_text, 0.0, 0.0, 0.0, ierr, herr);
  EXPECT_EQ(herr.size(), kMessageLength);
  EXPECT_EQ(herr.substr(0, 35), "[PASSCMN error 601] Invalid input: ");
  // The heading and the fixed words take 35 characters, which leaves 255 - 35 = 220 for the text.
  EXPECT_EQ(herr.substr(35), std::string(220, 'x'));
}

// Every pattern names only known items, and no two entries answer the same number and sub-code.
TEST(MessageTableEntries, PatternsAreWellFormed) {
  using namespace message_table;
  // The names a pattern may put between braces. An item added to the table's patterns has to be
  // added here as well, or this test fails.
  const std::set<std::string_view> items = {"TAG", "TAG1", "TAG2", "TEXT2", "V1", "V2", "V3",
                                            "SUB", "SUBM", "NUM", "UNIT1", "UNIT2", "WHERE"};
  // Walks through the pattern from one opening brace to the next. For "{TAG1}" at position 0 the
  // closing brace is at 5, so the name is the 5 - 0 - 1 = 4 characters from position 1.
  auto check = [&](std::string_view pattern) {
    std::size_t pos = 0;
    while ((pos = pattern.find('{', pos)) != std::string_view::npos) {
      const std::size_t close = pattern.find('}', pos);
      // Must be an ASSERT, which leaves the lambda at once. With no closing brace, close + 1 would
      // wrap round to 0 and the search would start over without end.
      ASSERT_NE(close, std::string_view::npos) << pattern;
      EXPECT_TRUE(items.count(pattern.substr(pos + 1, close - pos - 1))) << pattern;
      pos = close + 1;
    }
  };
  // Declared outside the loops so that duplicates between the two lists are found as well as those
  // within one. The rule is part of the key, so one number and sub-code may appear again under a
  // different rule.
  std::set<std::tuple<int, int, int>> seen;
  for (auto entries : {StateEntries(), ServiceEntries()}) {
    for (const MessageEntry& e : entries) {
      check(e.pattern);
      EXPECT_EQ(e.pattern.substr(0, 1), "[") << e.number;
      // insert gives false in second when the key is already there, which is how a duplicate is
      // noticed.
      EXPECT_TRUE(seen.insert({e.number, static_cast<int>(e.rule), e.subcode}).second) << e.number;
    }
  }
  // Limit bodies are checked for their items only. They carry no opening bracket of their own,
  // because the heading with the tag is put in front when the message is formed, and without a tag
  // the body stands alone.
  for (const LimitEntry& e : LimitEntries()) check(e.body);
  check(kStateCheckPattern);
}

}  // namespace
}  // namespace valmeko
