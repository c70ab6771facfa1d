#include "library/flash/flash_flags.h"

namespace valmeko {

FlashFlags FLASHFLAGS;

}  // namespace valmeko
