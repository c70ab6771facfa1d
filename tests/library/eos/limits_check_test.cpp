// Model limits and the range check of a state: codes, their signs, the joined
// message and the limits of mixtures and reference fluids.
#include <gtest/gtest.h>

#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/limits_check.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

// R134a alone: Tmin 169.85 K, Tmax 455 K, Dmax 16.259498431751922 mol/dm3, Pmax 70000 kPa.
class LimchkTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    setup_test::FreshLibrary::SetUp();
    FileNameList files;
    files.fill("");
    files[1] = project_fluid("R134A.FLD");
    int ierr = 0;
    std::string herr;
    SETUP(1, files, "", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
    x_[1] = 1.0;
  }
  int check(double t, double d, double p) {
    LIMCHK("EOS", t, d, p, x_, tmin_, tmax_, dmax_, pmax_, ierr_, herr_);
    return ierr_;
  }
  CompVec x_{};
  double tmin_ = 0.0, tmax_ = 0.0, dmax_ = 0.0, pmax_ = 0.0;
  int ierr_ = 0;
  std::string herr_;
};

TEST_F(LimchkTest, ReturnsTheEquationLimits) {
  EXPECT_EQ(check(300.0, 10.0, 1000.0), 0);
  EXPECT_EQ(setup_test::trimmed(herr_), "");
  EXPECT_EQ(tmin_, 169.85);
  EXPECT_EQ(tmax_, 455.0);
  EXPECT_EQ(dmax_, 16.259498431751922);
  EXPECT_EQ(pmax_, 70000.0);
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("eos\0junk", x_, tmin, tmax, dmax, pmax);
  EXPECT_EQ(tmax, 455.0);
}

TEST_F(LimchkTest, CodesAndSigns) {
  struct Case {
    double t, d, p;
    int expected;
  };
  constexpr int kT = kTemperatureOutOfRange, kD = kDensityOutOfRange, kP = kPressureOutOfRange;
  const Case cases[] = {
      {455.005, 10.0, 1000.0, 0},             // within 0.01 K of Tmax
      {455.02, 10.0, 1000.0, -kT},            // above Tmax: warning
      {682.52, 1.0, 1000.0, kT},              // above 1.5 Tmax + 0.01: error
      {169.845, 10.0, 1000.0, 0},             // within 0.01 K of Tmin
      {169.83, 10.0, 1000.0, kT},             // below Tmin
      {-1.0, 10.0, 1000.0, 0},                // T = -1 is never too low
      {300.0, 16.259499, 1000.0, 0},          // within 1e-6 of Dmax
      {300.0, 16.27, 1000.0, kD},             // above Dmax
      {300.0, -0.1, 1000.0, kD},              // negative density
      {300.0, 10.0, 70009.0, 0},              // within 0.01 MPa of Pmax
      {300.0, 10.0, 70020.0, -kP},            // above Pmax: warning
      {300.0, 10.0, 140020.0, kP},            // above 2 Pmax + 0.01 MPa
      {300.0, 10.0, -1.0, kP},                // negative pressure
      {455.02, 10.0, 70020.0, -(kT + kP)},    // two warnings
      {455.02, -1.0, 70020.0, kT + kD + kP},  // two warnings and an error
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check(c.t, c.d, c.p), c.expected) << c.t << " " << c.d << " " << c.p;
  }
}

TEST_F(LimchkTest, JoinedMessage) {
  check(455.02, -1.0, 70020.0);
  EXPECT_EQ(setup_test::trimmed(herr_),
            "One or more inputs are out of range; Temperature above upper limit: T = 455.020 K, Tmax = 455.000 K;"
            " Density below zero: D = -1.00000 mol/L; Pressure above upper limit: P = 70.0200 MPa, Pmax = 70.0000 "
            "MPa.");
  check(100.0, 10.0, 1000.0);
  EXPECT_EQ(setup_test::trimmed(herr_),
            "One or more inputs are out of range; Temperature below triple-point or minimum temperature: T = "
            "100.000 K, Tmin = 169.850 K.");
}

TEST_F(LimchkTest, IgnoreBoundsSwapsTheSign) {
  FLASHFLAGS.ignorebounds = 1;
  EXPECT_EQ(check(682.52, 1.0, 1000.0), -kTemperatureOutOfRange);
  EXPECT_EQ(check(455.02, 10.0, 1000.0), kTemperatureOutOfRange);
}

