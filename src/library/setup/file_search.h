#pragma once
// Search for fluid, mixture-parameter and predefined-mixture files. A requested
// name may lack a folder, an extension or the right letter case; FINDFL tries a
// fixed sequence of candidate paths (the name's own folder, the search path,
// the VMprefix folder, the default installation folders, each with and without
// the "fluids" or "mixtures" subfolder, with the separators "\", "/" and ":",
// and in upper- and lower-case forms) and opens the first that exists. Last,
// unless the name's folder, the search path or "DIR SEARCH" confines the
// search, it looks in the data this library was built with (the source tree's
// "data", then the configured installation's "share/condenser").
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kMaxTriedNames = 150;  // candidates remembered by one search
using TriedNames = platform::OneBased<std::string, kMaxTriedNames>;

inline constexpr int kSearchMixtures = 2;  // `kind` of FINDFL: the "mixtures" subfolders

// Finds and opens `name` on `unit`. icomp: the component slot (reference
// fluids above 20; 0 for a mixture file). path: the name of the opened file,
// or `name` when none opened. ierr 0 when a file is open, 101 otherwise; herr
// is left blank (the caller words the message).
void FINDFL(int icomp, platform::LineReader& unit, const std::string& name, std::string& path, int kind,
            int& ierr, std::string& herr);

// Tries one candidate (every "\" becomes "/"): rejected when it was tried
// before in this search, when mode > 0 and it begins with a drive ("x:/"),
// when it holds ":/" further on, or when it begins "c::". ok is 0 when the file
// is open on `unit`. At debug level 2 each candidate tried is appended to
// "filename.dat". TRYOP2 is the same operation.
void TRYOPN(platform::LineReader& unit, int& count, int mode, int& ok, const std::string& name, TriedNames& list);
void TRYOP2(platform::LineReader& unit, int& count, int mode, int& ok, const std::string& name, TriedNames& list);

// Gives `name` a folder when it has none: the fluid-file folder prefix when one
// is set, else the folder of `reference` (nothing for built-in data).
void ADDPTH(const std::string& reference, std::string& name);

// True for a bare file name that cannot leave the folder it is looked up in:
// letters, digits, "-", "(", ")" and "." only, no "..", no separator, no drive.
// Names that come from data (a fluid name of the look-up table, a reference
// fluid named inside a fluid file) must pass this test before they are used.
bool IsBareFluidName(std::string_view name);

}  // namespace valmeko
