// The AGA8 model: its refusal of fluids it does not describe and of a
// simultaneous GERG-2008 model, and, with a small table set of its own, the
// mixing rules and the residual Helmholtz energy against their formulas.
#include "library/mixture/aga8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/section_readers.h"
#include "mixture_fixture.h"

namespace valmeko {
namespace {

using mixture_test::MixtureSetup;

// For an all-blank string find_last_not_of gives npos, and adding 1 wraps to 0, so the result is
// empty.
std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST_F(MixtureSetup, RefrigerantsAreNotAvailableInAga8) {
  std::string herr;
  ASSERT_LE(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  // Kept from before the switch: a refused SETAGA must leave the loaded model's code as it was.
  const std::string model = MIXMODEL.heos;
  int ierr = 0;
  SETAGA(ierr, herr);
  EXPECT_EQ(ierr, kAga8FluidMissing);
  EXPECT_EQ(trimmed(herr), "[SETAGA error 108] Not all requested fluids are available in AGA8; first one found: R32");
  EXPECT_EQ(LIBFLAGS.aga8, 0);
  EXPECT_EQ(MIXMODEL.heos, model);
}

TEST_F(MixtureSetup, RequestedAga8IsSetUpAfterTheLoadOrRefused) {
  // Set before the load, so the load itself has to act on the request; the refusal then comes back
  // as the return value of setup.
  LIBFLAGS.aga8request = kAga8RequestedOn;
  std::string herr;
  const int ierr = setup({"R32.FLD", "R125.FLD"}, herr);
  EXPECT_EQ(ierr, kAga8FluidMissing) << herr;
  EXPECT_EQ(LIBFLAGS.aga8, 0);
  EXPECT_FALSE(LIBFLAGS.aga8saved);
  EXPECT_EQ(MIXMODEL.heos.substr(0, 3), "HMX");
}

TEST_F(MixtureSetup, Aga8AndGergCannotBeActiveTogether) {
  std::string herr;
  ASSERT_LE(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  const int gerg = LIBFLAGS.gergstate;
  // Only the state flag is forced on; no GERG model is loaded. R32 and R125 are missing from AGA8
  // as well, so getting kAga8AndGergActive shows that the conflict is reported in preference to
  // the missing fluid.
  LIBFLAGS.gergstate = kGergOn;
  LIBFLAGS.aga8request = kAga8RequestedOn;
  int ierr = 0;
  SETAGA(ierr, herr);
  // Put back straight after the call, ahead of the checks, so that the forced state does not
  // outlive this test.
  LIBFLAGS.gergstate = gerg;
  EXPECT_EQ(ierr, kAga8AndGergActive);
  EXPECT_EQ(trimmed(herr).substr(0, 60), "[SETAGA error 809] The AGA8 and GERG08 models cannot be simu");
  // The refusal withdraws the request made above as well as leaving AGA8 off.
  EXPECT_EQ(LIBFLAGS.aga8request, kAga8StateOff);
  EXPECT_EQ(LIBFLAGS.aga8, 0);
}

// A table set of two components with every kind of term, for the formulas.
Aga8Tables test_tables() {
  Aga8Tables t = Aga8TablesWithoutInteractions();
  for (int n = 1; n <= kAga8Terms; ++n) {
    const auto k = static_cast<std::size_t>(n);
    // Signs alternate and magnitudes grow with n: a[1] = -0.021, a[2] = 0.022.
    t.a[k] = 0.02 * (n % 2 == 0 ? 1.0 : -1.0) * (1.0 + n / 20.0);
    // The exponents cycle through 0 to 2 in steps of 0.25; at n = 9, 18, ... u is 0 and the term
    // does not depend on temperature.
    t.u[k] = 0.25 * (n % 9);
    t.b[k] = 1 + n % 5;
    t.ck[k] = n % 5;
    // The five switches have different periods, so terms occur with none, one or several of them:
    // n = 12 turns on g, q and s together, n = 1 none.
    t.g[k] = n % 3 == 0;
    t.q[k] = n % 4 == 0;
    t.f[k] = n % 7 == 0;
    t.s[k] = n % 6 == 0;
    t.w[k] = n % 11 == 0;
  }
  // Entry 0 is a filler, since components count from 1.
  const double E[] = {0, 151.3, 244.2}, K[] = {0, 0.46, 0.52}, G[] = {0, 0.01, 0.19}, Q[] = {0, 0.3, 0.7},
               F[] = {0, 0.2, 0.5}, S[] = {0, 0.1, 0.4}, W[] = {0, 0.3, 0.6};
  for (std::size_t c = 1; c <= 2; ++c) {
    t.E[c] = E[c], t.K[c] = K[c], t.G[c] = G[c], t.Q[c] = Q[c], t.F[c] = F[c], t.S[c] = S[c], t.W[c] = W[c];
  }
  // Pair factors must differ from 1, or the unlike-pair corrections vanish and go untested. Both
  // triangles are filled so that the order of the pair does not matter.
  t.Eij[1][2] = t.Eij[2][1] = 0.97;
  t.Uij[1][2] = t.Uij[2][1] = 1.03;
  t.Kij[1][2] = t.Kij[2][1] = 1.01;
  t.Gij[1][2] = t.Gij[2][1] = 0.9;
  return t;
}

class Aga8Formulas : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole block is saved because the tests overwrite it and point it at tables_, a member of
    // this fixture. Without the restore in TearDown the global pointer would outlive the tables.
    saved_ = *AGAPARM;
    nc_ = FLDCONST.nc;
    FLDCONST.nc = 2;
    *AGAPARM = AgaParm{};
    AGAPARM->tables = &tables_;
    AGAPARM->icomp[1] = 1;
    AGAPARM->icomp[2] = 2;
    Aga8ComponentConstants(tables_, 2);
    x_[1] = 0.3;
    x_[2] = 0.7;
    // Comes last, as it needs the tables, the component map and the composition set above.
    Aga8MixtureParameters(x_);
  }
  void TearDown() override {
    *AGAPARM = saved_;
    FLDCONST.nc = nc_;
  }
  // alpha_r written out from the tables.
  double alpha(double T, double rho) const {
    // Bn, Cn and K3 are the library's own values, which MixingRules checks separately; this sum
    // tests how they are combined with temperature and density.
    const Aga8Tables& t = tables_;
    const double rr = AGAPARM->K3 * rho;
    double sum = 0.0;
    for (std::size_t n = 1; n <= 58; ++n) {
      const double tp = std::pow(T, -t.u[n]);
      if (n <= 18) sum += AGAPARM->Bn[n] * tp * rho;
      if (n >= 13 && n <= 18) sum -= AGAPARM->Cn[n] * tp * rr;
      // For ck = 0 the exponential is left out altogether; evaluating it with rr^0 = 1 would
      // wrongly multiply the term by exp(-1).
      if (n >= 13) sum += AGAPARM->Cn[n] * tp * std::pow(rr, t.b[n]) * (t.ck[n] ? std::exp(-std::pow(rr, t.ck[n])) : 1.0);
    }
    return sum;
  }
  Aga8Tables tables_ = test_tables();
  AgaParm saved_;
  int nc_ = 0;
  CompVec x_{};
};

TEST_F(Aga8Formulas, MixingRules) {
  const Aga8Tables& t = tables_;
  const double x1 = 0.3, x2 = 0.7;
  // These are K^5 and U^5, hence the powers 0.6 for K^3 and 0.2 for U below. The factor 2 counts
  // the pair as 1-2 and 2-1.
  const double k5 = std::pow(x1 * std::pow(t.K[1], 2.5) + x2 * std::pow(t.K[2], 2.5), 2) +
                    2 * x1 * x2 * (std::pow(1.01, 5) - 1) * std::pow(t.K[1] * t.K[2], 2.5);
  const double u5 = std::pow(x1 * std::pow(t.E[1], 2.5) + x2 * std::pow(t.E[2], 2.5), 2) +
                    2 * x1 * x2 * (std::pow(1.03, 5) - 1) * std::pow(t.E[1] * t.E[2], 2.5);
  EXPECT_NEAR(AGAPARM->K3, std::pow(k5, 0.6), 1e-14);
  EXPECT_NEAR(AGAPARM->U, std::pow(u5, 0.2), 1e-12);
  // With the test values: 0.003 + 0.133 - 0.42 * 0.1 * 0.1 = 0.1318.
  EXPECT_NEAR(AGAPARM->G, x1 * t.G[1] + x2 * t.G[2] + 2 * x1 * x2 * (0.9 - 1) * (t.G[1] + t.G[2]) / 2, 1e-15);
  EXPECT_NEAR(AGAPARM->Q2, std::pow(x1 * t.Q[1] + x2 * t.Q[2], 2), 1e-15);
  EXPECT_NEAR(AGAPARM->F, x1 * x1 * t.F[1] + x2 * x2 * t.F[2], 1e-15);
  // B_n = sum_ij x_i x_j a_n E_ij^u_n (K_i K_j)^(3/2) B*_nij.
  for (std::size_t n = 1; n <= 18; ++n) {
    double B = 0.0;
    for (std::size_t i = 1; i <= 2; ++i) {
      for (std::size_t j = 1; j <= 2; ++j) {
        // Like pairs take the factor 1. The double loop visits the unlike pair in both orders, so
        // no factor 2 appears here.
        const double Gij = (i == j ? 1.0 : 0.9) * (t.G[i] + t.G[j]) / 2;
        const double Eij = (i == j ? 1.0 : 0.97) * std::sqrt(t.E[i] * t.E[j]);
        const double bstar = (t.g[n] ? Gij : 1) * (t.q[n] ? t.Q[i] * t.Q[j] : 1) *
                             (t.f[n] ? std::sqrt(t.F[i] * t.F[j]) : 1) * (t.s[n] ? t.S[i] * t.S[j] : 1) *
                             (t.w[n] ? t.W[i] * t.W[j] : 1);
        B += x_[i] * x_[j] * t.a[n] * std::pow(Eij, t.u[n]) * std::pow(t.K[i] * t.K[j], 1.5) * bstar;
      }
    }
    EXPECT_NEAR(AGAPARM->Bn[n], B, 1e-12 * std::abs(B) + 1e-300) << n;
  }
  for (std::size_t n = 13; n <= 58; ++n) {
    // Unlike B_n, these coefficients use the mixture values U, G, Q2 and F, and the s and w
    // switches play no part.
    const double C = t.a[n] * std::pow(AGAPARM->U, t.u[n]) * (t.g[n] ? AGAPARM->G : 1) * (t.q[n] ? AGAPARM->Q2 : 1) *
                     (t.f[n] ? AGAPARM->F : 1);
    EXPECT_NEAR(AGAPARM->Cn[n], C, 1e-12 * std::abs(C)) << n;
  }
}

TEST_F(Aga8Formulas, ResidualEnergyAndItsDerivatives) {
  const double T = 250.0, rho = 3.0;
  // The first index counts tau derivatives, the second delta derivatives.
  const Aga8Derivatives d = Aga8Residual(T, rho);
  EXPECT_NEAR(d[0][0], alpha(T, rho), 1e-12 * std::abs(d[0][0]));
  // delta^n d^n/ddelta^n = rho^n d^n/drho^n; tau d/dtau = -T d/dT, tau^2 d2/dtau2 = T^2 d2/dT2 + 2 T d/dT.
  const double h = 1e-3;
  const auto f = [&](double t, double r) { return alpha(t, r); };
  const double dr1 = (f(T, rho + h) - f(T, rho - h)) / (2 * h);
  const double dr2 = (f(T, rho + h) - 2 * f(T, rho) + f(T, rho - h)) / (h * h);
  // Central differences divide rounding errors by h, h^2 and h^3, so the tolerances below widen
  // with the order of the derivative.
  const double dr3 = (f(T, rho + 2 * h) - 2 * f(T, rho + h) + 2 * f(T, rho - h) - f(T, rho - 2 * h)) / (2 * h * h * h);
  EXPECT_NEAR(d[0][1], rho * dr1, 1e-7 * std::abs(d[0][1]));
  EXPECT_NEAR(d[0][2], rho * rho * dr2, 1e-5 * std::abs(d[0][2]));
  EXPECT_NEAR(d[0][3], rho * rho * rho * dr3, 1e-4 * std::abs(d[0][3]));
  // The second difference divides by the step squared; 0.05 instead of 1e-3 makes that divisor
  // 2500 times larger and keeps rounding errors small.
  const double hT = 1e-3, hT2 = 0.05;
  const double dT1 = (f(T + hT, rho) - f(T - hT, rho)) / (2 * hT);
  const double dT2 = (f(T + hT2, rho) - 2 * f(T, rho) + f(T - hT2, rho)) / (hT2 * hT2);
  EXPECT_NEAR(d[1][0], -T * dT1, 1e-7 * std::abs(d[1][0]));
  EXPECT_NEAR(d[2][0], T * T * dT2 + 2 * T * dT1, 1e-5 * std::abs(d[2][0]));
  const double dTr = (f(T + hT, rho + h) - f(T + hT, rho - h) - f(T - hT, rho + h) + f(T - hT, rho - h)) / (4 * h * hT);
  EXPECT_NEAR(d[1][1], -T * rho * dTr, 1e-6 * std::abs(d[1][1]));
}

TEST_F(Aga8Formulas, CompositionChangesBelow1e10ReuseTheParameters) {
  const auto refresh = [&](double x1) {
    AGAPARM->x[1] = x1;
    AGAPARM->x[2] = 1.0 - x1;
    // Set anew for each call: SETAGA clears the flag, as the last check confirms.
    LIBFLAGS.aga8componly = true;
    int ierr = 0;
    std::string herr;
    SETAGA(ierr, herr);
    return AGAPARM->K3;
  };
  const double k3 = refresh(0.3);
  AGAPARM->k25[1] *= 2.0;  // a recomputation would now give another K3
  // Exact equality is meant: the old K3 must be kept, not recomputed to something close. The steps
  // 1e-11 and 1e-9 lie on either side of the limit.
  EXPECT_EQ(refresh(0.3 + 1e-11), k3);
  EXPECT_NE(refresh(0.3 + 1e-9), k3);
  EXPECT_FALSE(LIBFLAGS.aga8componly);
}

}  // namespace
}  // namespace valmeko
