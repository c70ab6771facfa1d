#pragma once
// The property library's set-up, fluid information, model limits and error
// messages as the main program, the operating conditions and the nucleate-
// boiling prefactors call them, with the largest component count. The layers
// above the property access reach the library only through these doors.
#include "library/eos/limits_check.h"
#include "library/limits.h"
#include "library/services/errors.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/switches.h"

namespace condenser {

using valmeko::FLDINFO;    // constants of one component
using valmeko::GETERRMSG;  // the message of an error number
using valmeko::MODLIMIT;   // temperature, density and pressure limits of a model
using valmeko::RSTNC;      // forces a pure component (0 the mixture)
using valmeko::SETUP;      // loads the fluids

using valmeko::kMaxComponents;
using valmeko::kSetupCountQuery;  // SETUP's question for the number of components loaded

}  // namespace condenser
