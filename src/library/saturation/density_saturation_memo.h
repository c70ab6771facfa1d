#pragma once
// The last saturation state at given density (SATD) of a blend. The density
// flashes with h and with s at one density ask for the same state one after
// the other, and each solve walks the line through some fifteen bubble or dew
// points (next to the top of the envelope some 10 ms each); the saturation
// store keeps one point of each kind, so the second call solved them all
// again. Kept per thread, by the density's exact bits, the composition, the
// phase flag, the set-up epoch (CONSTEPOCH), the mixture model, the
// gas-constant choice and whether envelope splines are in use; only answers
// without error or message, only with the caches on. A kept answer is the
// state the first call found: the same density is never answered from two
// different walks along the line.
#include <cstdint>

#include "library/setup/compositions.h"

namespace valmeko {

struct DensitySaturationMemo {
  bool used = false;
  // Key.
  int kph = 0, model = 0;
  bool standard_gas = false, splines = false;
  std::uint64_t epoch = 0;
  double d = 0.0;  // mol/dm3
  CompVec z{};
  // The saturation state.
  int kr = 0;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
};
extern thread_local constinit DensitySaturationMemo SATDLAST;

// Forgets the kept state (a library reset).
void ResetDensitySaturationMemo();

}  // namespace valmeko
