// Zero-density limits, the values written for undefined quantities and the
// states that leave the outputs as the caller set them.
#include <gtest/gtest.h>

#include <cmath>

#include "library/eos/ideal_gas.h"
#include "library/properties/caloric.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/services/lib_flags.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

// Pins down what the property routines return at zero and nearly zero density, for states they
// refuse, without a model and at the critical point, with R134A as the fluid. The fixture loads
// the fluid and then takes the second virial coefficient and its temperature derivative, from
// which the expected limits are built. The first test checks these two numbers against the
// pressure routine and against differences, because later ones rest on them. Set-up and flags are
// global, so a test that changes a flag has to put it back.
constexpr double kUndefined = -9999960.0;
// A second marker, distinct from kUndefined. Both are compared exactly, so they must equal the
// numbers the library writes to the last digit.
constexpr double kUnset = -9999990.0;
// B and dBdT of the fixture hold at this temperature alone; a limit built from them has to be
// evaluated at kT.
constexpr double kT = 300.0;

class ZeroDensityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to precede the virial calls, which work on the loaded fluid. A failure here is fatal,
    // and the test body is then not run.
    ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
    B2VIR(kT, x, B);
    B2VIRT(kT, x, dBdT);
    R = GASCONST.rxgas;
  }
  CompVec x = PureComposition();
  double B = 0, dBdT = 0, R = 0;
};

TEST_F(ZeroDensityTest, VirialCoefficientsMatchTheLowDensityPressure) {
  // Z - 1 = B D + O(D^2): from two low densities.
  const double D = 1e-4;
  double P = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  PDERIV(kT, D, x, P, a, b, c, d, e, f);
  EXPECT_LT(B, 0.0);
  // The neglected next term of the series shrinks with D, while the rounding left by subtracting 1
  // from Z grows as 1/D; 1e-4 mol/dm3 lies between the two, with 1e-3 of B allowed.
  EXPECT_NEAR((P / (D * R * kT) - 1.0) / D, B, 1e-3 * std::abs(B));
  double B2 = 0;
  B2VIR(kT + 0.01, x, B2);
  double B1 = 0;
  B2VIR(kT - 0.01, x, B1);
  // Central difference over 300 ± 0.01 K, hence the divisor 0.02; its error falls with the square
  // of the step.
  EXPECT_NEAR(dBdT, (B2 - B1) / 0.02, 1e-6 * std::abs(dBdT));
}

TEST_F(ZeroDensityTest, PressureRoutinesAtZeroDensity) {
  double dPdD = 0, dPdT = -1, d2 = 0;
  PDERD(kT, 0.0, x, dPdD);
  PDERT(kT, 0.0, x, dPdT);
  PDERD2(kT, 0.0, x, d2);
  // From P = R T D (1 + B D + ...): at D = 0 the slope is R T, the second derivative 2 B R T, and
  // the derivative with temperature vanishes along with D.
  EXPECT_DOUBLE_EQ(dPdD, R * kT);
  EXPECT_EQ(dPdT, 0.0);
  EXPECT_DOUBLE_EQ(d2, 2.0 * B * R * kT);
  double P = -1, a = 0, b = 0, dDdP = 0, dDdT = -1, dTdP = 0, dTdD = 0;
  PDERIV(kT, 0.0, x, P, a, b, dDdP, dDdT, dTdP, dTdD);
  EXPECT_EQ(P, 0.0);
  EXPECT_EQ(dDdT, 0.0);
  // The inverse of (dP/dT)_D, which is zero here, so no finite value exists and the marker takes
  // its place.
  EXPECT_EQ(dTdP, kUndefined);
  EXPECT_EQ(dTdD, kUndefined);
  // Analytic form just above 1e-8 agrees with the virial form at and below it.
  double above = 0, at = 0;
  PDERD2(kT, 1.0000001e-8, x, above);
  PDERD2(kT, 1e-8, x, at);
  // Near equality to the last digits shows that the density 1e-8 itself still belongs to the
  // virial form; the analytic form next to it is held to 1e-6 only.
  EXPECT_DOUBLE_EQ(at, d2);
  EXPECT_NEAR(above, at, 1e-6 * std::abs(at));
}

