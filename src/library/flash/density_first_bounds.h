#pragma once
// Saturation bounds kept between calls by the density-first two-phase flashes
// (DH, DS, DE, DQ). Their callers hold no bounds of their own, so the bounds
// found at one call start the next.
#include "library/setup/compositions.h"

namespace valmeko {

struct DensityFirstBounds {
  double tbub = 0.0, tdew = 0.0, pbub = 0.0, pdew = 0.0, Dlbub = 0.0, Dvdew = 0.0;
  CompVec ybub{}, xdew{};
};

extern thread_local constinit DensityFirstBounds DENSITYBOUNDS;

}  // namespace valmeko
