// Phase-envelope splines of five refrigerant blends against independent
// bubble and dew points (published gas constants; the envelope is traced at
// the library's standard gas constant, about 1e-6 away), the extreme points
// of the traced envelope, and the calls that build nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/critical.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/saturation/envelope.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/splines.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;

// A bubble or dew point: temperature, pressure and the density of the
// saturated phase that has the blend's composition.
struct EnvelopeCheck {
  double t, p, d;
};

struct Blend {
  std::vector<const char*> files;
  std::vector<double> z;
  std::vector<EnvelopeCheck> points;
};

const std::vector<Blend> kBlends = {
    {{"R32.FLD", "R125.FLD"},
     {0.697614699376, 0.302385300624},
     {{273.15, 800.701959287, 16.1186149121},
      {273.15, 798.053622072, 0.421246346084},
      {313.15, 2425.64359128, 13.4370116674},
      {313.15, 2418.69813663, 1.42279464785},
      {280.315289187, 1000.0, 15.712810912},
      {280.424141372, 1000.0, 0.530617529677}}},
    {{"R125.FLD", "R143A.FLD", "R134A.FLD"},
     {0.357816784026, 0.603919220933, 0.038263995041},
     {{273.15, 610.191934505, 11.7824628919},
      {273.15, 600.329712412, 0.312134375234},
      {313.15, 1829.4143634, 9.88330661905},
      {313.15, 1814.6453953, 1.04061583901},
      {289.789520669, 1000.0, 11.0881263927},
      {290.230038876, 1000.0, 0.528810035172}}},
    {{"R32.FLD", "R125.FLD", "R134A.FLD"},
     {0.381109419954, 0.179558888662, 0.439331691384},
     {{273.15, 567.869008911, 14.3406889702},
      {273.15, 460.713246173, 0.228399102545},
      {313.15, 1749.04506053, 12.3854109683},
      {313.15, 1541.3206451, 0.790550914284},
      {291.835858773, 1000.0, 13.5043567458},
      {297.466583154, 1000.0, 0.497393521113}}},
    {{"R32.FLD", "R1234YF.FLD"},
     {0.829247921809, 0.170752078191},
     {{273.15, 767.412880197, 17.2808555188},
      {273.15, 732.42234193, 0.379233646023},
      {313.15, 2313.6138042, 14.6421740966},
      {313.15, 2232.62343275, 1.24513038072},
      {281.757477034, 1000.0, 16.7866253215},
      {283.252868828, 1000.0, 0.519565696694}}},
    {{"R1234YF.FLD", "R134A.FLD"},
     {0.532425740212, 0.467574259788},
     {{273.15, 323.434782205, 11.2645006306},
      {273.15, 323.176363293, 0.157848821771},
      {313.15, 1066.73535557, 9.90849547582},
      {313.15, 1066.70665678, 0.527327162529},
      {310.667211522, 1000.0, 10.005005021}}},
};

class EnvelopeTest : public setup_test::FreshLibrary {
 protected:
  static double Spline(int column, double d) {
    double v = 0.0;
    int ierr = 0;
    std::string herr;
    SPLNDER(column, 0, d, v, ierr, herr);
    return v;
  }
  static double Rel(double a, double b) { return std::abs(a / b - 1.0); }
};

TEST_F(EnvelopeTest, SplinesReproduceBubbleAndDewPoints) {
  for (const Blend& b : kBlends) {
    const CompVec z = setup_test::LoadProjectBlend(b.files, b.z);
    const auto reos = FLDCONST.reos;
    int ierr = 0;
    std::string herr;
    SATSPLN(z, ierr, herr);
    ASSERT_EQ(ierr, 0) << b.files[0] << ": " << herr;
    ASSERT_EQ(SATSPLNCMN.available, 1);
    EXPECT_GE(SATSPLNCMN.node_count, 20);
    EXPECT_EQ(FLDCONST.reos, reos);
    const int nc = FLDCONST.nc;
    for (const EnvelopeCheck& c : b.points) {
      const std::string where = std::string(b.files[0]) + " T=" + std::to_string(c.t) + " D=" + std::to_string(c.d);
      // Nodes lie 0.1 mol/dm3 apart, but only decades apart below 0.1: the
      // spline is coarser there.
      const double tol = c.d < 0.3 ? 5e-5 : 2e-6;
      EXPECT_LT(Rel(Spline(nc + 1, c.d), c.t), tol) << where;
      EXPECT_LT(Rel(Spline(nc + 2, c.d), c.p), tol) << where;
    }
    // The node abscissae rise strictly, as the splines need.
    for (int r = 2; r <= SATSPLNCMN.node_count; ++r) {
      ASSERT_GT(SPLNODES->values[0][static_cast<std::size_t>(r)], SPLNODES->values[0][static_cast<std::size_t>(r - 1)]);
    }
    EXPECT_EQ(FLASHFLAGS.envtrace, 0);
    ExpectFlagsAtRest();
  }
}