TEST_F(ZeroDensityTest, CaloricAndStandardSetsAtZeroDensity) {
  double P = -1, e = 0, h = 0, s = 0, g = 0;
  PEHSG(kT, 0.0, x, P, e, h, s, g);
  EXPECT_EQ(P, 0.0);
  // Entropy contains -R ln D and grows without bound as D goes to zero, and g = h - T s goes with
  // it. Enthalpy and energy have finite limits, which are compared with the ideal gas below.
  EXPECT_EQ(s, kUndefined);
  EXPECT_EQ(g, kUndefined);
  double Pi = 0, ei = 0, hi = 0, si = 0, cvi = 0, cpi = 0, wi = 0, ai = 0, gi = 0;
  IDGPRP(kT, 0.0, x, Pi, ei, hi, si, cvi, cpi, wi, ai, gi);
  EXPECT_DOUBLE_EQ(h, hi);
  EXPECT_DOUBLE_EQ(e, ei);
  EXPECT_EQ(si, kUndefined);
  EXPECT_EQ(ai, kUndefined);
  EXPECT_EQ(gi, kUndefined);
  // At exactly 1e-40 the entropy is formed.
  PEHSG(kT, 1e-40, x, P, e, h, s, g);
  EXPECT_NE(s, kUndefined);
  EXPECT_NEAR(g, h - kT * s, 1e-9 * std::abs(kT * s));

  double cv = 0, cp = 0, w = 0, hjt = 0;
  PROPSTD(kT, 0.0, x, P, e, h, s, cv, cp, w, hjt);
  EXPECT_EQ(s, kUndefined);
  EXPECT_DOUBLE_EQ(cp, CP0MIX(kT, x));
  EXPECT_NEAR(cp - cv, R, 1e-12 * R);
  // Ideal gas speed of sound, w^2 = (cp/cv) R T / M; the 1000 converts M from g/mol to kg/mol.
  // With M = 102 and cp/cv = 1.1 at 300 K, R T / M is about 24450 m2/s2 and w about 164 m/s.
  EXPECT_NEAR(w, std::sqrt(1000.0 * cp * R * kT / (cv * WMOLMX(x))), 1e-12 * w);
  // The coefficient does not vanish with density: the residual enthalpy begins with P (B - T
  // dB/dT), and its slope in P, divided by -cp, remains.
  EXPECT_NEAR(hjt, (kT * dBdT - B) / cp, 1e-12 * std::abs(hjt));
  // The analytic Joule-Thomson coefficient just above 1e-8 meets the limit.
  double hjt_above = 0;
  PROPSTD(kT, 2e-8, x, P, e, h, s, cv, cp, w, hjt_above);
  EXPECT_NEAR(hjt_above, hjt, 1e-6 * std::abs(hjt));
}

TEST_F(ZeroDensityTest, DerivativeSetsAtZeroDensity) {
  PvtDerivatives d{};
  PVTDRV(kT, 0.0, x, d);
  EXPECT_DOUBLE_EQ(d[3], 2.0 * B * R * kT);
  // Inverting the virial series gives D = P/(R T) - B (P/(R T))^2 + ..., whose second derivative
  // with pressure is this expression.
  EXPECT_DOUBLE_EQ(d[8], -2.0 * B / (R * kT * R * kT));
  for (int k = 11; k <= 15; ++k) EXPECT_EQ(d[k], kUndefined) << k;

  PropertySet p{};
  p[8] = 123.0;
  PRPSET(kT, 0.0, x, p);
  EXPECT_EQ(p[12], kUnset);
  EXPECT_DOUBLE_EQ(p[13], 1.0 / kT);
  EXPECT_EQ(p[10], kUndefined);
  EXPECT_EQ(p[11], kUndefined);
  EXPECT_EQ(p[8], 123.0);  // Z is not written
  EXPECT_EQ(p[21], kUnset);

  DerivedCoefficients c{};
  PRPDRV(kT, 0.0, x, c);
  EXPECT_EQ(c[4], 1.0);
  // The speed of sound relation solved for cp/cv. It reads p[7] from the PRPSET call above, so
  // that call must come first and at the same state.
  EXPECT_NEAR(c[3], p[7] * p[7] * WMOLMX(x) / (1000.0 * R * kT), 1e-12 * c[3]);
  EXPECT_EQ(c[5], kUndefined);

  CaloricDerivatives dh{}, ds{};
  JTPROP(kT, 0.0, x, dh);
  // Slope in density of the residual enthalpy R T D (B - T dB/dT). The entropy set below has no
  // such limit, as its slope contains -R/D.
  EXPECT_NEAR(dh[3], R * kT * (B - kT * dBdT), 1e-12 * std::abs(dh[3]));
  for (int k = 4; k <= 6; ++k) EXPECT_EQ(dh[k], kUndefined) << k;
  THCOEF(kT, 0.0, x, ds);
  for (int k = 3; k <= 6; ++k) EXPECT_EQ(ds[k], kUndefined) << k;
  // Between 1e-15 and 1e-10 only (dh/dP)_T is left undefined.
  JTPROP(kT, 1e-12, x, dh);
  EXPECT_EQ(dh[5], kUndefined);
  EXPECT_NE(dh[4], kUndefined);
  EXPECT_NE(dh[6], kUndefined);

  double curvature = 0;
  D3PROP(kT, 0.0, x, curvature);
  EXPECT_EQ(curvature, kUnset);
  double a = 0, g = 0;
  // PEHSG forms an entropy at this same density; the routines do not share one threshold.
  AGTD(kT, 1e-40, x, a, g);
  EXPECT_EQ(a, kUndefined);
  EXPECT_EQ(g, kUndefined);
}

