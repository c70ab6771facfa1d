/*
 * Pins down how a loosely typed fluid name becomes a file to open. FLDALIAS rewrites the file
 * argument in place, leaves a second candidate in SETUPSTR.hlookup and records a name per
 * component in SETUPSTR.hlooked, so the tests check the argument and that shared state together.
 * One helper runs both the hand-written cases and a sweep over the synonym table, whose order and
 * spelling have a test of their own.
 */
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "library/setup/setup_blocks.h"
#include "library/setup/synonyms.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

TEST(Upcase, TurnsLettersOnlyAndCutsAtNul) {
  // The length 9 counts five letters, the NUL and "xyz"; without it the string would end at the
  // NUL and the cut would go untested.
  EXPECT_EQ(UPCASE(std::string("r134a\0xyz", 9)), platform::fixed("R134A", 255));
  EXPECT_EQ(UPCASE("  mixed Case-1,\xe9"),
            platform::fixed("  MIXED CASE-1,\xe9", 255));  // leading blanks, accents kept
  // The result is 255 characters wide whatever the input: 300 letters are cut to 255, and an empty
  // name gives 255 blanks.
  EXPECT_EQ(UPCASE(std::string(300, 'a')), std::string(255, 'A'));
  EXPECT_EQ(UPCASE(""), std::string(255, ' '));
}

struct AliasCase {
  const char* given;
  const char* file;    // the file-name argument afterwards
  const char* lookup;  // second candidate ("" when there is none)
  int ierr;
};

// Runs FLDALIAS for component 1 from a state in which the lookup name is stale.
void resolve(const AliasCase& c) {
  // The stale values show that the call itself resets its outputs: "Propane" has no second
  // candidate, so "STALE" must have become "", and a result of 0 must blank the message.
  SETUPSTR.hlookup = "STALE";
  std::string file = c.given;
  int ierr = kErrorNotSet;
  std::string herr = "stale";
  FLDALIAS(1, file, ierr, herr);
  EXPECT_EQ(file, c.file) << c.given;
  EXPECT_EQ(SETUPSTR.hlookup, c.lookup) << c.given;
  EXPECT_EQ(ierr, c.ierr) << c.given;
  if (c.ierr == 0) {
    EXPECT_TRUE(platform::is_blank(herr)) << c.given;
  }
}

// The file argument normally only gains a missing ".FLD" and keeps its folder, while the candidate
// carries no folder: "C:\fluids\c3" gives "C:\fluids\c3.FLD" and "PROPANE.FLD". Air and the
// retired names are the cases where the argument itself is replaced.
TEST(FldAlias, ResolvesLooseNames) {
  const AliasCase cases[] = {
      {"n-Butane", "n-Butane.FLD", "BUTANE.FLD", 0},
      {"R-134a.fld", "R-134a.fld", "R134A.FLD", 0},
      {"C:\\fluids\\c3", "C:\\fluids\\c3.FLD", "PROPANE.FLD", 0},
      {"Propane", "Propane.FLD", "", 0},
      {"PROPANE.FLD", "PROPANE.FLD", "", 0},
      {"Methyl alcohol", "Methyl alcohol.FLD", "METHANOL.FLD", 0},
      {"Steam", "Steam.FLD", "WATER.FLD", 0},
      {"H2O", "H2O.FLD", "WATER.FLD", 0},
      {"W", "W.FLD", "WATER.FLD", 0},
      {"b", "b.FLD", "BUTANE.FLD", 0},
      {"R-1140", "R-1140.FLD", "VINYLCHLORIDE.FLD", 0},
      {"trans-2-butene", "trans-2-butene.FLD", "T2BUTENE.FLD", 0},
      {"Sulfur hexafluoride", "Sulfur hexafluoride.FLD", "SF6.FLD", 0},
      {"Dodecamethylcyclohexasiloxane.fld", "Dodecamethylcyclohexasiloxane.fld", "D6.FLD", 0},
      {"iso-butane", "iso-butane.FLD", "ISOBUTAN.FLD", 0},
      {"C4I", "C4I.FLD", "ISOBUTAN.FLD", 0},
      // Seven hyphens: six punctuation rounds leave the last one.
      {"a-b-c-d-e-f-g-h", "a-b-c-d-e-f-g-h.FLD", "ABCDEFG-H.FLD", 0},
      // Isomers: the file name itself is left as given.
      {"R1234ze(E)", "R1234ze(E)", "R1234ZEE.FLD", 0},
      {"fluids\\r1336mzz(z).fld", "fluids\\r1336mzz(z).fld", "R1336MZZZ.FLD", 0},
      // Parentheses that are not an isomer name are removed like any punctuation.
      {"R1233zd(E", "R1233zd(E.FLD", "R1233ZDE.FLD", 0},
      // Air: the pseudo-pure fluid file, keeping the folder.
      {"Air", "AIR.PPF", "AIR.PPF", kAirNameAmbiguous},
      {"c:\\data\\aIr.FLD", "c:\\data\\AIR.PPF", "AIR.PPF", kAirNameAmbiguous},
      {"air.ppf", "air.ppf", "", 0},
      // Retired names.
      {"R1234ze", "R1234ZEE.FLD", "R1234ZEE.FLD", kFileNameRetired},
      {"dir\\r-1336mzz.fld", "dir\\R1336MZZZ.FLD", "R1336MZZZ.FLD", kFileNameRetired},
  };
  for (const auto& c : cases) resolve(c);
}

