// Thermodynamic identities that the property routines must satisfy: finite
// differences of pressure, enthalpy and entropy against the analytic
// derivatives, cp - cv, the Maxwell relation and the split into ideal-gas and
// residual parts.
#include <gtest/gtest.h>

#include <cmath>

#include "library/properties/caloric.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

// The independent variables of the property calls below: temperature and molar density. Pressure
// is a result here, so no flash or density iteration adds its own error to a comparison.
struct State {
  double T, D;
};

// R134a liquid, vapour, supercritical and near-critical states.
constexpr State kStates[] = {{261.94837661, 13.0504743016}, {336.790769927, 0.375765102393},
                             {449.054359902, 5.51924518396}, {380.0, 5.0}};

// Keeps the pressure from PDERIV and drops its six derivatives, which gives the finite differences
// a plain scalar function of T and D.
double pressure(double T, double D, const CompVec& x) {
  double P = 0, dPdD = 0, dPdT = 0, dDdP = 0, dDdT = 0, dTdP = 0, dTdD = 0;
  PDERIV(T, D, x, P, dPdD, dPdT, dDdP, dDdT, dTdP, dTdD);
  return P;
}

// Central difference: the even error terms cancel, so the truncation error falls with the square
// of the step. The step is absolute, in the units of v, and must not be zero. Each use costs two
// evaluations of f.
template <class F>
double central(F f, double v, double step) {
  return (f(v + step) - f(v - step)) / (2.0 * step);
}

class IdentitiesTest : public ::testing::Test {
 protected:
  // A failed load is fatal in SetUp, so the test body is skipped. The member x is initialised
  // before this runs and so cannot depend on the loaded fluid.
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  CompVec x = PureComposition();
};

TEST_F(IdentitiesTest, PressureDerivativesMatchFiniteDifferences) {
  for (const State& s : kStates) {
    SCOPED_TRACE(s.T);
    // Steps scale with the state, since the densities span 0.38 to 13. At T = 380, D = 5 they are
    // 3.8e-3 and 5e-5. A much smaller step would let rounding in the subtraction dominate, a much
    // larger one truncation.
    const double hD = 1e-5 * s.D, hT = 1e-5 * s.T;
    double dPdD = 0, dPdT = 0, d2PdD2 = 0;
    PDERD(s.T, s.D, x, dPdD);
    PDERT(s.T, s.D, x, dPdT);
    PDERD2(s.T, s.D, x, d2PdD2);
    const double fd_D = central([&](double D) { return pressure(s.T, D, x); }, s.D, hD);
    const double fd_T = central([&](double T) { return pressure(T, s.D, x); }, s.T, hT);
    // Second derivatives difference an analytic first derivative once. Differencing the pressure
    // twice would divide its rounding error by the square of the step.
    const double fd_DD = central([&](double D) { double v = 0; PDERD(s.T, D, x, v); return v; }, s.D, hD);
    // Near the critical point (dP/dD)_T approaches zero, and a purely relative bound would shrink
    // with it; the small absolute term keeps the bound usable there.
    EXPECT_NEAR(dPdD, fd_D, 1e-7 * std::abs(fd_D) + 1e-9);
    EXPECT_NEAR(dPdT, fd_T, 1e-7 * std::abs(fd_T));
    EXPECT_NEAR(d2PdD2, fd_DD, 1e-6 * std::abs(fd_DD) + 1e-6);

    PvtDerivatives d{};
    PVTDRV(s.T, s.D, x, d);
    EXPECT_DOUBLE_EQ(d[1], dPdD);
    EXPECT_DOUBLE_EQ(d[2], dPdT);
    EXPECT_NEAR(d[3], d2PdD2, 1e-12 * std::abs(d2PdD2));
    const double fd_TT = central([&](double T) { double v = 0; PDERT(T, s.D, x, v); return v; }, s.T, hT);
    const double fd_DT = central([&](double T) { double v = 0; PDERD(T, s.D, x, v); return v; }, s.T, hT);
    EXPECT_NEAR(d[4], fd_TT, 1e-6 * std::abs(fd_TT) + 1e-9);
    EXPECT_NEAR(d[5], fd_DT, 1e-7 * std::abs(fd_DT));
    // Inverse derivatives: (dD/dT)_P by a finite difference along an isobar.
    EXPECT_NEAR(d[6] * d[1], 1.0, 1e-14);
    // Triple product rule: along an isobar, dP = 0 ties dD to dT through the two pressure
    // derivatives.
    EXPECT_NEAR(d[7], -dPdT / dPdD, 1e-14 * std::abs(d[7]));
    EXPECT_NEAR(d[11] * d[2], 1.0, 1e-14);
    EXPECT_NEAR(d[12] * d[7], 1.0, 1e-14);
    // Chain rule for the second derivative of D in P at constant T: the density derivative of d[6]
    // = (dD/dP)_T, times d[6] itself.
    const double fd_DPP = central([&](double D) { PvtDerivatives e{}; PVTDRV(s.T, D, x, e); return e[6]; }, s.D, hD) * d[6];
    EXPECT_NEAR(d[8], fd_DPP, 1e-6 * std::abs(fd_DPP));
  }
}

