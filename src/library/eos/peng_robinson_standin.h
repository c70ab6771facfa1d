#pragma once
// TEMPORARY STAND-IN. PHIDERVPR writes fields of MIXDERIV, the
// composition-derivative store of the property routines. That layer is not
// built yet; only the fields used here are declared. When it defines the real
// block, delete this header and its source and include theirs.
#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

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
