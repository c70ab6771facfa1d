/*
 * Gives each thread its own flag block, all words starting at 0.
 */
#include "library/services/flash_flags.h"

namespace valmeko {

thread_local constinit FlashFlags FLASHFLAGS;

}  // namespace valmeko
