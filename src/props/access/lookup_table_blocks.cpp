#include "props/access/lookup_table_blocks.h"

namespace condenser {

thread_local constinit HostNc HOSTNC;
thread_local TableGrid TABLEGRID;
thread_local constinit TableHdr TABLEHDR;

}  // namespace condenser