// Adding or removing a synonym means changing the count for its length here too. A 20-character
// name falls in group 17 and is counted in sizes[16].
TEST(Synonyms, GroupedByAscendingLength) {
  // Synonyms per name length 1..16, then those of 17 and more characters.
  constexpr std::array<std::size_t, 17> kGroupSizes = {6, 16, 11, 1, 4, 2, 3, 3, 9, 5, 2, 11, 7, 10, 8, 4, 14};
  std::array<std::size_t, 17> sizes{};
  std::size_t previous = 0;
  for (const auto& synonym : kSynonyms) {
    const std::size_t group = std::min(synonym.given.size(), kLongNameGroup);
    EXPECT_GE(group, previous) << synonym.given;
    previous = group;
    ++sizes[group - 1];
    // Synonyms must be stored in upper case. UPCASE pads to 255 characters, so a plain comparison
    // with the shorter entry would fail.
    EXPECT_TRUE(platform::same_text(UPCASE(std::string(synonym.given)), synonym.given));
  }
  EXPECT_EQ(sizes, kGroupSizes);
}

// A name listed twice with different files would fail here, since one call can give only one
// candidate.
TEST(FldAlias, EverySynonymGivesItsFile) {
  for (const auto& synonym : kSynonyms) {
    const std::string given(synonym.given);
    const std::string lookup = std::string(synonym.name) + ".FLD";
    // The temporary strings behind these pointers last until resolve returns, which is long enough
    // because it keeps none of them.
    resolve({given.c_str(), (given + ".FLD").c_str(), lookup.c_str(), 0});
  }
}

TEST(FldAlias, Messages) {
  std::string file = "Air";
  int ierr = 0;
  std::string herr;
  FLDALIAS(1, file, ierr, herr);
  EXPECT_EQ(platform::trim_right(herr),
            "[SETUP warning -114] Entry of \"Air\" for fluid name is ambiguous; the pseudo-pure fluid file \"Air.ppf\" "
            "was read in.  To use air as a mixture, send \"Air.mix\" to the setup routines.");

  // Given with an extension here and without one below, the retired name is quoted bare in both
  // messages.
  file = "R1234ZE.fld";
  FLDALIAS(1, file, ierr, herr);
  EXPECT_EQ(platform::trim_right(herr),
            "[SETUP error 901] The file name R1234ZE is no longer valid, please use R1234ZEE instead.");
  file = "R1336MZZ";
  FLDALIAS(1, file, ierr, herr);
  EXPECT_EQ(platform::trim_right(herr),
            "[SETUP error 901] The file name R1336MZZ is no longer valid, please use R1336MZZZ instead.");
}

struct LookedUpCase {
  const char* given;
  const char* looked_up;
};

TEST(FldAlias, RecordsTheLookedUpNameOfTheComponent) {
  const LookedUpCase cases[] = {
      {"n-Butane", "BUTANE.FLD"},          // the canonical name when it differs
      {"fluids\\Propane", "Propane.FLD"},  // else the given name without its folder
      {"fluids\\air.ppf", "FLUIDS\\AIR.PPF"},
      {"Air", "AIR.PPF"},
  };
  for (const auto& c : cases) {
    std::string file = c.given;
    int ierr = 0;
    std::string herr;
    // Component 3 shows that the record goes to the slot of the component number passed in.
    FLDALIAS(3, file, ierr, herr);
    EXPECT_EQ(SETUPSTR.hlooked[3], c.looked_up) << c.given;
  }
}

TEST(FldAlias, SlotsOutsideTheTableLeaveItAlone) {
  std::string file = "c3";
  int ierr = 0;
  std::string herr;
  // The last usable slot is size - 1, and slot 0 is refused below although the array has that
  // element.
  const int last = static_cast<int>(SETUPSTR.hlooked.size()) - 1;
  FLDALIAS(last, file, ierr, herr);
  EXPECT_EQ(SETUPSTR.hlooked.back(), "PROPANE.FLD");

  // Comparing a copy of the whole table also catches a write that lands in another component's
  // entry.
  const auto before = SETUPSTR.hlooked;
  for (int slot : {0, -5, last + 1, 1000}) {
    // The name is set again on each pass because the call before turned it into "c3.FLD". A slot
    // out of range skips only the record; the name is still resolved.
    file = "c3";
    FLDALIAS(slot, file, ierr, herr);
    EXPECT_EQ(SETUPSTR.hlookup, "PROPANE.FLD");
    EXPECT_EQ(file, "c3.FLD");
  }
  EXPECT_EQ(SETUPSTR.hlooked, before);
}

}  // namespace
}  // namespace valmeko
