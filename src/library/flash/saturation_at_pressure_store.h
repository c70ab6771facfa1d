#pragma once
// Blend bubble and dew points at given pressure kept for the pressure flashes
// with enthalpy, entropy or energy. A coil solution flashes many enthalpies at
// each of a few pressures, in turn; the saturation cache keeps only the last
// point of each kind, so each return to a pressure solved both points again.
// Points are kept by the exact bits of the pressure and the composition, and
// only those solved without error or warning.
#include <array>
#include <cstdint>

#include "library/saturation/saturation_cache.h"
#include "library/setup/compositions.h"
#include "platform/lazy_block.h"

namespace valmeko {

// A coil's circuits and a sweep's rows return to a pressure after some twenty
// others.
inline constexpr int kSaturationAtPressureSlots = 64;  // 32 pressures, a bubble and a dew point each
// Near-critical points are kept longer, apart from the others: each costs
// milliseconds along the envelope, and a walk over a grid of states
// (isotherms across some twenty pressures) returns to a pressure only after
// the others of its row. SATP takes such a point again from the
// near-critical ones, after the refinement has confirmed it at P.
inline constexpr int kNearCriticalSlots = 64;

struct SaturationAtPressureStore {
  struct Point {
    bool used = false;
    int kph = 0;  // 1 bubble point, 2 dew point
    double p = 0.0, t = 0.0, dl = 0.0, dv = 0.0;
    CompVec z{}, x{}, y{};
    std::uint64_t last_use = 0;
  };
  std::array<Point, kSaturationAtPressureSlots> points{};
  std::array<Point, kNearCriticalSlots> near_critical{};
  std::uint64_t clock = 0;
};

extern thread_local constinit platform::LazyBlock<SaturationAtPressureStore> SATATPSTORE;

// SATP of a blend at P for kph 1 or 2, answered from the store when it holds
// the point (ierr 0 and an empty herr then, as from the saturation cache).
// The store keeps the saturation cache's slot of the kind as SATP leaves it.
// Where the saturation cache itself holds the point (the last one SATP met,
// perhaps solved again since the store kept its own), SATP answers: a state
// just formed from that point (a PQ flash on a saturated end) then meets its
// own bits, not a copy some 1e-15 apart.
void SaturationAtPressure(double P, const CompVec& z, int kph, double& T, double& Dl, double& Dv, CompVec& x,
                          CompVec& y, int& ierr, std::string& herr);

// The kept point of kind kph (1 bubble, 2 dew) for z whose pressure lies
// nearest to P, within `within` of it (relative; 0 for P itself), the
// pressure `besides` excluded, among the last points and the near-critical
// ones; false when none. A blend's point at a new pressure starts from the
// kept points of nearby pressures.
bool NearestKeptSaturation(double P, const CompVec& z, int kph, double within, double besides,
                           SatCachePoint& point);

// Forgets every point (library reset: new fluids, models or reference states).
void ResetSaturationAtPressureStore();

}  // namespace valmeko
