// Two-phase temperature of a pure fluid from pressure and a second property.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/flash/input_codes.h"
#include "library/properties/caloric.h"
#include "library/saturation/saturation.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::LoadProjectFluid;
using testing::PureComposition;
using testing::SaturatedAt;
using testing::SaturatedPure;

// PEHSG hands back pressure, energy, enthalpy, entropy and g by reference in one call; just the
// enthalpy is kept.
double Enthalpy(double t, double d) {
  double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(t, d, PureComposition(), p, e, h, s, g);
  return h;
}

TEST(TwoPhasePure, TemperatureAndQualityFromPressureAndSecondProperty) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const double t_sat = 300.0, q_true = 0.3;
  const SaturatedPure s = SaturatedAt(t_sat);
  // Volume and enthalpy mix linearly with the vapour fraction, density does not. So the volumes
  // 1/dl and 1/dv are weighted 0.7 and 0.3, and the density case below passes 1/v.
  const double v = (1.0 - q_true) / s.dl + q_true / s.dv;
  const double h = (1.0 - q_true) * Enthalpy(t_sat, s.dl) + q_true * Enthalpy(t_sat, s.dv);
  struct Case {
    int icode;
    double value;
  };
  for (const Case& c : {Case{kLetterDensity, 1.0 / v}, Case{kLetterEnthalpy, h}, Case{kLetterQuality, 0.0}}) {
    // The start temperature lies 10 K off the answer, so returning it unchanged would fail. For
    // the quality code the quality goes in through q and value is 0.0; for the other two codes q
    // starts at 0.0 and has to be found.
    double t = 290.0, q = c.icode == kLetterQuality ? q_true : 0.0, dl = 0.0, dv = 0.0;
    int ierr = 0;
    std::string herr;
    QITER2(t, s.p, q, c.value, c.icode, dl, dv, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(t, t_sat, 1e-8) << c.icode;
    EXPECT_NEAR(q, q_true, 1e-8) << c.icode;
    // The tolerance scales with the density, so it is one part in a million whatever the unit.
    EXPECT_NEAR(dl, s.dl, 1e-6 * s.dl) << c.icode;
    ExpectFlagsAtRest();
  }
}

// A pressure above the critical point has no two-phase temperature: the
// routine says so in its error pair instead of returning quietly.
TEST(TwoPhasePure, NonConvergenceIsReported) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  int ierr = 0;
  std::string herr;
  double t = 300.0, q = 0.5, dl = 0.0, dv = 0.0;
  QITER2(t, 1e5, q, 0.5, kLetterQuality, dl, dv, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_NE(herr.find("[QITER2 error 151]"), std::string::npos) << herr;
  // The flags must be back at rest after a failed call too, or later calls would inherit them.
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
