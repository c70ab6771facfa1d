#pragma once
// Model selection for the next SETUP.
#include <string>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

using ModelCodeList = platform::OneBased<std::string, kMaxComponents>;

// Sets the mixture-level code and the component codes of one property kind
// ("EOS", "ETA" or "VIS", "TCX", "STN"; "QKB" returns every code to the fluid
// files' standard models). Blank component codes leave a component's code.
// Ends with warning -912 (the models take effect at the next SETUP); error 113
// for nc outside 1..20, error 504 for an unknown kind.
void SETMOD(int nc, const std::string& htype, const std::string& hmix, const ModelCodeList& hcomp,
            int& ierr, std::string& herr);

}  // namespace valmeko
