#pragma once
// The fluids a consistency sweep runs over: every fluid file of a folder and a
// small table of refrigerant blends of those files, each loaded through the
// set-up with the folder's mixture file.
#include <string>
#include <vector>

#include "library/setup/compositions.h"

namespace sweep {

struct SweepFluid {
  std::string name;                   // file stem ("R134A") or blend name ("R410A")
  std::vector<std::string> files;     // fluid files in the folder
  std::vector<double> mass_fractions; // one per file
};

// R404A, R407C, R410A, R454B, R507A and R513A by mass.
const std::vector<SweepFluid>& project_blends();

// Every fluid file (*.FLD, any case) of the folder, sorted by name; a link to
// a file already listed (an alias) is left out.
std::vector<SweepFluid> fluids_in_folder(const std::string& folder);

// A fluid file stem or a blend name (any case); false when neither is known.
bool find_fluid(const std::string& folder, const std::string& name, SweepFluid& fluid);

// Sets the fluid up (mixture file HMX.BNC of the folder for a blend) and
// returns its mole fractions; false with the set-up's message on failure.
bool load_fluid(const std::string& folder, const SweepFluid& fluid, valmeko::CompVec& z, std::string& message);

}  // namespace sweep
