// table_builder: run in a case folder, loads the refrigerant of the look-up
// table "table\TABLE.VSK" the way the simulation does (the fluid files of the
// case's "fluids", else those beside the program) and runs the table
// configuration dialog, which rebuilds the table.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "props/access/fluid_folders.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/lookup_table_file.h"
#include "props/access/table_builder.h"
#include "props/access/table_refrigerant.h"

namespace {

void load_table_refrigerant() {
  using namespace condenser;
  TABLEGRID.TABFILE = platform::fixed("table\\TABLE.VSK", kTableFileNameLength);
  if (!platform::file_exists("table\\TABLE.VSK")) {
    platform::write_line(" Error in opening the look-up table.");
    platform::write_line(" Program is terminated.");
    platform::pause();
    platform::stop(platform::kExitError);
  }
  int ierr = 0;
  std::string herr;
  LUTRD(1, ierr, herr);
  if (ierr != 0) {
    platform::write_line(" " + herr);
    platform::pause();
    platform::stop(platform::kExitError);
  }
  for (int i = 1; i <= HOSTNC.NC; ++i) HOSTNC.ICOMP[i] = i;
  const std::vector<FluidPlace> places = fluid_file_places();
  const FluidSearch found = find_fluid_files(places);
  if (found.place < 0) {
    platform::write_line(" Fluid file " + std::string(platform::trim_right(TABLEGRID.TABFLD[found.missing])) +
                         ".fld does not exist in any of:");
    for (const std::string& line : places_searched(places)) platform::write_line(line);
    platform::write_line(" Program is terminated.");
    platform::pause();
    platform::stop(platform::kExitError);
  }
  setup_table_fluids(places[static_cast<std::size_t>(found.place)], ierr, herr);
  if (ierr != 0) platform::write_line(" Diagnostic note: " + herr);
  complete_table_refrigerant(ierr, herr);
}

}  // namespace

int main() {
  return platform::run_program([] {
    load_table_refrigerant();
    condenser::LUTCFG();
  });
}
