// TEMPORARY STAND-IN: see blocks_standin.h.
#include "library/services/blocks_standin.h"

namespace valmeko {

SplNodes SPLNODES;
SatSplnCmn SATSPLNCMN;

}  // namespace valmeko
