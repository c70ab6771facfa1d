#pragma once
// Loads one project fluid file for a benchmark, or lays out a sample case of
// examples/ in a folder of its own; a failure ends the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Copies examples/<name> (coil, operating conditions, look-up table) and the
// project's fluid files into a fresh folder below the temporary folder, with
// the table switch set, and returns the folder.
inline std::filesystem::path lay_out_sample_case(const std::string& name, int table_switch) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(PROJECT_DATA_DIR) / ".." / "examples" / name;
  const fs::path folder = fs::temp_directory_path() / ("condenser_bench_" + name + "_" + std::to_string(table_switch));
  std::error_code error;
  fs::remove_all(folder, error);
  for (const char* sub : {"hx", "table", "diag", "results"}) fs::create_directories(folder / sub);
  for (const char* file : {"vesk.DAT", "VESK.OPC"}) fs::copy_file(sample / "hx" / file, folder / "hx" / file);
  fs::copy_file(fs::canonical(sample / "table" / "TABLE.VSK"), folder / "table" / "TABLE.VSK");
  fs::copy(fs::path(PROJECT_DATA_DIR) / "fluids", folder / "fluids");
  std::ofstream(folder / "table" / "usetable.txt") << table_switch << "\n";
  return folder;
}

}  // namespace bench
