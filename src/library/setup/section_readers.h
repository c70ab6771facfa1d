#pragma once
// Readers of the model sections of a fluid file and the routines of other
// subsystems that the set-up calls. SETFLD positions the file at a section's
// first data line and hands it to the reader of that section. A closed file
// (built-in data, or the Peng-Robinson estimate without a file) is passed as a
// reader that is not open.
//
// These are defined by the subsystems that own the sections (equations of
// state, auxiliary equations, transport, mixture models).
#include <string>

#include "library/limits.h"
#include "library/setup/reference_state.h"
#include "platform/files.h"
#include "platform/one_based.h"

namespace valmeko {

// Equations of state.
void RDFEQ(platform::LineReader& unit, int icomp, int& ierr, std::string& herr);
void RDBWR(platform::LineReader& unit, int icomp, int& ierr, std::string& herr);
void RDECS(platform::LineReader& unit, int icomp, std::string& hfile, std::string& hcode, int& ierr,
           std::string& herr);
// mode 0 selects the Peng-Robinson model, 1 stores its constants only, 2 estimates them without a file.
void RDPRFL(int mode, platform::LineReader& unit, int icomp, int& ierr, std::string& herr);
// mode 1 heat-capacity form, 2 Helmholtz form, 3 "PX0" form.
void RDIDG(platform::LineReader& unit, int icomp, int mode, int& ierr, std::string& herr);
void PRVTC(int icomp);
void SETPRM(int& mode);

// Auxiliary equations: mode 1 "PL ", 2 "PS ", 3 "DL ", 4 "DV ", 5 "MLT", 6 "SBL", 7 "STN", 8 "DE ".
void RDANC(platform::LineReader& unit, int icomp, int mode, int& ierr, std::string& herr);

// Transport.
void RDETA(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr);
void RDTCX(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr);
void RDTK(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr);
void RDCI(platform::LineReader& unit, int icomp, const std::string& model, int& ierr, std::string& herr);
void RDTRN(platform::LineReader& unit, int icomp, std::string& hreffile, std::string& hrefcode, int& ierr,
           std::string& herr);
// First critical-enhancement value that RDTK stored for the slot (0 before any "TK" section).
double CriticalEnhancementStart(int icomp);

// Mixture models (SETHMX: library/mixture/hmx_file.h).
void SETAGA(int& ierr, std::string& herr);

}  // namespace valmeko
