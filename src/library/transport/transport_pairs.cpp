// The transport line of a pair of the mixture file, as the pair assignment kept it.
#include "library/mixture/mixture_stores.h"
#include "library/transport/ecs_transport.h"

namespace valmeko {

double TransportPairValue(int k, int i, int j) {
  const auto in_range = [](int n, std::size_t limit) { return n >= 1 && static_cast<std::size_t>(n) <= limit; };
  if (!in_range(k, kTransportPairValues) || !in_range(i, kMaxComponents) || !in_range(j, kMaxComponents)) return 0.0;
  return TRNBNC->trnpair[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

}  // namespace valmeko
