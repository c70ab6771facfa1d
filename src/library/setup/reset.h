#pragma once
// Library state reset.

namespace valmeko {

// Returns the library's working state to a known condition. Level 0 (values
// below 1) clears errors, working flags and every cache that depends on the
// loaded fluids or the last state point; level 1 also discards the phase
// envelope; level 2 (values above 2 too) also returns all user switches to
// their start values. Loaded fluid data are never touched.
void RESETL(int level);

}  // namespace valmeko
