// Input checks of the inverse auxiliary equations and the paths that end
// before the root search.
#include "library/auxiliary/inverse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "auxiliary_fluids.h"
#include "library/auxiliary/ancillary.h"
#include "library/error_sentinel.h"
#include "library/flash/root_find.h"
#include "library/services/message_numbers.h"

namespace valmeko::auxiliary_test {
namespace {

using Inverse = AuxiliaryFluid;

TEST_F(Inverse, CheckMessagesInTheirOrder) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  struct Case {
    const char* what;
    int icomp;
    double value;
    int kind;
    const char* code;
    int ierr;
  };
  const double pc = FLDCONST.pcrit[1], ptp = FLDCONST.ptpn[1], dtp = FLDCONST.dtpn[1];
  const Case cases[] = {
      {"no equation", 1, 100.0, kCheckVapourPressure, "QKB", kEquationNotAvailable},
      {"above Pc", 1, pc + 1.0, kCheckLiquidPressure, "PS5", kPressureAboveCritical},
      {"Pc is no vapour-density limit", 1, pc + 1.0, kCheckVapourDensity, "DV5", kDensityOutOfRange},
      {"above the triple-point liquid density", 1, dtp + 1.0, kCheckLiquidDensity, "DL1", kDensityOutOfRange},
      {"melting below the triple point", 1, 0.5 * ptp, kCheckMeltingPressure, "ML1", -kPressureOutOfRange},
      {"sublimation above the triple point", 1, 2.0 * ptp, kCheckSublimationPressure, "SB3", -kPressureOutOfRange},
      {"zero wins over the missing equation", 1, 0.0, kCheckVapourPressure, "QKB", kInputNotPositive},
      {"a mixture: only the sign", 0, pc + 1.0, kCheckVapourPressure, "QKB", 0},
      {"a mixture at zero", 0, 0.0, kCheckVapourPressure, "QKB", kInputNotPositive},
  };
  for (const Case& c : cases) {
    int ierr = kErrorNotSet;
    std::string herr;
    ANCCHK(c.icomp, c.value, c.kind, c.code, "TAG", ierr, herr);
    EXPECT_EQ(ierr, c.ierr) << c.what << ": " << herr;
  }
}

TEST_F(Inverse, SaturationTemperatureChecksBeforeTheSearch) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  const double tc = FLDCONST.tcrit[1], pc = FLDCONST.pcrit[1];
  double t = 0.0;
  int ierr = kErrorNotSet;
  std::string herr;
  TSATP(pc + 0.5e-6, pure(), t, ierr, herr);  // at the critical pressure: Tc, no search
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, tc);
  TSATP(pc + 1000.0, pure(), t, ierr, herr);
  EXPECT_EQ(ierr, kPressureAboveCritical);
  EXPECT_EQ(t, 0.8 * tc);
  EXPECT_NE(trimmed(herr).find("[TSATP error 141] Pressure input to saturation routine is greater than critical"),
            std::string::npos)
      << herr;
  TSATP(0.0, pure(), t, ierr, herr);
  EXPECT_EQ(ierr, kInputNotPositive);
  EXPECT_EQ(trimmed(herr), "[TSATP error 143] Input value equal to or less than zero.");
}

// TSATP inverts the vapour-pressure equation by Newton from its analytic
// derivative: the equation gives the pressure back to rounding, and the root
// finder (the general search, with TSATP's own arguments) agrees within its
// accuracy (its tolerance is 1e-10 T on ln(P/target) of the last point it
// evaluates: up to 1e-8 of T next to the critical point), over the whole saturation line of fluids of
// different shape.
TEST_F(Inverse, SaturationTemperatureRoundTripsThroughThePressureEquation) {
  for (const char* file : {"R134A.FLD", "R32.FLD", "WATER.FLD", "CO2.FLD", "PROPANE.FLD", "NITROGEN.FLD",
                           "R1234ZEE.FLD", "AMMONIA.FLD"}) {
    ASSERT_EQ(load_fluid(file), 0);
    const double ptp = FLDCONST.ptpn[1], pc = FLDCONST.pcrit[1], tc = FLDCONST.tcrit[1];
    for (int k = 0; k <= 12; ++k) {
      // From just above the triple point to just below the critical point, even in ln P.
      const double p = std::exp(std::log(1.001 * ptp) + k / 12.0 * std::log(0.9995 * pc / (1.001 * ptp)));
      double t = 0.0;
      int ierr = kErrorNotSet;
      std::string herr;
      TSATP(p, pure(), t, ierr, herr);
      ASSERT_EQ(ierr, 0) << file << " " << p << ": " << herr;
      double pback = 0.0;
      PSATK(1, t, pback, ierr, herr);
      EXPECT_NEAR(pback / p, 1.0, 1e-13) << file << " at " << p << " kPa";

      double t_search = 0.8 * tc, d = 0.0, value = 0.0;
      ROOTFIND("PVA", 0, 0, p, pure(), 0, 0, 1, 1, 2, 1, t_search, d, value, ierr, herr);
      ASSERT_EQ(ierr, 0) << file << " " << p << ": " << herr;
      EXPECT_NEAR(t, t_search, 2e-8 * t) << file << " at " << p << " kPa";
    }
  }
}

TEST_F(Inverse, MeltingTemperatureBelowTheTriplePointPressureStopsWithTheWarning) {
  ASSERT_EQ(load_fluid("PROPANE.FLD"), 0);
  double t = 0.0;
  int ierr = 0;
  std::string herr;
  MELTP(0.5 * FLDCONST.ptpn[1], pure(), t, ierr, herr);
  EXPECT_EQ(ierr, -kPressureOutOfRange);
  EXPECT_EQ(t, FLDCONST.tmeos[1]);
  EXPECT_NE(trimmed(herr).find("[MELTP warning -4] Pressure below triple-point pressure"), std::string::npos)
      << herr;
}

}  // namespace
}  // namespace valmeko::auxiliary_test
