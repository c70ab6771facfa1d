/*
 * Describes fluids from a built-in table, a folder's files or a mixture file's name, and sets a
 * described fluid up in the library. Describing looks only at directory entries and names, so a
 * fluid that was found can still fail in load_fluid, which is where the library is given the data
 * files. The set-up is state held inside the library: each load replaces the last fluid, and the
 * mole fractions handed back belong to that load.
 */
#include "sweep_fluids.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "library/setup/fluid_strings.h"
#include "library/setup/mixture_file.h"
#include "library/setup/setup.h"
#include "library/setup/switches.h"

namespace sweep {

namespace {

std::string upper(std::string text) {
  // std::toupper is undefined for negative values, which a plain char may hold, hence the cast.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const std::vector<SweepFluid>& project_blends() {
  // Built on the first call and kept, so the returned reference stays valid. Fractions follow the
  // order of the files and add up to 1.
  static const std::vector<SweepFluid> blends{
      {"R404A", {"R125.FLD", "R143A.FLD", "R134A.FLD"}, {0.44, 0.52, 0.04}},
      {"R407C", {"R32.FLD", "R125.FLD", "R134A.FLD"}, {0.23, 0.25, 0.52}},
      {"R410A", {"R32.FLD", "R125.FLD"}, {0.5, 0.5}},
      {"R454B", {"R32.FLD", "R1234YF.FLD"}, {0.689, 0.311}},
      {"R507A", {"R125.FLD", "R143A.FLD"}, {0.5, 0.5}},
      {"R513A", {"R1234YF.FLD", "R134A.FLD"}, {0.56, 0.44}},
  };
  return blends;
}

namespace {

// Every fluid file of the folder, links included, and whether it is a link.
struct FluidFile {
  std::filesystem::path path;
  bool link = false;
};

std::vector<FluidFile> fluid_files(const std::string& folder) {
  std::vector<FluidFile> files;
  std::error_code error;
  // With the error code passed, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || upper(path.extension().string()) != ".FLD") continue;
    files.push_back({path, entry.is_symlink()});
  }
  return files;
}

SweepFluid pure_fluid(const std::filesystem::path& path) {
  return {path.stem().string(), {path.filename().string()}, {1.0}};
}

// The folder holding "fluids" and "mixtures", as the library's path setting
// takes it.
std::filesystem::path data_folder(const std::string& fluid_folder) {
  return std::filesystem::path(fluid_folder).lexically_normal().parent_path();
}

// Loads a blend of a mixture file by its name (HMX.BNC beside its component files).
bool load_mixture_file(const std::string& folder, const SweepFluid& fluid, valmeko::CompVec& z, std::string& message) {
  valmeko::SETHPATH(data_folder(folder).string());
  int ierr = 0;
  valmeko::SETMIXTURE(fluid.name, z, ierr);
  if (ierr > 0) message = valmeko::FLDSTRMOD.herr;
  return ierr <= 0;
}

}  // namespace

// A link to another fluid file of the folder (an alias such as R717.FLD for
// AMMONIA.FLD) is swept once, under the name of the file it points to.
std::vector<SweepFluid> fluids_in_folder(const std::string& folder) {
  std::vector<FluidFile> files = fluid_files(folder);
  // Real files go first so that each is listed before a link to it is met; otherwise the alias
  // would take its place.
  std::stable_partition(files.begin(), files.end(), [](const FluidFile& f) { return !f.link; });
  std::vector<SweepFluid> fluids;
  std::vector<std::filesystem::path> swept;
  std::error_code error;
  for (const FluidFile& file : files) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(file.path, error);
    if (std::find(swept.begin(), swept.end(), target) != swept.end()) continue;
    swept.push_back(target);
    fluids.push_back(pure_fluid(file.path));
  }
  std::sort(fluids.begin(), fluids.end(), [](const SweepFluid& a, const SweepFluid& b) { return a.name < b.name; });
  return fluids;
}

bool find_fluid(const std::string& folder, const std::string& name, SweepFluid& fluid) {
  // The table wins over a fluid file of the same name, and a fluid file over a .MIX file.
  for (const SweepFluid& blend : project_blends()) {
    if (upper(blend.name) == upper(name)) return fluid = blend, true;
  }
  for (const FluidFile& file : fluid_files(folder)) {
    if (upper(file.path.stem().string()) == upper(name)) return fluid = pure_fluid(file.path), true;
  }
  std::error_code error;
  if (std::filesystem::is_regular_file(data_folder(folder) / "mixtures" / (upper(name) + ".MIX"), error)) {
    return fluid = {upper(name), {}, {}, true}, true;
  }
  return false;
}

bool load_fluid(const std::string& folder, const SweepFluid& fluid, valmeko::CompVec& z, std::string& message) {
  if (fluid.mixture_file) return load_mixture_file(folder, fluid, z, message);
  valmeko::FileNameList files;
  files.fill("");
  valmeko::CompVec mass{};
  const int nc = static_cast<int>(fluid.files.size());
  for (int i = 1; i <= nc; ++i) {
    // The library's arrays count from 1, the vectors of the description from 0.
    files[i] = folder + "/" + fluid.files[i - 1];
    mass[i] = fluid.mass_fractions[i - 1];
  }
  int ierr = 0;
  std::string herr;
  const std::string mixture_file = nc > 1 ? folder + "/HMX.BNC" : "";
  valmeko::SETUP(nc, files, mixture_file, "DEF", ierr, herr);
  // Zero and negative codes pass; only a positive one is a failure, and z is then left untouched.
  if (ierr > 0) {
    message = herr;
    return false;
  }
  double molar_mass = 0.0;
  // Equal masses of R32 and R125 (R410A) become mole fractions of about 0.70 and 0.30, as R32 is
  // the lighter molecule.
  valmeko::XMOLEFR(mass, z, molar_mass);
  return true;
}

}  // namespace sweep