TEST_F(IdentitiesTest, CaloricDerivativesAndMaxwellRelation) {
  for (const State& s : kStates) {
    SCOPED_TRACE(s.T);
    const double hD = 1e-5 * s.D, hT = 1e-5 * s.T;
    const auto h_of = [&](double T, double D) { double v = 0; HOFTD(T, D, x, v); return v; };
    const auto s_of = [&](double T, double D) { double v = 0; SOFTD(T, D, x, v); return v; };
    CaloricDerivatives dh{}, ds{};
    // Both arrays share one index layout: 1 is d/dT at constant D, 2 is d/dT at constant P, 3 is
    // d/dD at constant T, and dh[5] is d/dP at constant T.
    JTPROP(s.T, s.D, x, dh);
    THCOEF(s.T, s.D, x, ds);
    const double dhdT = central([&](double T) { return h_of(T, s.D); }, s.T, hT);
    const double dhdD = central([&](double D) { return h_of(s.T, D); }, s.D, hD);
    const double dsdT = central([&](double T) { return s_of(T, s.D); }, s.T, hT);
    const double dsdD = central([&](double D) { return s_of(s.T, D); }, s.D, hD);
    EXPECT_NEAR(dh[1], dhdT, 1e-7 * std::abs(dhdT));
    EXPECT_NEAR(dh[3], dhdD, 1e-7 * std::abs(dhdD));
    EXPECT_NEAR(ds[1], dsdT, 1e-7 * std::abs(dsdT));
    EXPECT_NEAR(ds[3], dsdD, 1e-7 * std::abs(dsdD));

    double P = 0, e = 0, h = 0, sv = 0, cv = 0, cp = 0, w = 0, hjt = 0, dPdT = 0, dPdD = 0;
    PROPSTD(s.T, s.D, x, P, e, h, sv, cv, cp, w, hjt);
    PDERT(s.T, s.D, x, dPdT);
    PDERD(s.T, s.D, x, dPdD);
    // Maxwell: (ds/dD)_T = -(dP/dT)_D / D^2.
    EXPECT_NEAR(ds[3], -dPdT / (s.D * s.D), 1e-12 * std::abs(ds[3]));
    // The bound scales with cp because the left side is a difference of two heat capacities and
    // carries their rounding error.
    EXPECT_NEAR(cp - cv, s.T * dPdT * dPdT / (s.D * s.D * dPdD), 1e-10 * cp);
    EXPECT_NEAR(ds[1], cv / s.T, 1e-12 * cv / s.T);
    EXPECT_NEAR(ds[2], cp / s.T, 1e-10 * cp / s.T);
    EXPECT_NEAR(dh[2], cp, 1e-12 * cp);
    // Joule-Thomson coefficient = -(dh/dP)_T / cp.
    EXPECT_NEAR(hjt, -dh[5] / cp, 1e-10 * std::abs(hjt));
    // Isentropic: w^2 = (dP/dD)_s / M, (dP/dD)_s = cp/cv (dP/dD)_T.
    EXPECT_NEAR(w * w, cp / cv * dPdD / WMOLMX(x) * 1000.0, 1e-10 * w * w);
  }
}

