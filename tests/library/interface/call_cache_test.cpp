#include "library/error_sentinel.h"
#include "library/interface/call_cache.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "library/flash/quality_code_values.h"
#include "library/interface/unit_systems.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"

namespace valmeko {
namespace {

TEST(PhaseText, NamesEveryQualityCode) {
  struct Case {
    double q;
    const char* text;
  };
  const Case cases[] = {
      {0.5, "Two-phase"},
      {5.0, "Superheated gas"},
      {-5.0, "Subcooled liquid"},
      {0.0, "Saturated liquid"},
      {1.0, "Saturated vapor"},
      {kQualitySupercritical, "Supercritical"},
      {kQualitySuperheated, "Superheated gas"},
      {kQualitySubcooled, "Subcooled liquid"},
      {997.0, "Saturated"},
      {-997.0, "Supercritical"},
      {920.0, "Metastable"},
      {100.0, "Error code missing:       100"},
      {5000.7, "Error code missing:      5000"},
      {-150.9, "Error code missing:      -150"},
  };
  for (const Case& c : cases) {
    std::string text;
    PHASETEXT(c.q, text);
    EXPECT_EQ(text, c.text) << c.q;
  }
}

// A state saved by the call cache and the calls that must or must not hit it.
class CallCache : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    HLCACHE = HlCache{};
    FLDCONST.nc = 2;
    HLCACHE.hin = "TP";
    HLCACHE.a = 300.0;
    HLCACHE.b = 1000.0;
    HLCACHE.z[1] = 0.4;
    HLCACHE.z[2] = 0.6;
    HLCACHE.T = 300.0;
    HLCACHE.P = 1000.0;
    HLCACHE.D = 12.5;
    InterfaceComp x{}, y{}, x3{};
    x[1] = 0.4;
    y[2] = 0.6;
    double q = kQualitySubcooled, dl = 12.5, dv = 12.5;
    int ierr = 0;
    std::string herr;
    CALLCACHE2(kCacheSave, kUnitsMassSi, kMoleFractions, 0, x, y, x3, q, dl, dv, ierr, herr);
    HLCACHE.T = HLCACHE.P = HLCACHE.D = 0.0;
    LIBFLAGS.cachevalid = 1;
  }
  // Tests the cache for the call in HLCACHE; true on a hit.
  bool hit(int iunits = kUnitsMassSi, int imass = kMoleFractions, int iflag = 0) {
    InterfaceComp x{}, y{}, x3{};
    double q = 0.0, dl = 0.0, dv = 0.0;
    int ierr = kErrorNotSet;
    std::string herr = "x";
    CALLCACHE(kCacheTestAndRestore, iunits, imass, iflag, x, y, x3, q, dl, dv, ierr, herr);
    if (LIBFLAGS.cachevalid != 1) return false;
    EXPECT_EQ(q, kQualitySubcooled);
    EXPECT_EQ(dl, 12.5);
    EXPECT_EQ(x[1], 0.4);
    if (FLDCONST.nc >= 2) {
      EXPECT_EQ(y[2], 0.6);
    }
    EXPECT_EQ(HLCACHE.T, 300.0);
    EXPECT_EQ(HLCACHE.P, 1000.0);
    EXPECT_EQ(HLCACHE.D, 12.5);
    return true;
  }
};

TEST_F(CallCache, RepeatedCallRestoresTheSavedState) { EXPECT_TRUE(hit()); }

TEST_F(CallCache, SecondInputWithinTolerance) {
  HLCACHE.b = 1000.0 + 1e-11;
  EXPECT_TRUE(hit());
  HLCACHE.b = 1000.0 + 1e-9;
  EXPECT_FALSE(hit());
}

TEST_F(CallCache, ChangedSwitchesMiss) {
  EXPECT_FALSE(hit(kUnitsMassSi, kMassFractions, 0));  // mass switch
  LIBFLAGS.cachevalid = 1;
  EXPECT_FALSE(hit(kUnitsEnglish, kMoleFractions, 0));  // unit system
  LIBFLAGS.cachevalid = 1;
  EXPECT_FALSE(hit(kUnitsMassSi, kMoleFractions, 1));  // flag
  LIBFLAGS.cachevalid = 1;
  HLCACHE.option = 200;
  EXPECT_FALSE(hit());
}

