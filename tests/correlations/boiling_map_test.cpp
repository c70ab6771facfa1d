// Flow-boiling map and coefficient against their formulas evaluated by hand
// from the geometry routine and the drift-flux void fraction.
#include "correlations/boiling_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "coil/coil_blocks.h"
#include "correlations/flow_pattern.h"
#include "correlations/void_fraction.h"
#include "platform/console.h"

namespace condenser {
namespace {

// Pi to eight digits, about 5e-8 too large. That disappears in the 1e-6 tolerances below; the
// checks held to 1e-9 contain no pi.
constexpr double kPi = 3.1415927;

// Saturated R134a at 5 degC (349.9 kPa) in an 8 mm tube, in the model's units.
struct R134a {
  double WM = 102.03, P = 349.9, PC = 4059.28;
  // kg/m3 equals g/L, so dividing by the molar mass in g/mol gives mol/L: 1277.1 / 102.03 = 12.5.
  // In the same way kJ/kg times g/mol gives J/mol for the heat capacities and enthalpies below.
  double RHOL = 1277.1 / 102.03, RHOV = 17.13 / 102.03;  // mol/L
  double VISL = 250.9, VISV = 10.91;                     // µPa s
  double TCXL = 0.0897, TCXV = 0.01167;                  // W/(m K)
  double CPL = 1.3515 * 102.03, CPV = 0.9207 * 102.03;   // J/(mol K)
  double SIGMA = 0.01049;                                // N/m
  double HL = 206.75 * 102.03, HV = 401.52 * 102.03;     // J/mol
};

// The routines take no tube diameter, molar mass or critical pressure as arguments, so the fixture
// sets these in the global HTCPRM before each test and restores the block afterwards. The helpers
// wrap the long argument lists and always pass this one fluid state.
class BoilingMap : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = HTCPRM;
    HTCPRM.DI = 0.008;
    HTCPRM.WM = f.WM;
    HTCPRM.PC = f.PC;
  }
  void TearDown() override { HTCPRM = saved_; }

  struct Map {
    // A placeholder that is no regime code, so a call that leaves the regime unset cannot match an
    // expected one.
    std::string regime = "??";
    double hld = 0, pid = 0, ald = 0, avd = 0, gw = 0, gm = 0, gs = 0, gb = 0, xia = 0, xmax = 0, xmmin = 0;
  };
  Map map(double X, double G, double Q) {
    Map m;
    FBMAP(X, G, Q, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.SIGMA, 0.0, m.hld, 0.0, 0.0, m.pid, m.ald, m.avd,
          m.regime, m.gw, m.gm, m.gs, m.gb, m.xia, m.xmax, m.xmmin);
    return m;
  }
  double gwavy(double X, double G, double Q) {
    double wefr = 0, qcrit = 0, f1 = 0, f2 = 0, gw = 0;
    GWAVY(X, G, Q, f.HL, f.HV, f.RHOL, f.RHOV, f.SIGMA, 0.0, wefr, qcrit, f1, f2, gw);
    return gw;
  }
  double eps(double X, double G) {
    double e = 0;
    VOIDRA(X, G, f.RHOL, f.RHOV, f.SIGMA, e);
    return e;
  }
  R134a f;
  HtcPrm saved_;
};

