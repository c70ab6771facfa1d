// The error record: clearing, suppression, the pending error, ERRKEEP and NUM2TXT.
#include "library/services/errors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "library/error_sentinel.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "platform/console.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// Messages are blank-padded to kMessageLength, so a cleared message is a full field of blanks, not
// an empty string.
const std::string kBlank(kMessageLength, ' ');
// The text Set produces for the SATT tag, whose first value is 300.0. It has no padding, so tests
// trim a message before comparing.
const std::string kSatt300 =
    "[SATT error 124] Iteration for saturation state did not converge for T = 300.000 K.";

// The error record, its texts and the flags are globals, so each test starts from a default
// record, a nesting counter of 0 and printing off. The counter and the print switch are also reset
// afterwards, because a raised counter would silence messages in tests outside this fixture.
class ErrorRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    ERRCMN = ErrCmn{};
    ERRTXT = ErrTxt{};
    FLASHFLAGS.nesting = 0;
    LIBFLAGS.printswitch = 0;
  }
  void TearDown() override {
    FLASHFLAGS.nesting = 0;
    LIBFLAGS.printswitch = 0;
  }
  // Records `number` with the tag as its only varying part.
  void Set(int number, const std::string& tag, double marker = 0.0) {
    // The argument after the number is the sub-code, then come the tag, the second text and three
    // values. The third value doubles as the marker that asks for pending, recall or restore
    // handling; 0.0 asks for none.
    ERRSET(number, 0, tag, "", 300.0, 0.0, marker, ierr, herr);
  }
  // Both start with values that no successful call leaves behind, so a test can tell an untouched
  // pair from a written one.
  int ierr = kErrorNotSet;
  std::string herr = "caller";
};

