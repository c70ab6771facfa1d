// table_builder: run in a case folder, loads the refrigerant of the look-up
// table "table\TABLE.VSK" the way the simulation does and runs the table
// configuration dialog, which rebuilds the table.
#include <string>

#include "library/setup/setup.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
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
  LUTRD(1);
  valmeko::FileNameList files;
  files.fill("");
  for (int i = 1; i <= HOSTNC.NC; ++i) {
    HOSTNC.ICOMP[i] = i;
    files[i] = "fluids\\" + std::string(platform::trim(TABLEGRID.TABFLD[i])) + ".fld";
    if (!platform::file_exists(files[i])) {
      platform::write_line(" Fluid file " + files[i] + " does not exist. Program is terminated.");
      platform::pause();
      platform::stop(platform::kExitError);
    }
  }
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(HOSTNC.NC, files, "fluids\\HMX.bnc", "ASH", ierr, herr);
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