TEST_F(IdentitiesTest, FreeEnergiesAndIdealResidualSplit) {
  for (const State& s : kStates) {
    SCOPED_TRACE(s.T);
    double P = 0, e = 0, h = 0, sv = 0, g = 0, cv = 0, cp = 0, w = 0, hjt = 0;
    PEHSG(s.T, s.D, x, P, e, h, sv, g);
    EXPECT_NEAR(g, h - s.T * sv, 1e-12 * (std::abs(h) + std::abs(s.T * sv)));
    double a = 0, g2 = 0;
    AGTD(s.T, s.D, x, a, g2);
    // g can be small while h and T s are large, so the bound follows the size of the terms that
    // cancel, not g.
    EXPECT_NEAR(g2, g, 1e-9 * (std::abs(h) + std::abs(s.T * sv)));
    // From a = g - P v with v = 1/D; kPa times dm3/mol is J/mol, so no conversion factor is
    // needed.
    EXPECT_NEAR(a, g - P / s.D, 1e-9 * (std::abs(h) + std::abs(s.T * sv)));

    double Pi = 0, ei = 0, hi = 0, si = 0, cvi = 0, cpi = 0, wi = 0, ai = 0, gi = 0;
    double Pr = 0, er = 0, hr = 0, sr = 0, cvr = 0, cpr = 0, ar = 0, gr = 0;
    IDGPRP(s.T, s.D, x, Pi, ei, hi, si, cvi, cpi, wi, ai, gi);
    RESPRP(s.T, s.D, x, Pr, er, hr, sr, cvr, cpr, ar, gr);
    PROPSTD(s.T, s.D, x, P, e, h, sv, cv, cp, w, hjt);
    // The added 1.0 keeps the bound above zero where h happens to lie near zero, which depends on
    // the reference state.
    const double tol = 1e-10 * (std::abs(h) + 1.0);
    EXPECT_NEAR(Pi + Pr, P, 1e-10 * P);
    EXPECT_NEAR(ei + er, e, tol);
    EXPECT_NEAR(hi + hr, h, tol);
    EXPECT_NEAR(si + sr, sv, 1e-10 * (std::abs(sv) + 1.0));
    EXPECT_NEAR(cvi + cvr, cv, 1e-10 * cv);
    EXPECT_NEAR(cpi + cpr, cp, 1e-10 * cp);
    EXPECT_NEAR(ai + ar, a, tol);
    EXPECT_NEAR(gi + gr, g, tol);

    // RESAG: gx differences at equal T are Gibbs-energy differences.
    double ar1 = 0, gx1 = 0, ar2 = 0, gx2 = 0, a2 = 0, g_other = 0;
    // gx may differ from the Gibbs energy by a term that depends on temperature and composition
    // alone. Two densities at one temperature, such as 5.0 and 2.5, cancel that term.
    RESAG(s.T, s.D, x, ar1, gx1);
    RESAG(s.T, 0.5 * s.D, x, ar2, gx2);
    AGTD(s.T, 0.5 * s.D, x, a2, g_other);
    EXPECT_NEAR(gx1 - gx2, g - g_other, 1e-9 * (std::abs(g) + std::abs(g_other)));
    EXPECT_DOUBLE_EQ(ar1, ar);
  }
}

TEST_F(IdentitiesTest, DerivedCoefficientsAgreeWithTheirDefinitions) {
  const State s = kStates[0];
  PropertySet p{};
  DerivedCoefficients c{};
  PRPSET(s.T, s.D, x, p);
  PRPDRV(s.T, s.D, x, c);
  EXPECT_DOUBLE_EQ(c[1], p[12]);
  EXPECT_DOUBLE_EQ(c[2], p[13]);
  // Compressibility factor Z = P / (D R T), with p[1] as the pressure.
  EXPECT_NEAR(p[8], p[1] / (s.D * GASCONST.rxgas * s.T), 1e-15);
  // Multiplied out from c[4] = D p[14] / p[1], so the bound scales with the product and not with a
  // quotient by the pressure.
  EXPECT_NEAR(c[4] * p[1], s.D * p[14], 1e-9 * s.D * p[14]);
  EXPECT_NEAR(c[9], s.T * p[16] - p[1], 1e-9 * s.T * p[16]);
  EXPECT_NEAR(c[8], -p[9] * p[6], 1e-12 * std::abs(c[8]));
  // These two entries hold the marker -9999990.0, the number HEATFRM also returns when a heating
  // value is missing. Test for it before using them in arithmetic.
  EXPECT_DOUBLE_EQ(p[21], -9999990.0);
  EXPECT_DOUBLE_EQ(p[22], -9999990.0);
}

}  // namespace
}  // namespace valmeko::testing
