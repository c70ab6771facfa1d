#include "library/setup/lib_flags.h"

namespace valmeko {

LibFlags LIBFLAGS;

}  // namespace valmeko
