// The tangent-plane test: its answer does not depend on which trial runs
// first, and the trial phase it hands on does not where only one trial is
// unstable; that phase is a stationary point of the tangent-plane distance,
// below zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/density_solver.h"
#include "library/flash/phase_stability.h"
#include "library/properties/fugacities.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

class TrialPhases : public setup_test::FreshLibrary {};

// ln f_i of composition w at its root D of phase kph at (T, P); false on a
// failed root.
bool log_fugacities(double T, double P, const CompVec& w, int kph, double& D, CompVec& lnf) {
  int ierr = 0;
  std::string herr;
  TPRHO(T, P, w, kph, kNoStartValues, D, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  CompVec f{};
  FUGX(T, D, w, f, ierr, herr);
  for (std::size_t i = 1; i < w.size() && w[i] > 0.0; ++i) lnf[i] = std::log(f[i]);
  return ierr <= 0;
}

// R407C at 4577 kPa and the temperature of its quality flash at q 0.2, 1 K
// below its critical point: z is liquid-like, and only the vapour-like trial
// is unstable. Run first and stopped at a change of 1e-6 in ln W_i, it must
// end where the liquid-like-first test at its default tolerance does (within
// what stopping early leaves), on a point where ln W_i + ln phi_i(w) equals
// ln z_i + ln phi_i(z) to that change, with a negative distance
// 1 + sum W_i (ln W_i + ln phi_i(w) - ln z_i - ln phi_i(z) - 1).
TEST_F(TrialPhases, VapourFirstTrialEndsOnTheSameStationaryPoint) {
  const CompVec z = flash_test::LoadMixtureFile("R407C");
  const double P = 4577.2446;
  const State pq = flash_test::PqFlash(P, 0.2, z);
  ASSERT_EQ(pq.ierr, 0) << pq.herr;
  const double T = pq.T;
  double D = 0.0;
  CompVec lnfz{};
  ASSERT_TRUE(log_fugacities(T, P, z, kPhaseLiquid, D, lnfz));
  CompVec W_default{}, W_first{};
  ASSERT_EQ(stability_with_trial(T, P, z, D, W_default), PhaseStability::kUnstable);
  ASSERT_EQ(stability_with_trial(T, P, z, D, W_first, true, 1e-6), PhaseStability::kUnstable);
  double sum_default = 0.0, sum_first = 0.0;
  for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) sum_default += W_default[i], sum_first += W_first[i];
  CompVec w{};
  for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
    w[i] = W_first[i] / sum_first;
    EXPECT_NEAR(w[i], W_default[i] / sum_default, 1e-5) << "component " << i;
  }
  double Dw = 0.0;
  CompVec lnfw{};
  ASSERT_TRUE(log_fugacities(T, P, w, kPhaseVapour, Dw, lnfw));
  EXPECT_LT(Dw, D);
  double distance = 1.0;
  for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
    const double lnW = std::log(W_first[i]);
    const double gap = lnW + lnfw[i] - std::log(w[i]) - lnfz[i];
    EXPECT_NEAR(gap, 0.0, 1e-5) << "component " << i;
    distance += W_first[i] * (gap - 1.0);
  }
  EXPECT_LT(distance, -1e-6);
}

// R407C on the sweep's isobar 4461 kPa: inside the envelope 1-2 K below the
// critical point at q 0.4 and 0.8 of the quality flash (z liquid-like and
// vapour-like), and outside it as a compressed liquid at 153 K and a vapour
// 5 K above the dew point. Either order of the trials gives the same answer.
TEST_F(TrialPhases, AnswerDoesNotDependOnTheOrderOfTheTrials) {
  const CompVec z = flash_test::LoadMixtureFile("R407C");
  const double P = 4461.36499;
  const State q04 = flash_test::PqFlash(P, 0.4, z), q08 = flash_test::PqFlash(P, 0.8, z);
  const State dew = flash_test::PqFlash(P, 1.0, z);
  ASSERT_EQ(q04.ierr, 0) << q04.herr;
  ASSERT_EQ(q08.ierr, 0) << q08.herr;
  ASSERT_EQ(dew.ierr, 0) << dew.herr;
  struct Case {
    const char* what;
    double T;
    int kph;
    PhaseStability expected;
  };
  for (const Case& c : {Case{"q 0.4", q04.T, kPhaseLiquid, PhaseStability::kUnstable},
                        Case{"q 0.8", q08.T, kPhaseVapour, PhaseStability::kUnstable},
                        Case{"liquid", 152.8915362, kPhaseLiquid, PhaseStability::kStable},
                        Case{"vapour", dew.T + 5.0, kPhaseVapour, PhaseStability::kStable}}) {
    double D = 0.0;
    CompVec lnf{};
    ASSERT_TRUE(log_fugacities(c.T, P, z, c.kph, D, lnf)) << c.what;
    EXPECT_EQ(phase_stability(c.T, P, z, D), c.expected) << c.what;
    EXPECT_EQ(phase_stability(c.T, P, z, D, true), c.expected) << c.what;
  }
}

