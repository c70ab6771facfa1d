// Density flashes of blends within some 0.01 K of the top of their envelope,
// next to the critical point. There the saturation points that bound a split
// may be missing: above the critical point the envelope has two dew points
// at T and no bubble point, below its highest pressure two bubble points at
// P; and the tangent-plane test stops undecided. Before, such states were
// refused (TD, PD, DS: error 226 or 121) though the TP flash at the answer's
// T and P gives them, and R407C's TD flash gave a single phase that the TP
// flash at its own T and P splits. Every answer is checked against the TP
// flash at its T and P and against its own phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"

namespace valmeko {
namespace {

using flash_test::State;

class BlendDensityFlashTop : public setup_test::FreshLibrary {};

enum class Given { kTD, kPD, kDH, kDS };

struct TopCase {
  const setup_test::ProjectBlend* blend;
  Given given;
  double a, b;  // T or P, then D; or D, then h or s
};

// Inputs of states the sweep and a scan of the envelope tops met: each
// another flash answers.
const TopCase kTopCases[] = {
    // Above the highest temperature and pressure of the envelope (the TD
    // flash at the answer's T gives P back): base error 226.
    {&setup_test::kR454B, Given::kPD, 5304.6838641737959, 6.9866454177823094},
    // 0.07 K above it, at a pressure with a bubble point and no dew point:
    // base q 1 with the split's densities, x = y = z.
    {&setup_test::kR454B, Given::kPD, 5304.2361496330586, 6.5151915245598806},
    // On the isochore 7.0385 mol/dm3, below (351.4300 K) and above the
    // critical point, up to its dew point (351.4306698 K): base 226, 121.
    {&setup_test::kR454B, Given::kTD, 351.4300, 7.0384830678243073},
    {&setup_test::kR454B, Given::kTD, 351.4303, 7.0384830678243073},
    {&setup_test::kR454B, Given::kTD, 351.43066984111647, 7.0384830678243073},
    {&setup_test::kR454B, Given::kDS, 7.0384830678243073, 104.04845854597774},
    // A liquid-like state above the critical point stays answered.
    {&setup_test::kR454B, Given::kTD, 351.42963097640677, 10.04057647704151},
    // R407C between its bubble points' top and its highest temperature:
    // base TD a single phase the TP flash splits (error 0), PD and DH 226.
    {&setup_test::kR407C, Given::kTD, 359.28742848290392, 4.9958602434886403},
    {&setup_test::kR407C, Given::kPD, 4616.1214421197701, 4.9958602434886403},
    {&setup_test::kR407C, Given::kDH, 4.9958602434886403, 33398.967752533732},
};

State Flash(const TopCase& c, const CompVec& z) {
  switch (c.given) {
    case Given::kTD:
      return flash_test::TdFlash(c.a, c.b, z);
    case Given::kPD:
      return flash_test::PdFlash(c.a, c.b, z);
    case Given::kDH:
      return flash_test::DhFlash(c.a, c.b, z);
    case Given::kDS:
      return flash_test::DsFlash(c.a, c.b, z);
  }
  return {};
}

double GivenDensity(const TopCase& c) { return c.given == Given::kTD || c.given == Given::kPD ? c.b : c.a; }

// The answer is a state of density D at its T and P: two phases of equal
// pressure and fugacities that close the balance of z and whose bulk
// density is D, or one phase of pressure P(T, D). The TP flash at its T and
// P gives the same state: a vapour fraction that closes the same balance, or
// one phase of density D.
void ExpectStateOfDensity(const State& r, const CompVec& z, double D, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  const State tp = flash_test::TpFlash(r.T, r.P, z);
  ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
  const bool split = r.q > 0.0 && r.q < 1.0;
  // A saturated end (q 0 or 1) carries its incipient phase, of equal fugacities.
  const bool end = r.q == 0.0 || r.q == 1.0;
  if (split || end) {
    ASSERT_GT(r.Dl, r.Dv) << where;
    flash_test::ExpectPhasesAtOwnPressure(r, z, where);
    EXPECT_NEAR(1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv) / D, 1.0, 1e-9) << where;
    // Next to the critical point the phases differ little and a split's
    // fraction is fixed only as far as it moves the balance of z.
    if (split) {
      double gap = 0.0;
      for (int i = 1; i <= FLDCONST.nc; ++i) gap = std::max(gap, std::abs(r.y[i] - r.x[i]));
      EXPECT_LE(std::abs(tp.q - r.q) * gap, 1e-9) << where << ": TP flash q " << tp.q << " for " << r.q;
    }
  } else {
    double P = 0.0;
    PRESTD(r.T, D, z, P);
    EXPECT_NEAR(P / r.P, 1.0, 1e-9) << where;
    EXPECT_FALSE(tp.q > 0.0 && tp.q < 1.0) << where << ": the TP flash splits it, q " << tp.q;
    EXPECT_NEAR(tp.D / D, 1.0, 1e-8) << where;
  }
}

TEST_F(BlendDensityFlashTop, StatesNextToTheCriticalPointAreAnswered) {
  for (const TopCase& c : kTopCases) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " " + std::to_string(static_cast<int>(c.given)) + " " +
                              std::to_string(c.a) + " " + std::to_string(c.b);
    const State r = Flash(c, z);
    flash_test::ExpectSwitchesAtRest(where);
    const double D = GivenDensity(c);
    ExpectStateOfDensity(r, z, D, where);
    if (r.ierr != 0) continue;
    // Round trips: the TD flash at the answer's T gives its P (and h, s);
    // the PD flash at its P gives its T.
    const State td = flash_test::TdFlash(r.T, D, z);
    ASSERT_EQ(td.ierr, 0) << where << ": " << td.herr;
    EXPECT_NEAR(td.P / r.P, 1.0, 1e-9) << where;
    EXPECT_NEAR(td.h, r.h, 1e-9 * std::abs(r.h)) << where;
    EXPECT_NEAR(td.s, r.s, 1e-9 * std::abs(r.s)) << where;
    const State pd = flash_test::PdFlash(r.P, D, z);
    ASSERT_EQ(pd.ierr, 0) << where << ": " << pd.herr;
    EXPECT_NEAR(pd.T, r.T, 1e-9 * r.T) << where;
  }
}

// R407C 0.02 K below its critical point, where the TP flash along the isobar
// meets a split of nearly equal phases (q 0.978) whose bulk density is D but
// which the TD flash at that T does not give (its phases lie 4 % apart, at
// 4639.32 kPa): the PD flash answers only a state whose T gives P back
// through the TD flash, or refuses.
TEST_F(BlendDensityFlashTop, PressureDensityAnswerGivesItsPressureBackThroughTheTdFlash) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  const double P = 4639.2922559036251, D = 5.6685098416384108;
  const State r = flash_test::PdFlash(P, D, z);
  flash_test::ExpectSwitchesAtRest("R407C PD");
  if (r.ierr > 0) return;
  const State td = flash_test::TdFlash(r.T, D, z);
  ASSERT_EQ(td.ierr, 0) << td.herr;
  EXPECT_NEAR(td.P / P, 1.0, 1e-9);
}

}  // namespace
}  // namespace valmeko
