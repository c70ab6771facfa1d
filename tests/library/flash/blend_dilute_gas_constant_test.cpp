// A blend's dilute vapours give P back through their densities, for a blend
// with a component of its own gas constant (R455A's CO2). Their pressures are
// taken with every term formed afresh at the state (the term caches off), an
// evaluation independent of what the flash's own passes left in them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/services/lib_flags.h"

namespace valmeko {
namespace {

using flash_test::State;

// P(T, D) of the phase of composition c with the term caches off.
double FreshPressure(double T, double D, const CompVec& c) {
  LIBFLAGS.lcache1 = false;
  double p = 0.0;
  PRESTD(T, D, c, p);
  LIBFLAGS.lcache1 = true;
  return p;
}

class BlendDiluteGasConstant : public setup_test::FreshLibrary {};

// TPFLSH and the density solver answered vapours below 1e-8 kPa from the ideal
// gas with the gas constant last put in force (the standard one, left by an
// evaluation of one component), not R455A's: P(T, D) missed P by 3.6e-7.
TEST_F(BlendDiluteGasConstant, DiluteVapourOfABlendWithItsOwnGasConstant) {
  const CompVec z = flash_test::LoadMixtureFile("R455A");
  for (const auto& [T, P] : {std::pair{141.37602935734023, 4.9100857847359798e-09},
                             std::pair{192.69126981879245, 1.6057613243353348e-09},
                             std::pair{217.74991788292363, 2.8954418647360938e-09}, std::pair{141.376, 5e-11}}) {
    SCOPED_TRACE("T " + std::to_string(T) + " P " + ::testing::PrintToString(P));
    const State tp = flash_test::TpFlash(T, P, z);
    ASSERT_EQ(tp.ierr, 0) << tp.herr;
    EXPECT_LE(std::abs(FreshPressure(T, tp.D, z) - P), 1e-10 * P);
  }
}

}  // namespace
}  // namespace valmeko