TEST_F(BoilingMap, WavyBoundaryFollowsItsFormula) {
  // X must lie strictly between 0 and 1: the boundary divides by X^2 and by X(1 - X). Multiplying
  // the molar densities by WM gives back kg/m3.
  const double X = 0.4, G = 200.0, rho_l = f.RHOL * f.WM, rho_v = f.RHOV * f.WM, DI = 0.008;
  double hld = 0, pid = 0, ald = 0, avd = 0;
  STRGEOM(X, G, f.RHOL, f.RHOV, f.SIGMA, hld, pid, ald, avd);
  // Areas are scaled by DI^2, so the full cross-section is pi/4 and the vapour takes the void
  // fraction of it.
  EXPECT_NEAR(avd, kPi / 4.0 * eps(X, G), 1e-7);
  // About 356 kW/m2; the molar latent heat over WM is in kJ/kg, which puts the result in the same
  // unit as Q.
  const double qcrit = 0.131 * std::sqrt(rho_v) * (f.HV - f.HL) / f.WM * std::pow(9.81 * (rho_l - rho_v) * f.SIGMA, 0.25);
  const double wefr = 9.81 * DI * DI * rho_l / f.SIGMA;
  // Q = 0 is the case without heating: J and F1 become 0 and F2 its constant 1.023. For Q = 40, J
  // = 0.056, F1 = 5.67 and F2 = 2.08.
  for (const double Q : {0.0, 10.0, 40.0}) {
    // F1 and F2 start at -1, a value neither formula gives for Q >= 0, so an output left unwritten
    // fails the check.
    double WEFR = 0, QCRIT = 0, F1 = -1, F2 = -1, gw = 0;
    GWAVY(X, G, Q, f.HL, f.HV, f.RHOL, f.RHOV, f.SIGMA, 0.0, WEFR, QCRIT, F1, F2, gw);
    const double J = 0.5 * Q / qcrit;
    EXPECT_NEAR(QCRIT, qcrit, 1e-9 * qcrit);
    EXPECT_NEAR(WEFR, wefr, 1e-9 * wefr);
    EXPECT_DOUBLE_EQ(F1, (646.0 * J + 64.8) * J);
    EXPECT_DOUBLE_EQ(F2, 18.8 * J + 1.023);
    const double bracket = 1.0 + kPi * kPi / (25.0 * hld * hld) * std::pow(1.0 - X, -F1) * std::pow(wefr, -F2);
    // 156.96 is 16 x 9.81. The root needs a liquid height hld strictly between 0 and 1, or the
    // divisor becomes zero. At X = 0.4 the exponential is 0.065, so the closing terms add 50 - 4.9
    // = 45.1 to the root.
    const double expected = std::sqrt(156.96 * avd * avd * avd * DI * rho_l * rho_v /
                                      (kPi * kPi * X * X * std::sqrt(1.0 - std::pow(2.0 * hld - 1.0, 2))) * bracket) +
                            50.0 - 75.0 * std::exp(-std::pow(X * X - 0.97, 2) / (X * (1.0 - X)));
    EXPECT_NEAR(gw, expected, 1e-6 * expected) << Q;
  }
}

TEST_F(BoilingMap, WavyAndMistBoundariesMeetAtXmax) {
  const double G = 300.0, Q = 20.0;
  const Map m = map(0.5, G, Q);
  ASSERT_GT(m.xmax, m.xia);
  ASSERT_LT(m.xmax, 1.0);
  double xi = 0, wefr = 0, gm = 0;
  // The mist boundary needs its own value at xmmin as an input, so the map is evaluated a second
  // time at that quality to supply it.
  GMIST(m.xmax, G, f.RHOL, f.RHOV, f.SIGMA, xi, wefr, m.xmmin, map(m.xmmin, G, Q).gm, gm);
  EXPECT_NEAR(gwavy(m.xmax, G, Q), gm, 1e-5 * gm);
  // Repeats the search step by step: GMISTMIN supplies xmmin and gmmin, which XQMAX needs. Neither
  // takes the quality given to the map, so both results must equal the map's exactly, without a
  // tolerance.
  double xq = 0, xmmin = 0, gmmin = 0;
  GMISTMIN(m.xia, G, f.RHOL, f.RHOV, f.VISL, f.VISV, 0.0, f.SIGMA, xmmin, gmmin);
  EXPECT_EQ(xmmin, m.xmmin);
  XQMAX(G, Q, f.HL, f.HV, f.RHOL, f.RHOV, 0.0, 0.0, f.SIGMA, 0.0, xmmin, gmmin, xq);
  EXPECT_EQ(xq, m.xmax);
}

