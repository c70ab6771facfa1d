// TEMPORARY STAND-IN for the AGA8 switch-off (AGASWP) until the AGA8 model is
// built: with no AGA8 model ever in use there are no replaced arrays to put
// back, so it only clears the AGA8 flag.
#include "library/interface/later_routines.h"
#include "library/setup/lib_flags.h"

namespace valmeko {

void AGASWP() { LIBFLAGS.aga8 = 0; }

}  // namespace valmeko
