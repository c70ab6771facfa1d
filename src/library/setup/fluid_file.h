#pragma once
// Reading one fluid file (.FLD, or .PPF for a pseudo-pure fluid) into one
// component slot: the header with the fluid's identity and constants, the keyed
// lines, and the model sections, each handed to its reader.
#include <string>

#include "library/limits.h"
#include "platform/files.h"
#include "platform/one_based.h"

namespace valmeko {

// File names of the 41 component slots; "NUL" marks an unused slot.
using FluidFileList = platform::OneBased<std::string, kComponentSlots>;

// Reads fnames[k] into slot k (1..41). The names of reference fluids that the
// file names are written into fnames[k + 20] and fnames[41]. mode 0 starts from
// a clear result; any other mode keeps the caller's result in ierr/herr and
// merges the new one into it. The file is closed before SETFLD returns.
void SETFLD(int k, FluidFileList& fnames, int mode, int& ierr, std::string& herr);

// Handles one transport, surface-tension, dielectric or auxiliary section for
// slot k. hsection is '#' (standard model), '@' (alternative) or ' ' (built-in
// data). Returns the reference fluid's file name and equation-of-state code of
// an extended-corresponding-states transport section (blank when none) and,
// for an alternative "TRN" section, its model code as the alternative viscosity
// and conductivity codes.
void RDAUX(platform::LineReader& unit, int k, char hsection, const std::string& hkind,
           const std::string& hmodel, const std::string& hdesc, std::string& hrefcode,
           std::string& hreffile, std::string& haltvis, std::string& halttcx, int& ierr,
           std::string& herr);

// Reads the ":" key lines and the "?" comment lines that follow a model line,
// storing the DOI, web reference and true critical point of slot k where the
// section and model code call for it; ierr 102 (without a message) when a line
// cannot be read. The second argument is not used.
void RDDOI(int k, int unused, platform::LineReader& unit, char hsection, const std::string& hmodel,
           int& ierr);

}  // namespace valmeko
