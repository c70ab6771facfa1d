#include "library/setup/setup_text.h"

#include <gtest/gtest.h>

#include <string>

namespace valmeko {
namespace {

// Model codes are compared on their first three characters, blank-padded:
// same_code(a, b) must agree with comparing three(a) and three(b).
TEST(SameCode, AgreesWithThreeCharacterComparison) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"TK3", "TK3", true},   {"TK3", "TK6", false},     {"TK3 crossover", "TK3", true},
      {"NUL", "NU", false},   {"NU", "NU ", true},       {"", "   ", true},
      {"", "N", false},       {"ECSx", "ECSy", true},    {"ec", "EC", false},
      {"VS1", "VS1 ", true},  {"V", "V  extra", true},  {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_code(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(same_code(c.a, c.b), three(c.a) == three(c.b)) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(same_code(c.b, c.a), same_code(c.a, c.b));
  }
}

}  // namespace
}  // namespace valmeko
