// Input codes: normalisation of the two letters, the values swapped with them
// and the invalid codes.
#include "library/flash/input_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "library/error_sentinel.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

// One row gives a code as passed in, the two letters expected back, and whether the two values
// must change places with them.
struct Case {
  std::string code, ncode;
  bool swapped;
};

// Every non-canonical pair and a few canonical ones.
const Case kCases[] = {
    {"pt", "TP", true},  {"DT", "TD", true},  {"PD", "DP", true},  {"EP", "PE", true},  {"HP", "PH", true},
    {"SP", "PS", true},  {"ET", "TE", true},  {"HT", "TH", true},  {"ST", "TS", true},  {"ED", "DE", true},
    {"HD", "DH", true},  {"SD", "DS", true},  {"ES", "SE", true},  {"HS", "SH", true},  {"QT", "TQ", true},
    {"QP", "PQ", true},  {"QD", "DQ", true},  {"tp", "TP", false}, {"dp", "DP", false}, {"PH", "PH", false},
    {"TQ", "TQ", false}, {"SH", "SH", false}, {"PQ", "PQ", false}, {"DHxyz", "DH", false},
};

// The inputs 1.5 and 2.5 differ, so an exchange shows: "pt" becomes "TP" with a2 = 2.5 and b2 =
// 1.5, while "tp" only changes case and keeps 1.5, 2.5. "DHxyz" passes as "DH" because letters
// after the second do not count.
TEST(GetInputs, NormalisesTheCodeAndSwapsTheValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    std::string ncode, herr;
    char c1 = 0, c2 = 0;
    int k1 = 0, k2 = 0, ierr = kErrorNotSet;
    double a2 = 0, b2 = 0, T = 0, D = 0, P = 0;
    GETINPUTS(c.code, ncode, c1, c2, k1, k2, 1.5, 2.5, a2, b2, T, D, P, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_EQ(ncode, c.ncode);
    EXPECT_EQ(c1, c.ncode[0]);
    EXPECT_EQ(c2, c.ncode[1]);
    EXPECT_EQ(a2, c.swapped ? 2.5 : 1.5);
    EXPECT_EQ(b2, c.swapped ? 1.5 : 2.5);
  }
}

TEST(GetInputs, LetterCodesAndGivenTemperatureDensityPressure) {
  std::string ncode, herr;
  char c1 = 0, c2 = 0;
  int k1 = 0, k2 = 0, ierr = 0;
  double a2 = 0, b2 = 0, T = 0, D = 0, P = 0;
  GETINPUTS("pt", ncode, c1, c2, k1, k2, 101.325, 300.0, a2, b2, T, D, P, ierr, herr);
  // k1 and k2 are the letters' places in the alphabet, in normalised order: T is 20 and P is 16
  // although "pt" names P first.
  EXPECT_EQ(k1, 20);
  EXPECT_EQ(k2, 16);
  EXPECT_EQ(T, 300.0);
  EXPECT_EQ(P, 101.325);
  GETINPUTS("PD", ncode, c1, c2, k1, k2, 500.0, 10.0, a2, b2, T, D, P, ierr, herr);
  EXPECT_EQ(ncode, "DP");
  EXPECT_EQ(D, 10.0);
  EXPECT_EQ(P, 500.0);
  EXPECT_EQ(T, 300.0);
  GETINPUTS("SH", ncode, c1, c2, k1, k2, 50.0, 2e4, a2, b2, T, D, P, ierr, herr);
  EXPECT_EQ(k1, 19);
  EXPECT_EQ(k2, 8);
  EXPECT_EQ(T, 300.0);
  // D and P still hold 10 and 500 from the call before, so the zeros show that values the code
  // does not give are reset.
  EXPECT_EQ(D, 0.0);
  EXPECT_EQ(P, 0.0);
}

TEST(GetInputs, InvalidCodes) {
  FLASHFLAGS.nesting = 0;
  // E and H are valid letters but not as a pair. The explicit length 3 keeps the embedded null,
  // which would otherwise end the string after T.
  const std::string kInvalid[] = {"XY", "he", "EH", "TZ", std::string("T\0P", 3), "T"};
  for (const std::string& code : kInvalid) {
    std::string ncode, herr;
    char c1 = 0, c2 = 0;
    int k1 = 0, k2 = 0, ierr = 0;
    // T starts at 0, so the 300 checked below must come from the failing call itself.
    double a2 = 0, b2 = 0, T = 0, D = 1, P = 1;
    GETINPUTS(code, ncode, c1, c2, k1, k2, 1.0, 2.0, a2, b2, T, D, P, ierr, herr);
    EXPECT_EQ(ierr, kInvalidInput) << code;
    EXPECT_EQ(T, 300.0);
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
  }
  std::string ncode, herr;
  char c1 = 0, c2 = 0;
  int k1 = 0, k2 = 0, ierr = 0;
  double a2 = 0, b2 = 0, T = 0, D = 0, P = 0;
  GETINPUTS("XY", ncode, c1, c2, k1, k2, 1.0, 2.0, a2, b2, T, D, P, ierr, herr);
  // Trailing blanks are cut before comparing; a wholly blank text would give npos + 1 = 0 and so
  // an empty string.
  EXPECT_EQ(herr.substr(0, herr.find_last_not_of(' ') + 1), "[GETINPUTS error 601] Invalid input: XY");
}

}  // namespace
}  // namespace valmeko