// R407C, a zeotropic blend: the maximum temperature and pressure bound the
// whole envelope, and at the critical point the incipient phase has the
// feed composition. The critical-point routines then answer from the envelope.
TEST_F(EnvelopeTest, ExtremePointsBoundTheEnvelope) {
  const CompVec z = setup_test::LoadProjectBlend(kBlends[2].files, kBlends[2].z);
  int ierr = 0;
  std::string herr;
  SATSPLN(z, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(SATEXTCMN.envcrit, 0);
  EXPECT_EQ(SATEXTCMN.envtmax, 0);
  EXPECT_EQ(SATEXTCMN.envtype, 0);
  const EnvelopePoint crit = SATEXTCMN.envcritical, tmax = SATEXTCMN.envtmaxpt, pmax = SATEXTCMN.envpmaxpt;
  const int nc = FLDCONST.nc;
  double dmax = 0.0;
  SPLNDER(nc + 1, -2, 0.0, dmax, ierr, herr);
  for (double d = 0.1; d < dmax; d += 0.05) {
    EXPECT_LE(Spline(nc + 1, d), tmax.t * (1.0 + 1e-9)) << d;
    EXPECT_LE(Spline(nc + 2, d), pmax.p * (1.0 + 1e-9)) << d;
  }
  for (int i = 1; i <= nc; ++i) EXPECT_LT(Rel(Spline(i, crit.d), z[static_cast<std::size_t>(i)]), 1e-6) << i;
  // A zeotrope: the critical point lies between the two extremes, below both.
  EXPECT_LT(crit.t, tmax.t);
  EXPECT_LT(crit.p, pmax.p);
  EXPECT_LT(tmax.d, crit.d);
  EXPECT_GT(pmax.d, crit.d);
  EXPECT_NEAR(SATSPLNCMN.density_tmax, tmax.d, 1e-6);

  double tc = 0.0, pc = 0.0, dc = 0.0;
  CRITMX(z, tc, pc, dc, ierr, herr);
  EXPECT_EQ(tc, crit.t);
  EXPECT_EQ(pc, crit.p);
  double t = 0.0, p = 0.0, d = 0.0;
  MAXT(z, t, p, d, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_EQ(t, tmax.t);
  SATMAXTP(0, z, t, p, d, ierr, herr);
  EXPECT_EQ(t, tmax.t);
  EXPECT_EQ(p, pmax.p);
}

// With the splines in place the saturation at given density or enthalpy of a
// mixture is solved on them: the bubble point of R410A at 273.15 K.
TEST_F(EnvelopeTest, SaturationAtDensityAndEnthalpyUseTheSplines) {
  const CompVec z = setup_test::LoadProjectBlend(kBlends[0].files, kBlends[0].z);
  int ierr = 0, kr = -5;
  std::string herr;
  SATSPLN(z, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  SATD(16.1186149121, z, kPhaseNotGiven, kr, t, p, dl, dv, x, y, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  EXPECT_LT(Rel(t, 273.15), 2e-6);
  EXPECT_LT(Rel(p, 800.701959287), 2e-6);
  EXPECT_LT(Rel(dl, 16.1186149121), 1e-12);
  EXPECT_LT(dv, dl);
  EXPECT_LT(Rel(x[1], z[1]), 1e-12);
  EXPECT_EQ(kr, -5);  // this path leaves the branch flag alone

  // The enthalpy of that bubble point, solved on the splines.
  double h = 0.0;
  HSEPRP(kLetterEnthalpy, 273.15, 16.1186149121, z, h);
  int nroot = 0, k1 = 0, k2 = 0;
  double t1 = 0, p1 = 0, d1 = 0, t2 = 0, p2 = 0, d2 = 0;
  SATH(h, z, kPhaseNotGiven, nroot, k1, t1, p1, d1, k2, t2, p2, d2, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  ASSERT_EQ(nroot, 1);
  EXPECT_EQ(k1, 1);
  EXPECT_LT(Rel(t1, 273.15), 2e-6);
  EXPECT_LT(Rel(d1, 16.1186149121), 1e-6);
  ExpectFlagsAtRest();
}

TEST_F(EnvelopeTest, CallsThatBuildNothing) {
  const CompVec z = setup_test::LoadProjectBlend(kBlends[0].files, kBlends[0].z);
  int ierr = 0;
  std::string herr;
  CompVec pure{};
  pure[1] = 1.0;
  SATSPLN(pure, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(SATSPLNCMN.available, 0);

  SATSPLN(CompVec{}, ierr, herr);
  EXPECT_EQ(ierr, kZeroComposition);
  EXPECT_NE(herr.find("[SATSPLN error 312] sum(z)=0"), std::string::npos) << herr;
  EXPECT_EQ(SATSPLNCMN.available, 0);

  SATSPLN(z, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // The same composition again: the stored envelope is kept as it is.
  const int count = SATSPLNCMN.node_count;
  SPLNODES->values[0][static_cast<std::size_t>(count + 1)] = 123.0;
  SATSPLN(z, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(SPLNODES->values[0][static_cast<std::size_t>(count + 1)], 123.0);
  EXPECT_EQ(SATSPLNCMN.node_count, count);
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