// Vapours at 1e-12 to 1e-10 kPa where the liquid-like trial has no liquid
// root, so that it takes the vapour's root, which at these pressures is the
// ideal gas's. Called from within another routine (as the pressure flashes
// call it) that root came back with the failed liquid root's error number,
// and the test was undecided; it is stable at either level.
TEST_F(TrialPhases, DiluteVapourIsStableInsideAnotherRoutine) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double T, P;
  };
  for (const Case& c : {Case{&setup_test::kR404A, 323.01586093778212, 1e-10},
                        Case{&setup_test::kR407C, 345.7015374147960, 1e-10},
                        Case{&setup_test::kR454B, 323.1058755480459, 1e-12},
                        Case{&setup_test::kR513A, 347.64728652398361, 1e-10}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const State tp = flash_test::TpFlash(c.T, c.P, z);
    ASSERT_EQ(tp.ierr, 0) << c.blend->name << ": " << tp.herr;
    EXPECT_EQ(phase_stability(c.T, c.P, z, tp.D), PhaseStability::kStable) << c.blend->name;
    NestingGuard nested;
    EXPECT_EQ(phase_stability(c.T, c.P, z, tp.D), PhaseStability::kStable) << c.blend->name << " inside a routine";
  }
}

// R513A 0.02 K below its critical point (the T of its PQ flash at 3655.085611
// kPa, q 0.5): the split's phases differ from z by 2.6e-5 in composition and
// by 0.3 % in density, and lie 1.2e-12 RT below z's single root in Gibbs
// energy (sum z_i ln f_i, some 300 roundings of it). The trials pass within
// 1e-4 of z's composition on their way there, still at the other density:
// counted as the trivial solution on composition alone they made z stable.
// 1 K warmer, above the envelope, z is stable.
TEST_F(TrialPhases, ATrialOfNearlyTheFeedsCompositionButAnotherDensityIsNoTrivialSolution) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR513A);
  const double P = 3655.085611;
  const State split = flash_test::PqFlash(P, 0.5, z);
  ASSERT_EQ(split.ierr, 0) << split.herr;
  double D = 0.0;
  CompVec lnf{};
  ASSERT_TRUE(log_fugacities(split.T, P, z, kPhaseLiquid, D, lnf));
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(split.T, split.Dl, split.x, fl, ierr, herr);
  FUGX(split.T, split.Dv, split.y, fv, ierr, herr);
  double dg_liquid = 0.0, dg_vapour = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    dg_liquid += z[i] * (std::log(fl[i]) - lnf[i]);
    dg_vapour += z[i] * (std::log(fv[i]) - lnf[i]);
  }
  ASSERT_LT(std::max(dg_liquid, dg_vapour), -1e-13) << "the split lies below z's root";
  EXPECT_NE(phase_stability(split.T, P, z, D), PhaseStability::kStable);
  EXPECT_NE(phase_stability(split.T, P, z, D, true, -1e-12), PhaseStability::kStable);
  ASSERT_TRUE(log_fugacities(split.T + 1.0, P, z, kPhaseVapour, D, lnf));
  EXPECT_EQ(phase_stability(split.T + 1.0, P, z, D), PhaseStability::kStable);
}

}  // namespace
}  // namespace valmeko
