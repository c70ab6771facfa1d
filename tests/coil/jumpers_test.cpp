#include "coil/jumpers.h"

#include <gtest/gtest.h>

#include "coil/circuit.h"
#include "coil_fixture.h"

namespace condenser {
namespace {

using testing::kSlot;

TEST(Jumpers, ConnectionsBetweenNeighboursAreNoJumpers) {
  testing::load_three_row_coil();
  CIRINI(kSlot);
  // Every connection of the three-row coil joins neighbours (in a row or
  // across rows): no jumper, no drop, and no property is asked for.
  for (int i = 1; i <= 36; ++i) {
    const int next = COILGEO.CONN[kSlot][i];
    if (next == kOutletHeader) continue;
    double dp = -1.0, dp_tube_side = -1.0;
    JMPDP(kSlot, i, next, 300.0, 1, dp);
    JMPHTC(kSlot, i, next, 0.01, dp_tube_side);
    EXPECT_EQ(dp, 0.0) << i << " -> " << next;
    EXPECT_EQ(dp_tube_side, 0.0) << i << " -> " << next;
  }
}

}  // namespace
}  // namespace condenser
