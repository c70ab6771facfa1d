// The library's answers kept within a run: a repeat is answered with what the
// library itself answers, bit for bit, only while a memo lives, never for a
// call that failed; and the one-branch volume look-up gives TPVOLTB's number.
#include "props/access/library_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/flash/density_solver.h"
#include "library/flash/ph_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/transport/transport_entry.h"
#include "props/access/property_access.h"
#include "props/access/sample_table.h"

namespace condenser {
namespace {

TEST(RecentAnswersTest, KeepsTheLastEntriesByTheirExactInputs) {
  RecentAnswers<2, int> memo;
  for (int i = 0; i < static_cast<int>(kMemoEntries) + 2; ++i) memo.keep({double(i), 1.0}, i);
  EXPECT_EQ(memo.find({0.0, 1.0}), nullptr);  // the two oldest are gone
  EXPECT_EQ(memo.find({1.0, 1.0}), nullptr);
  for (int i = 2; i < static_cast<int>(kMemoEntries) + 2; ++i) {
    ASSERT_NE(memo.find({double(i), 1.0}), nullptr) << i;
    EXPECT_EQ(*memo.find({double(i), 1.0}), i);
  }
  // Equal numbers are not enough: the inputs must be the same bits.
  memo.keep({0.0, 2.0}, 99);
  EXPECT_EQ(memo.find({-0.0, 2.0}), nullptr);
  EXPECT_EQ(memo.find({std::nextafter(0.0, 1.0), 2.0}), nullptr);
  memo.forget();
  EXPECT_EQ(memo.find({0.0, 2.0}), nullptr);
}

// R410A from the sample case's table: a blend, so the composition is part of
// every key, and the table's refrigerant set up as the program sets it up.
class LibraryMemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_sample_table("r410a"); }
  void TearDown() override { TABLEHDR.IUSETB = 1; }

  struct Flash {
    double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, s = 0, cv = 0, cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
  };
  template <class Call>
  static Flash flash(Call call, double P, double h) {
    Flash f;
    call(P, h, REFCOMP.XMOLE, f.T, f.D, f.Dl, f.Dv, f.x, f.y, f.q, f.e, f.s, f.cv, f.cp, f.w, f.ierr, f.herr);
    return f;
  }
  static void expect_same(const Flash& a, const Flash& b) {
    EXPECT_EQ(a.T, b.T);
    EXPECT_EQ(a.D, b.D);
    EXPECT_EQ(a.Dl, b.Dl);
    EXPECT_EQ(a.Dv, b.Dv);
    EXPECT_EQ(a.q, b.q);
    EXPECT_EQ(a.e, b.e);
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.cp, b.cp);
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.ierr, b.ierr);
    EXPECT_EQ(a.herr, b.herr);
  }
};

TEST_F(LibraryMemoTest, RepeatsAreAnsweredAsTheLibraryAnswersThem) {
  // Subcooled liquid, two-phase and superheated vapour at condensing pressure (J/mol).
  const double P = 2400.0, enthalpies[] = {6000.0, 15000.0, 24000.0};
  const auto library = [](auto&&... a) { valmeko::PHFLSH(a...); };
  const auto remembered = [](auto&&... a) { memo::PHFLSH(a...); };
  const LibraryMemo kept;
  for (int pass = 0; pass < 2; ++pass) {
    for (const double& h : enthalpies) {
      SCOPED_TRACE(h);
      const Flash answer = flash(remembered, P, h);
      ASSERT_EQ(answer.ierr, 0) << answer.herr;
      const double q_low[] = {-1e9, 0.0, 1.0}, q_high[] = {0.0, 1.0, 1e9};  // subcooled, two-phase, superheated
      const auto k = static_cast<std::size_t>(&h - enthalpies);
      EXPECT_TRUE(answer.q > q_low[k] && answer.q < q_high[k]) << answer.q;
      expect_same(answer, flash(library, P, h));
      // The states the flash gave, asked again of the property routines at T and D.
      double D_liquid = 0, D_memo = 0;
      int ierr = 0, ierr_memo = 0;
      std::string herr, herr_memo;
      valmeko::TPRHO(answer.T, P, REFCOMP.XMOLE, valmeko::kPhaseLiquid, valmeko::kNoStartValues, D_liquid, ierr, herr);
      memo::TPRHO(answer.T, P, REFCOMP.XMOLE, valmeko::kPhaseLiquid, valmeko::kNoStartValues, D_memo, ierr_memo,
                  herr_memo);
      EXPECT_EQ(D_memo, D_liquid);
      EXPECT_EQ(ierr_memo, ierr);
      EXPECT_EQ(herr_memo, herr);
      double eta = 0, tcx = 0, eta_memo = 0, tcx_memo = 0, h_lib = 0, h_memo = 0;
      valmeko::TRNPRP(answer.T, answer.Dl, answer.x, eta, tcx, ierr, herr);
      memo::TRNPRP(answer.T, answer.Dl, answer.x, eta_memo, tcx_memo, ierr_memo, herr_memo);
      EXPECT_EQ(eta_memo, eta);
      EXPECT_EQ(tcx_memo, tcx);
      EXPECT_EQ(herr_memo, herr);
      valmeko::HOFTD(answer.T, answer.Dv, answer.y, h_lib);
      memo::HOFTD(answer.T, answer.Dv, answer.y, h_memo);
      EXPECT_EQ(h_memo, h_lib);
      double lib[8] = {}, mem[8] = {};
      valmeko::PROPSTD(answer.T, answer.D, REFCOMP.XMOLE, lib[0], lib[1], lib[2], lib[3], lib[4], lib[5], lib[6],
                       lib[7]);
      memo::PROPSTD(answer.T, answer.D, REFCOMP.XMOLE, mem[0], mem[1], mem[2], mem[3], mem[4], mem[5], mem[6],
                    mem[7]);
      for (int k = 0; k < 8; ++k) EXPECT_EQ(mem[k], lib[k]) << k;
    }
    // The second pass is answered from the memo: nothing new is kept.
    EXPECT_EQ(LIBMEMO.phflsh.filled, 3u);
    EXPECT_EQ(LIBMEMO.hoftd.filled, 3u);
    EXPECT_EQ(LIBMEMO.propstd.filled, 3u);
  }
}

