/*
 * Checks the Peng-Robinson residual Helmholtz energy, its derivatives and the densities found from
 * it against the cubic equation written out by hand and against finite differences. PHIPRK works
 * on one component and PHIPR on a mixture; both take tau = Tred / T and delta = D / Dred and
 * return order (i, j) already multiplied by tau^i delta^j. For mixtures the reducing values come
 * from REDLIN and change with composition, so each state must be reduced with its own. The fixture
 * fills the global stores with two fluids and selects the translated model "PR "; tests needing no
 * translation switch to "PR3".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/peng_robinson.h"
#include "library/error_sentinel.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/composition_derivatives.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kR = 8.3144598;

// Units follow the stores: tc in K, pc in kPa, dc in mol/dm3, c in dm3/mol; c is added to the
// molar volume before the cubic is evaluated.
struct Fluid {
  double tc, pc, w, dc, c;
};
// Propane-like and ethane-like constants with volume translations.
constexpr Fluid kFluids[] = {{369.89, 4251.2, 0.1521, 5.0, 0.0031}, {305.32, 4872.2, 0.0995, 6.87, -0.0012}};

class PengRobinsonTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 2;
    LIBFLAGS.icomppure = 0;
    SETMIXMOD("PR ");
    GASCONST.rxgas = kR;
    for (std::size_t i = 1; i <= 2; ++i) {
      // The library's stores count components from 1, this table from 0.
      const Fluid& f = kFluids[i - 1];
      PRCONST.tcpr[i] = f.tc, PRCONST.pcpr[i] = f.pc, PRCONST.acnpr[i] = f.w;
      PRCONST.prcoef[i].fill(0.0);
      PRCONST.prcoef[i][1] = f.c;
      // Density and volume are stored side by side and must stay reciprocal.
      REDPARS.tzred[i] = f.tc, REDPARS.rhoz[i] = f.dc, REDPARS.vzred[i] = 1.0 / f.dc;
    }
    // The interaction parameter is stored for both orders of the pair and must be equal in both,
    // since the mixing sum runs over (1, 2) and (2, 1).
    PRKIJS->fprkij[1][2][1] = 0.012;
    PRKIJS->fprkij[2][1][1] = 0.012;
  }
  // The parameters are zeroed and the standard model selected again, so that 0.012 and "PR " do
  // not leak into later tests.
  void TearDown() override {
    PRKIJS->fprkij[1][2][1] = 0.0;
    PRKIJS->fprkij[2][1][1] = 0.0;
    SETMIXMOD(kStandardModel);
  }
};

// The Peng-Robinson pressure [kPa] of a pure fluid written out by hand, with
// the model volume v + c: P = RT/(v' - b) - a alpha/(v'^2 + 2bv' - b^2).
double cubic_pressure(const Fluid& f, double T, double D, double c) {
  // For the propane-like fluid b = 0.0778 * 0.7234 = 0.0563 dm3/mol; the formula has a pole at v =
  // b, so states must keep 1/D + c above it.
  const double b = 0.0778 * kR * f.tc / f.pc;
  const double a = 0.45724 * kR * kR * f.tc * f.tc / f.pc;
  const double kappa = 0.37464 + 1.54226 * f.w - 0.26992 * f.w * f.w;
  const double alpha = std::pow(1.0 + kappa * (1.0 - std::sqrt(T / f.tc)), 2);
  const double v = 1.0 / D + c;
  return kR * T / (v - b) - a * alpha / (v * v + 2.0 * b * v - b * b);
}

TEST_F(PengRobinsonTest, PressureFromTheHelmholtzDerivativeIsTheCubicEquation) {
  const double states[][2] = {{200.0, 12.0}, {300.0, 0.4}, {369.89, 5.0}, {450.0, 8.0}, {600.0, 0.01}};
  for (const char* model : {"PR ", "PR3"}) {
    SETMIXMOD(model);
    const double c = std::string(model) == "PR3" ? 0.0 : kFluids[0].c;
    for (const auto& s : states) {
      const double T = s[0], D = s[1];
      // P = RTD (1 + delta dalpha_r/ddelta); order (0, 1) already carries the factor delta, so
      // nothing more is multiplied in.
      const double p = kR * T * D * (1.0 + PHIPRK(1, 0, 1, kFluids[0].tc / T, D / kFluids[0].dc));
      const double expected = cubic_pressure(kFluids[0], T, D, c);
      // The RTD part keeps the tolerance from shrinking to nothing where repulsion and attraction
      // nearly cancel.
      EXPECT_NEAR(p, expected, 1e-11 * (std::abs(expected) + kR * T * D)) << model << " T " << T << " D " << D;
    }
  }
}

// tau^i delta^j d^(i+j) alpha_r by central differences of the lower orders in ln tau and ln delta.
struct Orders {
  int itau, idel;
};

// Write F_ij for the returned value. Because it contains delta^j, dF_ij/dln delta = j F_ij +
// F_i,j+1, and likewise in tau with i. Each case therefore subtracts j (or i) times the lower
// order: F_03 = dF_02/dln delta - 2 F_02, while steps up from order 0 subtract nothing.
void check_derivatives(const std::function<double(int, int, double, double)>& phi, double tau, double delta) {
  const double h = 2e-5;
  // Multiplying by exp(h) makes the step relative, so the same h suits delta = 0.1 and delta =
  // 2.4.
  auto d_delta = [&](int i, int j) {
    return (phi(i, j, tau, delta * std::exp(h)) - phi(i, j, tau, delta * std::exp(-h))) / (2.0 * h);
  };
  auto d_tau = [&](int i, int j) {
    return (phi(i, j, tau * std::exp(h), delta) - phi(i, j, tau * std::exp(-h), delta)) / (2.0 * h);
  };
  struct Case {
    Orders order;
    double numeric;
  };
  const Case cases[] = {
      {{0, 1}, d_delta(0, 0)},
      {{0, 2}, d_delta(0, 1) - phi(0, 1, tau, delta)},
      {{0, 3}, d_delta(0, 2) - 2.0 * phi(0, 2, tau, delta)},
      {{1, 0}, d_tau(0, 0)},
      {{2, 0}, d_tau(1, 0) - phi(1, 0, tau, delta)},
      {{1, 1}, d_tau(0, 1)},
  };
  for (const Case& c : cases) {
    const double analytic = phi(c.order.itau, c.order.idel, tau, delta);
    // The added 1e-3 gives an absolute floor for derivatives that pass close to zero.
    EXPECT_NEAR(analytic, c.numeric, 1e-7 * (std::abs(analytic) + 1e-3))
        << "order (" << c.order.itau << ", " << c.order.idel << ") at tau " << tau << " delta " << delta;
  }
}

TEST_F(PengRobinsonTest, DerivativesAgreeWithFiniteDifferences) {
  const double points[][2] = {{1.8, 2.4}, {1.2, 0.1}, {1.0, 1.0}, {0.6, 1.7}};
  for (const auto& p : points) {
    check_derivatives([](int i, int j, double t, double d) { return PHIPRK(1, i, j, t, d); }, p[0], p[1]);
    CompVec x{};
    x[1] = 0.35;
    x[2] = 0.65;
    check_derivatives([&x](int i, int j, double t, double d) { return PHIPR(i, j, t, d, x); }, p[0], p[1]);
  }
}

TEST_F(PengRobinsonTest, UnsupportedOrdersAndTheLowDensityEdge) {
  // Zero here means that the order is not provided, not that the derivative vanishes; a caller
  // cannot tell the two apart.
  EXPECT_EQ(PHIPRK(1, 1, 2, 1.1, 1.0), 0.0);
  EXPECT_EQ(PHIPRK(1, 2, 1, 1.1, 1.0), 0.0);
  EXPECT_EQ(PHIPRK(1, 2, 2, 1.1, 1.0), 0.0);
  EXPECT_EQ(PHIPRK(1, 3, 0, 1.1, 1.0), 0.0);
  // The edge itself counts as outside: delta = 1e-10 gives zero, 2e-10 a true value. A component
  // outside 1 to 20 gives NaN instead.
  EXPECT_EQ(PHIPRK(1, 0, 1, 1.1, 1e-10), 0.0);
  EXPECT_EQ(PHIPRK(1, 0, 0, 0.0, 1.0), 0.0);
  EXPECT_NE(PHIPRK(1, 0, 1, 1.1, 2e-10), 0.0);
  EXPECT_TRUE(std::isnan(PHIPRK(0, 0, 1, 1.1, 1.0)));
  EXPECT_TRUE(std::isnan(PHIPRK(21, 0, 1, 1.1, 1.0)));
}

TEST_F(PengRobinsonTest, PureCompositionAndUntranslatedModels) {
  CompVec x{};
  x[2] = 1.0;
  // Exact equality is demanded: with one component at fraction 1 the mixture routine must give
  // that component's own result, without rounding from a mixing sum.
  EXPECT_EQ(PHIPR(0, 2, 1.3, 0.8, x), PHIPRK(2, 0, 2, 1.3, 0.8));
  // A forced pure component does not turn one component's evaluation into another's.
  const double own = PHIPRK(2, 0, 1, 1.3, 0.8);
  LIBFLAGS.icomppure = 1;
  EXPECT_EQ(PHIPRK(2, 0, 1, 1.3, 0.8), own);
  LIBFLAGS.icomppure = 0;
  // Without translation constants model 50 and model 53 agree.
  PRCONST.prcoef[1][1] = 0.0;
  const double translated = PHIPRK(1, 0, 1, 1.3, 0.8);
  SETMIXMOD("PR3");
  EXPECT_EQ(PHIPRK(1, 0, 1, 1.3, 0.8), translated);
}

// A translation at or above the molar volume of a root gave that root a
// negative density. Propane-like at 250 K and 300 kPa: the liquid volume is
// near 0.08 dm3/mol, the vapour volume near 6.8; c = 1 dm3/mol leaves only the
// vapour, whose translated density still gives the pressure back.
TEST_F(PengRobinsonTest, TranslationBeyondTheMolarVolumeFormsNoDensity) {
  CompVec x{};
  x[1] = 1.0;
  PRCONST.prcoef[1][1] = 1.0;
  // Presets of -1 show that the missing liquid root is reported by writing 0, not by leaving dl
  // alone.
  double dl = -1.0, dv = -1.0;
  PRRHO(250.0, 300.0, x, dl, dv);
  EXPECT_EQ(dl, 0.0);
  ASSERT_GT(dv, 0.0);
  // The root near 6.8 less the translation of 1 leaves 5.8 dm3/mol, a density near 0.17; adding c
  // again must recover 300 kPa.
  EXPECT_NEAR(cubic_pressure(kFluids[0], 250.0, dv, 1.0), 300.0, 1e-8 * 300.0);
}

TEST_F(PengRobinsonTest, LinearReducingValues) {
  CompVec x{};
  double tred = 0.0, dred = 0.0;
  // An empty composition would give a zero temperature and a division by zero; REDLIN answers with
  // 100 and 10 instead.
  REDLIN(x, tred, dred);
  EXPECT_EQ(tred, 100.0);
  EXPECT_EQ(dred, 10.0);
  x[1] = 0.25;
  x[2] = 0.75;
  REDLIN(x, tred, dred);
  EXPECT_NEAR(tred, 0.25 * 369.89 + 0.75 * 305.32, 1e-12);
  // Volumes are averaged, not densities: 0.25 / 5.0 + 0.75 / 6.87 = 0.1592 dm3/mol, so dred is
  // about 6.283.
  EXPECT_NEAR(dred, 1.0 / (0.25 / 5.0 + 0.75 / 6.87), 1e-12);
}

TEST_F(PengRobinsonTest, AttractionTemperatureDerivatives) {
  CompVec x{};
  x[1] = 0.4;
  x[2] = 0.6;
  ComponentVector ac{}, kappa{};
  for (std::size_t i = 1; i <= 2; ++i) {
    const Fluid& f = kFluids[i - 1];
    ac[i] = 0.45724 * kR * kR * f.tc * f.tc / f.pc;
    kappa[i] = 0.37464 + 1.54226 * f.w - 0.26992 * f.w * f.w;
  }
  // a(T) = sum x_i x_j sqrt(a_i a_j)(1 - kij) by hand.
  auto attraction = [&](double T) {
    double a = 0.0;
    for (std::size_t i = 1; i <= 2; ++i) {
      for (std::size_t j = 1; j <= 2; ++j) {
        auto ai = [&](std::size_t k) {
          return ac[k] * std::pow(1.0 + kappa[k] * (1.0 - std::sqrt(T / kFluids[k - 1].tc)), 2);
        };
        a += x[i] * x[j] * std::sqrt(ai(i) * ai(j)) * (1.0 - PRKIJS->fprkij[i][j][1]);
      }
    }
    return a;
  };
  const double T = 320.0, h = 1e-3;
  int counter = 0;
  EXPECT_NEAR(DAPRT1(x, counter, T, ac, kappa), (attraction(T + h) - attraction(T - h)) / (2 * h), 1e-6);
  EXPECT_EQ(counter, 3);
  // Dividing by h^2 = 1e-6 magnifies rounding a millionfold, hence the looser tolerance than for
  // the first derivative.
  EXPECT_NEAR(D2APRT(x, counter, T, ac, kappa),
              (attraction(T + h) - 2 * attraction(T) + attraction(T - h)) / (h * h), 1e-4);
  // DAPRDT is the derivative of the composition derivative: sum_i x_i DAPRDT_i = 2 da/dT.
  const double sum = x[1] * DAPRDT(x, 1, T, ac, kappa) + x[2] * DAPRDT(x, 2, T, ac, kappa);
  // The factor 2 follows from a being quadratic in the fractions. A component beyond nc = 2
  // contributes zero.
  EXPECT_NEAR(sum, 2.0 * DAPRT1(x, counter, T, ac, kappa), 1e-9);
  EXPECT_EQ(DAPRDT(x, 3, T, ac, kappa), 0.0);
}

// n alpha_r of the amounts n at fixed T and total volume V.
double total_residual(const CompVec& n, double T, double V) {
  const double total = n[1] + n[2];
  CompVec x{};
  x[1] = n[1] / total;
  x[2] = n[2] / total;
  double tred = 0.0, dred = 0.0;
  REDLIN(x, tred, dred);
  return total * PHIPR(0, 0, tred / T, total / V / dred, x);
}

double pressure(const CompVec& n, double T, double V) {
  const double total = n[1] + n[2];
  CompVec x{};
  x[1] = n[1] / total;
  x[2] = n[2] / total;
  double tred = 0.0, dred = 0.0;
  REDLIN(x, tred, dred);
  const double D = total / V;
  return kR * T * D * (1.0 + PHIPR(0, 1, tred / T, D / dred, x));
}

TEST_F(PengRobinsonTest, CompositionDerivativesAgreeWithFiniteDifferences) {
  // The translation is a fixed volume in these derivatives; without it they are exact.
  SETMIXMOD("PR3");
  CompVec x{};
  x[1] = 0.3;
  x[2] = 0.7;
  const double T = 280.0, D = 9.0;
  const double V = 1.0 / D;
  ComponentVector dadn{}, dnadn{};
  int ierr = kErrorNotSet;
  std::string herr;
  // Flag 1 is used where MIXDERIV is read afterwards. The calls with flag 0 in lnf fall between
  // those reads, so the values of this call must survive them.
  PHIDERVPR(1, T, D, x, dadn, dnadn, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  double tred = 0.0, dred = 0.0;
  REDLIN(x, tred, dred);
  const double alpha = PHIPR(0, 0, tred / T, D / dred, x);
  const double h = 1e-6;
  for (std::size_t i = 1; i <= 2; ++i) {
    CompVec up = x, down = x;
    up[i] += h;
    down[i] -= h;
    const double fd = (total_residual(up, T, V) - total_residual(down, T, V)) / (2 * h);
    EXPECT_NEAR(dnadn[i], fd, 1e-7) << i;
    // With one mole in all, d(n alpha_r)/dn_i = alpha_r + dalpha_r/dn_i, so dadn is dnadn less
    // alpha_r.
    EXPECT_NEAR(dadn[i], fd - alpha, 1e-7) << i;
    const double dpdn = (pressure(up, T, V) - pressure(down, T, V)) / (2 * h);
    EXPECT_NEAR(MIXDERIV.dpdn[i], dpdn, 1e-6 * std::abs(dpdn)) << i;
    // d ln f_i / dT at constant V and n.
    auto lnf = [&](double t) {
      ComponentVector a{}, na{};
      int e = 0;
      std::string s;
      PHIDERVPR(0, t, D, x, a, na, e, s);
      return na[i] + std::log(x[i] * D * kR * t);
    };
    const double dlnf = (lnf(T + 1e-3) - lnf(T - 1e-3)) / 2e-3;
    EXPECT_NEAR(MIXDERIV.dlnfinidt[i], dlnf, 1e-7) << i;
  }
  // Symmetric second derivatives, and the Gibbs-Duhem sum of n d ln phi_i/dn_j.
  EXPECT_NEAR(MIXDERIV.d2adnn[1][2], MIXDERIV.d2adnn[2][1], 1e-12);
  for (std::size_t j = 1; j <= 2; ++j) {
    EXPECT_NEAR(x[1] * MIXDERIV.dphidnj[1][j] + x[2] * MIXDERIV.dphidnj[2][j], 0.0, 1e-9) << j;
  }
}

TEST_F(PengRobinsonTest, ComponentOfZeroFractionHasItsFugacityDerivative) {
  SETMIXMOD("PR3");
  CompVec x{};
  x[1] = 1.0;
  const double T = 300.0, D = 2.0;
  ComponentVector dadn{}, dnadn{};
  int ierr = kErrorNotSet;
  std::string herr;
  PHIDERVPR(0, T, D, x, dadn, dnadn, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // d(n alpha_r)/dn_2 at n_2 = 0 by a forward difference.
  const double h = 1e-7;
  // An amount cannot go below zero, so there is no central difference here; the one-sided error
  // grows with h, hence the small step and wider tolerance.
  CompVec trace = x;
  trace[2] = h;
  const double fd = (total_residual(trace, T, 1.0 / D) - total_residual(x, T, 1.0 / D)) / h;
  EXPECT_NEAR(dnadn[2], fd, 1e-5 * std::abs(fd) + 1e-7);
}

TEST_F(PengRobinsonTest, VolumeBelowTheCoVolumeIsAnError) {
  CompVec x{};
  x[1] = 1.0;
  ComponentVector dadn{}, dnadn{};
  // The mark 42 must survive: on this error the derivative is left unwritten.
  dadn[1] = 42.0;
  int ierr = 0;
  std::string herr;
  // At D = 50 the volume is 0.02, and with the translation 0.0231 dm3/mol, well under b = 0.0563.
  PHIDERVPR(1, 300.0, 50.0, x, dadn, dnadn, ierr, herr);
  EXPECT_EQ(ierr, kVolumeBelowCovolume);
  EXPECT_NE(herr.find("[PHIDERVPR error 290] V+vtrans < b"), std::string::npos) << herr;
  EXPECT_EQ(dadn[1], 42.0);
}

}  // namespace
}  // namespace valmeko
