#pragma once
// The library's entry for choosing the fluids of a calculation.
#include <string>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

using FileNameList = platform::OneBased<std::string, kMaxComponents>;

inline constexpr int kLibraryVersionNumber = 100000;
inline const std::string kLibraryVersion = "10.0";

// The questions SETUP and SETUP0 take in place of a component count nc.
inline constexpr int kSetupVersionQuery = -1;  // the library's version, in ierr and herr
inline constexpr int kSetupCountQuery = -2;    // the number of components loaded, in ierr
inline constexpr int kSetupReloadLoaded = -3;  // SETUP0: reload as many components as are loaded

// Loads nc fluid files (hfiles[1..nc]), the mixture-parameter file hfmix when
// the mixture model needs it, and sets the reference state hrfc ("DEF", "NBP",
// "ASH", "IIR", "OTH" or blank). A repeated call with the same files and models
// reloads nothing. nc = -1 returns the version (ierr 100000, herr "10.0"),
// nc = -2 the number of loaded components in ierr. After an error nothing is
// loaded (the component count is 0 and the per-component tables are empty).
void SETUP(int nc, const FileNameList& hfiles, const std::string& hfmix, const std::string& hrfc,
           int& ierr, std::string& herr);

// As SETUP with the file names in one text, separated by ";", "*", "#" or "|".
// nc = 0 takes the count from the text, nc = -3 reloads the loaded count.
// Error 109 when the count and the names disagree (SETUP is then not called).
void SETUP0(int nc, const std::string& hfiles, const std::string& hfmix, const std::string& hrfc,
            int& ierr, std::string& herr);

}  // namespace valmeko
