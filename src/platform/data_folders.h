#pragma once
// The fluid and mixture data that come with this build: the "data" folder of
// the source it was compiled from and "share/condenser" of the prefix it was
// configured to be installed in, both fixed when it was compiled (each holds
// "fluids" and "mixtures"). Either folder may be missing on a machine; nothing
// read at run time changes them.
#include <array>
#include <string>

namespace platform {

// The source's data folder, then the installed one.
using DataFolders = std::array<std::string, 2>;
const DataFolders& built_in_data_folders();

// Makes built_in_data_folders() answer `folders` in this thread while it lives
// (tests of a library that must find nothing of its own data).
class DataFoldersOverride {
 public:
  explicit DataFoldersOverride(DataFolders folders);
  ~DataFoldersOverride();
  DataFoldersOverride(const DataFoldersOverride&) = delete;
  DataFoldersOverride& operator=(const DataFoldersOverride&) = delete;

 private:
  const DataFolders* saved_;
  DataFolders folders_;
};

}  // namespace platform
