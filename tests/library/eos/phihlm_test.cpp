#include "library/eos/phihlm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "library/eos/feq_loader.h"
#include "library/eos/feq_terms.h"
#include "library/error_sentinel.h"
#include "library/services/lib_flags.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "platform/files.h"

namespace valmeko {
namespace {

using feq_test::load_fixture;
using feq_test::load_fluid;

class PhihlmTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 1;
    FLDCONST.ifluidid.fill(0);
    LIBFLAGS.lcache1 = true;
  }

  static void load(const std::string& file, int icomp = 1) {
    int ierr = 0;
    std::string herr;
    if (file.rfind("feq_", 0) == 0) {
      load_fixture(file, icomp, ierr, herr);
    } else {
      load_fluid(file, icomp, ierr, herr);
    }
    ASSERT_EQ(ierr, 0) << file << ": " << herr;
  }
};

// Independently computed single-phase states of the published equations: T [K], rho [mol/dm3], p [kPa].
struct CheckState {
  const char* file;
  const char* region;
  double t;
  double rho;
  double p;
};

const CheckState kCheckStates[] = {
    {"R134A.FLD", "liquid", 261.94837661, 13.0504743016, 382.522783172},
    {"R134A.FLD", "vapour", 336.790769927, 0.375765102393, 915.72134405},
    {"R134A.FLD", "supercritical", 449.054359902, 5.51924518396, 11528.2391897},
    {"R32.FLD", "liquid", 245.878500314, 21.9809408974, 611.217004469},
    {"R32.FLD", "vapour", 316.129500404, 0.591705240046, 1331.70143413},
    {"R32.FLD", "supercritical", 421.506000539, 8.96509239942, 16038.6879694},
    {"R125.FLD", "liquid", 237.424097719, 12.2373973758, 358.334386657},
    {"R125.FLD", "vapour", 305.25955421, 0.373039114892, 827.305594665},
    {"R125.FLD", "supercritical", 407.012738947, 5.25518237484, 10168.8770595},
    {"R143A.FLD", "liquid", 242.099900608, 13.3466439348, 411.949228643},
    {"R143A.FLD", "vapour", 311.271300781, 0.39207606389, 875.542192051},
    {"R143A.FLD", "supercritical", 415.028401042, 5.6412997126, 10393.0684767},
    {"R1234YF.FLD", "liquid", 257.495, 10.7355975067, 358.208764119},
    {"R1234YF.FLD", "vapour", 331.065, 0.32694357377, 783.05369255},
    {"R1234YF.FLD", "supercritical", 441.42, 4.598, 9368.64480519},
    {"R1234ZEE.FLD", "liquid", 267.759101823, 11.0157847317, 353.488215887},
    {"R1234ZEE.FLD", "vapour", 344.261702345, 0.330713995481, 825.925340265},
    {"R1234ZEE.FLD", "supercritical", 459.015603126, 4.71873305027, 10324.1305545},
    {"R22.FLD", "liquid", 258.506500006, 15.3884921336, 600.221756781},
    {"R22.FLD", "vapour", 332.365500007, 0.497086476132, 1193.25503891},
    {"R22.FLD", "supercritical", 443.15400001, 6.66404200081, 13477.0833581},
    {"PROPANE.FLD", "liquid", 258.923006266, 12.4206776159, 598.954301152},
    {"PROPANE.FLD", "vapour", 332.901008056, 0.437738025863, 1052.96540019},
    {"PROPANE.FLD", "supercritical", 443.868010741, 5.50000068581, 11105.747959},
    {"ISOBUTAN.FLD", "liquid", 285.467, 9.74835322312, 475.639294464},
    {"ISOBUTAN.FLD", "vapour", 367.029, 0.333161559038, 884.922294215},
    {"ISOBUTAN.FLD", "supercritical", 489.372, 4.26773246711, 9602.7917989},
    {"NITROGEN.FLD", "liquid", 88.3344, 26.9416499381, 623.365175698},
    {"NITROGEN.FLD", "vapour", 113.5728, 1.09598266902, 896.378969947},
    {"NITROGEN.FLD", "supercritical", 151.4304, 12.3022916101, 8306.29940779},
};

