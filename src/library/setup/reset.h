#pragma once
// Library state reset.

namespace valmeko {

// RESETL's levels, each clearing what the one before it clears and more.
inline constexpr int kResetCaches = 0;    // errors, working flags and every cache that depends on the
                                          // loaded fluids or the last state point (and any level below)
inline constexpr int kResetEnvelope = 1;  // also the phase envelope
inline constexpr int kResetAll = 2;       // also every user switch to its start value (and any level above)

// Returns the library's working state to a known condition at the given
// level. Loaded fluid data are never touched.
void RESETL(int level);

}  // namespace valmeko
