/*
 * Checks R134a saturation states, void fractions and the condensation profile file against
 * published values and against direct library calls. The fixture loads the fluid and fills the
 * global HTCPRM block, which supplies the composition for the state calls. Expected void fractions
 * are rebuilt from library densities, viscosities and surface tension at the temperature SATPRX
 * returns. Diagnostics go to a captured stream, so a test can require silence on valid input and a
 * message on failure.
 */
#include "correlations/saturated_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../library/properties/properties_fixture.h"
#include "coil/coil_blocks.h"
#include "correlations/flow_pattern_profile.h"
#include "correlations/void_fraction.h"
#include "library/auxiliary/surface_tension.h"
#include "library/flash/quality_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup.h"
#include "library/transport/transport_entry.h"
#include "platform/console.h"
#include "sim_services/diagnostics.h"

namespace condenser {
namespace {

// The library densities are molar, in mol/L, so multiplying by g/mol gives kg/m3 with no further
// factor.
constexpr double kMolarMass = 102.032;  // R134a, g/mol
// Published saturated R134a at 40 C.
constexpr double kT40 = 313.15;
constexpr double kP40 = 1016.6;         // kPa
constexpr double kRhoLiq40 = 1146.7;    // kg/m3
constexpr double kRhoVap40 = 50.09;     // kg/m3

class SaturatedR134a : public ::testing::Test {
 protected:
  // The block is reset before it is filled, so values left by an earlier test cannot leak in. The
  // composition array counts from 1, and Z[1] = 1 makes the fluid pure.
  void SetUp() override {
    ASSERT_TRUE(valmeko::testing::LoadProjectFluid("R134A.FLD"));
    HTCPRM = HtcPrm{};
    HTCPRM.DI = 0.00892;
    HTCPRM.WM = kMolarMass;
    HTCPRM.Z[1] = 1.0;
    set_diagnostic_stream(&diag_);
  }
  // The stream belongs to the fixture object, so it has to be detached before that object is
  // destroyed; otherwise later diagnostics would write to a dead stream.
  void TearDown() override { set_diagnostic_stream(nullptr); }

  struct State {
    double X = 0, T = 0, D = 0, DL = 0, DV = 0, E = 0, H = 0, S = 0, CV = 0, CP = 0, W = 0;
    CompVec XL{}, Y{};
    int ierr = 0;
    std::string herr;
  };
  // SATPRX may change the quality it is given, so it works on s.X and the caller can read back the
  // value actually used.
  static State satprx(double P, double X) {
    State s;
    s.X = X;
    SATPRX(P, s.X, HTCPRM.Z, valmeko::kQualityMass, s.T, s.D, s.DL, s.DV, s.XL, s.Y, s.E, s.H, s.S, s.CV, s.CP, s.W,
           s.ierr, s.herr);
    return s;
  }
  // Saturation at T computed by the library directly.
  struct Sat {
    double p = 0, dl = 0, dv = 0;
    CompVec x{}, y{};
  };
  static Sat satt(double T) {
    Sat s;
    int ierr = 0;
    std::string herr;
    valmeko::SATT(T, HTCPRM.Z, valmeko::kPhaseLiquid, s.p, s.dl, s.dv, s.x, s.y, ierr, herr);
    // EXPECT is used because an ASSERT cannot return from a function with a value. Codes of zero
    // or below are accepted; only a positive one counts as failure.
    EXPECT_LE(ierr, 0) << herr;
    return s;
  }

