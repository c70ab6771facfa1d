#pragma once
// Fixed capacities of the property library's stores. Every reader that fills a
// store checks its counts against these before writing.
#include <cstddef>

namespace valmeko {

inline constexpr std::size_t kMaxComponents = 20;   // components of a mixture
inline constexpr std::size_t kComponentSlots = 41;  // 1..20 components, 21..40 ECS references, 41 mixture transport reference
inline constexpr std::size_t kMixtureReferenceSlot = 41;
inline constexpr std::size_t kMaxPairs = 1500;      // binary pairs in HMX.BNC
inline constexpr std::size_t kMaxDepartureModels = 40;
inline constexpr std::size_t kMaxDepartureTerms = 20;
inline constexpr std::size_t kMaxEosTerms = 56;     // Helmholtz terms per slot
inline constexpr std::size_t kMaxIdealGasTerms = 20;
inline constexpr std::size_t kTextLength = 255;     // file names and messages

}  // namespace valmeko
