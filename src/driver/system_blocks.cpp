/*
 * Defines the per-thread storage of the indoor-coil and system-state blocks.
 */
#include "driver/system_blocks.h"

namespace condenser {

thread_local constinit IndRes INDRES;
thread_local SysState SYSSTATE;

}  // namespace condenser
