#pragma once
// Loads the look-up table of a sample case (examples/<case>/table/TABLE.VSK)
// and its refrigerant the way the main program does: the table read, the
// fluids set up with the project's fluid files and the mixture file, reference
// state "ASH", the mass fractions turned into mole fractions, the molar masses
// and the critical point of the mixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/setup/setup.h"
#include "platform/fixed_text.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/lookup_table_file.h"
#include "props/access/table_read.h"
#include "props/access/table_refrigerant.h"

namespace condenser::testing {

// Sets up the refrigerant named by TABFLD(1..NC) and XMASS of REFCOMP.
inline void load_table_refrigerant() {
  valmeko::FileNameList files;
  files.fill("");
  for (int i = 1; i <= HOSTNC.NC; ++i)
    files[i] = std::string(PROJECT_DATA_DIR) + "/fluids/" + std::string(platform::trim(TABLEGRID.TABFLD[i])) + ".FLD";
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(HOSTNC.NC, files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "ASH", ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  complete_table_refrigerant(ierr, herr);
}

// Reads the table of sample case `name` ("r134a", "r410a") and sets up its refrigerant.
inline void load_sample_table(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(PROJECT_SOURCE_DIR) / "examples" / name;
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  TABLEGRID.TABFILE = platform::fixed("table\\TABLE.VSK", kTableFileNameLength);
  testing::read_table(1);
  std::filesystem::current_path(saved);
  TABLEHDR.IUSETB = 1;
  load_table_refrigerant();
}

}  // namespace condenser::testing
