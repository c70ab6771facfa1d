#include "driver/system_blocks.h"

namespace condenser {

IndRes INDRES;
SysState SYSSTATE;

}  // namespace condenser
