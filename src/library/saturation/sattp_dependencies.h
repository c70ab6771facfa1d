#pragma once
// What the mixture saturation routines need of the pure-fluid saturation, the
// saturation cache, the flashes and the phase-envelope store. The envelope
// words are stand-ins (sattp_dependencies_standin.cpp) until the envelope
// splines are built; this program never builds them.
#include "library/flash/flash_pending.h"
#include "library/flash/iteration_history.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"

namespace valmeko {

// True when the phase-envelope splines are built.
bool EnvelopeSplinesAvailable();
// `mixtyp` and `envtype` of the saturation extremum store.
int EnvelopeMixtureType();
int EnvelopeType();

}  // namespace valmeko
