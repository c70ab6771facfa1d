// The library wrappers: composition checks of the phase-root wrapper, the
// enthalpy-only call, and library failures the wrappers keep to themselves
// reaching the diagnostic stream when the coil warnings are on.
#include "library/error_sentinel.h"
#include "props/access/library_wrappers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "coil/coil_blocks.h"
#include "library/eos/critical.h"
#include "library/flash/tp_flash.h"
#include "library/properties/caloric.h"
#include "library/setup/setup.h"
#include "sim_services/diagnostics.h"

namespace condenser {
namespace {

class LibraryWrappersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    valmeko::FileNameList files;
    files.fill("");
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R134A.FLD";
    int ierr = 0;
    std::string herr;
    valmeko::SETUP(1, files, "", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
  }
  void SetUp() override {
    HOSTNC = HostNc{};
    HOSTNC.NC = 1;
    z_[1] = 1.0;
  }
  void TearDown() override {
    HOSTNC = HostNc{};
    COILGEO.IWARN = 0;
    set_diagnostic_stream(nullptr);
  }
  CompVec z_{};
};

TEST_F(LibraryWrappersTest, PhaseRootRejectsCompositionsThatDoNotSumToOne) {
  HOSTNC.NC = 2;
  const struct {
    double x1, x2;
    bool rejected;
  } cases[] = {{0.6, 0.3999, true}, {1.0 + 1e-7, -1e-7, true}, {1.0 + 1e-9, -1e-9, false}, {0.5, 0.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x2);
    CompVec z{};
    z[1] = c.x1;
    z[2] = c.x2;
    double a = 0, b = 0, v = 0.1;
    int ierr = 0;
    TRNSTB("", 300.0, z, a, b);
    EXPECT_EQ(a, 0.2);
    EXPECT_EQ(b, 1000.0);
    TPRHOW(300.0, 1000.0, a, b, v, true, ierr);
    if (c.rejected) {
      EXPECT_EQ(ierr, kLibraryFailed);
      EXPECT_EQ(v, kUnsetValue);
    } else {
      EXPECT_NE(v, kUnsetValue);
    }
  }
}

TEST_F(LibraryWrappersTest, PhaseRootFromAFarStartingVolume) {
  // The saturated liquid at 1948 kPa (339.5 K) as the start for the liquid
  // at 278 K: the library's density solver does not converge from there; the
  // wrapper still returns the liquid root, the one the library's flash finds.
  constexpr double T = 277.938, P = 1948.41;
  CompVec x = z_, y{};
  double t_bubble = 0, vl_bubble = 0, vv_bubble = 0;
  int ierr = 0;
  SATPW(P, x, y, t_bubble, vl_bubble, vv_bubble, true, ierr);
  ASSERT_GT(t_bubble - T, 50.0);
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec xf{}, yf{};
  std::string herr;
  valmeko::TPFLSH(T, P, z_, D, Dl, Dv, xf, yf, q, e, h, s, cv, cp, w, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  double a = 0, b = 0, v = vl_bubble;
  TRNSTB("", T, z_, a, b);
  TPRHOW(T, P, a, b, v, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(v, 1.0 / D, 1e-9 / D);
}

TEST_F(LibraryWrappersTest, EnthalpyOnlyCallAndCriticalPoint) {
  double h = 1, cv = 1, cp = 1, w = 1;
  HTVW(kEnthalpyOnly, 300.0, 0.1, z_, h, cv, cp, w);
  double expected = 0.0;
  valmeko::HOFTD(300.0, 10.0, z_, expected);
  EXPECT_DOUBLE_EQ(h, expected);
  EXPECT_EQ(cv, 0.0);
  EXPECT_EQ(cp, 0.0);
  EXPECT_EQ(w, 0.0);
  double Tc = 0, Pc = 0, vc = 0, dc = 0;
  CRITW(z_, Tc, Pc, vc);
  double tc2 = 0, pc2 = 0;
  int ierr = 0;
  std::string herr;
  valmeko::CRITMX(z_, tc2, pc2, dc, ierr, herr);
  EXPECT_EQ(Tc, tc2);
  EXPECT_EQ(Pc, pc2);
  EXPECT_DOUBLE_EQ(vc, 1.0 / dc);
  EXPECT_EQ(REFCOMP.PCH, Pc);  // every call refreshes the critical pressure of REFCOMP
}

TEST_F(LibraryWrappersTest, SwallowedLibraryFailuresReachTheDiagnosticStream) {
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  double eta = 0, tcx = 0;
  // A sound liquid state: the library answers and nothing is written.
  COILGEO.IWARN = 1;
  TRNIN(HOSTNC.ICOMP, 300.0, 1000.0, 0.0, z_, eta, tcx, kLiquidPhase);
  EXPECT_TRUE(diag.str().empty()) << diag.str();
  EXPECT_GT(eta, 0.0);
  EXPECT_GT(tcx, 0.0);
  // Far above the temperature limit of the refrigerant's equations the library
  // fails; the wrapper keeps quiet unless the warnings are on.
  constexpr double kTooHot = 2000.0;
  COILGEO.IWARN = 0;
  TRNIN(HOSTNC.ICOMP, kTooHot, 1000.0, 0.0, z_, eta, tcx, kLiquidPhase);
  EXPECT_TRUE(diag.str().empty()) << diag.str();
  COILGEO.IWARN = 1;
  TRNIN(HOSTNC.ICOMP, kTooHot, 1000.0, 0.0, z_, eta, tcx, kLiquidPhase);
  EXPECT_NE(diag.str().find("TRNW: library code"), std::string::npos) << diag.str();
}

TEST_F(LibraryWrappersTest, SaturationFailureIsReportedAsMinusOne) {
  CompVec x = z_, y{};
  double T = 0, vl = 0, vv = 0;
  int ierr = valmeko::kErrorNotSet;
  SATPW(1000.0, x, y, T, vl, vv, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(T, 312.54, 0.05);  // published saturation temperature of R134a at 1 MPa
  // The saturation at temperature gives the pressure back, with the same phase volumes.
  double P = 0, vl2 = 0, vv2 = 0;
  SATTW(T, x, y, P, vl2, vv2, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(P, 1000.0, 1e-6);
  EXPECT_NEAR(vl2, vl, 1e-9 * vl);
  EXPECT_NEAR(vv2, vv, 1e-7 * vv);
  EXPECT_LT(vl, vv);
  // Above the critical pressure there is no saturation: any library code is -1.
  double Tc = 0, Pc = 0, vc = 0;
  CRITW(z_, Tc, Pc, vc);
  x = z_;
  SATPW(Pc + 500.0, x, y, T, vl, vv, true, ierr);
  EXPECT_EQ(ierr, kLibraryFailed);
  EXPECT_NE(WRAPCOMP.IERRSATP, 0);
}

}  // namespace
}  // namespace condenser
