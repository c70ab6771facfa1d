#pragma once
// Loads one project fluid file for a benchmark; a failed load ends the run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/setup/setup.h"

namespace bench {

inline void load_project_fluid(const char* file, const char* reference_state = "DEF") {
  valmeko::FileNameList files;
  files.fill("");
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + file;
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(1, files, "", reference_state, ierr, herr);
  if (ierr > 0) {
    std::fprintf(stderr, "%s\n", herr.c_str());
    std::exit(1);
  }
}

}  // namespace bench