TEST_F(BoilingMap, RegimesFollowTheBoundaries) {
  const double Q = 20.0;
  struct Case {
    double X, G;
  };
  for (const Case c : {Case{0.05, 50.0}, Case{0.05, 150.0}, Case{0.05, 400.0}, Case{0.05, 5000.0}, Case{0.5, 100.0},
                       Case{0.5, 400.0}, Case{0.5, 1500.0}, Case{0.995, 300.0}, Case{0.995, 1500.0}}) {
    const Map m = map(c.X, c.G, Q);
    // The order of the tests matters: stratified flow is decided first at every quality, then the
    // range of X picks which boundaries count. The boundaries come from the same call as the
    // regime, so this checks the decision, not the boundary values.
    const char* expected = c.G < m.gs     ? "ST"
                           : c.X < m.xia  ? (c.G < m.gw ? "SW" : (c.G < m.gb ? "IT" : "BB"))
                           : c.X < m.xmax ? (c.G < m.gw ? "SW" : (c.G < m.gm ? "AN" : "MI"))
                                          : (c.G < m.gm ? "SW" : "MI");
    EXPECT_EQ(m.regime, expected) << c.X << " " << c.G;
  }
  // Between XMAX and 1 the flow below the mist boundary is stratified-wavy.
  const Map high = map(0.995, 300.0, Q);
  ASSERT_GT(0.995, high.xmax);
  ASSERT_TRUE(300.0 >= high.gs && 300.0 < high.gm);
  EXPECT_EQ(high.regime, "SW");
  // At X = 1 FBMAP leaves the regime as it finds it, so a caller has to bring a meaningful value
  // for pure vapour.
  Map keep;
  keep.regime = "XX";
  FBMAP(1.0, 300.0, Q, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.SIGMA, 0.0, keep.hld, 0.0, 0.0, keep.pid, keep.ald,
        keep.avd, keep.regime, keep.gw, keep.gm, keep.gs, keep.gb, keep.xia, keep.xmax, keep.xmmin);
  EXPECT_EQ(keep.regime, "XX");
}

TEST_F(BoilingMap, CoefficientInAnnularAndMistFlow) {
  const CompVec none{};
  // Composition vectors go in as zeros; the expected coefficients do not use them. The regime
  // comes back through the reference so that each test can confirm it is in the branch it means to
  // check.
  const auto coefficient = [&](double X, double G, double Q, std::string& regime) {
    double gw = 0, gm = 0, gs = 0, gb = 0, xmax = 0, xmmin = 0, H = 0;
    FBHTC(X, f.P, none, none, G, Q, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.TCXL, f.TCXV, f.CPL, f.CPV, f.SIGMA,
          regime, gw, gm, gs, gb, xmax, xmmin, H);
    return H;
  };
  const double DI = 0.008, mu_l = 1e-6 * f.VISL, mu_v = 1e-6 * f.VISV;
  // Annular flow wets the whole wall: Cooper's nucleate term and the film term, cube-summed.
  std::string regime;
  const double X = 0.5, G = 400.0, Q = 20.0;
  const double H = coefficient(X, G, Q, regime);
  ASSERT_EQ(regime, "AN");
  const double e = eps(X, G);
  const double pr = f.P / f.PC;
  // Q is in kW/m2 and the pool-boiling formula wants W/m2, hence the factor 1000 inside and the
  // division by 1000 outside. With pr = 0.0862 and Q = 20 this is about 2.99 kW/(m2 K).
  const double hnb = 55.0 * std::pow(pr, 0.12) * std::pow(-std::log10(pr), -0.55) / std::sqrt(f.WM) *
                     std::pow(1000.0 * Q, 0.67) / 1000.0;
  // The film thickness of the partly dry case with a dry angle of 0, which reduces to DI (1 - e) /
  // 4. The void fraction then cancels in the film Reynolds number, leaving G (1 - X) DI / mu_l =
  // 6377.
  const double delta = kPi * DI * (1.0 - e) / (4.0 * kPi);
  const double hcb = 0.0133 * std::pow(4.0 * G * (1.0 - X) * delta / ((1.0 - e) * mu_l), 0.69) *
                     std::pow(f.CPL / f.WM * 1000.0 * mu_l / f.TCXL, 0.4) * f.TCXL / delta / 1000.0;
  EXPECT_NEAR(H, std::cbrt(hnb * hnb * hnb + hcb * hcb * hcb), 1e-6 * H);
  // Mist flow: a dry wall, the vapour coefficient alone.
  const double Xm = 0.995, Gm = 1500.0;
  const double Hm = coefficient(Xm, Gm, Q, regime);
  ASSERT_EQ(regime, "MI");
  // Only the vapour part of the flow counts, G X, moving through the share e of the cross-section;
  // no nucleate term and no dependence on Q remain.
  const double hv = 0.023 * std::pow(Gm * Xm * DI / (eps(Xm, Gm) * mu_v), 0.8) *
                    std::pow(f.CPV / f.WM * 1000.0 * mu_v / f.TCXV, 0.4) * f.TCXV / DI / 1000.0;
  EXPECT_NEAR(Hm, hv, 1e-9 * hv);
  EXPECT_TRUE(std::isfinite(Hm));
}