// A NaN input once compared equal to the saved one (|NaN - a| >= 1e-10 is
// false). Inputs that are not finite, or far from the saved value relative to
// their size, miss.
TEST_F(CallCache, OnlyFiniteInputsNearTheSavedOnesHit) {
  struct Case {
    const char* what;
    double a, b, z1, saved_b;
    bool hits;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"NaN first input", nan, 1000.0, 0.4, 1000.0, false},
      {"NaN second input", 300.0, nan, 0.4, 1000.0, false},
      {"infinite first input", inf, 1000.0, 0.4, 1000.0, false},
      {"NaN mole fraction", 300.0, 1000.0, nan, 1000.0, false},
      {"mole fraction 1e-11 off", 300.0, 1000.0, 0.4 + 1e-11, 1000.0, true},
      {"tiny density five times the saved one", 300.0, 5e-11, 0.4, 1e-11, false},
      {"tiny density repeated", 300.0, 1e-11, 0.4, 1e-11, true},
      {"zero repeated", 300.0, 0.0, 0.4, 0.0, true},
  };
  for (const Case& c : cases) {
    SetUp();
    HLCACHE.saveb = c.saved_b;
    HLCACHE.a = c.a;
    HLCACHE.b = c.b;
    HLCACHE.z[1] = c.z1;
    EXPECT_EQ(hit(), c.hits) << c.what;
  }
}

// A state refused with an error below 100 was saved and came back with error
// 0 when the call was repeated; now only states without error are saved, each
// with its warning.
TEST_F(CallCache, SavesOnlyStatesWithoutError) {
  InterfaceComp x{}, y{}, x3{};
  double q = 0.5, dl = 1.0, dv = 1.0;
  HLCACHE.a = 100.0;
  int ierr = kTemperatureOutOfRange + kDensityOutOfRange;
  std::string herr = "[TPFLSH error 3] below the limits";
  CALLCACHE2(kCacheSave, kUnitsMassSi, kMoleFractions, 0, x, y, x3, q, dl, dv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(hit());  // the refused call was not saved ...
  LIBFLAGS.cachevalid = 1;
  HLCACHE.a = 300.0;
  EXPECT_TRUE(hit());  // ... and the saved good one is still there

  HLCACHE.a = 310.0;
  ierr = kLowerDensityRootTaken;
  herr = "[THFLSH warning -239] two roots";
  CALLCACHE2(kCacheSave, kUnitsMassSi, kMoleFractions, 0, x, y, x3, q, dl, dv, ierr, herr);
  LIBFLAGS.cachevalid = 1;
  ierr = 0;
  herr.clear();
  CALLCACHE(kCacheTestAndRestore, kUnitsMassSi, kMoleFractions, 0, x, y, x3, q, dl, dv, ierr, herr);
  EXPECT_EQ(LIBFLAGS.cachevalid, 1);
  EXPECT_EQ(ierr, kLowerDensityRootTaken);
  EXPECT_EQ(herr, "[THFLSH warning -239] two roots");
}

TEST_F(CallCache, OtherInputCodeMisses) {
  HLCACHE.hin = "PT";
  EXPECT_FALSE(hit());
}

TEST_F(CallCache, CompositionCountsOnlyForMixtures) {
  HLCACHE.z[1] = 0.5;
  EXPECT_FALSE(hit());
  FLDCONST.nc = 1;
  LIBFLAGS.cachevalid = 1;
  EXPECT_TRUE(hit());
}

TEST_F(CallCache, InvalidFlagOrResetMisses) {
  LIBFLAGS.cachevalid = 0;
  EXPECT_FALSE(hit());
  LIBFLAGS.cachevalid = 1;
  RESETL(kResetCaches);  // the saved unit system becomes one that no call uses
  EXPECT_FALSE(hit());
}

TEST_F(CallCache, NothingLoadedInvalidates) {
  FLDCONST.nc = 0;
  EXPECT_FALSE(hit());
}

}  // namespace
}  // namespace valmeko
