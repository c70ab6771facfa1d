/*
 * Defines both refrigerant blocks, zeroed at start, separately for each thread.
 */
#include "props/access/host_blocks.h"

namespace condenser {

thread_local constinit RefComp REFCOMP;
thread_local constinit HostCrit HOSTCRIT;

}  // namespace condenser
