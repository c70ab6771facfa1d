#include "library/saturation/mixture_saturation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "blend_point_checks.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/properties/fugacities.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class MixtureSaturationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FLDCONST.nc = 2;
    const double c[2][4] = {{351.255, 5782.0, 0.2769, 8.1500846}, {339.173, 3617.7, 0.3052, 4.779}};
    for (std::size_t i = 1; i <= 2; ++i) {
      FLDCONST.tcrit[i] = c[i - 1][0];
      FLDCONST.pcrit[i] = c[i - 1][1];
      FLDCONST.accen[i] = c[i - 1][2];
      FLDCONST.dcrit[i] = c[i - 1][3];
    }
  }
  void TearDown() override { FLDCONST.nc = 0; }
};

// Whatever the outcome, the nesting counter and every guard word are back at
// zero after an outermost call.
TEST_F(MixtureSaturationTest, GuardWordsAreZeroAfterEveryCall) {
  CompVec z{};
  z[1] = 0.6976;
  z[2] = 0.3024;
  CompVec pure{};
  pure[1] = 1.0;
  for (int mode : {-kBubbleAtT, kSplitAtTP, kBubbleAtT, kDewAtT, kBubbleAtP, kDewAtP, kDewAtP + 1}) {
    for (const CompVec* comp : {&z, &pure}) {
      double T = 280.0, P = 1000.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATTP(T, P, *comp, mode, kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
      if (mode > kDewAtP) {
        EXPECT_EQ(ierr, kWrongInputValue);
      }
      EXPECT_EQ(FLASHFLAGS.nesting, 0) << mode;
      EXPECT_EQ(FLASHFLAGS.satfallback, 0) << mode;
      EXPECT_EQ(FLASHFLAGS.sattguard, 0) << mode;
      EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0) << mode;
      EXPECT_EQ(FLASHFLAGS.envtrace, 0) << mode;
    }
  }
}

