// Surface tension of a pure fluid against the published correlation, and the
// dielectric forms on cases whose values follow from their definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "auxiliary_fluids.h"
#include "library/auxiliary/auxiliary_store.h"
#include "library/auxiliary/dielectric.h"
#include "library/auxiliary/surface_tension.h"
#include "library/services/arithmetic.h"

namespace valmeko::auxiliary_test {
namespace {

using SurfaceTension = AuxiliaryFluid;

TEST_F(SurfaceTension, R32FollowsThePublishedCorrelation) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // The four temperatures stay below the critical 351.255 K, so the base of the power is positive.
  // At 300 K it is 1 - 300/351.255 = 0.1459, and the tension is about 0.0065. The tolerance of
  // 1e-16 leaves room only for rounding in values of this size.
  for (double t : {150.0, 250.0, 300.0, 350.0}) {
    double dl = 0.0, sigma = 0.0;
    int ierr = -1;
    std::string herr;
    STNSAT(t, dl, pure(), sigma, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(sigma, 0.07147 * std::pow(1.0 - t / 351.255, 1.246), 1e-16) << t;
  }
}

TEST_F(SurfaceTension, CriticalTemperatureHasNoAllowance) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  const double tc = FLDCONST.tcrit[1];
  // sigma starts at 1 so that the zero expected at the critical temperature has to be written by
  // STN.
  double dl = 0.0, dv = 0.0, sigma = 1.0;
  CompVec y{};
  int ierr = -1;
  std::string herr;
  STN(tc, dl, dv, pure(), y, sigma, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(sigma, 0.0);
  // Half of 1e-8 K is far above the spacing of doubles near 351, so this input really differs from
  // Tc and must already be refused.
  STN(tc + 0.5e-8, dl, dv, pure(), y, sigma, ierr, herr);
  EXPECT_EQ(ierr, 121);
  EXPECT_EQ(sigma, kUnsetValue);
}

TEST_F(SurfaceTension, ComponentWithoutModel) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  double sigma = 0.0;
  int ierr = 0;
  std::string herr;
  MODELCODES.code[1][kModelStn] = kStandardModel;
  STNK(1, 0.2, sigma, ierr, herr);
  EXPECT_EQ(ierr, 501);
  EXPECT_EQ(trimmed(herr), "[STNK error 501] Equation not available.");
  EXPECT_EQ(sigma, kUnsetValue);
  // A code that names no known form gives 502, distinct from the 501 of a component with no
  // equation.
  MODELCODES.code[1][kModelStn] = "ST2";
  STNK(1, 0.2, sigma, ierr, herr);
  EXPECT_EQ(ierr, 502);
}

TEST_F(SurfaceTension, MixtureWithWaterAndNoPairValuesIsRefused) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // The two-component state is set by hand and no second fluid is loaded. The refusal must
  // therefore come from the water index alone, and its message carries the tag SURFT although the
  // call goes through STN.
  FLDCONST.nc = 2;
  LIBFLAGS.iwater = 2;
  CompVec x{}, y{};
  x[1] = 0.5, x[2] = 0.5;
  double dl = 10.0, dv = 1.0, sigma = 0.0;
  int ierr = 0;
  std::string herr;
  STN(250.0, dl, dv, x, y, sigma, ierr, herr);
  EXPECT_EQ(ierr, 518);
  EXPECT_EQ(trimmed(herr),
            "[SURFT error 518] Surface tension calculations for mixtures with water or alcohols are not currently "
            "supported.");
  EXPECT_EQ(sigma, kUnsetValue);
  // The flag lifts the refusal. Component 2 has no data here, so only the absence of 518 is
  // checked, not a value.
  FLASHFLAGS.ignorebounds = 1;
  STN(250.0, dl, dv, x, y, sigma, ierr, herr);
  EXPECT_NE(ierr, 518);
}

using Dielectric = AuxiliaryFluid;

// A dielectric model of reducing values 1 K and 1 mol/dm3 with the given groups.
void dielectric(const char* code, std::initializer_list<int> groups,
                std::initializer_list<std::array<double, 4>> terms) {
  MODELCODES.code[1][kModelDe] = code;
  ANCCOEF->rde1[1] = 1.0, ANCCOEF->rde2[1] = 1.0, ANCCOEF->rde3[1] = 1.0;
  std::size_t g = 1;
  // Counts and terms are stored from index 1, and the terms run on through the groups: {0, 1, 1,
  // 0} gives term 1 to the second group and term 2 to the third. Terms left by an earlier call are
  // not cleared; the counts keep them out of the sum.
  for (int n : groups) ANCCOEF->nde[1][g++] = n;
  std::size_t k = 1;
  for (const auto& t : terms) {
    ANCCOEF->cde[1][k] = t[0], ANCCOEF->tde[1][k] = t[1], ANCCOEF->dde[1][k] = t[2], ANCCOEF->ede[1][k] = t[3];
    ++k;
  }
}