  std::ostringstream diag_;
};

TEST_F(SaturatedR134a, SaturationEndsMatchPublishedValues) {
  const State liq = satprx(kP40, 0.0);
  ASSERT_LE(liq.ierr, 0) << liq.herr;
  EXPECT_NEAR(liq.T, kT40, 0.02);
  EXPECT_NEAR(liq.DL * kMolarMass, kRhoLiq40, 1.5);
  EXPECT_NEAR(liq.DV * kMolarMass, kRhoVap40, 0.1);
  // The one-phase flash at the saturated-liquid enthalpy lands on the bubble point.
  EXPECT_NEAR(liq.D / liq.DL, 1.0, 1e-5);
  EXPECT_GT(liq.CP, liq.CV);

  const State vap = satprx(kP40, 1.0);
  ASSERT_LE(vap.ierr, 0) << vap.herr;
  EXPECT_NEAR(vap.D / vap.DV, 1.0, 1e-5);
  EXPECT_NEAR(vap.T, liq.T, 1e-6);  // pure fluid: dew and bubble temperatures agree
  double hv = 0.0;
  valmeko::HOFTD(vap.T, vap.DV, HTCPRM.Z, hv);
  // The extra absolute tolerance keeps the check meaningful if the enthalpy lies near its
  // arbitrary zero.
  EXPECT_NEAR(vap.H, hv, 1e-6 * std::abs(hv) + 1e-6);

  // Against the library's own saturation at the returned temperature.
  const Sat s = satt(liq.T);
  EXPECT_NEAR(s.p, kP40, 1e-4 * kP40);
  EXPECT_NEAR(s.dl, liq.DL, 1e-6 * liq.DL);
  EXPECT_NEAR(s.dv, liq.DV, 1e-5 * liq.DV);
}

TEST_F(SaturatedR134a, SubcooledEndFlashesTheExtrapolatedEnthalpy) {
  // X < 0 extrapolates the enthalpy below the bubble point: a colder liquid at P.
  const State sub = satprx(kP40, -0.1);
  ASSERT_LE(sub.ierr, 0) << sub.herr;
  EXPECT_LT(sub.T, kT40 - 5.0);
  EXPECT_GT(sub.D, sub.DL);
}

TEST_F(SaturatedR134a, TwoPhaseStateAndLowQualityRaise) {
  // Pairs the quality passed in with the one SATPRX should report back. Only 0.005 is changed, to
  // 0.01; the other two must return exactly as given.
  struct Case {
    double x_in, x_used;
  };
  for (const Case c : {Case{0.005, 0.01}, Case{0.3, 0.3}, Case{0.8, 0.8}}) {
    SCOPED_TRACE(c.x_in);
    const State s = satprx(kP40, c.x_in);
    ASSERT_LE(s.ierr, 0) << s.herr;
    EXPECT_EQ(s.X, c.x_used);
    EXPECT_NEAR(s.T, kT40, 0.02);
    EXPECT_NEAR(s.DL * kMolarMass, kRhoLiq40, 1.5);
    EXPECT_NEAR(s.DV * kMolarMass, kRhoVap40, 0.1);
    // Pure fluid: mass and molar quality coincide; bulk volume is the quality-weighted mean.
    EXPECT_NEAR(1.0 / s.D, (1.0 - c.x_used) / s.DL + c.x_used / s.DV, 1e-6 / s.D);
    double hl = 0.0, hv = 0.0;
    valmeko::HOFTD(s.T, s.DL, HTCPRM.Z, hl);
    valmeko::HOFTD(s.T, s.DV, HTCPRM.Z, hv);
    // The tolerance scales with the latent heat, not with H itself, because H depends on the
    // reference state.
    EXPECT_NEAR(s.H, hl + c.x_used * (hv - hl), 1e-5 * std::abs(hv - hl));
  }
}

TEST_F(SaturatedR134a, VoidFractionsAtTheEnds) {
  for (const double x : {-0.2, 0.0}) {
    // Starting from -1 shows that each function really writes its result. Qualities outside 0 to 1
    // must give the end values, not an extrapolation.
    double e2 = -1, e3 = -1;
    SATPR2(kP40, x, e2);
    SATPR3(kP40, x, 300.0, e3);
    EXPECT_EQ(e2, 0.0);
    EXPECT_EQ(e3, 0.0);
  }
  for (const double x : {1.0, 1.3}) {
    double e2 = -1, e3 = -1;
    SATPR2(kP40, x, e2);
    SATPR3(kP40, x, 300.0, e3);
    EXPECT_EQ(e2, 1.0);
    EXPECT_EQ(e3, 1.0);
  }
}

TEST_F(SaturatedR134a, VoidFractionsFromLibraryProperties) {
  // Properties computed here directly from the library at the saturation temperature.
  const State bubble = satprx(kP40, 0.0);
  // SATT starts from a temperature, so the saturation temperature at kP40 is first taken from
  // SATPRX.
  const Sat s = satt(bubble.T);
  double eta_l = 0, eta_v = 0, tcx = 0, sigma = 0, dl = s.dl;
  int ierr = 0;
  std::string herr;
  valmeko::TRNPRP(bubble.T, s.dl, HTCPRM.Z, eta_l, tcx, ierr, herr);
  valmeko::TRNPRP(bubble.T, s.dv, HTCPRM.Z, eta_v, tcx, ierr, herr);
  valmeko::STNSAT(bubble.T, dl, s.x, sigma, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  EXPECT_NEAR(sigma, 6.1e-3, 0.3e-3);  // published R134a surface tension at 40 C, about 6.1 mN/m
  EXPECT_NEAR(eta_l, 161.0, 10.0);     // published liquid viscosity at 40 C, about 161 uPa s

  for (const double x : {0.05, 0.3, 0.7, 0.95}) {
    SCOPED_TRACE(x);
    // Void fraction with both phases at equal velocity, the upper limit for the checks below. At x
    // = 0.3 it is 1 / (1 + 2.333 * 0.0437), about 0.907.
    const double homogeneous = 1.0 / (1.0 + (1.0 - x) / x * kRhoVap40 / kRhoLiq40);
    double e2 = 0;
    SATPR2(kP40, x, e2);
    const double expected2 = 1.0 / (1.0 + std::pow((1.0 - x) / x, 0.74) * std::pow(s.dv / s.dl, 0.65) *
                                              std::pow(eta_l / eta_v, 0.13));
    EXPECT_NEAR(e2, expected2, 1e-5);
    EXPECT_GT(e2, 0.0);
    EXPECT_LT(e2, homogeneous);  // slip lowers the void fraction below the homogeneous one

    double e3 = 0, expected3 = 0;
    SATPR3(kP40, x, 300.0, e3);
    // VOIDRA is called with independently fetched properties, so this tests the inputs SATPR3
    // passes on, not the void-fraction formula itself.
    VOIDRA(x, 300.0, s.dl, s.dv, sigma, expected3);
    EXPECT_NEAR(e3, expected3, 1e-5);
    EXPECT_LT(e3, homogeneous);
  }
  EXPECT_TRUE(diag_.str().empty()) << diag_.str();
}

TEST_F(SaturatedR134a, VoidFractionFailureIsNaNWithADiagnostic) {
  // Above the critical pressure (4059 kPa) there is no two-phase state.
  double e2 = 0, e3 = 0;
  SATPR2(6000.0, 0.5, e2);
  SATPR3(6000.0, 0.5, 300.0, e3);
  EXPECT_TRUE(std::isnan(e2));
  EXPECT_TRUE(std::isnan(e3));
  EXPECT_NE(diag_.str().find("SATPR2"), std::string::npos);
  EXPECT_NE(diag_.str().find("SATPR3"), std::string::npos);
}

TEST_F(SaturatedR134a, ProfileFileHasHeaderAndNinetyNineRows) {
  // HTPROF writes a fixed file name into the current directory, so the test moves to its own. The
  // process id keeps parallel test runs apart.
  const auto saved = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / ("condenser_htprof_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::ostringstream console;
  std::istringstream no_input;
  {
    platform::ConsoleRedirect redirect(no_input, console);
    HTPROF(kP40, 300.0, 10.0);
  }
  std::ifstream in(kFlowPatternProfileFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The directory is restored and removed before the first ASSERT, which could otherwise leave the
  // test early with the process still in the temporary directory.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(dir);

  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0],
            " xq Ackers(1959) Traviss(1973) Chen(1987) Cavallini(1974) Shah(1979) Tandon(1995) Soliman(1968) "
            "Dobson/Chato(1998) Hajal/Thome/Cavallini(2003) Modified_Hajal(2004)");
  EXPECT_EQ(lines[1].substr(0, 13), "  0.10000E-01");
  EXPECT_EQ(lines[99].substr(0, 13), "  0.99000E+00");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Each row is two 13-character fields, the quality and one coefficient, so the coefficient
    // starts at column 13.
    ASSERT_EQ(lines[i].size(), 26u) << lines[i];
    const double h = std::stod(lines[i].substr(13));
    // Condensing R134a in an 9 mm tube: a few kW/(m2 K).
    EXPECT_GT(h, 0.2) << lines[i];
    EXPECT_LT(h, 20.0) << lines[i];
  }
  // Every row also goes to the console.
  EXPECT_NE(console.str().find(lines[50]), std::string::npos);
  EXPECT_TRUE(diag_.str().empty()) << diag_.str();
}

}  // namespace
}  // namespace condenser
