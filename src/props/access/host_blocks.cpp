#include "props/access/host_blocks.h"

namespace condenser {

RefComp REFCOMP;
HostCrit HOSTCRIT;

}  // namespace condenser
