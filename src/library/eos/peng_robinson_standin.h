#pragma once
// TEMPORARY STAND-IN. The Peng-Robinson routines read the pair table PRKIJS,
// which the mixture set-up fills, and PHIDERVPR writes fields of MIXDERIV, the
// composition-derivative store of the property routines. Neither layer is
// built yet; only the fields used here are declared. When those layers define
// the real blocks, delete this header and its source and include theirs.
#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kPrPairValues = 6;

// Peng-Robinson pair values per ordered pair of components; the first is kij.
struct PrKijs {
  platform::OneBased2<platform::OneBased<double, kPrPairValues>, kMaxComponents, kMaxComponents> fprkij{};
};
extern PrKijs PRKIJS;

using MixVector = platform::OneBased<double, kMaxComponents>;
using MixMatrix = platform::OneBased2<double, kMaxComponents, kMaxComponents>;

// Composition derivatives (fields that PHIDERVPR writes).
struct MixDeriv {
  MixMatrix d2adnn{};
  MixVector dtdn{}, dvdn{}, dpdn{}, dpdxi{}, dphidp{}, dphidt{};
  MixMatrix dphidxj{};
  MixVector dlnfinidt{}, dlnfinidv{};
  MixMatrix dphidnj{};
  MixVector dmurdt{}, dddn{};
};
extern MixDeriv MIXDERIV;

}  // namespace valmeko