TEST_F(LibraryMemoTest, OnlyWhileAMemoLivesAndNeverAFailedCall) {
  double D = 0;
  int ierr = 0;
  std::string herr;
  memo::TPRHO(300.0, 1000.0, REFCOMP.XMOLE, valmeko::kPhaseVapour, valmeko::kNoStartValues, D, ierr, herr);
  EXPECT_EQ(LIBMEMO.tprho.filled, 0u);  // no memo: the library answers and nothing is kept
  {
    const LibraryMemo kept;
    memo::TPRHO(300.0, 1000.0, REFCOMP.XMOLE, valmeko::kPhaseVapour, valmeko::kNoStartValues, D, ierr, herr);
    EXPECT_EQ(LIBMEMO.tprho.filled, 1u);
    // A negative temperature: the library refuses it, every time, with its message.
    int ierr_lib = 0;
    std::string herr_lib;
    double D_lib = 0;
    valmeko::TPRHO(-1.0, 1000.0, REFCOMP.XMOLE, valmeko::kPhaseVapour, valmeko::kNoStartValues, D_lib, ierr_lib,
                   herr_lib);
    ASSERT_NE(ierr_lib, 0);
    for (int repeat = 0; repeat < 2; ++repeat) {
      memo::TPRHO(-1.0, 1000.0, REFCOMP.XMOLE, valmeko::kPhaseVapour, valmeko::kNoStartValues, D, ierr, herr);
      EXPECT_EQ(ierr, ierr_lib);
      EXPECT_EQ(herr, herr_lib);
    }
    EXPECT_EQ(LIBMEMO.tprho.filled, 1u);
    // A first guess is an input: the same state from another guess is another call.
    D = 12.0;
    memo::TPRHO(300.0, 1000.0, REFCOMP.XMOLE, valmeko::kPhaseVapour, valmeko::kStartValuesGiven, D, ierr, herr);
    EXPECT_EQ(LIBMEMO.tprho.filled, 2u);
  }
  EXPECT_EQ(LIBMEMO.tprho.filled, 0u);  // forgotten when the memo ends
}

TEST_F(LibraryMemoTest, OneBranchVolumeIsTheNumberOfTheVolumeLookUp) {
  constexpr double kUntouched = -123.0;
  // Liquid, vapour and two-phase temperatures at 2400 kPa (bubble about 311 K,
  // dew about 311.1 K), inside the table's temperatures and far above them;
  // from the table and from the library.
  const struct {
    double T;
    int use_table;
  } cases[] = {{280.0, 1}, {311.05, 1}, {340.0, 1}, {900.0, 1}, {280.0, 0}, {340.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, table switch " << c.use_table);
    TABLEHDR.IUSETB = c.use_table;
    double VL = kUntouched, VV = kUntouched;
    TPVOLTB(2400.0, c.T, REFCOMP.XMOLE, VL, VV);
    double vl = kUntouched, vv = kUntouched;
    branch_volume_tp(2400.0, c.T, REFCOMP.XMOLE, true, vl);
    branch_volume_tp(2400.0, c.T, REFCOMP.XMOLE, false, vv);
    EXPECT_EQ(vl, VL);
    EXPECT_EQ(vv, VV);
  }
}

}  // namespace
}  // namespace condenser