// Two components set by hand; no mixture model, so the reducing values are
// 300 K and 1 mol/dm3 and the limits follow from the components' alone.
class MixtureLimitsTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    setup_test::FreshLibrary::SetUp();
    FLDCONST.nc = 2;
    LIBFLAGS.imixmodel = kModelFe;
    const double tmeos[] = {150.0, 100.0}, txeos[] = {450.0, 400.0}, deos[] = {15.0, 20.0},
                 peos[] = {70000.0, 50000.0}, tzred[] = {375.0, 350.0}, rhoz[] = {5.0, 8.0};
    for (std::size_t i = 1; i <= 2; ++i) {
      FLDCONST.tmeos[i] = tmeos[i - 1];
      FLDCONST.txeos[i] = txeos[i - 1];
      FLDCONST.deos[i] = deos[i - 1];
      FLDCONST.peos[i] = peos[i - 1];
      FLDCONST.tcrit[i] = tzred[i - 1];
      REDPARS.tzred[i] = tzred[i - 1];
      REDPARS.rhoz[i] = rhoz[i - 1];
    }
    FLDCONST.txeos[22] = 333.0;
    x_[1] = 0.4;
    x_[2] = 0.6;
  }
  void TearDown() override {
    REDPARS = RedPars{};
    LIMCACHE = LimCache{};
    setup_test::FreshLibrary::TearDown();
  }
  CompVec x_{};
};

TEST_F(MixtureLimitsTest, MixingOfComponentLimits) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", x_, tmin, tmax, dmax, pmax);
  const double s1 = 0.4 * 375.0 / 150.0 + 0.6 * 350.0 / 100.0;
  const double s2 = 0.4 * 375.0 / 450.0 + 0.6 * 350.0 / 400.0;
  EXPECT_DOUBLE_EQ(tmin, 300.0 / s1 - 5.0);
  EXPECT_DOUBLE_EQ(tmax, 300.0 / s2);
  EXPECT_DOUBLE_EQ(dmax, 0.4 * 15.0 / 5.0 + 0.6 * 20.0 / 8.0);
  EXPECT_DOUBLE_EQ(pmax, 0.4 * 70000.0 + 0.6 * 50000.0);
  // A component in the mixture without limits: 300 K, 300 K, 0, 0.
  FLDCONST.peos[2] = 0.0;
  MODLIMIT("EOS", x_, tmin, tmax, dmax, pmax);
  EXPECT_EQ(tmin, 300.0);
  EXPECT_EQ(tmax, 300.0);
  EXPECT_EQ(dmax, 0.0);
  EXPECT_EQ(pmax, 0.0);
  // A component without a reducing density adds no infinity.
  FLDCONST.peos[2] = 50000.0;
  REDPARS.rhoz[2] = 0.0;
  x_[2] = 0.0;
  MODLIMIT("EOS", x_, tmin, tmax, dmax, pmax);
  EXPECT_DOUBLE_EQ(dmax, 0.4 * 15.0 / 5.0);
}

TEST_F(MixtureLimitsTest, CompositionSumTolerance) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  int ierr = 0;
  std::string herr;
  x_[1] = 0.39996;
  LIMCHK("EOS", 300.0, 1.0, 1000.0, x_, tmin, tmax, dmax, pmax, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  x_[1] = 0.39994;
  LIMCHK("EOS", 300.0, 1.0, 1000.0, x_, tmin, tmax, dmax, pmax, ierr, herr);
  EXPECT_EQ(ierr, kCompositionOutOfRange);
  EXPECT_EQ(setup_test::trimmed(herr),
            "One or more inputs are out of range; Compositions out of range, xsum = 0.999940 mol frac, x(i) =  "
            "0.3999400000 0.6000000000");
  x_[1] = 1.2;
  x_[2] = -0.2;
  LIMCHK("EOS", 300.0, 1.0, 1000.0, x_, tmin, tmax, dmax, pmax, ierr, herr);
  EXPECT_EQ(ierr, kCompositionOutOfRange);
}

// Slot 22 is the reference fluid of component 2.
TEST_F(MixtureLimitsTest, ReferenceFluidOfAComponent) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  int ierr = 0;
  std::string herr;
  LIMCHKI("EOS", 22, 300.0, 0.0, 0.0, tmin, tmax, dmax, pmax, ierr, herr);
  EXPECT_EQ(tmax, 333.0);
  LIMCHKI("EOS", 2, 300.0, 0.0, 0.0, tmin, tmax, dmax, pmax, ierr, herr);
  EXPECT_EQ(tmax, 400.0);
  EXPECT_EQ(ierr, 0);
}

// A stored low-temperature state is returned without computing it again.
TEST_F(LimchkTest, LowReferenceStateIsKept) {
  FLDCONST.ptpn[1] = 0.4;
  FLDCONST.dtpn[1] = 15.5;
  FLDCONST.dtpv[1] = 3e-4;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
  SATLOWREF(kLowReferenceComponent, 1, x_, t, p, dl, dv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, 169.85);
  EXPECT_EQ(p, 0.4);
  EXPECT_EQ(dl, 15.5);
  EXPECT_EQ(dv, 3e-4);

  SATCACHECMN.dlref = 14.0;
  SATCACHECMN.dvref = 0.01;
  SATLOWREF(kLowReferenceReduced, 1, x_, t, p, dl, dv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, FLDCONST.ttpn[1]);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(dl, 14.0);
  EXPECT_EQ(dv, 0.01);
  SATCACHECMN.dlref = 0.0;
  SATCACHECMN.dvref = 0.0;
}

}  // namespace
}  // namespace valmeko
