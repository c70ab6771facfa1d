#pragma once
// Per-slot tables of the transport data: slots 1..20 the components, 21..40
// their extended-corresponding-states reference fluids, 41 the reference fluid
// for mixtures (slot 0 exists and is unused).
#include <cstddef>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

template <class T>
using TrnSlots = platform::OneBased<T, kComponentSlots>;
template <class T, std::size_t N>
using TrnSlotRows = platform::OneBased2<T, kComponentSlots, N>;
template <class T, std::size_t N>
using TrnComponentRows = platform::OneBased2<T, kMaxComponents, N>;

}  // namespace valmeko
