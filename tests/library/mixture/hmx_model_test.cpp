// The Helmholtz mixture model of R410A against the published model evaluated
// by hand, the order of the components, pure compositions, the critical-point
// estimate and the homogeneity of the reducing functions.
#include "library/mixture/hmx_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/mixture/mixture_stores.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "mixture_fixture.h"

namespace valmeko {
namespace {

using mixture_test::MixtureSetup;

// Published R32/R125 model: linear reducing rule with excess terms xi [K] and
// zeta [dm3/mol], departure function with F = 1 (terms n, t, d, l).
constexpr double kT32 = 351.255, kD32 = 8.1500846, kT125 = 339.173, kD125 = 4.779;
constexpr double kXi = 28.95, kZeta = -6.008e-3;
constexpr std::array<std::array<double, 4>, 8> kTerms{{{-0.0072955, 4.5, 2, 1},
                                                       {0.078035, 0.57, 5, 1},
                                                       {0.61007, 1.9, 1, 2},
                                                       {0.64246, 1.2, 3, 2},
                                                       {0.014965, 0.5, 9, 2},
                                                       {-0.34049, 2.6, 2, 3},
                                                       {0.085658, 11.4, 3, 3},
                                                       {-0.064429, 4.5, 6, 3}}};

// tau^a delta^b d^(a+b) of sum n tau^t delta^d exp(-delta^l), written out.
double departure(int a, int b, double tau, double delta) {
  double sum = 0.0;
  for (const auto& [n, t, d, l] : kTerms) {
    const double dl = std::pow(delta, l);
    const double term = n * std::pow(tau, t) * std::pow(delta, d) * std::exp(-dl);
    const double ft[] = {1.0, t, t * (t - 1.0), t * (t - 1.0) * (t - 2.0)};
    // delta^b d^b/ddelta^b of delta^d exp(-delta^l), divided by the function.
    const double p1 = d - l * dl;
    const double fd[] = {1.0, p1, p1 * p1 - d - l * (l - 1.0) * dl,
                         p1 * p1 * p1 + 3.0 * p1 * (-d - l * (l - 1.0) * dl) + 2.0 * d - l * (l - 1.0) * (l - 2.0) * dl};
    sum += term * ft[a] * fd[b];
  }
  return sum;
}

class R410A : public MixtureSetup {
 protected:
  void SetUp() override {
    MixtureSetup::SetUp();
    std::string herr;
    ASSERT_EQ(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
    CompVec w{};
    w[1] = w[2] = 0.5;
    double wm = 0.0;
    XMOLEFR(w, x_, wm);
  }
  CompVec x_{};
};

TEST_F(R410A, ResidualHelmholtzMatchesThePublishedModel) {
  const double x1 = x_[1], x2 = x_[2];
  const double tr = x1 * kT32 + x2 * kT125 + x1 * x2 * kXi;
  const double vr = x1 / kD32 + x2 / kD125 + x1 * x2 * kZeta;
  double tred = 0.0, dred = 0.0;
  REDTD(x_, tred, dred);
  EXPECT_NEAR(tred, tr, 1e-12 * tr);
  EXPECT_NEAR(dred, 1.0 / vr, 1e-12 / vr);
  const std::array<std::array<int, 2>, 9> orders{{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}}};
  for (const auto& [t, d] : {std::array<double, 2>{250.0, 14.0}, {300.0, 0.5}, {340.0, 6.0}, {420.0, 2.0}}) {
    const double tau = tr / t, delta = d * vr;
    for (const auto& [a, b] : orders) {
      const double expected = x1 * PHIPURE(1, a, b, tau, delta) + x2 * PHIPURE(2, a, b, tau, delta) +
                              x1 * x2 * departure(a, b, tau, delta);
      EXPECT_NEAR(PHIRX(a, b, tau, delta, x_), expected, 1e-10 * std::fabs(expected)) << t << " " << d << " " << a << b;
    }
  }
}

// Pressure at the published bubble and dew points of R410A (liquid and vapour of
// the blend's own composition), computed independently from the same model with
// the gas constant 8.314462618 J/(mol K); the library's is in GASCONST.
TEST_F(R410A, PressureAtPublishedSaturationStates) {
  CompVec z{};
  z[1] = 0.697614699376;
  z[2] = 0.302385300624;
  struct State {
    double t, d, p;
  };
  for (const State& s : {State{273.15, 16.1186149121, 800.701959287}, State{273.15, 0.421246346084, 798.053622072},
                         State{313.15, 13.4370116674, 2425.64359128}, State{313.15, 1.42279464785, 2418.69813663}}) {
    double p = 0.0;
    PRESTD(s.t, s.d, z, p);
    const double scaled = p * 8.314462618 / GASCONST.rxgas;
    EXPECT_NEAR(scaled, s.p, 1e-9 * s.p) << s.t << " " << s.d;
  }
}

TEST_F(R410A, PureCompositionEqualsThePureFluid) {
  CompVec x{};
  x[2] = 1.0;
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  EXPECT_EQ(tred, kT125);
  EXPECT_EQ(dred, kD125);
  int ierr = 0;
  std::string herr;
  RDXHMX(kReducingValues, 0, 0, x, tred, dred, ierr, herr);
  EXPECT_DOUBLE_EQ(tred, kT125);
  EXPECT_DOUBLE_EQ(dred, kD125);
  for (int a = 0; a <= 2; ++a) {
    for (int b = 0; b <= 2; ++b) {
      EXPECT_EQ(HMXSUM(a, b, 1.1, 0.8, x), PHIPURE(2, a, b, 1.1, 0.8));
      EXPECT_EQ(PHIRX(a, b, 1.1, 0.8, x), PHIPURE(2, a, b, 1.1, 0.8));
    }
  }
}

TEST_F(R410A, SwappingTheComponentsChangesNothing) {
  double tred = 0.0, dred = 0.0;
  REDTD(x_, tred, dred);
  std::array<double, 6> before{};
  for (int k = 0; k < 6; ++k) before[static_cast<std::size_t>(k)] = PHIRX(k % 3, k / 3, 1.2, 0.9, x_);
  std::string herr;
  ASSERT_EQ(setup({"R125.FLD", "R32.FLD"}, herr), 0) << herr;
  CompVec swapped{};
  swapped[1] = x_[2];
  swapped[2] = x_[1];
  double tred2 = 0.0, dred2 = 0.0;
  REDTD(swapped, tred2, dred2);
  EXPECT_NEAR(tred2, tred, 1e-13 * tred);
  EXPECT_NEAR(dred2, dred, 1e-13 * dred);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(PHIRX(k % 3, k / 3, 1.2, 0.9, swapped), before[static_cast<std::size_t>(k)],
                1e-13 * std::fabs(before[static_cast<std::size_t>(k)]));
}

// Without critical-line fits in the file the estimate is linear mixing, the
// pressure from the equation of state, and the code says so.
TEST_F(R410A, CriticalPointIsTheLinearEstimateWithItsCode) {
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  CRITMX(x_, tc, pc, dc, ierr, herr);
  EXPECT_EQ(ierr, -kNoCriticalLineCoefficients);
  double tl = 0.0, pl = 0.0, dl = 0.0;
  int ierr2 = 0;
  std::string herr2;
  CRITLMIX(kCriticalByVolume, x_, tl, pl, dl, ierr2, herr2);
  EXPECT_EQ(tc, tl);
  EXPECT_EQ(dc, dl);
  double p = 0.0;
  PRESTD(tl, dl, x_, p);
  EXPECT_EQ(pc, p);
  ierr = 0;
  CRTHMX(x_, tc, pc, dc, ierr, herr);
  EXPECT_EQ(ierr, kNoCriticalLineCoefficients);
  EXPECT_NE(herr.find("[CRTHMX error 313]"), std::string::npos) << herr;
}

TEST_F(R410A, CompositionSummingToZeroSkipsTheEquationOfState) {
  CompVec zero{};
  double tc = -1.0, pc = -1.0, dc = -1.0;
  int ierr = 0;
  std::string herr;
  CRTHMX(zero, tc, pc, dc, ierr, herr);
  EXPECT_EQ(ierr, kZeroComposition);
  EXPECT_EQ(tc, 0.0);
  EXPECT_EQ(pc, 0.0);
  EXPECT_EQ(dc, 0.0);
}

// The estimate is kept per composition. The term caches take a state within
// 1e-12 of the one they hold for it, so an estimate given from store must not
// leave them holding the state evaluated before it (the computed estimate moves
// them to the critical state): a state just beside that one then gets its own
// values, the same bit for bit as from empty caches.
TEST_F(R410A, StoredCriticalEstimateIsTheComputedOneAndLeavesNoStaleState) {
  double tc = 0.0, pc = 0.0, dc = 0.0, tc2 = 0.0, pc2 = 0.0, dc2 = 0.0;
  int ierr = 0, ierr2 = 0;
  std::string herr, herr2;
  CRTHMX(x_, tc, pc, dc, ierr, herr);
  constexpr double tau = 1.3, delta = 2.1, beside = tau + 5e-13;
  constexpr std::array<std::array<int, 2>, 4> orders{{{0, 0}, {1, 0}, {0, 1}, {2, 1}}};
  for (const auto& o : orders) PHIRX(o[0], o[1], tau, delta, x_);
  CRTHMX(x_, tc2, pc2, dc2, ierr2, herr2);
  EXPECT_EQ(tc2, tc);
  EXPECT_EQ(pc2, pc);
  EXPECT_EQ(dc2, dc);
  EXPECT_EQ(ierr2, ierr);
  EXPECT_EQ(herr2, herr);
  std::array<double, 4> after{};
  for (std::size_t k = 0; k < orders.size(); ++k) after[k] = PHIRX(orders[k][0], orders[k][1], beside, delta, x_);
  ResetHelmholtzCache();
  ClearDepartureCache();
  for (std::size_t k = 0; k < orders.size(); ++k)
    EXPECT_EQ(after[k], PHIRX(orders[k][0], orders[k][1], beside, delta, x_)) << "order " << k;
}

// The one-pass sums of three orders must be PHIRX's bit for bit (each from
// empty caches), for the density solver's and the composition derivatives' sets.
TEST_F(R410A, ThreeOrdersInOnePassArePhirxs) {
  const std::array<DerivativeOrders, 3> sets = {{{{{0, 1}, {0, 2}, {0, 3}}},
                                                 {{{0, 0}, {0, 1}, {1, 0}}},
                                                 {{{0, 2}, {2, 0}, {1, 1}}}}};
  for (const auto& [tau, delta] : {std::pair{1.3, 2.1}, std::pair{0.9, 0.05}, std::pair{1.05, 1.0}}) {
    for (const DerivativeOrders& orders : sets) {
      ResetHelmholtzCache();
      ClearDepartureCache();
      std::array<double, 3> phi{};
      PHIRXS(orders, tau, delta, x_, phi);
      ResetHelmholtzCache();
      ClearDepartureCache();
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(phi[k], PHIRX(orders[k][0], orders[k][1], tau, delta, x_))
            << "tau " << tau << " delta " << delta << " order " << orders[k][0] << orders[k][1];
      }
    }
  }
}

// The pressure asks the departure function's first delta derivative alone at a
// new state: formed from the first delta factors only, it must be the one formed
// with every factor, bit for bit (a pair of power-exponential terms, and one with
// the Gaussian-like terms as well).
TEST_F(MixtureSetup, FirstDeltaDerivativeAloneIsTheOneOfAllFactors) {
  for (const auto& [first, second] : {std::pair{"R32.FLD", "R125.FLD"}, std::pair{"METHANE.FLD", "NITROGEN.FLD"}}) {
    std::string herr;
    ASSERT_EQ(setup({first, second}, herr), 0) << herr;
    CompVec x{};
    x[1] = 0.4, x[2] = 0.6;
    for (const auto& [tau, delta] : {std::pair{1.3, 2.1}, std::pair{0.9, 0.05}, std::pair{1.05, 1.0}, std::pair{2.5, 0.4}}) {
      ClearDepartureCache();
      const double alone = DEPHMX(1, 2, 0, 1, tau, delta, x);
      ClearDepartureCache();
      DEPHMX(1, 2, 0, 2, tau, delta, x);  // forms every factor of the state
      EXPECT_EQ(alone, DEPHMX(1, 2, 0, 1, tau, delta, x)) << first << " tau " << tau << " delta " << delta;
      EXPECT_NE(alone, 0.0);
    }
  }
}

// The density solver takes the estimate without its pressure and evaluates it
// only when a step asks: the pressure then, and every later CRTHMX of the same
// composition (stored without or with it), must be the computed estimate's,
// with the same message and gas constant.
TEST_F(R410A, DeferredCriticalPressureIsTheComputedOne) {
  CompVec z{};
  z[1] = 0.41, z[2] = 0.59;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  CRTHMX(z, tc, pc, dc, ierr, herr);
  const double rgas = GASCONST.rxgas;
  ResetDepartureCache();  // forgets the stored estimates
  for (bool evaluate_first : {true, false}) {
    double t = 0.0, p = 0.0, d = 0.0;
    bool pending = false;
    int e = 0;
    std::string h;
    CRTHMXDeferred(z, t, p, d, pending, e, h);
    EXPECT_TRUE(pending);
    EXPECT_EQ(t, tc);
    EXPECT_EQ(d, dc);
    EXPECT_EQ(e, ierr);
    EXPECT_EQ(GASCONST.rxgas, rgas);
    if (evaluate_first) {
      EXPECT_EQ(PendingCriticalPressure(z, t, d), pc);
    }
    double t2 = 0.0, p2 = 0.0, d2 = 0.0;
    CRTHMX(z, t2, p2, d2, e, h);
    EXPECT_EQ(p2, pc) << "pressure evaluated first: " << evaluate_first;
    EXPECT_EQ(t2, tc);
    EXPECT_EQ(h, herr);
    CRTHMXDeferred(z, t, p, d, pending, e, h);
    EXPECT_FALSE(pending);
    EXPECT_EQ(p, pc);
    ResetDepartureCache();
  }
}

// The reducing functions are homogeneous of degree 2 in the mole fractions taken
// as independent: sum_i x_i dT/dx_i = 2 T and sum_j x_j d2T/dx_i dx_j = dT/dx_i
// (likewise V); on sum x = 1 T is the value mode's Tred. Pairs fitted with
// beta != 1 and a reversed pair included.
TEST_F(MixtureSetup, ReducingDerivativesSatisfyEulerIdentities) {
  std::string herr;
  ASSERT_EQ(setup({"R1234YF.FLD", "R32.FLD", "R125.FLD"}, herr), 0) << herr;
  ASSERT_EQ(MIXPAIRS->pairrev[1][2], 1);
  CompVec x{};
  x[1] = 0.2, x[2] = 0.5, x[3] = 0.3;
  int ierr = 0;
  double tred = 0.0, dred = 0.0;
  RDXHMX(kReducingValues, 0, 0, x, tred, dred, ierr, herr);
  ASSERT_EQ(ierr, 0);
  std::array<double, 4> dt{}, dv{};
  double sum_t = 0.0, sum_v = 0.0;
  for (int i = 1; i <= 3; ++i) {
    RDXHMX(kReducingFirstInX, i, 0, x, dt[static_cast<std::size_t>(i)], dv[static_cast<std::size_t>(i)], ierr, herr);
    ASSERT_EQ(ierr, 0);
    sum_t += x[static_cast<std::size_t>(i)] * dt[static_cast<std::size_t>(i)];
    sum_v += x[static_cast<std::size_t>(i)] * dv[static_cast<std::size_t>(i)];
  }
  EXPECT_NEAR(sum_t, 2.0 * tred, 1e-12 * tred);
  EXPECT_NEAR(sum_v, 2.0 / dred, 1e-12 / dred);
  for (int i = 1; i <= 3; ++i) {
    double row_t = 0.0, row_v = 0.0;
    for (int j = 1; j <= 3; ++j) {
      double t2 = 0.0, v2 = 0.0;
      RDXHMX(i == j ? kReducingSecondInX : kReducingMixedInX, i, j, x, t2, v2, ierr, herr);
      ASSERT_EQ(ierr, 0);
      if (i != j) {
        double t2r = 0.0, v2r = 0.0;
        RDXHMX(kReducingMixedInX, j, i, x, t2r, v2r, ierr, herr);
        EXPECT_NEAR(t2, t2r, 1e-12 * std::fabs(t2));
        EXPECT_NEAR(v2, v2r, 1e-12 * std::fabs(v2));
      }
      row_t += x[static_cast<std::size_t>(j)] * t2;
      row_v += x[static_cast<std::size_t>(j)] * v2;
    }
    EXPECT_NEAR(row_t, dt[static_cast<std::size_t>(i)], 1e-12 * std::fabs(dt[static_cast<std::size_t>(i)]));
    EXPECT_NEAR(row_v, dv[static_cast<std::size_t>(i)], 1e-12 * std::fabs(dv[static_cast<std::size_t>(i)]));
  }
}

// The second derivatives of all pairs at once are RDXHMX's, bit for bit, for
// every pair of components present (a composition without its second
// component included).
TEST_F(MixtureSetup, AllReducingSecondDerivativesAreThoseOfEachPair) {
  std::string herr;
  ASSERT_EQ(setup({"R1234YF.FLD", "R32.FLD", "R125.FLD"}, herr), 0) << herr;
  const std::array<std::array<double, 3>, 2> compositions{{{0.2, 0.5, 0.3}, {0.6, 0.0, 0.4}}};
  for (const auto& z : compositions) {
    CompVec x{};
    for (std::size_t i = 1; i <= 3; ++i) x[i] = z[i - 1];
    ReducingMatrix d2t{}, d2v{};
    int ierr = 0;
    ASSERT_TRUE(ReducingSecondDerivatives(x, d2t, d2v, ierr, herr));
    ASSERT_EQ(ierr, 0);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        if (x[a] <= 0.0 || x[b] <= 0.0) continue;
        double t2 = 0.0, v2 = 0.0;
        RDXHMX(i == j ? kReducingSecondInX : kReducingMixedInX, i, j, x, t2, v2, ierr, herr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(d2t[a][b], t2) << "x2 " << x[2] << " pair " << i << " " << j;
        EXPECT_EQ(d2v[a][b], v2) << "x2 " << x[2] << " pair " << i << " " << j;
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