TEST_F(ErrorRecord, ZeroClearsTheNumberAndBlanksTheMessage) {
  Set(kSaturationAtTNotConverged, "SATT");
  // The tag, text and values passed with kNoError are ignored: val1 stays 300.0 from the call
  // before, not 1.0.
  ERRSET(kNoError, 5, "X", "Y", 1.0, 2.0, 3.0, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(herr, kBlank);
  EXPECT_EQ(ERRCMN.ierr, 0);
  EXPECT_EQ(ERRCMN.val1, 300.0);  // the rest of the record stays
  std::string text = "old";
  GETERRMSG(0, text);
  EXPECT_EQ(text, kBlank);
  // The cleared number cannot be formed again.
  text = "old";
  GETERRMSG(kSaturationAtTNotConverged, text);
  EXPECT_EQ(text, "old");
}

TEST_F(ErrorRecord, NestingCounterSuppressesTheText) {
  // A counter above zero stands for a call made inside another routine: the number is still
  // returned and recorded, but no text is formed, and nothing is printed although the print switch
  // is on.
  FLASHFLAGS.nesting = 1;
  LIBFLAGS.printswitch = 1;
  std::istringstream in;
  std::ostringstream out;
  platform::ConsoleRedirect console(in, out);
  Set(kSaturationAtTNotConverged, "SATT");
  EXPECT_EQ(ierr, kSaturationAtTNotConverged);
  EXPECT_EQ(herr, "caller");
  // GETERRMSG obeys the counter as well and leaves its argument alone while it is raised.
  GETERRMSG(kSaturationAtTNotConverged, herr);
  EXPECT_EQ(herr, "caller");
  EXPECT_EQ(out.str(), "");
  // The outer routine forms the text once the counter is down again.
  FLASHFLAGS.nesting = 0;
  LIBFLAGS.printswitch = 0;
  GETERRMSG(kSaturationAtTNotConverged, herr);
  EXPECT_EQ(platform::trim_right(herr), kSatt300);
}

TEST_F(ErrorRecord, ReturnErrorsSettingFormsTextsAlways) {
  // A counter far below zero does not suppress texts; only a raised one does, so a few nested
  // increments would not reach the silent range.
  FLASHFLAGS.nesting = -1000;
  Set(kSaturationAtTNotConverged, "SATT");
  EXPECT_EQ(platform::trim_right(herr), kSatt300);
}

TEST_F(ErrorRecord, NumberNeitherRecordedNorPendingLeavesTheText) {
  Set(kSaturationAtTNotConverged, "SATT");
  std::string text = "mine";
  // The record holds 124 and nothing is pending, so a request for 151 finds no match and must not
  // blank the caller's text.
  GETERRMSG(kIterationNotConverged, text);
  EXPECT_EQ(text, "mine");
}

TEST_F(ErrorRecord, PendingErrorIsReplacedOnlyByALargerNumber) {
  // Traces three marked errors: 151 becomes pending, 124 is smaller and leaves it, 224 is larger
  // and replaces it. When the marker is acted on, val3 is cleared to 0.0.
  Set(kIterationNotConverged, "FIRST", kPendingMarker);
  EXPECT_EQ(ERRCMN.ierrpend, kIterationNotConverged);
  EXPECT_EQ(ERRCMN.val3, 0.0);
  Set(kSaturationAtTNotConverged, "SATT", kPendingMarker);
  // Losing to the pending error affects only the pending slot: the call still returns its own
  // number and text.
  EXPECT_EQ(ierr, kSaturationAtTNotConverged);
  EXPECT_EQ(platform::trim_right(herr), kSatt300);
  EXPECT_EQ(ERRCMN.ierrpend, kIterationNotConverged);
  EXPECT_EQ(ERRCMN.val3, kPendingMarker);  // not acted on: stays in the record
  Set(kDewPointFailed, "SATTP", kPendingMarker);
  EXPECT_EQ(ERRCMN.ierrpend, kDewPointFailed);
  const std::string dew = "[SATTP error 224] Dew point calculation did not converge.";
  EXPECT_EQ(platform::trim_right(ERRTXT.herrpend), dew);

  // A later ordinary error does not touch the pending one; the recall hands it back.
  Set(kIterationNotConverged, "OTHER");
  int recalled = 0;
  std::string text = "before";
  ERRSET(kErrorNotSet, 5, "IGNORED", "IGNORED", 1.0, 1.0, kRecallMarker, recalled, text);  // only the marker counts
  EXPECT_EQ(recalled, kDewPointFailed);
  EXPECT_EQ(platform::trim_right(text), dew);
  EXPECT_EQ(ERRCMN.ierr, kIterationNotConverged);  // the recall records nothing
  EXPECT_EQ(ERRCMN.irecall, 999);
}

TEST_F(ErrorRecord, RecallWithoutPendingErrorLeavesThePair) {
  ierr = kErrorNotSet;
  herr = "keep";
  // With nothing pending the recall marker still takes precedence over the number: 124 is neither
  // returned nor recorded.
  ERRSET(kSaturationAtTNotConverged, 0, "SATT", "", 300.0, 0.0, kRecallMarker, ierr, herr);
  EXPECT_EQ(ierr, kErrorNotSet);
  EXPECT_EQ(herr, "keep");
  EXPECT_EQ(ERRCMN.ierr, 0);
}

TEST_F(ErrorRecord, AfterARecallThePendingTextAnswersItsNumber) {
  ERRSET(kDewPointFailed, 0, "SATTP", "first", 0.0, 0.0, kPendingMarker, ierr, herr);
  // The record and the pending slot now hold the same number with different second texts, so the
  // text returned shows which of the two answered.
  ERRSET(kDewPointFailed, 0, "SATTP", "second", 0.0, 0.0, 0.0, ierr, herr);
  ERRSET(kNoError, 0, "", "", 0.0, 0.0, kRecallMarker, ierr, herr);
  std::string text;
  GETERRMSG(kDewPointFailed, text);
  EXPECT_EQ(platform::trim_right(text), "[SATTP error 224] Dew point calculation did not converge; first");
  // Any further ERRSET ends the window: the record answers again.
  ERRSET(kDewPointFailed, 0, "SATTP", "third", 0.0, 0.0, 0.0, ierr, herr);
  GETERRMSG(kDewPointFailed, text);
  EXPECT_EQ(platform::trim_right(text), "[SATTP error 224] Dew point calculation did not converge; third");
  // The pending number is still answered when the record holds another one.
  ERRSET(kIterationNotConverged, 0, "X", "", 0.0, 0.0, 0.0, ierr, herr);
  // The record holds 151 here, so 224 can only come from the pending slot, which still has
  // "first".
  GETERRMSG(kDewPointFailed, text);
  EXPECT_EQ(platform::trim_right(text), "[SATTP error 224] Dew point calculation did not converge; first");
}

TEST_F(ErrorRecord, RestoreMarkerHandsBackThePendingText) {
  ERRSET(kIterationNotConverged, 3, "OUTER", "", 0.0, 0.0, kPendingMarker, ierr, herr);
  const std::string pending = herr;
  herr = "caller";
  // Number and sub-code both match the pending error, so the caller gets the text tagged OUTER
  // although this call says INNER.
  ERRSET(kIterationNotConverged, 3, "INNER", "", 0.0, 0.0, kRestoreMarker, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_EQ(herr, pending);
  EXPECT_EQ(ERRCMN.val3, 0.0);
  EXPECT_EQ(platform::trim_right(ERRTXT.hrout), "INNER");  // still recorded
  // Another sub-code forms its own text.
  ERRSET(kIterationNotConverged, 4, "INNER", "", 0.0, 0.0, kRestoreMarker, ierr, herr);
  EXPECT_EQ(platform::trim_right(herr), "[INNER error 151] Iteration failed to converge.");
  // The marker was not acted on, so it stays in val3, unlike in the matching case above.
  EXPECT_EQ(ERRCMN.val3, kRestoreMarker);
}

TEST_F(ErrorRecord, PendingUnderRaisedCounterKeepsTheCallersText) {
  FLASHFLAGS.nesting = 2;
  herr = "unformed";
  // No text is formed at this depth, so the pending slot takes whatever the caller's message
  // holds, padded to the full field length.
  Set(kIterationNotConverged, "SATT", kPendingMarker);
  EXPECT_EQ(ERRCMN.ierrpend, kIterationNotConverged);
  EXPECT_EQ(ERRTXT.herrpend, platform::fixed("unformed", kMessageLength));
}

TEST_F(ErrorRecord, SecondTextMayBeTheMessageItself) {
  herr = "abc";
  // herr is passed both as the second text and as the output, so ERRSET has to take over the input
  // before it writes the message; otherwise "abc" would be lost.
  ERRSET(kInvalidInput, 0, "FLAGS", herr, 0.0, 0.0, 0.0, ierr, herr);
  EXPECT_EQ(platform::trim_right(herr), "[FLAGS error 601] Invalid input: abc");
}

// Each record's tag and second text fill their fields alone: a shorter text
// after a longer one (and a text cut at the field length) leaves nothing of
// the one before, in the fields and in the text formed from them later.
TEST_F(ErrorRecord, ShorterTextsLeaveNothingOfLongerOnes) {
  // The raised counter keeps messages from being formed, so the loop looks at the stored fields
  // alone.
  FLASHFLAGS.nesting = 1;
  // Twenty characters longer than the field, to force a cut.
  const std::string overlong(kMessageLength + 20, 'w');
  const std::pair<std::string, std::string> records[] = {
      {"ROOTFIND", "a second text"}, {"SATT", ""}, {overlong, overlong}, {"PQ", "x"}, {"", ""}, {"FLAGS", "abc"}};
  for (const auto& [tag, text] : records) {
    ERRSET(kInvalidInput, 0, tag, text, 0.0, 0.0, 0.0, ierr, herr);
    EXPECT_EQ(ERRTXT.hrout, platform::fixed(tag, kMessageLength)) << tag;
    EXPECT_EQ(ERRTXT.hstr2, platform::fixed(text, kMessageLength)) << text;
  }
  FLASHFLAGS.nesting = 0;
  GETERRMSG(kInvalidInput, herr);
  EXPECT_EQ(platform::trim_right(herr), "[FLAGS error 601] Invalid input: abc");
}

TEST_F(ErrorRecord, PrintSwitchPrintsErrorsAndWarningsAsAsked) {
  struct PrintCase {
    int printswitch;
    int number;
    bool printed;
  };
  // A positive switch of 1 prints errors only, -1 prints warnings as well, and 2 leaves a warning
  // unprinted.
  const PrintCase cases[] = {{0, kIterationNotConverged, false},  {1, kIterationNotConverged, true},
                             {1, kReferenceStateNotFound, false}, {-1, kReferenceStateNotFound, true},
                             {-1, kIterationNotConverged, true},  {2, kReferenceStateNotFound, false}};
  for (const PrintCase& c : cases) {
    LIBFLAGS.printswitch = c.printswitch;
    std::istringstream in;
    std::ostringstream out;
    // The streams are made anew for each case, so output from one case cannot pass for that of the
    // next.
    platform::ConsoleRedirect console(in, out);
    Set(c.number, "SETREF");
    if (c.printed) {
      EXPECT_EQ(out.str(), herr + "\n") << c.printswitch << " " << c.number;  // all 255 characters
    } else {
      EXPECT_EQ(out.str(), "") << c.printswitch << " " << c.number;
    }
  }
}

TEST_F(ErrorRecord, PrintSwitchThreePausesForOneLine) {
  for (int printswitch : {3, -3}) {
    LIBFLAGS.printswitch = printswitch;
    // Two lines are supplied so that the one left over shows the pause consumed exactly one.
    std::istringstream in("first\nsecond\n");
    std::ostringstream out;
    platform::ConsoleRedirect console(in, out);
    Set(kIterationNotConverged, "ROOTFIND");
    // Only the leading message is compared; what the pause prints after it is left open.
    EXPECT_EQ(out.str().substr(0, kMessageLength), herr);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "second");
  }
}

struct KeepCase {
  int ierr, ierr2;
  int want_ierr, want_ierr2;
  bool takes_second;
};

// Success ranks below a warning and a warning below an error; on equal rank the first result
// stays. When the second wins, it moves into the first pair and its own pair is cleared to 0 and
// blanks, so the error is not reported twice.
TEST(ErrKeep, KeepsTheMoreImportantResult) {
  constexpr int kWarning = kReferenceStateNotFound;
  constexpr int kOtherWarning = kOtherReferenceNeedsSetref;
  constexpr int kError = kMixingParametersMissing;
  constexpr int kOtherError = kSaturationAtTNotConverged;
  const KeepCase cases[] = {
      {0, kWarning, kWarning, 0, true},                            // a warning beats success
      {kWarning, kOtherWarning, kWarning, kOtherWarning, false},  // a warning does not replace a warning
      {kWarning, kError, kError, 0, true},                        // an error beats a warning
      {0, kError, kError, 0, true},
      {kError, kOtherError, kError, kOtherError, false},  // an existing error is never replaced
      {kError, kWarning, kError, kWarning, false},
      {0, 0, 0, 0, false},
      {kWarning, 0, kWarning, 0, false},
  };
  for (const KeepCase& c : cases) {
    // ERRKEEP changes its arguments in place, so it works on copies and the case keeps its inputs
    // for the failure messages.
    int ierr = c.ierr;
    int ierr2 = c.ierr2;
    std::string herr = "first";
    std::string herr2 = "second";
    ERRKEEP(ierr, ierr2, herr, herr2);
    EXPECT_EQ(ierr, c.want_ierr) << c.ierr << " " << c.ierr2;
    EXPECT_EQ(ierr2, c.want_ierr2) << c.ierr << " " << c.ierr2;
    if (c.takes_second) {
      EXPECT_EQ(herr, platform::fixed("second", kMessageLength));
      EXPECT_EQ(herr2, kBlank);
    } else {
      EXPECT_EQ(herr, "first");
      EXPECT_EQ(herr2, "second");
    }
  }
}

// ifirst and ilast are 1-based and inclusive positions of the number within the padded text.
struct RealTextCase {
  double x;
  std::string trimmed;
  int ifirst, ilast;
};

// Values are shown to six significant digits, which decides the form: 123456 still fits without an
// exponent, while 999999.6 rounds to 1000000 and so moves to 0.100000E+07.
TEST(Num2Txt, RealValues) {
  const RealTextCase cases[] = {
      {300.0, "300.000", 3, 9},
      {123456.0, "123456", 3, 8},  // the full stop of the fixed form dropped
      {0.0, "0", 2, 2},
      {1.5, "1.50000", 3, 9},
      {-300.0, "-300.000", 2, 9},
      {0.1, "0.100000", 2, 9},
      {15.0, "15.0000", 3, 9},
      {0.00001, "0.100000E-04", 2, 13},
      {-2.5e7, "-0.250000E+08", 1, 13},
      {999999.6, "0.100000E+07", 2, 13},  // rounds up out of the fixed range
  };
  for (const RealTextCase& c : cases) {
    int ifirst = 0;
    int ilast = 0;
    std::string text;
    NUM2TXT(c.x, 0, 0, ifirst, ilast, text);
    EXPECT_EQ(text.size(), kNumberTextLength) << c.x;
    EXPECT_EQ(ifirst, c.ifirst) << c.x << " '" << text << "'";
    EXPECT_EQ(ilast, c.ilast) << c.x << " '" << text << "'";
    // Turns the 1-based inclusive range into an offset and a length: for 300.0, positions 3 to 9
    // become offset 2 and length 7, "300.000".
    EXPECT_EQ(text.substr(ifirst - 1, ilast - ifirst + 1), c.trimmed) << c.x;
  }
}

TEST(Num2Txt, IntegersStandRightAdjustedInTwelve) {
  // The number ends in column 12 and a blank follows. For integers ilast marks the column where
  // the number begins, 12 for 3 and 9 for -100, while ifirst is 2 throughout. The smallest int is
  // written as a difference because 2147483648 does not fit an int literal.
  const std::tuple<int, std::string, int> cases[] = {
      {3, "           3 ", 12}, {-100, "        -100 ", 9}, {0, "           0 ", 12},
      {2147483647, "  2147483647 ", 3}, {-2147483647 - 1, " -2147483648 ", 2}};
  for (const auto& [value, text_wanted, ilast_wanted] : cases) {
    int ifirst = 0;
    int ilast = 0;
    std::string text;
    // The third argument, 1, selects the integer form, so the real value 1.0 must have no
    // influence on the text.
    NUM2TXT(1.0, value, 1, ifirst, ilast, text);
    EXPECT_EQ(text, text_wanted);
    EXPECT_EQ(ifirst, 2);
    EXPECT_EQ(ilast, ilast_wanted);
  }
}

TEST(Retarg, HandsBackItsArgument) {
  double x = 2.5;
  // Comparing addresses proves that a reference to the argument itself comes back; a copy with an
  // equal value would fail.
  EXPECT_EQ(&RETARG(x), &x);
  EXPECT_EQ(x, 2.5);
}

}  // namespace
}  // namespace valmeko