double reduced_tau(double t) { return REDPARS.tzred[1] / t; }
double reduced_delta(double rho) { return rho / REDPARS.rhoz[1]; }

TEST_F(PhihlmTest, PressureOfThePublishedCheckStates) {
  for (const CheckState& state : kCheckStates) {
    SCOPED_TRACE(std::string(state.file) + " " + state.region);
    load(state.file);
    // The check values use each equation's own gas constant.
    const double r = FLDCONST.rfldeos[1];
    const double tau = reduced_tau(state.t);
    const double delta = reduced_delta(state.rho);
    const double p = state.rho * r * state.t * (1.0 + PHIHLM(1, 0, 1, tau, delta));
    EXPECT_NEAR(p / state.p - 1.0, 0.0, 1e-8);
  }
}

// d^(i+j) alpha_r / dtau^i ddelta^j from the routine's reduced form.
double plain_derivative(int icomp, int i, int j, double tau, double delta) {
  return PHIHLM(icomp, i, j, tau, delta) / (std::pow(tau, i) * std::pow(delta, j));
}

// Five-point central difference of g at x with step h.
template <class F>
double central_difference(F g, double x, double h) {
  return (-g(x + 2.0 * h) + 8.0 * g(x + h) - 8.0 * g(x - h) + g(x - 2.0 * h)) / (12.0 * h);
}

// Every derivative of total order 1..3 against the difference quotient of the
// next lower order, in each variable it contains.
void expect_consistent_derivatives(int icomp, double tau, double delta, double step, double tolerance) {
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; i + j <= 3; ++j) {
      if (i + j == 0) continue;
      SCOPED_TRACE("tau " + std::to_string(tau) + " delta " + std::to_string(delta) + " order (" +
                   std::to_string(i) + ", " + std::to_string(j) + ")");
      const double exact = plain_derivative(icomp, i, j, tau, delta);
      ASSERT_TRUE(std::isfinite(exact));
      const double scale = std::abs(exact) + 1e-6;
      if (j > 0) {
        auto lower = [&](double d) { return plain_derivative(icomp, i, j - 1, tau, d); };
        EXPECT_NEAR(central_difference(lower, delta, step * delta), exact, tolerance * scale);
      }
      if (i > 0) {
        auto lower = [&](double t) { return plain_derivative(icomp, i - 1, j, t, delta); };
        EXPECT_NEAR(central_difference(lower, tau, step * tau), exact, tolerance * scale);
      }
    }
  }
}

TEST_F(PhihlmTest, DerivativesOfEveryProjectFluidAgreeWithDifferenceQuotients) {
  for (const CheckState& state : kCheckStates) {
    SCOPED_TRACE(std::string(state.file) + " " + state.region);
    load(state.file);
    expect_consistent_derivatives(1, reduced_tau(state.t), reduced_delta(state.rho), 3e-4, 1e-7);
  }
  // At the reducing point.
  load("R125.FLD");
  expect_consistent_derivatives(1, 1.0, 1.0, 1e-3, 1e-7);
}

// Power, exponential, general Gaussian (L = P = 3, real P), Gaussian and third-block terms.
TEST_F(PhihlmTest, GeneralTermFamiliesAgreeWithDifferenceQuotients) {
  load("feq_general.fld");
  const double states[][2] = {{0.8, 0.3}, {1.1, 1.7}, {1.5, 2.4}, {1.25, 1.15}};
  for (const auto& s : states) expect_consistent_derivatives(1, s[0], s[1], 1e-4, 1e-7);
}

