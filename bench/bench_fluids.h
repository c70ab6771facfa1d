#pragma once
// Loads what a benchmark needs: one project fluid file, a sample case set up
// as the program sets it up before its first coil run, or a sample case laid
// out for whole runs of the program. A failed load ends the run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "driver/driver.h"
#include "driver/main_program.h"
#include "driver/operating_conditions.h"
#include "library/setup/setup.h"
#include "platform/console.h"
#include "props/access/property_access.h"
#include "sim_services/driver_blocks.h"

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

// A blend of project fluid files with the project's mixture file; returns its
// composition (mole fractions in file order). A failed load ends the run.
inline valmeko::CompVec load_blend(const std::vector<const char*>& fluids, const std::vector<double>& mole_fractions) {
  valmeko::FileNameList files;
  files.fill("");
  valmeko::CompVec z{};
  for (std::size_t i = 0; i < fluids.size(); ++i) {
    files[i + 1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + fluids[i];
    z[i + 1] = mole_fractions[i];
  }
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(static_cast<int>(fluids.size()), files, "HMX.BNC", "DEF", ierr, herr);
  if (ierr > 0) {
    std::fprintf(stderr, "%s\n", herr.c_str());
    std::exit(1);
  }
  return z;
}

// The sample case examples/<name> (coil, operating conditions and look-up
// table, with the project's fluid files) in a working folder of its own under
// the system's temporary folder, which becomes the current folder and is
// removed at exit. The table is read, the refrigerant loaded, the coil
// description, conditions and options read and the coil of the driver's slot
// set up. Runs once per process; the table switch is left for the caller.
inline void load_sample_case(const char* name) {
  namespace fs = std::filesystem;
  struct WorkingFolder {
    fs::path path;
    ~WorkingFolder() {
      std::error_code ignored;
      fs::current_path(fs::temp_directory_path(), ignored);
      fs::remove_all(path, ignored);
    }
  };
  static WorkingFolder folder;
  if (!folder.path.empty()) return;
  folder.path = fs::temp_directory_path() / ("bench_" + std::string(name) + "_" + std::to_string(::getpid()));
  const fs::path sample = fs::path(PROJECT_DATA_DIR) / ".." / "examples" / name;
  fs::remove_all(folder.path);
  fs::create_directories(folder.path);
  for (const char* part : {"hx", "table"}) fs::copy(sample / part, folder.path / part);
  for (const char* part : {"diag", "results"}) fs::create_directory(folder.path / part);
  fs::copy(fs::path(PROJECT_DATA_DIR) / "fluids", folder.path / "fluids");
  fs::current_path(folder.path);
  try {
    condenser::read_lookup_table();
    condenser::load_refrigerant();
    condenser::read_run_inputs();
    condenser::CIRINI(condenser::kDriverSlot);
    condenser::DISTR4(condenser::kDriverSlot);
    condenser::EDGEFAC(condenser::kDriverSlot);
    condenser::DOTPRD(condenser::REFCOMP.XMOLE, condenser::REFCOMP.WM, condenser::REFCOMP.WMIX);
  } catch (const platform::Stop&) {
    std::fprintf(stderr, "the sample case %s could not be loaded\n", name);
    std::exit(1);
  }
}

// Copies examples/<name> (coil, operating conditions, look-up table) and the
// project's fluid files into a fresh folder below the temporary folder, with
// the table switch set, and returns the folder (for whole runs of MAINPG).
inline std::filesystem::path lay_out_sample_case(const std::string& name, int table_switch) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(PROJECT_DATA_DIR) / ".." / "examples" / name;
  const fs::path folder = fs::temp_directory_path() /
                          ("condenser_run_" + name + "_" + std::to_string(table_switch) + "_" + std::to_string(::getpid()));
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
