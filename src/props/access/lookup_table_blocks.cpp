#include "props/access/lookup_table_blocks.h"

namespace condenser {

thread_local HostNc HOSTNC;
thread_local TableGrid TABLEGRID;
thread_local TableHdr TABLEHDR;

}  // namespace condenser
