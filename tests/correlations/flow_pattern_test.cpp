#include "correlations/flow_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "coil/coil_blocks.h"
#include "correlations/void_fraction.h"

namespace condenser {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Saturated R134a at 40 degC in an 8 mm tube, in the model's units.
struct R134a {
  double WM = 102.03;
  double RHOL = 1146.7 / 102.03, RHOV = 50.085 / 102.03;  // mol/L
  double VISL = 161.5, VISV = 12.36;                      // µPa s
  double TCXL = 0.07477, TCXV = 0.0153;                   // W/(m K)
  double CPL = 1.4974 * 102.03, CPV = 1.1392 * 102.03;    // J/(mol K)
  double SIGMA = 0.00612;                                 // N/m
  double HL = 256.4 * 102.03, HV = 419.4 * 102.03;        // J/mol
};

class FlowPattern : public testing::Test {
 protected:
  void SetUp() override {
    close_flow_pattern_debug_file();  // each test a new run of the model
    saved_ = HTCPRM;
    HTCPRM.DI = 0.008;
    HTCPRM.WM = f.WM;
  }
  void TearDown() override { HTCPRM = saved_; }
  R134a f;
  HtcPrm saved_;
};

// Dry angle of a stratified layer whose liquid fills the fraction 1 - eps of
// the tube: the wetted segment angle w solves (w - sin w) / (2 pi) = 1 - eps.
double exact_dry_angle(double eps) {
  double lo = 0.0, hi = 2.0 * kPi;
  for (int i = 0; i < 200; ++i) {
    const double w = (lo + hi) / 2.0;
    ((w - std::sin(w)) / (2.0 * kPi) < 1.0 - eps ? lo : hi) = w;
  }
  return 2.0 * kPi - (lo + hi) / 2.0;
}

TEST(Strang, EndsAndTheExactSegmentGeometry) {
  double theta = -1.0;
  STRANG(0.0, theta);
  EXPECT_NEAR(theta, 0.0, 1e-6);
  STRANG(1.0, theta);
  EXPECT_NEAR(theta, 2.0 * kPi, 1e-6);
  for (double eps : {0.2, 0.5, 0.8, 0.95}) {
    STRANG(eps, theta);
    EXPECT_NEAR(theta, exact_dry_angle(eps), 0.01) << eps;  // Biberg's approximation
  }
}

TEST_F(FlowPattern, VoidFractionsBetweenTheirBounds) {
  const double G = 300.0;
  double eps = -1.0;
  VOIDLM(0.0, G, f.RHOL, f.RHOV, f.SIGMA, eps);
  EXPECT_EQ(eps, 0.0);
  VOIDLM(1.0, G, f.RHOL, f.RHOV, f.SIGMA, eps);
  EXPECT_EQ(eps, 1.0);
  VOIDRA(0.0, G, f.RHOL, f.RHOV, f.SIGMA, eps);
  EXPECT_EQ(eps, 0.0);
  VOIDRA(1.0, G, f.RHOL, f.RHOV, f.SIGMA, eps);
  EXPECT_EQ(eps, 1.0);
  const double rl = 1146.7, rv = 50.085;
  for (double X : {0.05, 0.3, 0.7, 0.95}) {
    const double eh = 1.0 / (1.0 + (1.0 - X) / X * rv / rl);
    const double era = (X / rv) / ((1.0 + 0.12 * (1.0 - X)) * (X / rv + (1.0 - X) / rl) +
                                   1.18 * (1.0 - X) * std::pow(9.81 * f.SIGMA * (rl - rv), 0.25) / (G * std::sqrt(rl)));
    double ra = 0.0, lm = 0.0;
    VOIDRA(X, G, f.RHOL, f.RHOV, f.SIGMA, ra);
    VOIDLM(X, G, f.RHOL, f.RHOV, f.SIGMA, lm);
    EXPECT_NEAR(ra, era, 1e-9) << X;
    EXPECT_NEAR(lm, (eh - era) / std::log(eh / era), 1e-9) << X;
    EXPECT_GT(lm, era);
    EXPECT_LT(lm, eh);
  }
}

struct MapResult {
  double hld, pid, ald, avd, xia, xmmin, xwmin;
  double gwavy, gmist, gstrat, gbub;
  std::string regime;
};

MapResult map_at(const R134a& f, double X, double G) {
  MapResult r{};
  FLOMAP(X, G, 0.0, 0.0, 0.0, f.RHOL, f.RHOV, f.VISL, f.VISV, f.SIGMA, 0.0, r.hld, 0.0, 0.0, r.pid, r.ald, r.avd,
         r.regime, r.gwavy, r.gmist, r.gstrat, r.gbub, r.xia, r.xmmin, r.xwmin);
  return r;
}

TEST_F(FlowPattern, IntermittentAnnularTransitionQuality) {
  const MapResult r = map_at(f, 0.5, 300.0);
  const double xia =
      1.0 / (0.2914 * std::pow(50.085 / 1146.7, -1.0 / 1.75) * std::pow(f.VISL / f.VISV, -1.0 / 7.0) + 1.0);
  EXPECT_NEAR(r.xia, xia, 1e-6);
  EXPECT_NEAR(r.xia, 0.45, 0.03);  // R134a at 40 degC
}

TEST_F(FlowPattern, RegimesFollowTheBoundaries) {
  for (double G : {30.0, 100.0, 300.0, 600.0}) {
    for (double X : {0.1, 0.3, 0.6, 0.9}) {
      const MapResult r = map_at(f, X, G);
      const char* expected = "ST";
      if (G >= r.gstrat) {
        if (X < r.xia) {
          expected = G < r.gwavy ? "SW" : G < r.gbub ? "IT" : "BB";
        } else {
          expected = G < r.gmist ? "AN" : "MI";
        }
      }
      EXPECT_EQ(r.regime, expected) << "G " << G << " X " << X;
    }
  }
  EXPECT_EQ(map_at(f, 0.6, 300.0).regime, "AN");  // well inside the annular zone
  EXPECT_EQ(map_at(f, 0.2, 600.0).regime, "IT");  // slug/plug flow at high flux, low quality
  EXPECT_EQ(map_at(f, 0.3, 100.0).regime, "SW");
}

TEST_F(FlowPattern, WavyTurningPointIsAMinimumOrAbsent) {
  const MapResult r = map_at(f, 0.5, 300.0);
  ASSERT_GT(r.xwmin, r.xia);
  ASSERT_LE(r.xwmin, 1.0);
  if (r.xwmin < 1.0) {
    auto gw = [&](double x) {
      double wefr, qcrit, g;
      GWAVC(x, 300.0, 0.0, f.HL, f.HV, f.RHOL, f.RHOV, f.SIGMA, 0.0, wefr, qcrit, 2.0, 0.0, g);
      return g;
    };
    EXPECT_LE(std::fabs((gw(r.xwmin + 1e-6) - gw(r.xwmin)) / 1e-6), 0.001);
    EXPECT_LE(gw(r.xwmin), gw(r.xwmin - 0.02));
    EXPECT_LE(gw(r.xwmin), gw(std::min(0.999, r.xwmin + 0.02)));
  }
}

// A nearly stagnant flow bends the wavy boundary so sharply near quality 1
// that the damped secant on its slope cannot settle: the search gives up with a
// diagnostic line and the boundary is used without a turning point.
TEST_F(FlowPattern, FailedTurningPointSearchFallsBackWithADiagnosticLine) {
  HTCPRM.WM = 100.0;
  const double RHOL = 11.0, RHOV = 0.3, SIGMA = 0.006, G = 1.0, X = 0.5;
  testing::internal::CaptureStderr();
  double hld, pid, ald, avd, xia, xmmin, xwmin, gw, gm, gs, gb;
  std::string regime;
  FLOMAP(X, G, 0.0, 0.0, 0.0, RHOL, RHOV, 100.0, 10.0, SIGMA, 0.0, hld, 0.0, 0.0, pid, ald, avd, regime, gw, gm, gs, gb,
         xia, xmmin, xwmin);
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_EQ(xwmin, 1.0);
  double wefr, qcrit, raw;
  GWAVC(X, G, 0.0, 0.0, 1.0, RHOL, RHOV, SIGMA, 0.0, wefr, qcrit, 2.0, 0.0, raw);
  EXPECT_EQ(gw, raw);
  EXPECT_NE(diagnostics.find("turning-point search of the wavy boundary"), std::string::npos);
}

TEST_F(FlowPattern, MistBoundaryWithoutTurningPointAfterTheRestart) {
  HTCPRM.WM = 100.0;
  double xmmin = 0.0, gmmin = -1.0;
  testing::internal::CaptureStderr();
  FLOBND(0.4, 50.0, 8.0, 4.0, 100.0, 10.0, 0.0, 0.006, xmmin, gmmin);
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_EQ(xmmin, 1.0);
  EXPECT_EQ(gmmin, 0.0);
  EXPECT_NE(diagnostics.find("mist boundary"), std::string::npos);
}

TEST_F(FlowPattern, AnnularCoefficientFollowsTheConvectiveFilmLaw) {
  const double X = 0.6, G = 300.0, q = 10.0;
  std::string regime;
  double gw, gm, gs, gb, h;
  CompVec x{}, y{};
  HTCHJ(X, 1016.6, x, y, G, q, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.TCXL, f.TCXV, f.CPL, f.CPV, f.SIGMA,
        regime, gw, gm, gs, gb, 0.0, 0.0, h);
  ASSERT_EQ(regime, "AN");
  // By hand: film thickness with no dry angle, liquid Reynolds and Prandtl
  // numbers, interfacial roughness factor, 0.003 Re^0.74 Pr^0.5 k fi / delta.
  const double rl = 1146.7, rv = 50.085, D = 0.008, mu = 161.5e-6;
  double eps = 0.0;
  VOIDLM(X, G, f.RHOL, f.RHOV, f.SIGMA, eps);
  const double delta = D * (1.0 - std::sqrt(1.0 - 3.1415927 * (1.0 - eps) / 12.5663708));
  const double Re = 4.0 * G * (1.0 - X) * delta / ((1.0 - eps) * mu);
  const double Pr = 1.4974e3 * mu / f.TCXL;
  const double ul = G * (1.0 - X) / (rl * (1.0 - eps)), uv = X * G / (rv * eps);
  const double fi = 1.0 + std::sqrt(uv / ul) * std::pow((rl - rv) * 9.81 * delta * delta / f.SIGMA, 0.25);
  const double expected = 0.003 * std::pow(Re, 0.74) * std::sqrt(Pr) * f.TCXL * fi / delta / 1000.0;
  EXPECT_NEAR(h, expected, 1e-6 * expected);
}

// The film on the dry arc of a stratified flow took the latent heat in kJ/kg
// into an otherwise SI Nusselt group, which made it 10 times too low.
TEST_F(FlowPattern, StratifiedDryArcFilmIsNusseltsFallingFilmInSI) {
  const double X = 0.3, G = 30.0, q = 10.0;  // kW/m2
  std::string regime;
  double gw, gm, gs, gb, h;
  CompVec x{}, y{};
  HTCHJ(X, 1016.6, x, y, G, q, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.TCXL, f.TCXV, f.CPL, f.CPV, f.SIGMA,
        regime, gw, gm, gs, gb, 0.0, 0.0, h);
  ASSERT_EQ(regime, "ST");
  // The convective part on the wetted arc by hand, as in the annular case but
  // with the stratified angle and the interfacial factor scaled by G / Gstrat.
  const double rl = 1146.7, rv = 50.085, D = 0.008, mu = 161.5e-6, k = f.TCXL;
  double eps = 0.0, theta = 0.0;
  VOIDLM(X, G, f.RHOL, f.RHOV, f.SIGMA, eps);
  STRANG(eps, theta);
  const double delta = D * (1.0 - std::sqrt(1.0 - kPi * (1.0 - eps) / (4.0 * kPi - 2.0 * theta)));
  const double Re = 4.0 * G * (1.0 - X) * delta / ((1.0 - eps) * mu);
  const double Pr = 1.4974e3 * mu / k;
  const double ul = G * (1.0 - X) / (rl * (1.0 - eps)), uv = X * G / (rv * eps);
  const double fi = 1.0 + std::sqrt(uv / ul) * std::pow((rl - rv) * 9.81 * delta * delta / f.SIGMA, 0.25) * G / gs;
  const double hc = 0.003 * std::pow(Re, 0.74) * std::sqrt(Pr) * k * fi / delta;  // W/(m2 K)
  const double film = (2.0 * kPi * h * 1000.0 - (2.0 * kPi - theta) * hc) / theta;
  // Nusselt's film on a horizontal tube, h = 0.728 [rl (rl - rv) g dh k^3 /
  // (mu D dT)]^(1/4), in SI units, with the wall difference dT = q / h.
  const double dh = 163.0e3;  // J/kg
  double nusselt = 1000.0;
  for (int i = 0; i < 100; ++i) {
    nusselt = 0.728 * std::pow(rl * (rl - rv) * 9.81 * dh * k * k * k / (mu * D * (q * 1000.0 / nusselt)), 0.25);
  }
  EXPECT_NEAR(film, nusselt, 1e-3 * nusselt);  // 0.655 is 0.728^(4/3) to 2e-4
}

TEST_F(FlowPattern, CoefficientUsesAHorizontalTubeAndKeepsItsDebugFile) {
  const double X = 0.3, G = 100.0;
  std::string regime;
  double gw, gm, gs, gb, h;
  CompVec x{}, y{};
  HTCHJ(X, 1016.6, x, y, G, 10.0, f.HL, f.HV, f.RHOL, f.RHOV, f.VISL, f.VISV, f.TCXL, f.TCXV, f.CPL, f.CPV, f.SIGMA,
        regime, gw, gm, gs, gb, 0.0, 0.0, h);
  const MapResult horizontal = map_at(f, X, G);
  EXPECT_EQ(regime, horizontal.regime);
  EXPECT_EQ(gw, horizontal.gwavy);
  EXPECT_EQ(gs, horizontal.gstrat);
  EXPECT_EQ(gb, horizontal.gbub);
  EXPECT_GT(h, 0.0);
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_TRUE(std::filesystem::exists(kFlowPatternDebugFile));
}

}  // namespace
}  // namespace condenser
