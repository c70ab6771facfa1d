/*
 * Defines the global blocks through which condenser routines share run state.
 */
#include "driver/host_blocks.h"

namespace condenser {

RefComp REFCOMP;
HostCrit HOSTCRIT;
CoilOpt COILOPT;
SubcLoop SUBCLOOP;
int RUNMODE = 0;

}  // namespace condenser