// The equation of state of a fixture fluid file with a third-block term of each form.
void load_special_forms() {
  platform::LineReader unit(feq_test::eos_fixture("SPECIAL.FLD"));
  int ierr = kErrorNotSet;
  std::string herr;
  ASSERT_TRUE(unit.is_open() && feq_test::position_at_eos_section(unit));
  RDFEQ(unit, 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  ASSERT_EQ(FEQTERMS->nfeqblk3[1], 3);
}

TEST_F(PhihlmTest, ThirdBlockFormsAgreeWithDifferenceQuotients) {
  load_special_forms();
  const double states[][2] = {{0.8, 0.3}, {1.1, 1.7}, {1.3, 2.6}, {0.95, 0.02}};
  for (const auto& s : states) expect_consistent_derivatives(1, s[0], s[1], 1e-4, 1e-7);
}

TEST_F(PhihlmTest, ThirdBlockFormValues) {
  // Each third-block term alone against its formula, with Ta = B (tau - G)^2 + s1
  // and Da = A (delta - E)^2 + s2.
  const double tau = 0.87, delta = 1.9;
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    load_special_forms();
    const int k = FEQTERMS->nfeqpoly[1] + form;
    ASSERT_EQ(FEQTERMS->formfeq[1][k], form);
    for (int j = 1; j <= FEQTERMS->nfeqterms[1]; ++j) {
      if (j != k) FEQTERMS->afeq[1][j] = 0.0;
    }
    PrepareHelmholtzTerms(1);
    const FeqTerms& f = *FEQTERMS;
    const double ta = f.betafeq[1][k] * std::pow(tau - f.gammafeq[1][k], 2) + f.p10feq[1][k];
    const double da = f.alphafeq[1][k] * std::pow(delta - f.deltafeq[1][k], 2) + f.p11feq[1][k];
    const double e = form == 1 ? 1.0 / ta + da : form == 2 ? 1.0 / (ta + da) : 1.0 / (ta * da);
    const double expected = f.afeq[1][k] * std::pow(tau, f.tifeq[1][k]) * std::pow(delta, f.difeq[1][k]) * std::exp(e);
    EXPECT_NEAR(PHIHLM(1, 0, 0, tau, delta), expected, 1e-14 * std::abs(expected));
  }
}

TEST_F(PhihlmTest, GaussianShiftGivesFiniteValues) {
  load("feq_general.fld");
  // delta = 1.1 and tau = 1.2 are the shifts of the first Gaussian term (L = P = 3).
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 3; ++j) EXPECT_TRUE(std::isfinite(PHIHLM(1, i, j, 1.2, 1.1))) << i << " " << j;
  }
  expect_consistent_derivatives(1, 1.2, 1.1, 1e-4, 1e-7);
}

TEST_F(PhihlmTest, NonanalyticTermsAgreeWithDifferenceQuotients) {
  load("feq_nonanalytic.fld");
  const double states[][2] = {{0.9, 1.2}, {1.08, 0.85}, {0.7, 2.0}, {1.3, 0.4}};
  for (const auto& s : states) expect_consistent_derivatives(1, s[0], s[1], 1e-5, 2e-6);
}

TEST_F(PhihlmTest, NonanalyticTermValue) {
  load("feq_nonanalytic.fld");
  // Only the last term, the nonanalytic one with (u^2)^2.2, is kept.
  const double a = 0.05, b = 0.9, beta = 0.3, ac = 0.32, cn = 30.0, dd = 750.0, bc = 0.3, ae = 2.2;
  const double tau = 0.93, delta = 1.25;
  const double theta = (1.0 - tau) + ac * std::pow((delta - 1.0) * (delta - 1.0), 1.0 / (2.0 * beta));
  const double dl = theta * theta + bc * std::pow((delta - 1.0) * (delta - 1.0), ae);
  const double psi = std::exp(-cn * (delta - 1.0) * (delta - 1.0) - dd * (tau - 1.0) * (tau - 1.0));
  const double expected = a * std::pow(dl, b) * delta * psi;
  FEQTERMS->afeq[1][1] = FEQTERMS->afeq[1][2] = FEQTERMS->afeq[1][3] = 0.0;
  FEQTERMS->afeq[1][4] = FEQTERMS->afeq[1][5] = 0.0;
  PrepareHelmholtzTerms(1);
  EXPECT_NEAR(PHIHLM(1, 0, 0, tau, delta), expected, 4e-15 * std::abs(expected));
}

TEST_F(PhihlmTest, NonanalyticTermsStayFiniteAtTheCriticalPoint) {
  load("feq_nonanalytic.fld");
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 3; ++j) EXPECT_TRUE(std::isfinite(PHIHLM(1, i, j, 1.0, 1.0))) << i << " " << j;
  }
}

