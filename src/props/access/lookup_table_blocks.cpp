/*
 * Defines the per-thread table blocks, and zeroes and re-spaces the node arrays for a new row
 * count.
 */
#include "props/access/lookup_table_blocks.h"

namespace condenser {

thread_local constinit HostNc HOSTNC;
thread_local TableGrid TABLEGRID;
thread_local constinit TableHdr TABLEHDR;

// PTAB, the names and TABLEHDR keep their old contents.
void ShapeTableNodes(int rows) {
  TableGrid& g = TABLEGRID;
  for (TableNodes* a : {&g.QTAB, &g.HTAB, &g.TTAB, &g.VLTAB, &g.VVTAB, &g.VTAB, &g.CVTAB, &g.CPTAB, &g.WTAB, &g.ETALTAB,
                        &g.TCXLTAB, &g.ETAVTAB, &g.TCXVTAB})
    a->shape(rows);
  g.XTAB.shape(rows);
  g.YTAB.shape(rows);
}

}  // namespace condenser
