#pragma once
// Library switches and the fluid-file folder.
#include <string>

namespace valmeko {

// Resets the library at level 0 and forces component i (0..20) to be treated
// as pure; any other value forces none.
void RSTNC(int i);

// Stores n (0..20; other values change nothing) as the component count; a
// mixture of "FEQ" components becomes "HMX".
void HMXSW(int n);

// GERG-2008 on (request > 0) or off; takes effect at the next SETUP. Error 809
// while the AGA8 model is on (the state is kept).
void GERG08(int n, int request, int& ierr, std::string& herr);

// Fluid-file folder prefix; a separator "\" is appended when it has none.
void SETPTH(const std::string& folder);
void GETPTH(std::string& folder);
// Search path of the file search, cut at its first NUL.
void SETHPATH(const std::string& path);

// Model code and model text of component i (1..20) for one property kind
// ("EOS", "CP0", "ETA"/"VIS", "VSK", "TCX", "TKK", "STN", "DE ", "MLT", "SBL",
// "PS ", "PL ", "DL ", "DV "); blanks for anything else.
void MODINFO(int i, const std::string& hcode, std::string& hmodel, std::string& htext);

}  // namespace valmeko