TEST_F(Dielectric, FormsOnCasesOfKnownValue) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  double de = 0.0;
  int ierr = -1;
  std::string herr;
  dielectric("DE3", {1, 0, 0, 0}, {{0.1, 0.0, 0.0, 0.0}});
  DEK(1, 300.0, 5.0, de, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(de, 1.2 / 0.9, 1e-15);  // (1 + 2 S)/(1 - S), S = 0.1
  // Second and third groups: exponent 1 takes the bare base (Tr - 1), (1/Tr - 1).
  dielectric("DE3", {0, 1, 1, 0}, {{0.001, 1.0, 1.0, 0.0}, {0.002, 1.0, 1.0, 0.0}});
  DEK(1, 2.0, 3.0, de, ierr, herr);
  // At Tr = 2 the bases are 1 and -0.5, so the terms are +0.003 and -0.003 and cancel: the
  // expected value is 1. A wrong base in just one group would leave S different from 0.
  const double s = 0.001 * 1.0 * 3.0 + 0.002 * (-0.5) * 3.0;
  EXPECT_NEAR(de, (1.0 + 2.0 * s) / (1.0 - s), 1e-15);
  dielectric("DE4", {1, 0, 0, 0}, {{0.0, 0.0, 0.0, 0.0}});
  DEK(1, 300.0, 5.0, de, ierr, herr);
  EXPECT_EQ(de, 1.0);  // S = 0
  // The DE4 value solves (de - 1)(2 de + 1)/(9 de) = S.
  dielectric("DE4", {1, 0, 0, 0}, {{0.05, 0.0, 1.0, 0.0}});
  DEK(1, 300.0, 4.0, de, ierr, herr);
  // S = 0.05 * 4 = 0.2 turns the relation into 2 de^2 - 2.8 de - 1 = 0, whose positive root is
  // about 1.695; the other root is negative.
  EXPECT_NEAR((de - 1.0) * (2.0 * de + 1.0) / (9.0 * de), 0.2, 1e-14);
}

TEST_F(Dielectric, VacuumAndMissingModels) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  double de = 0.0;
  int ierr = -1;
  std::string herr;
  // Zero density is answered with 1 before the model is looked up: the same fluid at density 5
  // ends in error 501.
  DEK(1, 300.0, 0.0, de, ierr, herr);
  EXPECT_EQ(de, 1.0);
  EXPECT_EQ(ierr, 0);
  DEK(1, 300.0, 5.0, de, ierr, herr);  // R32 has no dielectric section
  EXPECT_EQ(ierr, 501);
  EXPECT_EQ(trimmed(herr), "[DEK error 501] Equation not available.");
  EXPECT_EQ(de, kUnsetValue);
  // DEMX has no error arguments, so the unset value is the only sign of failure a caller gets.
  DEMX(300.0, 5.0, pure(), de);
  EXPECT_EQ(de, kUnsetValue);
  // A mixture whose dielectric model is QKB.
  FLDCONST.nc = 2;
  CompVec x{};
  x[1] = 0.5, x[2] = 0.5;
  MIXMODEL.hdiel = kStandardModel;
  DEMX(300.0, 5.0, x, de);
  EXPECT_EQ(de, kUnsetValue);
  // Mixture rule with a component without a model.
  MIXMODEL.hdiel = "DEM";
  dielectric("DE3", {1, 0, 0, 0}, {{0.1, 0.0, 0.0, 0.0}});
  // Component 2 gets reducing values, with the volume 0.1 the reciprocal of the density 10, but no
  // dielectric model. One component without a value must leave the whole mixture unset.
  REDPARS.vzred[2] = 0.1, REDPARS.rhoz[2] = 10.0;
  DEMX(300.0, 5.0, x, de);
  EXPECT_EQ(de, kUnsetValue);
}

TEST_F(Dielectric, MixtureOfTwoEqualComponentsIsTheComponentValue) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  dielectric("DE4", {1, 0, 0, 0}, {{0.05, 0.0, 1.0, 0.0}});
  FLDCONST.nc = 2;
  MIXMODEL.hdiel = "DEM";
  MODELCODES.code[2][kModelDe] = "DE4";
  ANCCOEF->rde1[2] = 1.0, ANCCOEF->rde2[2] = 1.0;
  ANCCOEF->nde[2][1] = 1;
  ANCCOEF->cde[2][1] = 0.05, ANCCOEF->dde[2][1] = 1.0;
  // With equal coefficients and equal reducing volumes, weights that sum to one cannot change the
  // result, so the uneven 0.3 and 0.7 must still give the component value, about 1.695 for S =
  // 0.2.
  REDPARS.vzred[1] = REDPARS.vzred[2] = 0.1;
  REDPARS.rhoz[1] = REDPARS.rhoz[2] = 10.0;
  CompVec x{};
  x[1] = 0.3, x[2] = 0.7;
  double de = 0.0, de1 = 0.0;
  int ierr = 0;
  std::string herr;
  DEMX(300.0, 4.0, x, de);
  DEK(1, 300.0, 4.0, de1, ierr, herr);
  EXPECT_NEAR(de, de1, 1e-14);
}

}  // namespace
}  // namespace valmeko::auxiliary_test
