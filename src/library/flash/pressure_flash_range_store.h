#pragma once
// The part of the pressure flashes' admissible property range that depends on
// the fluid and the constants in force alone: the value at 1.5 Tmax and the
// liquid's lowest at the lower temperature limit (a density solve on the
// 1000 kPa isobar and three property sets). A coil solution flashes thousands
// of (P, h) pairs of one fluid, and each solved these again. Kept for pure
// fluids (ph_flash.cpp says why not for blends), by the
// exact bits of the composition, the property letter and the temperature
// limits, for the constants epoch they were computed in (a new set-up,
// reference state or mixing parameters never meets them).
#include <array>
#include <cstdint>

#include "library/setup/compositions.h"

namespace valmeko {

inline constexpr int kPressureFlashRanges = 4;
inline constexpr int kVapourBoundNodes = 9;  // at 0.1, 0.2, ..., 0.9 of the reference pressure

struct PressureFlashRange {
  double yhi = 0.0;  // value at 1.5 Tmax
  double tl = 0.0;   // lowest temperature of a liquid on the 1000 kPa isobar [K]
  double dl = 0.0;   // its density [mol/dm3]
  double ylo = 0.0;  // the lower of its value and that at the triple-point liquid density
  // A pure fluid's value on the vapour root at its reference point's
  // temperature tm and at 0.1, 0.2, ..., 0.9 of its pressure pm. Along that
  // isotherm h, e and s of the vapour fall as P rises, so a value at or below
  // node k lies below the vapour's at tm for every pressure up to the node's.
  // False for blends, and where the nodes (and one at 0.01 pm) do not fall.
  bool vapour_bound = false;
  double tm = 0.0, pm = 0.0;
  std::array<double, kVapourBoundNodes> yvap{};
};

struct PressureFlashRangeStore {
  struct Entry {
    bool used = false;
    char letter = ' ';
    std::uint64_t epoch = 0;
    double tmin = 0.0, tmax = 0.0;
    CompVec z{};
    PressureFlashRange range{};
  };
  std::array<Entry, kPressureFlashRanges> entry{};
  std::size_t next = 0;  // entry the next new key replaces
};

extern thread_local constinit PressureFlashRangeStore PBRANGESTORE;

// The kept range of this key, or nullptr.
const PressureFlashRange* FindPressureFlashRange(char letter, const CompVec& z, double tmin, double tmax);
void KeepPressureFlashRange(char letter, const CompVec& z, double tmin, double tmax, const PressureFlashRange& range);

}  // namespace valmeko
