/*
 * Holds one set of driver blocks per thread, so each thread needs its own filled.
 */
#include "sim_services/driver_blocks.h"

namespace condenser {

thread_local constinit CoilOpt COILOPT;
thread_local constinit SubcLoop SUBCLOOP;
thread_local constinit RunMode RUNMODE;
thread_local constinit OpCond OPCOND;
thread_local DiagFiles DIAGFILES;

}  // namespace condenser
