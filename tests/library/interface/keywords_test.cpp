/*
 * Checks how GETENUM turns a keyword into its number within a chosen group: 1 for unit systems, 2
 * for properties, 3 for fluid information and 0 for all of them. Hand-picked cases fix the
 * matching rules, and a sweep over the keyword tables then shows that each listed name yields its
 * own number. The table sizes are fixed at compile time, so adding a keyword means updating the
 * counts here as well.
 */
#include "library/interface/keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/interface/keyword_table.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

// 22 unit-system, 190 property and 67 listed fluid-information keywords (the
// 16 reference keywords are formed by rule).
static_assert(kUnitSystemKeywords.size() == 22);
static_assert(kPropertyKeywords.size() == 190);
static_assert(kFluidInfoKeywords.size() == 67);

struct Lookup {
  int number;
  int ierr;
};

// Drops the message and starts both numbers at 0, so a test that needs the text calls GETENUM
// itself.
Lookup lookup(int selector, const std::string& key) {
  Lookup r{0, 0};
  std::string herr;
  GETENUM(selector, key, r.number, r.ierr, herr);
  return r;
}

TEST(Keywords, ResolveByGroupAsDocumented) {
  struct Case {
    int selector;
    std::string key;
    int number;  // kUnrecognisedKeyword with error kStringNotRecognised unless blank
  };
  // Trailing blanks are ignored, but a leading or doubled inner blank is not. A NUL ends the
  // keyword. In names formed by rule only three letters after the underscore count, so WEB_EOSXYZ
  // is read as WEB_EOS, while both halves must be known. Group limits matter too: TTRP is found in
  // group 0 but not in group 2.
  const Case cases[] = {
      {0, "cp", 12},        {2, "Cp", 12},          {3, "CP", kUnrecognisedKeyword},
      {0, "E", 5},          {1, "E", 5},            {2, "E", 5},
      {2, "C", kUnrecognisedKeyword},               {2, "U", kUnrecognisedKeyword},
      {0, " TCRIT", kUnrecognisedKeyword},          {0, "TCRIT   ", 421}, {3, "TCRIT", 421},
      {0, "MASS SI", 2},    {0, "MASS  SI", kUnrecognisedKeyword},       {1, "molar base si", 20},
      {3, "DOI_EOS", 491},  {0, "WEB_SBL", 506},    {3, "WEB_EOSXYZ", 499},
      {3, "WEB_XYZ", kUnrecognisedKeyword},         {3, "ABC_EOS", kUnrecognisedKeyword},
      {4, "T", kUnrecognisedKeyword},               {-1, "T", kUnrecognisedKeyword},
      {0, "ETA", 281},      {0, "VIS", 281},        {0, "ETAB", 442},        {0, "ETAB2", 442},
      {0, "R", 18},         {2, "R", kUnrecognisedKeyword},              {0, "DHDT_D", 91},
      {0, "(Z-1)/D", 323},  {0, "HEATVAPZ_T", 362}, {0, std::string("TTRP\0XYZ", 8), 426},
      {2, "DTRP", 428},     {2, "TTRP", kUnrecognisedKeyword},           {0, "LIQUIDFLUIDSTRING", 490},
  };
  for (const Case& c : cases) {
    const Lookup r = lookup(c.selector, c.key);
    EXPECT_EQ(r.number, c.number) << c.selector << " '" << c.key << "'";
    EXPECT_EQ(r.ierr, c.number == kUnrecognisedKeyword ? kStringNotRecognised : 0)
        << c.selector << " '" << c.key << "'";
  }
}

TEST(Keywords, BlankKeywordIsNoError) {
  // Selector 7 is no group, yet a blank keyword gives no error with it, whereas T with selector 4
  // does.
  for (int selector : {0, 1, 2, 3, 7}) {
    const Lookup r = lookup(selector, "   ");
    EXPECT_EQ(r.number, kUnrecognisedKeyword);
    EXPECT_EQ(r.ierr, 0);
  }
}

TEST(Keywords, UnrecognisedKeywordMessageNamesIt) {
  int number = 0, ierr = 0;
  std::string herr;
  GETENUM(0, "nosuch", number, ierr, herr);
  EXPECT_EQ(trimmed(herr), "[GETENUM error 811] Input string not recognized: NOSUCH");
}

TEST(Keywords, EveryTableEntryIsReachable) {
  std::set<int> codes;
  for (const auto* table : {&kPropertyKeywords}) {
    for (const Keyword& k : *table) EXPECT_EQ(lookup(2, std::string(k.name)).number, k.number) << k.name;
  }
  for (const Keyword& k : kFluidInfoKeywords) {
    EXPECT_EQ(lookup(3, std::string(k.name)).number, k.number) << k.name;
    codes.insert(k.number);
  }
  // Unit-system numbers stay out of the set because they overlap the property codes: MASS SI is 2,
  // and so is the pressure code.
  for (const Keyword& k : kUnitSystemKeywords) EXPECT_EQ(lookup(1, std::string(k.name)).number, k.number);
  for (const Keyword& k : kPropertyKeywords) codes.insert(k.number);
  // The two tables list 190 + 67 = 257 names but 255 distinct codes, as synonyms such as ETA and
  // VIS share one; the 16 names formed by rule make 271.
  EXPECT_EQ(codes.size() + 16, 271u);  // distinct property codes with the reference keywords
}

}  // namespace
}  // namespace valmeko
