#pragma once
// Predefined mixture files (".MIX"): a description line, the mixture's
// critical point, the component count, one fluid-file name per component, the
// mole fractions and a flag for further parameters (not read).
#include <string>

#include "library/setup/compositions.h"
#include "library/setup/setup.h"

namespace valmeko {

// Reads the mixture file hmxnme (its extension included) and loads its
// components through SETUP with the mixture-parameter file hfmix (given the
// folder of the component files when it has none) and reference code hrf.
// Returns the component count, file names and mole fractions. Error 101 when
// the file cannot be found or read (nothing is loaded then); error 805 when the
// fractions do not sum to one (they are normalised); warning -102 when the file
// carries further parameters. Errors of SETUP take precedence.
void SETMIX(const std::string& hmxnme, std::string& hfmix, const std::string& hrf, int& ncc, FileNameList& hfiles,
            CompVec& x, int& ierr, std::string& herr);

// SETMIX of "name" (".mix" appended when the name has no ".MIX") with
// "HMX.BNC" and the default reference state, then the string interface's
// mixture reference state when one is chosen (its failure only as a warning).
// The message text stays in FLDSTRMOD.
void SETMIXTURE(const std::string& hmxnme, CompVec& x, int& ierr);

}  // namespace valmeko
