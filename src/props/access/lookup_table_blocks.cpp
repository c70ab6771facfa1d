#include "props/access/lookup_table_blocks.h"

namespace condenser {

HostNc HOSTNC;
TableGrid TABLEGRID;
TableHdr TABLEHDR;

}  // namespace condenser
