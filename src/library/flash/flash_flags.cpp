/*
 * Holds the flash flags' storage, separate for each thread.
 */
#include "library/flash/flash_flags.h"

namespace valmeko {

// Flags set on one thread don't carry over to another.
thread_local FlashFlags FLASHFLAGS;

}  // namespace valmeko
