// The conformal state of extended corresponding states, with R134a mapped onto
// its own equation of state, where the true answer is known: T0 = T, D0 = D,
// f = h = 1.
#include <gtest/gtest.h>

#include <string>

#include "../properties/properties_fixture.h"
#include "library/eos/residual_dispatch.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/ecs_transport.h"

namespace valmeko {
namespace {

constexpr int kSlot = 1;

struct Target {
  double alphaR, Z;
};

// Residual Helmholtz energy and compressibility factor of R134a at T, D.
Target Own(double T, double D) {
  const double tau = REDPARS.tzred[kSlot] / T, delta = D / REDPARS.rhoz[kSlot];
  return {PHIPURE(kSlot, 0, 0, tau, delta), 1.0 + PHIPURE(kSlot, 0, 1, tau, delta)};
}

struct Mapping {
  double T0 = 0.0, D0 = 0.0, f = -1.0, h = -1.0;
  int ierr = 0;
  std::string herr;
};

// Maps the target at (T, D) onto R134a from the start (T0, D0), with guesses fG, hG.
Mapping Map(Target t, double T, double D, double T0, double D0, double fG, double hG) {
  Mapping m;
  m.T0 = T0;
  m.D0 = D0;
  CONFTD(kSlot, 0, t.alphaR, t.Z, T, D, m.T0, m.D0, m.f, m.h, 0.0, 0.0, fG, hG, m.ierr, m.herr);
  return m;
}

class ConformalState : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD")); }
};

// Liquid and dense vapour, started 5 % off: the iteration finds the fluid's own
// state and keeps it as the last conformal state.
TEST_F(ConformalState, IterationFindsTheFluidItself) {
  struct State {
    double T, D;
  };
  for (const State s : {State{260.0, 13.0}, State{380.0, 4.0}, State{336.79, 0.3758}}) {
    const Mapping m = Map(Own(s.T, s.D), s.T, s.D, 1.05 * s.T, 0.95 * s.D, 1.0, 1.0);
    EXPECT_EQ(m.ierr, 0) << m.herr;
    EXPECT_NEAR(m.f, 1.0, 1e-6) << s.T;
    EXPECT_NEAR(m.h, 1.0, 1e-6) << s.T;
    double T0 = 0.0, D0 = 0.0;
    LastConformalState(T0, D0);
    EXPECT_NEAR(T0, s.T, 1e-6 * s.T);
    EXPECT_NEAR(D0, s.D, 1e-6 * s.D);
  }
}

// The answer is the fluid itself to rounding (the iteration alone stops at a
// residual of 1e-7, the last step takes it further), whether it starts from
// the given state or from a kept mapping nearby (bent by the curvature along
// the path of the kept ones, as on the liquid path at the end); a state far
// from every kept one starts from the given state. A vapour near the ideal gas
// (Z above 0.85) always starts from the given state and is not polished: there
// the iteration alone decides, within its tolerance.
TEST_F(ConformalState, AnswerIsTheFluidItselfToRounding) {
  struct State {
    double T, D, tolerance;
  };
  const State kStates[] = {{260.0, 13.0, 1e-12},  {261.0, 12.95, 1e-12}, {262.5, 12.9, 1e-12},
                           {380.0, 4.0, 1e-12},   {379.0, 4.1, 1e-12},   {336.79, 0.3758, 1e-6},
                           {340.0, 0.37, 1e-6},   {260.2, 12.99, 1e-12}, {381.0, 3.95, 1e-12},
                           {262.0, 13.0, 1e-12},  {263.0, 12.98, 1e-12}, {264.0, 12.96, 1e-12},
                           {265.5, 12.93, 1e-12}, {267.5, 12.89, 1e-12}, {270.0, 12.84, 1e-12}};
  for (const State s : kStates) {
    const Mapping m = Map(Own(s.T, s.D), s.T, s.D, 1.05 * s.T, 0.95 * s.D, 1.0, 1.0);
    EXPECT_EQ(m.ierr, 0) << m.herr;
    EXPECT_NEAR(m.T0, s.T, s.tolerance * s.T) << s.T;
    EXPECT_NEAR(m.D0, s.D, s.tolerance * s.D) << s.T;
  }
}

// A gas-like state is judged by where its root lies, not by how far the
// factors are from simple corresponding states: the fluid's own vapour, found
// from a start whose guesses are more than three times off (the dilute gas of
// R143a maps onto R134a with h four to six times the simple value), keeps its
// root without a warning. Before, such roots were replaced by the guesses.
TEST_F(ConformalState, GasLikeRootFarFromTheGuessesIsKept) {
  struct State {
    double T, D;
  };
  for (const State s : {State{300.0, 0.1}, State{250.0, 0.05}, State{400.0, 0.5}}) {
    const Mapping m = Map(Own(s.T, s.D), s.T, s.D, 1.05 * s.T, 0.95 * s.D, 0.3, 3.5);
    EXPECT_EQ(m.ierr, 0) << m.herr;
    EXPECT_NEAR(m.f, 1.0, 1e-5) << s.T;
    EXPECT_NEAR(m.h, 1.0, 1e-5) << s.T;
  }
}

// Roots that lie in the wrong place are replaced by the simple factors, with
// the start as the conformal state and no warning, when the state is
// gas-like (at the start: Z > 0.3, below the critical density and 1.1 Pc):
// - a compressed liquid whose Z exceeds 0.3 (the liquid branch);
// - a vapour supersaturated some four times (its estimated vapour pressure
//   at 250 K is 116 kPa, the state's pressure 430 kPa), started from a
//   clearly stable vapour (its pressure a quarter of the vapour pressure).
// The same supersaturated root started near saturation is kept: a
// supersaturated state may map onto one.
TEST_F(ConformalState, GasLikeRootOnAnotherBranchTakesTheSimpleFactors) {
  struct Case {
    double T, D;            // the target state (the root)
    double T0, D0;          // the start
    bool kept;
  };
  const Case kCases[] = {{250.0, 14.0, 300.0, 0.3, false},
                         {250.0, 0.25, 340.0, 0.15, false},
                         {250.0, 0.25, 255.0, 0.24, true}};
  for (const Case& c : kCases) {
    const Target t = Own(c.T, c.D);
    ASSERT_GT(t.Z, 0.3) << c.D;
    const Mapping m = Map(t, c.T, c.D, c.T0, c.D0, 0.97, 1.02);
    EXPECT_EQ(m.ierr, 0) << m.herr;
    if (c.kept) {
      EXPECT_NEAR(m.T0, c.T, 1e-6 * c.T);
      EXPECT_NEAR(m.D0, c.D, 1e-6 * c.D);
    } else {
      EXPECT_EQ(m.f, 0.97) << c.D;
      EXPECT_EQ(m.h, 1.02) << c.D;
      EXPECT_EQ(m.T0, c.T0) << c.D;
      EXPECT_EQ(m.D0, c.D0) << c.D;
    }
  }
}

// At zero density the state is gas-like: the simple factors, no warning, the
// starting point as the conformal state.
TEST_F(ConformalState, ZeroDensityTakesTheSimpleFactors) {
  const Mapping m = Map(Own(300.0, 0.0), 300.0, 0.0, 310.0, 0.0, 0.97, 1.02);
  EXPECT_EQ(m.ierr, 0) << m.herr;
  EXPECT_EQ(m.f, 0.97);
  EXPECT_EQ(m.h, 1.02);
  EXPECT_EQ(m.T0, 310.0);
  EXPECT_EQ(m.D0, 0.0);
}

// A liquid-like target no state of the fluid reaches: warning -558 with the
// simple factors in place of the last iterate, and the last conformal state
// keeps the earlier success.
TEST_F(ConformalState, UnreachableDenseTargetWarnsAndTakesTheSimpleFactors) {
  Map(Own(260.0, 13.0), 260.0, 13.0, 260.0, 13.0, 1.0, 1.0);
  const Mapping m = Map({40.0, 0.1}, 260.0, 13.0, 270.0, 12.5, 0.96, 1.04);
  EXPECT_EQ(m.ierr, kConformalStateNotConverged);
  EXPECT_EQ(m.f, 0.96);
  EXPECT_EQ(m.h, 1.04);
  double T0 = 0.0, D0 = 0.0;
  LastConformalState(T0, D0);
  EXPECT_NEAR(T0, 260.0, 1e-6);
  EXPECT_NEAR(D0, 13.0, 1e-8);
}

}  // namespace
}  // namespace valmeko