TEST_F(MixtureSaturationTest, WrongModeIsAWrongInputValue) {
  CompVec z{};
  z[1] = 0.5;
  z[2] = 0.5;
  double T = 280.0, P = 1000.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATTP(T, P, z, kDewAtP + 1, kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
  EXPECT_EQ(ierr, kWrongInputValue);
  EXPECT_NE(herr.find("[SATTP error 159] Wrong input value for iFlash."), std::string::npos) << herr;
}

// Bubble and dew points of five blends against independently computed values
// (mole fractions as given there; standard gas constant for mixtures).
struct BlendPoint {
  const char* files[3];
  double z[3];
  int mode;        // SATTP iFlash: a bubble or dew point at given T or P
  double given;    // K or kPa
  double result;   // kPa or K
  double density;  // saturated-phase density of the given side [mol/dm3]
};

constexpr double kR410A[3] = {0.697614699376, 0.302385300624, 0.0};
constexpr double kR404A[3] = {0.357816784026, 0.603919220933, 0.038263995041};
constexpr double kR407C[3] = {0.381109419954, 0.179558888662, 0.439331691384};
constexpr double kR454B[3] = {0.829247921809, 0.170752078191, 0.0};
constexpr double kR513A[3] = {0.532425740212, 0.467574259788, 0.0};

#define BLEND(name, f1, f2, f3) {f1, f2, f3}, {name[0], name[1], name[2]}
const BlendPoint kBlendPoints[] = {
    {BLEND(kR410A, "R32.FLD", "R125.FLD", nullptr), kBubbleAtT, 273.15, 800.701959287, 16.1186149121},
    {BLEND(kR410A, "R32.FLD", "R125.FLD", nullptr), kDewAtT, 273.15, 798.053622072, 0.421246346084},
    {BLEND(kR410A, "R32.FLD", "R125.FLD", nullptr), kBubbleAtT, 313.15, 2425.64359128, 13.4370116674},
    {BLEND(kR410A, "R32.FLD", "R125.FLD", nullptr), kDewAtT, 313.15, 2418.69813663, 1.42279464785},
    {BLEND(kR410A, "R32.FLD", "R125.FLD", nullptr), kBubbleAtP, 1000.0, 280.315289187, 15.712810912},
    {BLEND(kR410A, "R32.FLD", "R125.FLD", nullptr), kDewAtP, 1000.0, 280.424141372, 0.530617529677},
    {BLEND(kR404A, "R125.FLD", "R143A.FLD", "R134A.FLD"), kBubbleAtT, 273.15, 610.191934505, 11.7824628919},
    {BLEND(kR404A, "R125.FLD", "R143A.FLD", "R134A.FLD"), kDewAtT, 273.15, 600.329712412, 0.312134375234},
    {BLEND(kR404A, "R125.FLD", "R143A.FLD", "R134A.FLD"), kBubbleAtT, 313.15, 1829.4143634, 9.88330661905},
    {BLEND(kR404A, "R125.FLD", "R143A.FLD", "R134A.FLD"), kDewAtT, 313.15, 1814.6453953, 1.04061583901},
    {BLEND(kR404A, "R125.FLD", "R143A.FLD", "R134A.FLD"), kBubbleAtP, 1000.0, 289.789520669, 11.0881263927},
    {BLEND(kR404A, "R125.FLD", "R143A.FLD", "R134A.FLD"), kDewAtP, 1000.0, 290.230038876, 0.528810035172},
    {BLEND(kR407C, "R32.FLD", "R125.FLD", "R134A.FLD"), kBubbleAtT, 273.15, 567.869008911, 14.3406889702},
    {BLEND(kR407C, "R32.FLD", "R125.FLD", "R134A.FLD"), kDewAtT, 273.15, 460.713246173, 0.228399102545},
    {BLEND(kR407C, "R32.FLD", "R125.FLD", "R134A.FLD"), kBubbleAtT, 313.15, 1749.04506053, 12.3854109683},
    {BLEND(kR407C, "R32.FLD", "R125.FLD", "R134A.FLD"), kDewAtT, 313.15, 1541.3206451, 0.790550914284},
    {BLEND(kR407C, "R32.FLD", "R125.FLD", "R134A.FLD"), kBubbleAtP, 1000.0, 291.835858773, 13.5043567458},
    {BLEND(kR407C, "R32.FLD", "R125.FLD", "R134A.FLD"), kDewAtP, 1000.0, 297.466583154, 0.497393521113},
    {BLEND(kR454B, "R32.FLD", "R1234YF.FLD", nullptr), kBubbleAtT, 273.15, 767.412880197, 17.2808555188},
    {BLEND(kR454B, "R32.FLD", "R1234YF.FLD", nullptr), kDewAtT, 273.15, 732.42234193, 0.379233646023},
    {BLEND(kR454B, "R32.FLD", "R1234YF.FLD", nullptr), kBubbleAtT, 313.15, 2313.6138042, 14.6421740966},
    {BLEND(kR454B, "R32.FLD", "R1234YF.FLD", nullptr), kDewAtT, 313.15, 2232.62343275, 1.24513038072},
    {BLEND(kR454B, "R32.FLD", "R1234YF.FLD", nullptr), kBubbleAtP, 1000.0, 281.757477034, 16.7866253215},
    {BLEND(kR454B, "R32.FLD", "R1234YF.FLD", nullptr), kDewAtP, 1000.0, 283.252868828, 0.519565696694},
    {BLEND(kR513A, "R1234YF.FLD", "R134A.FLD", nullptr), kBubbleAtT, 273.15, 323.434782205, 11.2645006306},
    {BLEND(kR513A, "R1234YF.FLD", "R134A.FLD", nullptr), kDewAtT, 273.15, 323.176363293, 0.157848821771},
    {BLEND(kR513A, "R1234YF.FLD", "R134A.FLD", nullptr), kBubbleAtT, 313.15, 1066.73535557, 9.90849547582},
    {BLEND(kR513A, "R1234YF.FLD", "R134A.FLD", nullptr), kDewAtT, 313.15, 1066.70665678, 0.527327162529},
    {BLEND(kR513A, "R1234YF.FLD", "R134A.FLD", nullptr), kBubbleAtP, 1000.0, 310.667211522, 10.005005021},
    {BLEND(kR513A, "R1234YF.FLD", "R134A.FLD", nullptr), kDewAtP, 1000.0, 310.667734198, 0.492075356916},
};
#undef BLEND

class BlendSaturationTest : public setup_test::FreshLibrary {};

TEST_F(BlendSaturationTest, BubbleAndDewPointsOfFiveBlends) {
  for (const BlendPoint& c : kBlendPoints) {
    FileNameList files;
    files.fill("");
    int nc = 0;
    CompVec z{};
    for (const char* f : c.files) {
      if (f == nullptr) break;
      ++nc;
      files[static_cast<std::size_t>(nc)] = std::string(PROJECT_DATA_DIR) + "/fluids/" + f;
      z[static_cast<std::size_t>(nc)] = c.z[nc - 1];
    }
    int ierr = 0;
    std::string herr;
    SETUP(nc, files, "HMX.BNC", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
    double D = c.density;
    TPRHO(IsKindAtT(c.mode) ? c.given : c.result, IsKindAtT(c.mode) ? c.result : c.given, z,
          IsBubbleKind(c.mode) ? kPhaseLiquid : kPhaseVapour, kNoStartValues, D, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr << " density of " << c.files[0] << " mode " << c.mode << " at " << c.given;
    double T = IsKindAtT(c.mode) ? c.given : 0.0, P = IsKindAtT(c.mode) ? 0.0 : c.given;
    double Dl = 0.0, Dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    SATTP(T, P, z, c.mode, kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr << " mode " << c.mode << " at " << c.given;
    const double result = IsKindAtT(c.mode) ? P : T;
    EXPECT_NEAR(result / c.result, 1.0, 1e-6) << c.files[0] << " mode " << c.mode << " at " << c.given;
    EXPECT_NEAR(D / c.density, 1.0, 1e-6) << c.files[0] << " mode " << c.mode << " at " << c.given;
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
    EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  }
}

// Sets up the blend of up to three fluid files of data/fluids (a null name
// ends the list) and gives its composition and component count.
bool SetUpFileBlend(const char* const (&names)[3], const double (&fractions)[3], CompVec& z, int& nc) {
  FileNameList files;
  files.fill("");
  nc = 0;
  for (const char* f : names) {
    if (f == nullptr) break;
    ++nc;
    files[static_cast<std::size_t>(nc)] = std::string(PROJECT_DATA_DIR) + "/fluids/" + f;
    z[static_cast<std::size_t>(nc)] = fractions[nc - 1];
  }
  int ierr = 0;
  std::string herr;
  SETUP(nc, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return ierr <= 0;
}

// Sets up R407C from the fluid files and gives its composition.
bool SetUpR407C(CompVec& z) {
  const char* const names[3] = {"R32.FLD", "R125.FLD", "R134A.FLD"};
  int nc = 0;
  return SetUpFileBlend(names, kR407C, z, nc);
}

// The split at given T and P of a three-component blend, called as the
// two-phase flash calls it (start values between the bubble and dew points'
// tie lines, flash lock raised, so no fall-back on the flash):
// its Newton iteration must converge to two phases at P with equal
// fugacities whose lever rule gives z back. With a Jacobian that missed the
// dependent fraction in the balance rows the iteration drifted away from the
// split and always ended in 151.
TEST_F(BlendSaturationTest, SplitOfThreeComponentBlendsConverges) {
  struct Split {
    const char* files[3];
    double z[3];
    double T, P;  // between the bubble and dew points at P
  };
  const Split cases[] = {
      {{"R32.FLD", "R125.FLD", "R134A.FLD"}, {kR407C[0], kR407C[1], kR407C[2]}, 294.6, 1000.0},
      {{"R32.FLD", "R125.FLD", "R134A.FLD"}, {kR407C[0], kR407C[1], kR407C[2]}, 309.0, 1500.0},
      {{"R125.FLD", "R143A.FLD", "R134A.FLD"}, {kR404A[0], kR404A[1], kR404A[2]}, 312.8, 1800.0},
  };
  for (const Split& c : cases) {
    CompVec z{};
    int nc = 0;
    ASSERT_TRUE(SetUpFileBlend(c.files, c.z, z, nc));
    int ierr = 0;
    std::string herr;
    // Start values as the two-phase flash takes them: phases halfway between
    // the tie lines of the bubble and dew points at P.
    double Tb = 0.0, Td = 0.0, Pb = c.P, Pd = c.P, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, Dscratch = 0.0;
    CompVec xdew{}, ybub{}, scratch{};
    SATTP(Tb, Pb, z, kBubbleAtP, kSattpNoStart, D, Dl, Dscratch, scratch, ybub, q, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    SATTP(Td, Pd, z, kDewAtP, kSattpNoStart, D, Dscratch, Dv, xdew, scratch, q, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    ASSERT_GT(c.T, Tb);
    ASSERT_LT(c.T, Td);
    CompVec x{}, y{};
    for (std::size_t i = 1; i <= 3; ++i) x[i] = 0.5 * (z[i] + xdew[i]), y[i] = 0.5 * (z[i] + ybub[i]);
    double T = c.T, P = c.P;
    {
      CountGuard locked(FLASHFLAGS.tpfl2nest);
      SATTP(T, P, z, kSplitAtTP, kSattpStartGiven, D, Dl, Dv, x, y, q, ierr, herr);
    }
    const std::string where = std::string(c.files[0]) + " " + std::to_string(c.T) + " K";
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    ASSERT_GT(q, 0.0) << where;
    ASSERT_LT(q, 1.0) << where;
    testing::ExpectPhasesAtPressure(T, c.P, Dl, Dv, x, y, where, 1e-8, 1e-9);
    for (std::size_t i = 1; i <= 3; ++i) {
      EXPECT_NEAR((1.0 - q) * x[i] + q * y[i], z[i], 1e-10) << where << " component " << i;
    }
    EXPECT_GT(std::abs(x[1] - y[1]), 0.01) << where;
  }
}

// The two-phase flash hands each split the last one as its start. Walked
// through the glide in small steps, each split so started must be the one a
// start halfway between the bubble and dew points gives, with both phases at
// the given pressure, equal fugacities and the balance of z closed.
TEST_F(BlendSaturationTest, SplitsStartedFromTheLastSplitHoldTheirPhasesAtP) {
  CompVec z{};
  ASSERT_TRUE(SetUpR407C(z));
  int ierr = 0;
  std::string herr;
  const double P0 = 1000.0;
  double Tb = 0.0, Td = 0.0, Pb = P0, Pd = P0, D = 0.0, q = 0.0, Dlb = 0.0, Dvd = 0.0, scratchD = 0.0;
  CompVec xdew{}, ybub{}, scratch{};
  SATTP(Tb, Pb, z, kBubbleAtP, kSattpNoStart, D, Dlb, scratchD, scratch, ybub, q, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  SATTP(Td, Pd, z, kDewAtP, kSattpNoStart, D, scratchD, Dvd, xdew, scratch, q, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  const auto split = [&](double T0, double& Dl, double& Dv, CompVec& x, CompVec& y, double& qs) {
    double T = T0, P = P0, Dbulk = 0.0;
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T, P, z, kSplitAtTP, kSattpStartGiven, Dbulk, Dl, Dv, x, y, qs, ierr, herr);
  };
  double Dl = Dlb, Dv = Dvd, qw = 0.5;
  CompVec xw{}, yw{};
  for (std::size_t i = 1; i <= 3; ++i) xw[i] = 0.5 * (z[i] + xdew[i]), yw[i] = 0.5 * (z[i] + ybub[i]);
  for (int k = 0; k < 12; ++k) {
    const double T = Tb + (Td - Tb) * (0.2 + 0.05 * k);
    const std::string where = "R407C at " + std::to_string(T) + " K";
    split(T, Dl, Dv, xw, yw, qw);  // from the last split
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    double Dlc = Dlb, Dvc = Dvd, qc = 0.5;
    CompVec xc{}, yc{};
    for (std::size_t i = 1; i <= 3; ++i) xc[i] = 0.5 * (z[i] + xdew[i]), yc[i] = 0.5 * (z[i] + ybub[i]);
    split(T, Dlc, Dvc, xc, yc, qc);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    EXPECT_NEAR(Dl / Dlc, 1.0, 1e-9) << where;
    EXPECT_NEAR(Dv / Dvc, 1.0, 1e-9) << where;
    EXPECT_NEAR(qw, qc, 1e-9) << where;
    testing::ExpectPhasesAtPressure(T, P0, Dl, Dv, xw, yw, where, 1e-9, 1e-9);
    for (std::size_t i = 1; i <= 3; ++i) {
      EXPECT_NEAR(xw[i], xc[i], 1e-9) << where << " component " << i;
      EXPECT_NEAR(yw[i], yc[i], 1e-9) << where << " component " << i;
      EXPECT_NEAR((1.0 - qw) * xw[i] + qw * yw[i], z[i], 1e-10) << where << " component " << i;
    }
  }
}

// A bubble point's liquid is handed on at the pressure of the point: whether
// polished after the iteration or left as the iteration settled it, P(T, Dl)
// must give P back to the polish's own tolerance. Walks at given T and at
// given P over three decades of pressure.
TEST_F(BlendSaturationTest, BubblePointLiquidsHoldThePressureOfThePoint) {
  CompVec z{};
  ASSERT_TRUE(SetUpR407C(z));
  int ierr = 0;
  std::string herr;
  for (int mode : {kBubbleAtT, kBubbleAtP}) {
    for (int k = 0; k < 8; ++k) {
      // From about 0.5 kPa, where a stiff liquid's pressure is most sensitive to its density, to 500 kPa.
      double T = mode == kBubbleAtT ? 170.0 + 10.0 * k : 0.0, P = mode == kBubbleAtT ? 0.0 : 0.5 * std::pow(2.7, k);
      double D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
      CompVec x{}, y{};
      SATTP(T, P, z, mode, kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
      const std::string where = "mode " + std::to_string(mode) + " step " + std::to_string(k);
      ASSERT_EQ(ierr, 0) << where << ": " << herr;
      double Pl = 0.0;
      PRESTD(T, Dl, x, Pl);
      // The rounding of P(T, D) of a liquid: some 1e-13 of D R T.
      const double rounding = 1e-13 * Dl * GASCONST.rxgas * T / P;
      EXPECT_NEAR(Pl / P, 1.0, 1e-12 + rounding) << where;
      EXPECT_EQ(D, Dl) << where;
    }
  }
}

// A bubble or dew point asked near the last one of its kind starts from that
// point. Walks along T and P (steps inside and outside the reach of the last
// point) must give the points that a call with the saturation cache off
// gives, and points in equilibrium; so must a call whose last point is a
// wrong one (the slot holding the other kind's solution).
TEST_F(BlendSaturationTest, PointsStartedFromTheLastOneAreTheColdPoints) {
  struct Walk {
    const char* files[3];
    double z[3];
  };
  const Walk blends[] = {
      {{"R32.FLD", "R125.FLD", nullptr}, {kR410A[0], kR410A[1], 0.0}},
      {{"R32.FLD", "R125.FLD", "R134A.FLD"}, {kR407C[0], kR407C[1], kR407C[2]}},
  };
  for (const Walk& b : blends) {
    CompVec z{};
    int nc = 0;
    ASSERT_TRUE(SetUpFileBlend(b.files, b.z, z, nc));
    int ierr = 0;
    std::string herr;
    for (int mode = kBubbleAtT; mode <= kDewAtP; ++mode) {
      const bool given_t = IsKindAtT(mode);
      // 0.3 K or 1 % steps, then one step too far to start from the last point.
      std::vector<double> given;
      for (int k = 0; k < 6; ++k) given.push_back(given_t ? 250.0 + 0.3 * k : 600.0 * std::pow(1.01, k));
      given.push_back(given_t ? 275.0 : 1500.0);
      given.push_back(given_t ? 275.4 : 1510.0);
      for (std::size_t k = 0; k < given.size(); ++k) {
        const std::string where = std::string(b.files[2] ? "R407C" : "R410A") + " mode " + std::to_string(mode) +
                                  " at " + std::to_string(given[k]);
        double Tc = given_t ? given[k] : 0.0, Pc = given_t ? 0.0 : given[k], Dc = 0.0, Dlc = 0.0, Dvc = 0.0, qc = 0.0;
        CompVec xc{}, yc{};
        LIBFLAGS.lcache2 = false;  // no last point: the K-value estimates start the iteration
        SATTP(Tc, Pc, z, mode, kSattpNoStart, Dc, Dlc, Dvc, xc, yc, qc, ierr, herr);
        LIBFLAGS.lcache2 = true;
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        if (k == given.size() - 1) {
          // A wrong last point: the dew point's liquid and vapour as the bubble point's.
          auto& c = SATCACHECMN;
          const auto s = static_cast<std::size_t>(mode),
                     other = static_cast<std::size_t>(IsBubbleKind(mode) ? mode + 1 : mode - 1);
          if (FLASHFLAGS.satcachevalid[other - 1] != 0) {
            c.x[s] = c.y[other], c.y[s] = c.x[other], c.dl[s] = c.dv[other], c.dv[s] = c.dl[other];
          }
        }
        double T = given_t ? given[k] : 0.0, P = given_t ? 0.0 : given[k], D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
        CompVec x{}, y{};
        SATTP(T, P, z, mode, kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        EXPECT_NEAR(T / Tc, 1.0, 1e-10) << where;
        EXPECT_NEAR(P / Pc, 1.0, 1e-10) << where;
        EXPECT_NEAR(Dl / Dlc, 1.0, 1e-9) << where;
        EXPECT_NEAR(Dv / Dvc, 1.0, 1e-9) << where;
        for (int i = 1; i <= nc; ++i) {
          const auto u = static_cast<std::size_t>(i);
          EXPECT_NEAR(x[u], xc[u], 1e-10) << where;
          EXPECT_NEAR(y[u], yc[u], 1e-10) << where;
        }
        testing::ExpectPhasesAtPressure(T, P, Dl, Dv, x, y, where, 1e-8, 1e-9);
      }
    }
    // SATP hands such a point to SATTP without its own start estimate.
    for (int kph = kPhaseLiquid; kph <= kPhaseVapour; ++kph) {
      for (int k = 0; k < 4; ++k) {
        const double p = 800.0 * std::pow(1.015, k);
        const std::string where = std::string(b.files[2] ? "R407C" : "R410A") + " SATP kph " + std::to_string(kph) +
                                  " at " + std::to_string(p);
        double tc = 0.0, dlc = 0.0, dvc = 0.0, t = 0.0, dl = 0.0, dv = 0.0;
        CompVec xc{}, yc{}, x{}, y{};
        LIBFLAGS.lcache2 = false;
        SATP(p, z, kph, tc, dlc, dvc, xc, yc, ierr, herr);
        LIBFLAGS.lcache2 = true;
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        SATP(p, z, kph, t, dl, dv, x, y, ierr, herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        EXPECT_NEAR(t / tc, 1.0, 1e-10) << where;
        EXPECT_NEAR(dl / dlc, 1.0, 1e-9) << where;
        EXPECT_NEAR(dv / dvc, 1.0, 1e-9) << where;
        for (int i = 1; i <= nc; ++i) {
          const auto u = static_cast<std::size_t>(i);
          EXPECT_NEAR(x[u], xc[u], 1e-10) << where;
          EXPECT_NEAR(y[u], yc[u], 1e-10) << where;
        }
      }
    }
  }
}


// Towards the critical point SATP's iteration starts from the last point
// without the near-critical estimate while that point's liquid is 7.5 times
// denser than its vapour; nearer, the estimate decides first. Pressure walks
// in 1.8 % steps from a density ratio near 10 to one near 5.5 cross that
// limit: each point must be the one a call without a last point gives, and
// a point in equilibrium.
TEST_F(BlendSaturationTest, PressureWalksTowardsTheCriticalPointGiveTheColdPoints) {
  struct Walk {
    const char* name;
    const char* files[3];
    double z[3];
    double p0;  // kPa, density ratio near 10
  };
  const Walk blends[] = {
      {"R410A", {"R32.FLD", "R125.FLD", nullptr}, {kR410A[0], kR410A[1], 0.0}, 2350.0},
      {"R407C", {"R32.FLD", "R125.FLD", "R134A.FLD"}, {kR407C[0], kR407C[1], kR407C[2]}, 2180.0},
  };
  for (const Walk& b : blends) {
    CompVec z{};
    int nc = 0;
    ASSERT_TRUE(SetUpFileBlend(b.files, b.z, z, nc));
    for (int kph = kPhaseLiquid; kph <= kPhaseVapour; ++kph) {
      bool between = false;  // a last point inside the new band, ratio 7.5 to 10
      double last_ratio = 0.0;
      for (int k = 0; k < 20; ++k) {
        const double p = b.p0 * std::pow(1.018, k);
        const std::string where = std::string(b.name) + " kph " + std::to_string(kph) + " at " + std::to_string(p);
        LIBFLAGS.lcache2 = false;  // no last point
        const testing::BlendPoint cold = testing::SatpPoint(p, z, kph);
        LIBFLAGS.lcache2 = true;
        const testing::BlendPoint warm = testing::SatpPoint(p, z, kph);
        testing::ExpectSaturationPoint(z, kph, warm, where, 1e-9);
        ASSERT_EQ(cold.ierr, 0) << where << ": " << cold.herr;
        EXPECT_NEAR(warm.T / cold.T, 1.0, 1e-10) << where;
        EXPECT_NEAR(warm.Dl / cold.Dl, 1.0, 1e-9) << where;
        EXPECT_NEAR(warm.Dv / cold.Dv, 1.0, 1e-9) << where;
        for (int i = 1; i <= nc; ++i) {
          EXPECT_NEAR(warm.x[i], cold.x[i], 1e-10) << where;
          EXPECT_NEAR(warm.y[i], cold.y[i], 1e-10) << where;
        }
        if (last_ratio >= 7.5 && last_ratio < 10.0) between = true;
        last_ratio = warm.Dl / warm.Dv;
      }
      EXPECT_TRUE(between) << b.name << " kph " << kph;
      EXPECT_LT(last_ratio, 6.0) << b.name << " kph " << kph;
    }
  }
}

}  // namespace
}  // namespace valmeko
