// The pressure-density flash of blends across their envelope: on and just
// inside the bubble and dew points that PQFLSH finds, and inside the dome up
// to near the envelope's top. Each answer must be an equilibrium of the
// library's own equations with the given inputs (phases at the given
// pressure with equal fugacities, the balance of z, the given bulk density),
// at a temperature between the bubble and dew points of P.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/flash/input_codes.h"
#include "library/setup/setup_blocks.h"
#include "own_equilibrium.h"

namespace valmeko {
namespace {

using flash_test::PdFlash;
using flash_test::PqFlash;
using flash_test::State;
using setup_test::ProjectBlend;

constexpr double kSaturationT = 1e-6;  // K, to which the bubble and dew temperatures are resolved

flash_test::TwoPhaseAnswer answer_of(const State& r) { return {r.T, r.P, r.Dl, r.Dv, r.q, r.x, r.y}; }

// How far the answer is from an equilibrium with the given P and D. A state
// on a saturated end may come as the single phase at its boundary (x = y =
// z): its pressure at (T, D) is then P.
double own_miss(const State& r, const CompVec& z, double D) {
  bool single = true;
  for (int i = 1; i <= FLDCONST.nc; ++i) single = single && r.x[i] == z[i] && r.y[i] == z[i];
  if (!single) return flash_test::OwnEquilibriumMiss(answer_of(r), z, D, kLetterEnthalpy, r.h);
  double P = 0.0;
  PRESTD(r.T, D, z, P);
  return std::abs(P - r.P) / r.P;
}

class BlendPdFlash : public setup_test::FreshLibrary, public ::testing::WithParamInterface<ProjectBlend> {};

// A density a hair inside the bubble point (within the split's density
// tolerance) came back as q 0 with the incipient vapour replaced by an
// estimate after the split (fugacities 6 % apart, error 0); R407C's states
// near the envelope's top crept towards the temperature from a residual
// recorded with the wrong sign at the bubble end and ran out of passes (226).
TEST_P(BlendPdFlash, StatesOnAndInsideTheEnvelopeAreEquilibria) {
  const CompVec z = setup_test::LoadProjectBlend(GetParam());
  double Tc = 0, Pc = 0, Dc = 0;
  int ierr = 0;
  std::string herr;
  CRITMX(z, Tc, Pc, Dc, ierr, herr);
  for (const double share : {0.01, 0.2, 0.6, 0.92}) {
    const double P = share * Pc;
    const State bubble = PqFlash(P, 0.0, z), dew = PqFlash(P, 1.0, z);
    const std::string at = std::string(GetParam().name) + " P " + std::to_string(P);
    ASSERT_EQ(bubble.ierr, 0) << at << ": " << bubble.herr;
    ASSERT_EQ(dew.ierr, 0) << at << ": " << dew.herr;
    // The saturation points themselves are equilibria (the truth below).
    ASSERT_LE(own_miss(bubble, z, bubble.Dl), 1e-9) << at;
    ASSERT_LE(own_miss(dew, z, dew.Dv), 1e-9) << at;
    for (const double e : {1e-13, 1e-11, 1e-9, 1e-6, 1e-3}) {
      for (const double D : {bubble.Dl * (1.0 - e), dew.Dv * (1.0 + e)}) {
        const State pd = PdFlash(P, D, z);
        SCOPED_TRACE(at + " D " + std::to_string(D) + " (" + std::to_string(e) + " inside)");
        ASSERT_EQ(pd.ierr, 0) << pd.herr;
        EXPECT_LE(own_miss(pd, z, D), 1e-8);
        EXPECT_GE(pd.T, bubble.T - kSaturationT);
        EXPECT_LE(pd.T, dew.T + kSaturationT);
      }
    }
    for (const double q : {0.2, 0.5, 0.8}) {
      const double D = 1.0 / ((1.0 - q) / bubble.Dl + q / dew.Dv);
      const State pd = PdFlash(P, D, z);
      SCOPED_TRACE(at + " D " + std::to_string(D));
      ASSERT_EQ(pd.ierr, 0) << pd.herr;
      EXPECT_LE(own_miss(pd, z, D), 1e-8);
      EXPECT_GT(pd.T, bubble.T);
      EXPECT_LT(pd.T, dew.T);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProjectBlends, BlendPdFlash,
                         ::testing::Values(setup_test::kR410A, setup_test::kR454B, setup_test::kR513A,
                                           setup_test::kR407C, setup_test::kR404A),
                         [](const ::testing::TestParamInfo<ProjectBlend>& info) {
                           return std::string(info.param.name);
                         });

// Calls of the consistency sweep, alone.
struct SweepCall {
  ProjectBlend blend;
  double P, D;
};

class BlendPdFlashSweepCalls : public setup_test::FreshLibrary {};

// R454B's bubble point came back with an estimated incipient vapour, R407C's
// two states near the envelope's top with error 226.
TEST_F(BlendPdFlashSweepCalls, AnsweredAsEquilibria) {
  for (const SweepCall& c : {SweepCall{setup_test::kR454B, 3552.945831, 12.82292182},
                             SweepCall{setup_test::kR407C, 4266.0540436921201, 6.5044779394175345},
                             SweepCall{setup_test::kR407C, 4229.6057695854779, 6.4924861102405673}}) {
    const CompVec z = setup_test::LoadProjectBlend(c.blend);
    const State pd = PdFlash(c.P, c.D, z);
    SCOPED_TRACE(std::string(c.blend.name) + " P " + std::to_string(c.P));
    ASSERT_EQ(pd.ierr, 0) << pd.herr;
    EXPECT_LE(own_miss(pd, z, c.D), 1e-8);
    const State bubble = PqFlash(c.P, 0.0, z), dew = PqFlash(c.P, 1.0, z);
    EXPECT_GE(pd.T, bubble.T - kSaturationT);
    EXPECT_LE(pd.T, dew.T + kSaturationT);
  }
}

// Two-phase states of a random hunt near the envelope's lines and its top:
// the temperature iteration stopped once the split's pressure was within
// 1e-8 of the given one (up to 1e-12 over the glide, and looser after ten
// passes), so the phases missed P by up to 1e-8 with error 0.
TEST_F(BlendPdFlashSweepCalls, PhasesReproduceThePressureTo1e9) {
  for (const SweepCall& c : {SweepCall{setup_test::kR407C, 2843.5817325630842, 1.6666998367263346},
                             SweepCall{setup_test::kR407C, 4573.7438765885554, 5.7707820597879635},
                             SweepCall{setup_test::kR404A, 2.0941006962334958, 9.6706556155314711},
                             SweepCall{setup_test::kR404A, 3207.3924829746511, 2.4680648479088978},
                             SweepCall{setup_test::kR507A, 486.24716951712344, 11.986868444735174},
                             SweepCall{setup_test::kR507A, 3426.9311799668512, 4.9503693402255422},
                             SweepCall{setup_test::kR454B, 461.57650429055218, 18.035450831805239},
                             SweepCall{setup_test::kR454B, 5143.2762626545255, 5.0909975770124323}}) {
    const CompVec z = setup_test::LoadProjectBlend(c.blend);
    const State pd = PdFlash(c.P, c.D, z);
    SCOPED_TRACE(std::string(c.blend.name) + " P " + std::to_string(c.P) + " D " + std::to_string(c.D));
    ASSERT_EQ(pd.ierr, 0) << pd.herr;
    ASSERT_GT(pd.q, 0.0);
    ASSERT_LT(pd.q, 1.0);
    double Pl = 0.0, Pv = 0.0;
    PRESTD(pd.T, pd.Dl, pd.x, Pl);
    PRESTD(pd.T, pd.Dv, pd.y, Pv);
    EXPECT_LE(std::abs(Pl / c.P - 1.0), 1e-9);
    EXPECT_LE(std::abs(Pv / c.P - 1.0), 1e-9);
    EXPECT_LE(own_miss(pd, z, c.D), 1e-8);
  }
}

// A random hunt's R513A state 3e-5 inside the dew line near the azeotrope,
// where the glide is 9e-8 K and q moves some 1e6 per K: the iteration
// stopped with the phases 1.6e-10 off P, which left T 6e-11 K low and the
// TP flash at the answer's T and P at q 0.94 instead of 0.99997. The answer's
// T and q give P back through the quality flash, and its P and q give T.
TEST_F(BlendPdFlashSweepCalls, NearAzeotropeStateHoldsItsTemperature) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR513A);
  const double P = 856.40703593949365, D = 0.41790489231147571;
  const State pd = PdFlash(P, D, z);
  ASSERT_EQ(pd.ierr, 0) << pd.herr;
  ASSERT_GT(pd.q, 0.0);
  ASSERT_LT(pd.q, 1.0);
  EXPECT_LE(own_miss(pd, z, D), 1e-9);
  const State tq = flash_test::TqFlash(pd.T, pd.q, z), pq = PqFlash(P, pd.q, z);
  ASSERT_EQ(tq.ierr, 0) << tq.herr;
  ASSERT_EQ(pq.ierr, 0) << pq.herr;
  EXPECT_LE(std::abs(tq.P / P - 1.0), 1e-12);
  EXPECT_LE(std::abs(pq.T / pd.T - 1.0), 1e-12);
}

}  // namespace
}  // namespace valmeko
