#pragma once
// Routines of other library layers that the string interface calls: the AGA8
// switch-off, virial coefficients, excess properties, heating values and the
// critical flow factor.
#include "library/mixture/aga8.h"
#include "library/properties/critical_flow.h"
#include "library/properties/excess.h"
#include "library/properties/heating_value.h"
#include "library/properties/virial.h"
