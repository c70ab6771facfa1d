/*
 * Gives each thread its own bounds, all zero at first.
 */
#include "library/flash/density_first_bounds.h"

namespace valmeko {

// constinit spares other files' accesses a first-use initialisation check.
thread_local constinit DensityFirstBounds DENSITYBOUNDS;

}  // namespace valmeko
