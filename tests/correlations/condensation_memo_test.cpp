// The condensing coefficients' phase properties kept over a library memo's
// span: with the memo the coefficients, the liquid composition they return and
// the critical pressure they leave behind are those of the fetch without it.
#include <gtest/gtest.h>

#include <string>

#include "correlations/condensation.h"
#include "props/access/library_memo.h"
#include "props/access/property_access.h"
#include "props/access/sample_table.h"

namespace condenser {
namespace {

struct Coefficient {
  double h = 0.0;
  CompVec XL{};
  double PCH = 0.0;
};

// Both correlations at T, P and quality X of the sample refrigerant, the
// vapour at the overall composition; XL starts from the overall composition.
Coefficient coefficients(double T, double P, double X, bool shah) {
  Coefficient c;
  c.XL = REFCOMP.XMOLE;
  const double WR = 0.01, DI = 0.008, TL = 1.0;
  c.h = shah ? HTCSHA(T, P, X, c.XL, REFCOMP.XMOLE, 0.0, WR, DI, TL, 1)
             : HTCTRV(T, P, X, c.XL, REFCOMP.XMOLE, 0.0, WR, DI, TL, 1);
  c.PCH = REFCOMP.PCH;
  return c;
}

// Equal bit for bit; a coefficient within `tolerance` of b's, relative.
void expect_same(const Coefficient& a, const Coefficient& b, double tolerance = 0.0) {
  EXPECT_NEAR(a.h, b.h, tolerance * b.h);
  EXPECT_EQ(a.XL, b.XL);
  EXPECT_EQ(a.PCH, b.PCH);
}

class CondensationMemoTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { testing::load_sample_table(GetParam()); }
  void TearDown() override { TABLEHDR.IUSETB = 1; }
};

TEST_P(CondensationMemoTest, KeptPropertiesAreThoseOfTheFetch) {
  // Condensing states at two pressures, from the table and from the library.
  struct State {
    double T, P;
  };
  const State states[] = {{310.0, 1000.0}, {320.0, 1300.0}};
  for (int use_table : {1, 0}) {
    SCOPED_TRACE(use_table);
    TABLEHDR.IUSETB = use_table;
    Coefficient reference[2][2];
    for (int k = 0; k < 2; ++k)
      for (int shah = 0; shah < 2; ++shah) reference[k][shah] = coefficients(states[k].T, states[k].P, 0.5, shah);
    // The library's mixture departure function reuses the terms of a state
    // within 1e-12 in tau and delta of the last one it evaluated, so a blend's
    // answer from the library depends on the calls made just before it, by
    // some 1e-14: the memo, which skips calls, moves a blend's coefficient by
    // that much. A pure fluid's, and every table answer, stay the same bits.
    const bool blend_from_library = std::string(GetParam()) == "r410a" && use_table == 0;
    const double tolerance = blend_from_library ? 1e-13 : 0.0;
    const LibraryMemo kept;
    for (int pass = 0; pass < 3; ++pass) {
      for (int k = 0; k < 2; ++k)
        for (int shah = 0; shah < 2; ++shah)
          expect_same(coefficients(states[k].T, states[k].P, 0.5, shah), reference[k][shah], tolerance);
    }
    // One fetch per state; every later one was answered from the memo.
    EXPECT_EQ(CONDMEMO.fetched.filled, 2u);
  }
}

TEST_P(CondensationMemoTest, AnswersBelongToTheSpanOfOneMemo) {
  {
    const LibraryMemo kept;
    coefficients(310.0, 1000.0, 0.5, true);
    EXPECT_EQ(CONDMEMO.fetched.filled, 1u);
  }
  coefficients(320.0, 1300.0, 0.5, true);  // no memo: nothing kept
  EXPECT_EQ(CONDMEMO.fetched.filled, 1u);
  const LibraryMemo kept;
  coefficients(320.0, 1300.0, 0.5, true);  // a new span starts empty
  EXPECT_EQ(CONDMEMO.fetched.filled, 1u);
}

INSTANTIATE_TEST_SUITE_P(SampleRefrigerants, CondensationMemoTest, ::testing::Values("r134a", "r410a"));

}  // namespace
}  // namespace condenser
