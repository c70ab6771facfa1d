#include "library/setup/identifiers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "library/setup/fluid_code_table.h"

namespace valmeko {
namespace {

// No code HASHID gives: an id that still holds it was not set.
constexpr int kNotAFluidCode = -1;

TEST(FluidCodeTables, CasNumbersAreDistinctAndHashesWellFormed) {
  std::set<std::string_view> cas_numbers;
  for (const auto& pair : kCasHashTable) {
    EXPECT_TRUE(cas_numbers.insert(pair.cas).second) << pair.cas;
    ASSERT_EQ(pair.hash.size(), 8u) << pair.cas;
    for (std::size_t k = 0; k < 7; ++k)
      EXPECT_NE(std::string("0123456789abcdef").find(pair.hash[k]), std::string::npos);
  }
  EXPECT_EQ(cas_numbers.size(), 181u);
}

struct CasHashCase {
  const char* cas;
  const char* hash_in;
  const char* hash_out;
};

TEST(CasHash, LooksUpCasNumbersWithOrWithoutDashes) {
  const CasHashCase cases[] = {
      {"106-99-0", "", "cd07ca00"},
      {"10-6990", "", "cd07ca00"},
      {"1-0-6-9-9-0", "", "cd07ca00"},
      {"106990", "", "cd07ca00"},
      {"106990", "ffffffff", "cd07ca00"},
      {"7440-63-3", "", "71fd7fa0"},
      {"163702-08-7", "", "f1711450"},
      {"1333740p", "", "8d757b4p"},
      // Unlisted: a blank hash takes the bare digits, any other hash stays.
      {"123-45-6", "", "123456"},
      {"123-45-6", "abc", "abc"},
      {"999999", "   ", "999999"},
  };
  for (const auto& c : cases) {
    std::string hash = c.hash_in;
    CASHASH(c.cas, hash);
    EXPECT_EQ(hash, c.hash_out) << c.cas;
  }
}

// Every fluid with a code, by its CAS number as a fluid-file header writes it
// (with dashes) and by its hash number.
struct FluidCode {
  const char* hash;
  int code;
  const char* cas;
};
constexpr FluidCode kFluidCodes[] = {
    {"b43a7600", 1, "7732-18-5"},   {"e9847540", 2, "7664-41-7"},  {"3e131610", 3, "7789-20-0"},
    {"3b8eed30", 10, "7440-59-7"},  {"8d757b4p", 11, "1333740p"},  {"8d757b40", 12, "1333-74-0"},
    {"8d757b4o", 13, "1333740o"},   {"639b18a0", 14, "7782-39-0"}, {"b912fce0", 15, "7440-01-9"},
    {"edbdc8e0", 16, "7727-37-9"},  {"091cb7e0", 17, "630-08-0"},  {"cdc99fe0", 18, "7782-41-4"},
    {"ed016370", 19, "7440-37-1"},  {"edc36840", 20, "7782-44-7"}, {"d7c8c510", 22, "7439-90-9"},
    {"6db4e3b0", 24, "7783-54-2"},  {"71fd7fa0", 25, "7440-63-3"}, {"9c1062b0", 26, "74-85-1"},
    {"e0647c00", 28, "10024-97-2"}, {"74b17450", 29, "7647-01-0"}, {"77c8bee0", 31, "124-38-9"},
    {"c6c03020", 32, "7783-06-4"},  {"e7f902e0", 33, "463-58-1"},  {"7a75e610", 34, "2551-62-4"},
    {"828f1c80", 35, "7782-50-5"},  {"d26ca240", 36, "2314-97-8"}, {"0b34bc40", 37, "75-01-4"},
    {"7fad4b80", 38, "7446-09-5"},  {"557b13f0", 39, "75-21-8"},   {"8ae7a700", 101, "74-82-8"},
    {"434e2a40", 102, "74-84-0"},   {"70c6aac0", 103, "74-98-6"},  {"7b3b4080", 104, "106-97-8"},
    {"76bc0290", 105, "109-66-0"},  {"cb03ba40", 106, "110-54-3"}, {"b398a3b0", 107, "142-82-5"},
    {"f174a9b0", 108, "111-65-9"},  {"7f94dc20", 109, "111-84-2"}, {"111888d0", 110, "124-18-5"},
    {"47ade7e0", 140, "75-28-5"},   {"86ee46a0", 150, "78-78-4"},  {"5a410790", 151, "463-82-1"},
    {"56d778b0", 230, "115-07-1"},  {"cd7a06d0", 240, "106-98-9"}, {"a49b8b50", 260, "108-88-3"},
    {"f2cfb460", 270, "71-43-2"},   {"c41aa690", 500, "67-56-1"},  {"3d5f67e0", 501, "64-17-5"},
    {"ff1a4c80", 502, "71-23-8"},   {"430d5ab0", 503, "67-63-0"},  {"bb7ca950", 504, "71-36-3"},
    {"420202e0", 506, "78-92-2"},
};

TEST(HashId, GivesTheFluidCodeByCasNumberAndByHash) {
  for (const auto& fluid : kFluidCodes) {
    std::string hash;
    int id = kNotAFluidCode;
    HASHID(fluid.cas, hash, id);
    EXPECT_EQ(hash, fluid.hash) << fluid.cas;
    EXPECT_EQ(id, fluid.code) << fluid.cas;

    hash = fluid.hash;
    HASHID("", hash, id);
    EXPECT_EQ(id, fluid.code) << fluid.hash;
    EXPECT_EQ(hash, fluid.hash);
  }
}

struct HashIdCase {
  const char* cas;
  const char* hash_in;
  const char* hash_out;
  int code;
};

TEST(HashId, EdgeCases) {
  const HashIdCase cases[] = {
      {"74828", "", "8ae7a700", 101},
      {"74-82-8", "        ", "8ae7a700", 101},
      {"74-82-8", "74-82-8", "8ae7a700", 101},  // the hash field repeating the CAS number
      {"", "", "", 23},                         // neither identifier given
      {"   ", "        ", "   ", 23},
      {"74-82-8", "8d757b4p", "8d757b4p", 11},  // a given hash wins over the CAS number
      {"7732-18-5", "8d757b4p", "8d757b4p", 11},
      {"12-34-5", "", "12345", 0},  // unknown fluid
      {"74-82-8", "12345678", "12345678", 0},
  };
  for (const auto& c : cases) {
    std::string hash = c.hash_in;
    int id = kNotAFluidCode;
    HASHID(c.cas, hash, id);
    EXPECT_EQ(hash, c.hash_out) << c.cas << " / " << c.hash_in;
    EXPECT_EQ(id, c.code) << c.cas << " / " << c.hash_in;
  }
}

TEST(FldIdNum, CasNumberWithDashesAndHashGiveTheSameKey) {
  const int water = static_cast<std::int32_t>(std::uint32_t{0xb43a7600u});
  EXPECT_LT(water, 0);
  EXPECT_EQ(FLDIDNUM("b43a7600"), water);
  EXPECT_EQ(FLDIDNUM("7732-18-5"), water);
  EXPECT_EQ(FLDIDNUM("7732-18-5      "), water);
  for (const auto& fluid : kFluidCodes) {
    if (std::string(fluid.cas).find('-') == std::string::npos) continue;
    EXPECT_EQ(FLDIDNUM(fluid.cas), FLDIDNUM(fluid.hash)) << fluid.cas;
  }
}

struct KeyCase {
  const char* id;
  int key;
};

TEST(FldIdNum, EdgeCases) {
  const KeyCase cases[] = {
      {"7732185", 0x7732185},  // bare digits read as hexadecimal
      {"8d757b4p", 0},         // neither hexadecimal nor an integer
      {"", 0},
      {"        ", 0},
      {"cd07 ca00", 0xcd07ca0},  // blanks ignored; only the first eight characters count
      {"CD07CA00", static_cast<std::int32_t>(std::uint32_t{0xcd07ca00u})},
      {"12345-67-8", 0x12345678},  // unlisted CAS number: its bare digits as a hash
      {"+1234", 1234},             // not hexadecimal, but an integer
      {"1-2x", 0},
      {",5", 0},  // a null value or a slash reads nothing: no key
      {"/", 0},
      {"+99999999999", 0},  // beyond the 32-bit range
      {"7fffffff", 0x7fffffff},
      {"80000000", static_cast<std::int32_t>(std::uint32_t{0x80000000u})},
  };
  for (const auto& c : cases) EXPECT_EQ(FLDIDNUM(c.id), c.key) << '"' << c.id << '"';
}

}  // namespace
}  // namespace valmeko
