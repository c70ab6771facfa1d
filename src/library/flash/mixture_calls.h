#pragma once
// The mixture saturation routines the flashes call.
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
