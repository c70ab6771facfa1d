#include "sim_services/driver_blocks.h"

namespace condenser {

CoilOpt COILOPT;
SubcLoop SUBCLOOP;
RunMode RUNMODE;
OpCond OPCOND;
DiagFiles DIAGFILES;

}  // namespace condenser
