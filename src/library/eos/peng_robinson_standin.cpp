// Stand-in for the composition-derivative block declared in peng_robinson_standin.h.
#include "library/eos/peng_robinson_standin.h"

namespace valmeko {

MixDeriv MIXDERIV;

}  // namespace valmeko
