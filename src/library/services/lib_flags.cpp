/*
 * Gives each thread its own switch block, starting from the declared defaults.
 */
#include "library/services/lib_flags.h"

namespace valmeko {

thread_local constinit LibFlags LIBFLAGS;

}  // namespace valmeko
