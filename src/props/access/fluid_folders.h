#pragma once
// Where a run finds the fluid files of the look-up table's refrigerant. A case
// folder may hold its own "fluids"; a case without one (copied anywhere) takes
// the fluid files that come with the program: "data/fluids" of the repository
// whose build it is, or "share/condenser/fluids" of the prefix it is installed
// in. One folder supplies every component, so a run never mixes fluid files
// of two places.
#include <string>
#include <vector>

namespace condenser {

// A folder searched for fluid files, and what it is in words.
struct FluidPlace {
  std::string folder;
  std::string what;
};

// The places in the order they are searched: the case's "fluids", then, beside
// the running program P, P/../data/fluids (a build in the repository) and
// P/../share/condenser/fluids (an installed program), then the fluids of the
// source tree the program was built from and of the installation prefix it was
// configured for (which serve a build outside the source tree); a folder
// already listed is not listed again.
std::vector<FluidPlace> fluid_file_places();

// Outcome of find_fluid_files: the place that holds the fluid file of every
// component of the table (an index into the places, -1 when none does) and,
// when none does, the component to name as missing (1 to NC).
struct FluidSearch {
  int place = -1;
  int missing = 0;
};

// Looks for "<name>.fld" of each table component (TABLEGRID.TABFLD 1 to NC) in
// the places, in order. The component named missing is the first that no
// place holds, else the first missing from the first place that holds any.
FluidSearch find_fluid_files(const std::vector<FluidPlace>& places);

// Loads the table's components and the mixture file "HMX.bnc" from `place`
// into the property library (SETUP with the reference state "ASH"): the case's
// own folder as "fluids\<name>.fld", another through the library's search
// path, which then also leads to the reference fluids and the mixture file.
void setup_table_fluids(const FluidPlace& place, int& ierr, std::string& herr);

// Console lines listing the places searched, one per place, indented.
std::vector<std::string> places_searched(const std::vector<FluidPlace>& places);

}  // namespace condenser
