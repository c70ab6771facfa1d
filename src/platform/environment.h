#pragma once
// Environment variables the system reads, and where the running program lies.
#include <string>

namespace platform {

// Value of the environment variable `name`; empty when it is not set.
std::string environment_variable(const char* name);

// The folder named by VMprefix, where the library also looks for fluid and
// mixture files, exactly as set (the caller trims it); empty when not set.
std::string vmprefix();

// The folder that holds the running program's file (from /proc/self/exe),
// with no "." or ".." elements; empty when the system does not say.
std::string program_folder();

// Makes program_folder() answer `folder` in this thread while it lives (tests
// of what a program finds beside itself).
class ProgramFolderOverride {
 public:
  explicit ProgramFolderOverride(std::string folder);
  ~ProgramFolderOverride();
  ProgramFolderOverride(const ProgramFolderOverride&) = delete;
  ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

 private:
  std::string saved_;
  bool had_saved_;
};

}  // namespace platform
