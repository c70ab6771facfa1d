// The saturation result cache: one slot per kind, exact matching, invalidation.
#include <gtest/gtest.h>

#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Each test starts with the cache switched on, no slot marked valid and a two-component feed. The
// helpers store and recall both go through SATCACHE, so a test fills a slot, changes one condition
// and checks whether the state still comes back.
class SaturationCache : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_nc_ = FLDCONST.nc;
    FLDCONST.nc = 2;
    LIBFLAGS.lcache2 = true;
    LIBFLAGS.ppfflag[0] = LIBFLAGS.ppfflag[1] = 0;
    FLASHFLAGS.satcachevalid.fill(0);
    z_[1] = 0.4, z_[2] = 0.6;
    x_ = z_, y_ = z_;
    y_[1] = 0.7, y_[2] = 0.3;
  }
  void TearDown() override {
    // FLDCONST is shared by the whole test program, so the component count must go back to its
    // earlier value.
    FLDCONST.nc = saved_nc_;
    LIBFLAGS.ppfflag[1] = 0;
    LIBFLAGS.lcache2 = true;
    FLASHFLAGS.satcachevalid.fill(0);
  }
  // Stores a bubble point at 250 K for z_.
  void store(int icomp, int kind = kBubbleAtT) {
    double t = 250.0, p = 300.0, d = 0.0, dl = 12.0, dv = 0.2, q = 0.0;
    int found = 0;
    SATCACHE(kSatCacheStore, icomp, kind, t, p, d, dl, dv, q, x_, y_, z_, 0, found);
  }
  int recall(int icomp, int kind, double t, const CompVec& z, double& p) {
    double d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    int found = 0;
    // Zeroed first, so a 300.0 seen by the caller can only have come from the slot.
    p = 0.0;
    SATCACHE(kSatCacheRecall, icomp, kind, t, p, d, dl, dv, q, x, y, z, 0, found);
    return found;
  }
  CompVec z_{}, x_{}, y_{};
  int saved_nc_ = 0;
};

TEST_F(SaturationCache, MatchesOnlyTheSameKindStateAndComposition) {
  store(0);
  double p = 0.0;
  EXPECT_EQ(recall(0, kBubbleAtT, 250.0, z_, p), 1);
  EXPECT_EQ(p, 300.0);
  EXPECT_EQ(recall(0, kBubbleAtT, 250.0 + 2e-9, z_, p), 0);
  EXPECT_EQ(recall(0, kDewAtT, 250.0, z_, p), 0);  // a dew point is another kind
  CompVec other = z_;
  // Only the last fraction moves, so a comparison that stopped at component 1 would wrongly hit.
  other[2] += 2e-9;
  EXPECT_EQ(recall(0, kBubbleAtT, 250.0, other, p), 0);
}

TEST_F(SaturationCache, ErrorsPseudoPureFluidsAndTheSwitchKeepItEmpty) {
  // Fills the slot first; otherwise the miss after the failed store would prove nothing.
  store(0);
  double t = 250.0, p = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
  int found = 0;
  // A failure invalidates the slot.
  SATCACHE(kSatCacheStore, 0, kBubbleAtT, t, p, d, dl, dv, q, x_, y_, z_, kIterationNotConverged, found);
  EXPECT_EQ(recall(0, kBubbleAtT, 250.0, z_, p), 0);
  LIBFLAGS.ppfflag[1] = 1;
  store(1);
  EXPECT_EQ(recall(1, kBubbleAtT, 250.0, z_, p), 0);
  LIBFLAGS.ppfflag[1] = 0;
  LIBFLAGS.lcache2 = false;
  store(0);
  // Back on before recalling, so the miss shows that the store wrote nothing, not that recall was
  // switched off.
  LIBFLAGS.lcache2 = true;
  EXPECT_EQ(recall(0, kBubbleAtT, 250.0, z_, p), 0);
}

}  // namespace
}  // namespace valmeko
