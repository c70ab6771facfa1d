#pragma once
// What the mixture saturation routines need of the pure-fluid saturation, the
// saturation cache, the flashes and the phase-envelope store.
#include "library/flash/iteration_history.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/envelope.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
