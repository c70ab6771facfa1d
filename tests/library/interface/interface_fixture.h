#pragma once
// R134a loaded through the set-up for the tests of the string interface, with
// the check values of one liquid state computed with the published equation
// (gas constant 8.314471 J/(mol K); the library uses 8.3144598, and P, cv,
// cp scale with R, the speed of sound with its root).
#include <gtest/gtest.h>

#include <cmath>

#include "library/interface/call_cache.h"
#include "library/properties/properties_fixture.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"

namespace valmeko::interface_test {

struct LiquidR134a {
  static constexpr double T = 261.94837661, D = 13.0504743016;  // K, mol/dm3
  static constexpr double P = 382.522783172, cv = 88.3021868391, cp = 133.856967508, w = 674.620692619;
  static constexpr double eta = 309.181717178, tcx = 0.0971447617773;  // uPa s, W/(m K)
  static constexpr double M = 102.032;                                // g/mol
  static constexpr double R = 8.314471;
  static double r() { return 8.3144598 / R; }
};

class R134aLoaded : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    HLCACHE = HlCache{};
    ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
    z[1] = 1.0;
  }
  void TearDown() override {
    HLCACHE = HlCache{};
    FreshLibrary::TearDown();
  }
  CompVec z{};
};

}  // namespace valmeko::interface_test
