// The secant on the vapour fraction at given P (HS's finish of a blend's
// two-phase state) must not hand back a fraction within 1e-8 of 0 or 1 with
// the saturated end's phases, which the quality flash answers there: such a
// state holds its lever-rule h and s but misses the balance of z by q |y - z|
// (R513A's HSFLSH at 134.546 K answered q 5.8e-9 with x = z). Blends at
// their lowest temperatures, next to the bubble and the dew line; and HS at
// those states, which must close the balance or be the saturated end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/quality_secant.h"
#include "library/properties/caloric.h"

namespace valmeko {
namespace {

using flash_test::State;

constexpr double kGasConstant = 8.314462618;
constexpr double kReproduced = 1e-9;  // of max(|h|, R T) and max(|s|, R)
constexpr double kBalance = 1e-12;    // a split's miss of z = (1 - q) x + q y
constexpr double kStart = 1e-6;       // the secant's start, this far inside the line

struct Row {
  const setup_test::ProjectBlend* blend;
  double T;       // K, next to the blend's lowest temperature
  double end;     // 0 bubble line, 1 dew line
  double inside;  // the sought state's vapour fraction this far inside the line
};
const Row kRows[] = {{&setup_test::kR513A, 134.5464074, 0.0, 5.84e-9}, {&setup_test::kR513A, 134.6, 0.0, 9e-9},
                     {&setup_test::kR513A, 134.6, 1.0, 9e-9},          {&setup_test::kR454B, 126.95, 0.0, 9e-9},
                     {&setup_test::kR454B, 126.95, 0.0, 3e-9},         {&setup_test::kR454B, 126.95, 1.0, 9e-9}};

double balance_miss(const QualityState& r, const CompVec& z) {
  double miss = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) miss = std::max(miss, std::abs((1.0 - r.q) * r.x[i] + r.q * r.y[i] - z[i]));
  return miss;
}

class QualitySecantEndBand : public setup_test::FreshLibrary {};

TEST_F(QualitySecantEndBand, AnswersCloseTheBalanceOrAreTheSaturatedEnd) {
  for (const Row& row : kRows) {
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    const std::string where = std::string(row.blend->name) + " T " + std::to_string(row.T) + " end " +
                              std::to_string(row.end) + " inside " + std::to_string(row.inside);
    const State line = flash_test::TqFlash(row.T, row.end, z);
    ASSERT_EQ(line.ierr, 0) << where << ": " << line.herr;
    const double sign = row.end == 0.0 ? 1.0 : -1.0;
    const State start = flash_test::PqFlash(line.P, row.end + sign * kStart, z);
    ASSERT_EQ(start.ierr, 0) << where << ": " << start.herr;
    // h and s of the lever between the end and the start, row.inside from the end.
    const double f = row.inside / kStart;
    const double s = line.s + f * (start.s - line.s), h = line.h + f * (start.h - line.h);

    const CaloricValue given[] = {{'S', s}, {'H', h}};
    QualityState last;
    bool taken = false;
    const bool done = QualitySecant(line.P, z, given, start.q, start.s, (start.s - line.s) / (start.q - line.q),
                                    kReproduced * 1e-3, kReproduced, last, taken);
    if (done) {
      const bool end = last.q == 0.0 || last.q == 1.0;
      EXPECT_TRUE(end || balance_miss(last, z) <= kBalance)
          << where << " secant: q " << last.q << " balance " << balance_miss(last, z);
    }

    State r;
    HSFLSH(h, s, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    if (r.ierr > 0) continue;  // refused rather than wrong
    if (r.q > 0.0 && r.q < 1.0) {
      EXPECT_LE(flash_test::BalanceMiss(r, z, FLDCONST.nc), kReproduced) << where << " HS q " << r.q;
    }
    const bool two = r.q >= 0.0 && r.q <= 1.0;
    const double q = two ? r.q : 0.0;
    double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
    PEHSG(r.T, two ? r.Dl : r.D, two ? r.x : z, p, e, hl, sl, g);
    PEHSG(r.T, two ? r.Dv : r.D, two ? r.y : z, p, e, hv, sv, g);
    EXPECT_LE(std::abs((1.0 - q) * hl + q * hv - h), kReproduced * std::max(std::abs(h), kGasConstant * r.T)) << where;
    EXPECT_LE(std::abs((1.0 - q) * sl + q * sv - s), kReproduced * std::max(std::abs(s), kGasConstant)) << where;
  }
}

}  // namespace
}  // namespace valmeko
