// The folders of the fluid files, and loading the table's refrigerant from one.
#include "props/access/fluid_folders.h"

#include <filesystem>

#include "library/setup/setup.h"
#include "library/setup/switches.h"
#include "platform/data_folders.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {

namespace {

constexpr const char* kCaseFolder = "fluids";
constexpr const char* kReferenceState = "ASH";

std::string fluid_file(int component) {
  // The table name may end in blanks, which would otherwise stand before the extension: "R32  "
  // becomes "R32.fld".
  return std::string(platform::trim_right(TABLEGRID.TABFLD[component])) + ".fld";
}

bool holds(const FluidPlace& place, int component) {
  return platform::file_exists(place.folder + "/" + fluid_file(component));
}

}  // namespace

std::vector<FluidPlace> fluid_file_places() {
  std::vector<FluidPlace> places{{kCaseFolder, "the case's own folder"}};
  // Normalising works on the text alone, so "a/./b" and "a/b" count as one place, while a link to
  // the same folder stays a second one. A repeat keeps the position and wording of its first
  // entry.
  const auto add = [&places](const std::filesystem::path& folder, const char* what) {
    const std::string normal = folder.lexically_normal().string();
    for (const FluidPlace& place : places) {
      if (place.folder == normal) return;
    }
    places.push_back({normal, what});
  };
  const std::string program = platform::program_folder();
  if (!program.empty()) {
    // With the program in /opt/bin the prefix is /opt, which gives /opt/data/fluids and
    // /opt/share/condenser/fluids.
    const std::filesystem::path prefix = std::filesystem::path(program).parent_path();
    add(prefix / "data" / "fluids", "beside a program built in the repository");
    add(prefix / "share" / "condenser" / "fluids", "beside an installed program");
  }
  const platform::DataFolders& built_in = platform::built_in_data_folders();
  if (!built_in[0].empty()) add(std::filesystem::path(built_in[0]) / "fluids", "the source the program was built from");
  if (!built_in[1].empty()) add(std::filesystem::path(built_in[1]) / "fluids", "the installation it was built for");
  return places;
}

FluidSearch find_fluid_files(const std::vector<FluidPlace>& places) {
  const int nc = HOSTNC.NC;
  FluidSearch search;
  int first_holding = -1;
  for (std::size_t p = 0; p < places.size(); ++p) {
    int held = 0;
    for (int i = 1; i <= nc; ++i) held += holds(places[p], i) ? 1 : 0;
    // The first complete place ends the search, so an earlier place with only some of the files is
    // passed over as a whole.
    if (held == nc) {
      search.place = static_cast<int>(p);
      return search;
    }
    if (held > 0 && first_holding < 0) first_holding = static_cast<int>(p);
  }
  for (int i = 1; i <= nc && search.missing == 0; ++i) {
    bool anywhere = false;
    for (const FluidPlace& place : places) anywhere = anywhere || holds(place, i);
    if (!anywhere) search.missing = i;
  }
  // Runs only when each component exists somewhere but no place has them all, so first_holding is
  // a valid index here. If place 0 holds components 1 and 2 and place 1 only 3, missing becomes 3.
  for (int i = 1; i <= nc && search.missing == 0; ++i) {
    if (!holds(places[static_cast<std::size_t>(first_holding)], i)) search.missing = i;
  }
  return search;
}

void setup_table_fluids(const FluidPlace& place, int& ierr, std::string& herr) {
  // Matches the case's entry only, since fluid_file_places drops a later folder that normalises to
  // the same name.
  const bool own = place.folder == kCaseFolder;
  // The case's own files keep their relative names; elsewhere the bare names
  // are looked up in the library's search path.
  valmeko::SETHPATH(own ? "" : place.folder);
  // The prefix also goes before the mixture file, so both kinds of file come from the same place.
  const std::string folder = own ? std::string(kCaseFolder) + "\\" : "";
  valmeko::FileNameList paths{};
  // Slots run from 1; those beyond NC stay as initialised.
  for (int i = 1; i <= HOSTNC.NC; ++i) paths[i] = folder + fluid_file(i);
  valmeko::SETUP(HOSTNC.NC, paths, folder + "HMX.bnc", kReferenceState, ierr, herr);
}

std::vector<std::string> places_searched(const std::vector<FluidPlace>& places) {
  std::vector<std::string> lines;
  for (const FluidPlace& place : places) {
    lines.push_back("   " + platform::native_path(place.folder) + "  (" + place.what + ")");
  }
  return lines;
}

}  // namespace condenser
