#include "props/access/host_blocks.h"

namespace condenser {

thread_local RefComp REFCOMP;
thread_local HostCrit HOSTCRIT;

}  // namespace condenser
