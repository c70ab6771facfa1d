#pragma once
// Gas constant of a composition (GASCONST.rxgas).
#include "library/setup/compositions.h"

namespace valmeko {

// Sets GASCONST.rxgas to the gas constant of composition x.
void SETRGAS(const CompVec& x);

}  // namespace valmeko
