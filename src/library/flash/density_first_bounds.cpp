#include "library/flash/density_first_bounds.h"

namespace valmeko {

DensityFirstBounds DENSITYBOUNDS;

}  // namespace valmeko
