#pragma once
// Fluid-name resolution: the loose name a user gives for a fluid file (any
// letter case, with or without folder and ".FLD", hyphens, blanks, parentheses,
// formulas and common synonyms) and the canonical fluid-file name the library
// ships it under.
#include <string>

namespace valmeko {

// Upper-case copy of s as a 255-character blank-padded field (compare it with
// platform::same_text): s cut at its first NUL, letters a-z turned to A-Z,
// everything else (leading blanks, accented letters) kept.
std::string UPCASE(const std::string& s);

// Resolves the fluid-file name `hfile` of component slot i. Leaves the canonical
// upper-case file name in SETUPSTR.hlookup when it differs from the given name
// (blank when there is no second candidate) and the looked-up name of slot i in
// SETUPSTR.hlooked. `hfile` itself changes only for "AIR" (it becomes the folder
// and "AIR.PPF", warning -114), for the retired names R1234ZE and R1336MZZ (the
// folder and the new name, error 901) and by gaining ".FLD" when it has none.
void FLDALIAS(int i, std::string& hfile, int& ierr, std::string& herr);

}  // namespace valmeko
