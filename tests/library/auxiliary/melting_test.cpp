// Melting and sublimation lines: the fluid-file form against the published
// Simon equation, the fixed water lines and the checks.
#include "library/auxiliary/melting.h"

#include <gtest/gtest.h>

#include <cmath>

#include "auxiliary_fluids.h"
#include "library/auxiliary/auxiliary_store.h"
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"

namespace valmeko::auxiliary_test {
namespace {

using Melting = AuxiliaryFluid;

TEST_F(Melting, PropaneFollowsThePublishedSimonEquation) {
  ASSERT_EQ(load_fluid("PROPANE.FLD"), 0);
  // p = p0 + a ((T/T0)^c - 1), p0 = 1.7207065534365437e-4 Pa, a = 7.18e8 Pa, c = 1.283, T0 = 85.525 K.
  for (double t : {85.525, 100.0, 150.0, 175.0}) {
    double p = 0.0;
    int ierr = kErrorNotSet;
    std::string herr;
    MELTK(1, t, p, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    const double published = (1.7207065534365437e-4 + 7.18e8 * (std::pow(t / 85.525, 1.283) - 1.0)) / 1000.0;
    // The file writes p0 - a + a (T/T0)^c: near T0 the two terms of size a cancel.
    EXPECT_NEAR(p, published, 1e-14 * 7.18e5 + 1e-14 * published) << t;
  }
  double p = 1.0;
  int ierr = 0;
  std::string herr;
  MELTK(1, FLDCONST.ttpn[1] - 1.0, p, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureOutOfRange);
  EXPECT_EQ(p, 0.0);
  EXPECT_NE(trimmed(herr).find("below triple-point or minimum temperature"), std::string::npos) << herr;
}

TEST_F(Melting, MixtureFormOfAPureCompositionIsTheComponentLine) {
  ASSERT_EQ(load_fluid("PROPANE.FLD"), 0);
  double p = 0.0, pk = 0.0;
  int ierr = 0;
  std::string herr;
  MELTT(120.0, pure(), p, ierr, herr);
  MELTK(1, 120.0, pk, ierr, herr);
  EXPECT_EQ(p, pk);
}

TEST_F(Melting, OrdinaryWaterBranches) {
  double t = 260.0, p = 0.0, p2 = 0.0;
  MELTH2O(t, p, p2);
  EXPECT_NEAR(p, 350100.0 * (1.0 - 1.18721 * (1.0 - std::pow(260.0 / 256.164, 8.0))), 1e-9);  // ice V
  const double th = 260.0 / 273.16;
  EXPECT_NEAR(p2,
              0.611657 * (1.0 + 1195393.37 * (1.0 - std::pow(th, 3.0)) + 80818.3159 * (1.0 - std::pow(th, 25.75)) +
                          3338.2686 * (1.0 - std::pow(th, 103.75))),
              1e-9);  // ice Ih
  t = 273.2;  // above the ice-Ih range: both outputs are the ice-V value
  MELTH2O(t, p, p2);
  EXPECT_EQ(p2, p);
  EXPECT_NEAR(p, 350100.0 * (1.0 - 1.18721 * (1.0 - std::pow(273.2 / 256.164, 8.0))), 1e-9);
  t = kLowestTriplePoint;
  MELTH2O(t, p, p2);
  EXPECT_EQ(t, 251.165);
  EXPECT_EQ(p, 208566.0);
  EXPECT_EQ(p2, 0.0);
  t = 250.0;  // below every ice line
  MELTH2O(t, p, p2);
  EXPECT_EQ(p, 0.0);
}

TEST_F(Melting, WaterCodeGivesBothBranchesByTheSignOfTheIndex) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  MODELCODES.code[1][kModelMlt] = "MLW";
  FLDCONST.ttpn[1] = 273.16;
  double p = 0.0, t = 260.0, pm = 0.0, p2 = 0.0;
  MELTH2O(t, pm, p2);
  int ierr = 0;
  std::string herr;
  MELTK(1, 260.0, p, ierr, herr);
  EXPECT_EQ(ierr, kHigherPressureStateTaken);
  EXPECT_EQ(p, pm);
  MELTK(-1, 260.0, p, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(p, p2);
  MELTK(1, 251.0, p, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureOutOfRange);
  MELTK(1, 273.2, p, ierr, herr);
  EXPECT_EQ(ierr, 0);  // not below the triple point: one branch
}

TEST_F(Melting, TwoBranchFormSwitchesAtTwentyTwoKelvin) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  auto& b = ANCCOEF->mlt;
  b.tred[1] = 10.0, b.vred[1] = 100.0;
  b.coef[1][1] = 1.0, b.coef[1][2] = 2.0, b.expo[1][2] = 2.0;
  b.coef[1][3] = 3.0, b.coef[1][4] = 4.0, b.expo[1][4] = 1.0;
  double p = 0.0;
  MELT2B(1, 22.0, p);
  EXPECT_NEAR(p, 100.0 * (3.0 + 4.0 * 2.2), 1e-12);
  MELT2B(1, 30.0, p);
  EXPECT_NEAR(p, 100.0 * (1.0 + 2.0 * 9.0), 1e-12);
}

// A sublimation line of one term in each group, written into the store.
void sublimation(int form, double a1) {
  MODELCODES.code[1][kModelSbl] = "SB" + std::to_string(form);
  MODELCODES.form[1][kModelSbl] = form;
  auto& b = ANCCOEF->sbl;
  b.tred[1] = 100.0, b.vred[1] = 10.0;
  b.nterms[1] = {0, 1, 1, 1};
  b.coef[1][1] = a1, b.expo[1][1] = 0.0;
  b.coef[1][2] = 2.0, b.expo[1][2] = 1.0;
  b.coef[1][3] = 3.0, b.expo[1][3] = 1.0;
}

TEST_F(Melting, SublimationFormsAndChecks) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  FLDCONST.ttpn[1] = 100.0;
  int ierr = 0;
  std::string herr;
  double p = 1.0;
  sublimation(3, -5.0);
  SUBLK(1, 80.0, p, ierr, herr);
  const double s = -5.0 + 2.0 * 0.2 + 3.0 * std::log(0.8);
  EXPECT_NEAR(p, 10.0 * std::exp(100.0 / 80.0 * s), 1e-12);
  sublimation(2, 250.0);  // S >= 200: 0 without error
  SUBLK(1, 80.0, p, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(p, 0.0);
  SUBLK(1, 0.0, p, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(p, 0.0);
  SUBLK(1, 100.5, p, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureOutOfRange);
  EXPECT_NE(trimmed(herr).find("above"), std::string::npos) << herr;
  MODELCODES.code[1][kModelSbl] = kStandardModel;
  SUBLK(1, 80.0, p, ierr, herr);
  EXPECT_EQ(ierr, kEquationNotAvailable);
  EXPECT_EQ(trimmed(herr), "[SUBLK error 501] Equation not available.");
}

}  // namespace
}  // namespace valmeko::auxiliary_test
