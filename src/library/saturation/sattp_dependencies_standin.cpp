// TEMPORARY STAND-IN until the phase-envelope splines are built: there are no
// splines, so the mixture saturation always starts from its own estimates.
#include "library/saturation/sattp_dependencies.h"

namespace valmeko {

bool EnvelopeSplinesAvailable() { return false; }
int EnvelopeMixtureType() { return 0; }
int EnvelopeType() { return 0; }

}  // namespace valmeko
