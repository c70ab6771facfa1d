#pragma once
// The fluids a consistency sweep runs over: every fluid file of a folder, a
// small table of refrigerant blends of those files, each loaded through the
// set-up with the folder's mixture file, and, by name, the blends of the
// mixture files (.MIX) in the folder "mixtures" beside it.
#include <string>
#include <vector>

#include "library/setup/compositions.h"

namespace sweep {

struct SweepFluid {
  std::string name;                   // file stem ("R134A") or blend name ("R410A")
  std::vector<std::string> files;     // fluid files in the folder
  std::vector<double> mass_fractions; // one per file
  bool mixture_file = false;          // a .MIX blend: components and mole fractions from its file
};

// R404A, R407C, R410A, R454B, R507A and R513A by mass.
const std::vector<SweepFluid>& project_blends();

// Every fluid file (*.FLD, any case) of the folder, sorted by name; a link to
// a file already listed (an alias) is left out.
std::vector<SweepFluid> fluids_in_folder(const std::string& folder);

// A fluid file stem, a blend of the table or a mixture file of the folder
// "mixtures" beside the fluid folder (any case); false when none is known.
bool find_fluid(const std::string& folder, const std::string& name, SweepFluid& fluid);

// Sets the fluid up (mixture file HMX.BNC of the folder for a blend) and
// returns its mole fractions; false with the set-up's message on failure.
bool load_fluid(const std::string& folder, const SweepFluid& fluid, valmeko::CompVec& z, std::string& message);

}  // namespace sweep