TEST_F(BoilingMap, StratifiedWavyWallIsPartlyDry) {
  const CompVec none{};
  const double X = 0.5, G = 100.0, Q = 20.0, DI = 0.008;
  std::string regime;
  double gw = 0, gm = 0, gs = 0, gb = 0, xmax = 0, xmmin = 0, H = 0;
  FBHTC(X, f.P, none, none, G, Q, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.TCXL, f.TCXV, f.CPL, f.CPV, f.SIGMA,
        regime, gw, gm, gs, gb, xmax, xmmin, H);
  ASSERT_EQ(regime, "SW");
  // The dry angle below is the one for qualities under XMAX, so the test stops if the point lies
  // beyond it.
  ASSERT_LT(X, xmax);
  const double e = eps(X, G);
  double theta_s = 0;
  STRANG(e, theta_s);
  // The dry angle falls linearly with G: the full stratified angle at G = gs and 0 at G = gw,
  // where the wall is wholly wet as in annular flow.
  const double theta = theta_s * (gw - G) / (gw - gs);
  const double mu_l = 1e-6 * f.VISL, mu_v = 1e-6 * f.VISV, pr = f.P / f.PC;
  const double hnb = 55.0 * std::pow(pr, 0.12) * std::pow(-std::log10(pr), -0.55) / std::sqrt(f.WM) *
                     std::pow(1000.0 * Q, 0.67) / 1000.0;
  // The liquid area, pi DI^2 (1 - e) / 4, spread over the wetted arc DI (2 pi - theta) / 2. A
  // larger dry angle therefore means a thicker film on the rest of the wall.
  const double delta = kPi * DI * (1.0 - e) / (2.0 * (2.0 * kPi - theta));
  const double hcb = 0.0133 * std::pow(4.0 * G * (1.0 - X) * delta / ((1.0 - e) * mu_l), 0.69) *
                     std::pow(f.CPL / f.WM * 1000.0 * mu_l / f.TCXL, 0.4) * f.TCXL / delta / 1000.0;
  const double hwet = std::cbrt(hnb * hnb * hnb + hcb * hcb * hcb);
  const double hv = 0.023 * std::pow(G * X * DI / (e * mu_v), 0.8) *
                    std::pow(f.CPV / f.WM * 1000.0 * mu_v / f.TCXV, 0.4) * f.TCXV / DI / 1000.0;
  // Mean over the circumference, weighted by the dry and wet angles; theta = 0 would give hwet
  // alone.
  EXPECT_NEAR(H, (theta * hv + (2.0 * kPi - theta) * hwet) / (2.0 * kPi), 1e-6 * H);
}

TEST_F(BoilingMap, UnconvergedCrossingReportsOnce) {
  std::istringstream in;
  std::ostringstream out;
  double xq = 0;
  {
    // The redirect lives only in this block, so the console is back in place before the output is
    // compared.
    platform::ConsoleRedirect redirect(in, out);
    // A mist boundary held far above every wavy value: the boundaries never meet.
    XQMAX(300.0, 20.0, f.HL, f.HV, f.RHOL, f.RHOV, 0.0, 0.0, f.SIGMA, 0.0, 0.0, 1e9, xq);
  }
  // Comparing the whole text shows that the message appears exactly once and nothing else is
  // printed; the quality handed back must still be a finite number.
  EXPECT_EQ(out.str(), " xq_max not converge within 200 attempts.\n");
  EXPECT_TRUE(std::isfinite(xq));
}

}  // namespace
}  // namespace condenser