TEST_F(PhihlmTest, PurePowerTermWhenLIsZero) {
  load("feq_general.fld");
  // Keep only term 1: 0.5 tau^0.25 delta, with g = 5 and l = 0.
  for (int k = 2; k <= FEQTERMS->nfeqterms[1]; ++k) FEQTERMS->afeq[1][k] = 0.0;
  PrepareHelmholtzTerms(1);
  const double tau = 1.3, delta = 0.7;
  EXPECT_DOUBLE_EQ(PHIHLM(1, 0, 0, tau, delta), 0.5 * std::pow(tau, 0.25) * delta);
  EXPECT_DOUBLE_EQ(PHIHLM(1, 0, 1, tau, delta), 0.5 * std::pow(tau, 0.25) * delta);
  EXPECT_DOUBLE_EQ(PHIHLM(1, 0, 2, tau, delta), 0.0);
  EXPECT_DOUBLE_EQ(PHIHLM(1, 1, 0, tau, delta), 0.25 * 0.5 * std::pow(tau, 0.25) * delta);
}

// At tau = 2 and delta = 1/2 every integer power is exact, so one first-block
// term alone is a 2^(t - d) exp(-g delta^l) to the bit, and its derivatives are
// that value times the exponents: a fault in forming the integer powers (a
// lost factor, a negative exponent) or in the sums of single terms shows at once.
TEST_F(PhihlmTest, IntegerPowersOfSingleTermsAreExact) {
  struct Case {
    int term, t, d;  // term 1 has no exponential, term 21 exp(-delta^4)
  };
  const std::array<Case, 7> cases{
      {{1, 50, 10}, {1, -3, 1}, {1, 63, 5}, {1, 64, 2}, {21, 22, 7}, {21, -7, 64}, {21, 0, 3}}};
  const double tau = 2.0, delta = 0.5;
  for (const Case& c : cases) {
    load("R134A.FLD");
    const int k = c.term;
    const double a = FEQTERMS->afeq[1][k];
    for (int j = 1; j <= FEQTERMS->nfeqterms[1]; ++j) {
      if (j != k) FEQTERMS->afeq[1][j] = 0.0;
    }
    FEQTERMS->tifeq[1][k] = c.t;
    FEQTERMS->difeq[1][k] = c.d;
    PrepareHelmholtzTerms(1);
    const int l = FEQTERMS->ldlifeq[1][k];
    const double group = l == 0 ? 1.0 : std::exp(-(FEQTERMS->gfeq[1][k] * std::ldexp(1.0, -l)));
    const double v = std::ldexp(a, c.t - c.d) * group;
    SCOPED_TRACE(testing::Message() << "term " << k << ", t " << c.t << ", d " << c.d);
    EXPECT_EQ(PHIHLM(1, 0, 0, tau, delta), v);
    EXPECT_EQ(PHIHLM(1, 1, 0, tau, delta), v * c.t);
    if (l != 0) continue;
    EXPECT_EQ(PHIHLM(1, 1, 1, tau, delta), v * c.t * c.d);
    double a01 = 0.0, a02 = 0.0, a03 = 0.0;
    HelmholtzDensityDerivatives(1, tau, delta, a01, a02, a03);
    EXPECT_EQ(a01, v * c.d);
    EXPECT_EQ(a02, v * (c.d * (c.d - 1.0)));
    EXPECT_EQ(a03, v * (c.d * (c.d - 1.0) * (c.d - 2.0)));
  }
}

TEST_F(PhihlmTest, OutsideTheDensityAndTemperatureWindowIsZero) {
  load("R134A.FLD");
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 3; ++j) {
      EXPECT_EQ(PHIHLM(1, i, j, 1.0, 1e-21), 0.0);
      EXPECT_EQ(PHIHLM(1, i, j, 1.0, 1e-20), 0.0);
      EXPECT_EQ(PHIHLM(1, i, j, 1.0, 1.1e10), 0.0);
      EXPECT_EQ(PHIHLM(1, i, j, 5e-11, 1.0), 0.0);
    }
  }
  // Just inside: the first virial term dominates, a true (tiny) value.
  EXPECT_NE(PHIHLM(1, 0, 0, 1.0, 1e-8), 0.0);
}

