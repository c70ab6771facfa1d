/*
 * Answers where the program and its data lie from the process environment and the /proc link, with
 * a per-thread override that takes precedence over the link.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace platform {
namespace {

thread_local std::optional<std::string> overridden_folder;

}  // namespace

std::string environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string vmprefix() { return environment_variable("VMprefix"); }

std::string program_folder() {
  if (overridden_folder) return *overridden_folder;
  std::error_code ec;
  // The error_code form reports a failed read through ec instead of throwing.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return "";
  return program.lexically_normal().parent_path().string();
}

// had_saved_ tells an outer override with an empty folder from no override at all, since saved_ is
// "" in both cases.
ProgramFolderOverride::ProgramFolderOverride(std::string folder)
    : saved_(overridden_folder.value_or("")), had_saved_(overridden_folder.has_value()) {
  overridden_folder = std::move(folder);
}

ProgramFolderOverride::~ProgramFolderOverride() {
  if (had_saved_) {
    overridden_folder = saved_;
  } else {
    overridden_folder.reset();
  }
}

}  // namespace platform
