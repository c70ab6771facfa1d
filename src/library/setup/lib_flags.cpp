/*
 * Provides the storage for the switches that the set-up code shares.
 */
#include "library/setup/lib_flags.h"

namespace valmeko {

thread_local LibFlags LIBFLAGS;

}  // namespace valmeko
