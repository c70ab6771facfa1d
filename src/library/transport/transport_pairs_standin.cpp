// Stand-in until the mixture set-up keeps the transport lines of the mixture
// file: every pair reads as one without a transport line (all nine values 0).
#include "library/transport/ecs_transport.h"

namespace valmeko {

double TransportPairValue(int /*k*/, int /*i*/, int /*j*/) { return 0.0; }

}  // namespace valmeko