TEST_F(PhihlmTest, SlotsAndOrdersOutsideTheirRangeGiveNaN) {
  load("R134A.FLD");
  EXPECT_TRUE(std::isnan(PHIHLM(0, 0, 0, 1.0, 1.0)));
  EXPECT_TRUE(std::isnan(PHIHLM(42, 0, 0, 1.0, 1.0)));
  EXPECT_TRUE(std::isnan(PHIHLM(1, 4, 0, 1.0, 1.0)));
  EXPECT_TRUE(std::isnan(PHIHLM(1, 0, -1, 1.0, 1.0)));
}

// Every cached answer equals the answer computed from scratch with the cache off.
TEST_F(PhihlmTest, CachedResultsEqualFreshEvaluations) {
  for (const char* file : {"feq_general.fld", "feq_nonanalytic.fld", "R1234YF.FLD"}) {
    SCOPED_TRACE(file);
    load(file);
    // Same tau with new delta, new tau with same delta, both new, and back.
    const double states[][2] = {{1.1, 0.6}, {1.1, 1.4}, {0.9, 1.4}, {1.3, 0.8}, {1.1, 0.6}, {1.1, 0.6}};
    std::vector<double> cached, fresh;
    for (const auto& s : states) {
      for (int n = 15; n >= 0; --n) cached.push_back(PHIHLM(1, n % 4, n / 4, s[0], s[1]));
      for (int n = 0; n < 16; ++n) cached.push_back(PHIHLM(1, n / 4, n % 4, s[0], s[1]));
    }
    LIBFLAGS.lcache1 = false;
    for (const auto& s : states) {
      for (int n = 15; n >= 0; --n) fresh.push_back(PHIHLM(1, n % 4, n / 4, s[0], s[1]));
      for (int n = 0; n < 16; ++n) fresh.push_back(PHIHLM(1, n / 4, n % 4, s[0], s[1]));
    }
    LIBFLAGS.lcache1 = true;
    ASSERT_EQ(cached.size(), fresh.size());
    for (std::size_t n = 0; n < cached.size(); ++n) EXPECT_EQ(cached[n], fresh[n]) << n;
  }
}

// A tau or delta that comes back to exactly an earlier value takes that value's
// parts (and factors, when formed) from the slot's recent ones: every answer
// stays the one computed from scratch, also after more values than are kept
// have come between, and with orders asked in another order each time.
TEST_F(PhihlmTest, RecurringTauAndDeltaGiveFreshEvaluations) {
  const double taus[] = {1.1, 0.9, 1.3, 1.05, 0.8, 1.2};
  const double deltas[] = {0.6, 1.4, 2.2, 1e-3};
  for (const char* file : {"feq_general.fld", "feq_nonanalytic.fld", "R125.FLD", "special"}) {
    SCOPED_TRACE(file);
    if (std::string(file) == "special") {
      load_special_forms();
    } else {
      load(file);
    }
    // Phases of two compositions in turn (tau and delta both come back),
    // a density iteration (delta alone), and a walk over six temperatures.
    std::vector<std::array<double, 2>> states;
    for (int n = 0; n < 40; ++n) {
      states.push_back({taus[n % 2 + (n / 8) % 3], deltas[(n / 2) % 4]});
      states.push_back({taus[(n / 3) % 6], deltas[n % 3]});
    }
    // The heat capacities' orders: delta factors to the second order only,
    // which a later third-order request at a recurring delta must complete.
    const std::array<std::array<int, 2>, 4> heat_capacity_orders{{{0, 1}, {1, 1}, {0, 2}, {2, 0}}};
    auto evaluate = [&](std::vector<double>& out) {
      for (std::size_t n = 0; n < states.size(); ++n) {
        const auto& s = states[n];
        if (n % 7 == 2) {
          std::array<double, 4> a{};
          HelmholtzDerivatives(1, heat_capacity_orders, s[0], s[1], a);
          out.insert(out.end(), a.begin(), a.end());
        }
        for (int k = 0; k < 16; ++k) {
          const int m = n % 2 == 0 ? k : 15 - k;  // (0, j) orders first or last
          out.push_back(PHIHLM(1, m / 4, m % 4, s[0], s[1]));
          if (n % 5 == 3) break;  // alpha_r alone: no factors formed
        }
        double d[3] = {};
        HelmholtzDensityDerivatives(1, s[0], s[1] * 1.01, d[0], d[1], d[2]);
        out.insert(out.end(), d, d + 3);
      }
    };
    std::vector<double> cached, fresh;
    evaluate(cached);
    LIBFLAGS.lcache1 = false;
    evaluate(fresh);
    LIBFLAGS.lcache1 = true;
    ASSERT_EQ(cached.size(), fresh.size());
    for (std::size_t n = 0; n < cached.size(); ++n) ASSERT_EQ(cached[n], fresh[n]) << n;
  }
}

