#include "sim_services/driver_blocks.h"

namespace condenser {

thread_local CoilOpt COILOPT;
thread_local SubcLoop SUBCLOOP;
thread_local RunMode RUNMODE;
thread_local OpCond OPCOND;
thread_local DiagFiles DIAGFILES;

}  // namespace condenser
