#pragma once
// Project fluids loaded for the saturation tests, with a switch to the gas
// constant that each equation of state was published with.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "../properties/properties_fixture.h"
#include "library/eos/cp0_params.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/saturation/saturation.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko::testing {

// What the "GAS CONSTANT" switch does for the published gas constants: every
// component's equation and ideal-gas part use the value read from its file.
inline void UsePublishedGasConstants() {
  LIBFLAGS.rstandard = false;
  LIBFLAGS.runiform = false;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const auto k = static_cast<std::size_t>(i);
    FLDCONST.reos[k] = FLDCONST.rfldeos[k];
    CP0PARMS.credCp0[k] = CP0PARMS.credcp0fil[k];
  }
  ResetIdealGasCaches();
  FLASHFLAGS.satcachevalid.fill(0);
}

// Saturation state of the loaded pure fluid at t [K], from SATT.
struct SaturatedPure {
  double p = 0.0, dl = 0.0, dv = 0.0;
};

inline SaturatedPure SaturatedAt(double t) {
  SaturatedPure s;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(t, PureComposition(), kPhaseLiquid, s.p, s.dl, s.dv, x, y, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  return s;
}

// Every counter and guard word that the saturation routines raise is back at rest.
inline void ExpectFlagsAtRest() {
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
  EXPECT_EQ(FLASHFLAGS.sattguard, 0);
  EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0);
  EXPECT_EQ(FLASHFLAGS.boundsskip, 0);
}

}  // namespace valmeko::testing