// T <= 0, D < 0 (and T > 1e15 for the standard set) leave every output as it was.
TEST_F(ZeroDensityTest, InvalidStatesLeaveOutputsUnwritten) {
  for (const auto& [T, D] : {std::pair{0.0, 1.0}, std::pair{-5.0, 1.0}, std::pair{300.0, -1.0}}) {
    double v = 7.0;
    PDERD(T, D, x, v);
    PDERD2(T, D, x, v);
    EXPECT_EQ(v, 7.0);
    double P = 7, e = 7, h = 7, s = 7, g = 7, cv = 7, cp = 7, w = 7, hjt = 7;
    PEHSG(T, D, x, P, e, h, s, g);
    PROPSTD(T, D, x, P, e, h, s, cv, cp, w, hjt);
    SOFTD(T, D, x, s);
    HOFTD(T, D, x, h);
    for (double out : {P, e, h, s, g, cv, cp, w, hjt}) EXPECT_EQ(out, 7.0);
    PropertySet p{};
    p.fill(7.0);
    PRPSET(T, D, x, p);
    EXPECT_EQ(p[1], 7.0);
    EXPECT_EQ(p[21], 7.0);
    double dPdT = 7.0;
    PDERT(T, D, x, dPdT);
    // PDERT and, further down, D3PROP are the exceptions: they do write on a refused state, zero
    // and kUnset respectively, so a caller cannot detect refusal by a preset value there.
    EXPECT_EQ(dPdT, 0.0);
    double curvature = 7.0;
    D3PROP(T, D, x, curvature);
    EXPECT_EQ(curvature, kUnset);
  }
  double P = 7, e = 7, h = 7, s = 7, cv = 7, cp = 7, w = 7, hjt = 7;
  PROPSTD(2e15, 1.0, x, P, e, h, s, cv, cp, w, hjt);
  EXPECT_EQ(P, 7.0);
  CPCVTD(2e15, 1.0, x, cv, cp);
  EXPECT_EQ(cv, 7.0);
}

// Without a model the derivative set writes nothing; the curvature is not computed.
TEST_F(ZeroDensityTest, NoModelLeavesTheDerivativeSetUnwritten) {
  LIBFLAGS.nomodel = true;
  PvtDerivatives d{};
  d.fill(7.0);
  PVTDRV(kT, 1.0, x, d);
  double curvature = 0.0;
  D3PROP(kT, 1.0, x, curvature);
  // Restored before the expectations. A fatal assertion placed between setting and clearing the
  // flag would leave it set for the tests that follow.
  LIBFLAGS.nomodel = false;
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(d[k], 7.0) << k;
  EXPECT_EQ(curvature, kUnset);
}

// Where (dP/dD)_T or (dP/dT)_D vanish the inverse derivatives stay finite.
TEST_F(ZeroDensityTest, InverseDerivativesStayFiniteAtTheCriticalPoint) {
  const double Tc = FLDCONST.tcrit[1], Dc = FLDCONST.dcrit[1];
  double P = 0, dPdD = 0, dPdT = 0, dDdP = 0, dDdT = 0, dTdP = 0, dTdD = 0;
  PDERIV(Tc, Dc, x, P, dPdD, dPdT, dDdP, dDdT, dTdP, dTdD);
  // Confirms that the state really has a nearly vanishing slope, without which the checks below
  // would prove little. R Tc is about 3111 J/mol, so the slope must stay below 3.1; rounding can
  // give it either sign.
  EXPECT_LT(std::abs(dPdD), 1e-3 * R * Tc);
  PvtDerivatives d{};
  PVTDRV(Tc, Dc, x, d);
  PropertySet p{};
  PRPSET(Tc, Dc, x, p);
  DerivedCoefficients c{};
  PRPDRV(Tc, Dc, x, c);
  CaloricDerivatives dh{}, ds{};
  JTPROP(Tc, Dc, x, dh);
  THCOEF(Tc, Dc, x, ds);
  // Excludes infinities and NaN only; a marker such as kUndefined is finite and passes.
  for (double v : {dDdP, dDdT, dTdP, dTdD}) EXPECT_TRUE(std::isfinite(v));
  // The result arrays are used from index 1, so element 0 is left out here and in the loops below.
  for (int k = 1; k <= 15; ++k) EXPECT_TRUE(std::isfinite(d[k])) << k;
  for (int k = 1; k <= 22; ++k) EXPECT_TRUE(std::isfinite(p[k])) << k;
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(std::isfinite(c[k])) << k;
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(std::isfinite(dh[k]) && std::isfinite(ds[k])) << k;
}

}  // namespace
}  // namespace valmeko::testing
