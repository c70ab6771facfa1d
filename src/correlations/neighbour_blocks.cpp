/*
 * Gives the four shared data blocks their single storage, initially zero.
 */
#include "correlations/neighbour_blocks.h"

namespace condenser {

RefComp REFCOMP;
HostNc HOSTNC;
HtcPrm HTCPRM;
CoilGeo COILGEO;

}  // namespace condenser