// The three density derivatives of one pass are PHIHLM's own, to the last bit,
// for every term family, on a new state, on a state whose tau or delta tables
// are kept, and with the cache off.
TEST_F(PhihlmTest, DensityDerivativesInOnePassArePhihlmsOwn) {
  auto expect_same = [](double tau, double delta) {
    double d[3] = {};
    HelmholtzDensityDerivatives(1, tau, delta, d[0], d[1], d[2]);
    const bool cache = LIBFLAGS.lcache1;
    LIBFLAGS.lcache1 = false;
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(d[j - 1], PHIHLM(1, 0, j, tau, delta)) << tau << " " << delta << " " << j;
    LIBFLAGS.lcache1 = cache;
  };
  const double states[][2] = {{1.1, 0.6}, {1.1, 1.4}, {0.9, 1.4}, {1.0, 1.0}, {1.3, 1e-21}};
  for (const char* file : {"feq_general.fld", "feq_nonanalytic.fld", "R1234YF.FLD", "WATER.FLD", "special"}) {
    SCOPED_TRACE(file);
    if (std::string(file) == "special") {
      load_special_forms();
    } else {
      load(file);
    }
    for (bool cache : {true, false}) {
      LIBFLAGS.lcache1 = cache;
      for (const auto& st : states) {
        expect_same(st[0], st[1]);
        PHIHLM(1, 0, 2, st[0], st[1]);  // one order already kept
        expect_same(st[0], st[1]);
      }
    }
    LIBFLAGS.lcache1 = true;
  }
  double a = 0, b = 0, c = 0;
  HelmholtzDensityDerivatives(0, 1.0, 1.0, a, b, c);
  EXPECT_TRUE(std::isnan(a) && std::isnan(b) && std::isnan(c));
}

TEST_F(PhihlmTest, OnlyStatesWithinAFewUnitsInTheLastPlaceAreAnsweredFromTheCache) {
  load("R134A.FLD");
  const double first = PHIHLM(1, 0, 1, 1.2, 0.4);
  EXPECT_EQ(PHIHLM(1, 0, 1, std::nextafter(1.2, 2.0), 0.4), first);
  EXPECT_EQ(PHIHLM(1, 0, 1, 1.2, std::nextafter(0.4, 1.0)), first);
  // tau 5e-13 away is another state (in a stiff liquid it moves P by 1e-7):
  // it gets its own value, the one computed without the cache.
  const double moved = PHIHLM(1, 0, 1, 1.2 + 5e-13, 0.4);
  LIBFLAGS.lcache1 = false;
  const double fresh = PHIHLM(1, 0, 1, 1.2 + 5e-13, 0.4);
  LIBFLAGS.lcache1 = true;
  EXPECT_EQ(moved, fresh);
  EXPECT_NE(moved, first);
}

TEST_F(PhihlmTest, ReadingASectionInvalidatesTheStoredState) {
  load("R134A.FLD", 1);
  const double before = PHIHLM(1, 0, 1, 1.2, 0.8);
  load("R32.FLD", 1);
  load("R32.FLD", 2);
  EXPECT_NE(PHIHLM(1, 0, 1, 1.2, 0.8), before);
  EXPECT_EQ(PHIHLM(1, 0, 1, 1.2, 0.8), PHIHLM(2, 0, 1, 1.2, 0.8));
}

}  // namespace
}  // namespace valmeko
