// Estimates of missing pairs from the components' constants.
#include <gtest/gtest.h>

#include <cmath>

#include "../setup/setup_test_state.h"
#include "library/mixture/mixture_stores.h"
#include "library/mixture/pair_assignment.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Runs ESTBNC without fluid files: component() writes the constants straight into the library's
// stores, for a mixture of two.
class Estimation : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 2;
    ERRCMN.ierrpend = 0;
  }
  // Sets the family, molar mass, critical temperature [K] and pressure [kPa], acentric factor and
  // dipole moment of component k. The fluid identifier is not touched.
  void component(std::size_t k, const char* family, double m, double tc, double pc, double w, double mu) {
    FLDTEXT.hfamily[k] = family;
    FLDCONST.wmas[k] = m;
    FLDCONST.tcrit[k] = tc;
    FLDCONST.pcrit[k] = pc;
    FLDCONST.accen[k] = w;
    FLDCONST.dipole[k] = mu;
  }
};

TEST_F(Estimation, HydrocarbonPairTakesTheMassRatioRule) {
  component(1, "n-alkane", 58.1222, 425.125, 3796.0, 0.201, 0.05);  // n-butane, the heavier first
  component(2, "n-alkane", 44.09562, 369.89, 4251.2, 0.1521, 0.084);
  int ierr = 0;
  std::string herr;
  ESTBNC(1, 2, 1, ierr, herr);
  // A negative code is a warning: the estimate was made and can be used. The tests below expect
  // the same number as a positive error.
  EXPECT_EQ(ierr, -kMixingParametersMissing);
  // Heavier over lighter, about 1.3181, which gives 1.00494 for GammaT and 1.00070 for the beta
  // value below.
  const double r = 58.1222 / 44.09562;
  EXPECT_EQ(MIXPAIRS->paircode[1][2], "XR0");
  EXPECT_EQ(MIXPAIRS->pairclass[1][2], 4000);
  EXPECT_DOUBLE_EQ(MIXPAIRS->pairpar[1][2][2], 0.0788935 * r + 0.900948);
  EXPECT_DOUBLE_EQ(MIXPAIRS->pairbeta[1][2][1], 1.0133 - 0.00955707 * r);
  // The heavier fluid comes first, so the pair is marked as reversed. The beta value is kept in
  // pairbeta, while slot 1 of pairpar stays at 1.
  EXPECT_EQ(MIXPAIRS->pairrev[1][2], 1);
  EXPECT_EQ(MIXPAIRS->pairpar[1][2][1], 1.0);
}

// Constants that make the Lennard-Jones parameter infinite (a zero critical
// pressure) give the range limit -500 with error 117, not an infinity.
TEST_F(Estimation, NonFiniteParameterIsClampedWithItsError) {
  component(1, "halocarbon", 52.0, 351.0, 0.0, 0.27, 1.5);
  component(2, "halocarbon", 120.0, 339.0, 3617.7, 0.30, 1.5);
  int ierr = 0;
  std::string herr;
  ESTBNC(1, 2, 1, ierr, herr);
  EXPECT_EQ(ierr, kMixingParametersMissing);
  EXPECT_NE(herr.find("[SETUP error 117] Mixture data have not been fitted"), std::string::npos) << herr;
  EXPECT_EQ(MIXPAIRS->paircode[1][2], "LJ6");
  EXPECT_EQ(MIXPAIRS->pairpar[1][2][1], -500.0);
  EXPECT_TRUE(std::isfinite(MIXPAIRS->pairpar[1][2][1]));
}

TEST_F(Estimation, ExcludedFluidIsAnErrorWithAnEstimate) {
  component(1, "other", 18.015, 647.096, 22064.0, 0.3443, 1.855);
  component(2, "n-alkane", 44.09562, 369.89, 4251.2, 0.1521, 0.084);
  // Marks component 1 as water, which component() does not do.
  FLDCONST.ifluidid[1] = kFluidWater;
  int ierr = 0;
  std::string herr;
  ESTBNC(1, 2, 1, ierr, herr);
  EXPECT_EQ(ierr, kMixingParametersMissing);
  EXPECT_EQ(MIXPAIRS->pairref[1], "Estimation of mixing parameters is not possible for this mixture.");
  // Despite the error the pair is still filled in, with a finite Lennard-Jones parameter.
  EXPECT_EQ(MIXPAIRS->paircode[1][2], "LJ6");
  EXPECT_TRUE(std::isfinite(MIXPAIRS->pairpar[1][2][1]));
}

}  // namespace
}  // namespace valmeko
