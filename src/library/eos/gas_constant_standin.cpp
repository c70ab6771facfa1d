// Stand-in for the gas-constant rule of the residual Helmholtz dispatch until
// it is built: the gas constant of the composition is left as it stands.
#include "library/eos/gas_constant.h"

namespace valmeko {

void SETRGAS(const CompVec&) {}

}  // namespace valmeko
