#pragma once
// Blocks filled by the refrigerant look-up table reader and read by the
// table routines, the wrappers, the coil model and the correlations.
#include "library/limits.h"
#include "platform/one_based.h"

namespace condenser {

// Component numbers of the refrigerant, 1..NC in table order.
using ComponentList = platform::OneBased<int, valmeko::kMaxComponents>;

// HOSTNC: the refrigerant's component count (from the table, at most 20) and
// component list (set to 1..NC when the table is read).
struct HostNc {
  int NC = 0;
  ComponentList ICOMP{};
};
extern HostNc HOSTNC;

}  // namespace condenser
