#include "platform/data_folders.h"

#include <utility>

namespace platform {
namespace {

// CMake defines both for this file alone; a build without them has none.
#ifndef CONDENSER_SOURCE_DATA
#define CONDENSER_SOURCE_DATA ""
#endif
#ifndef CONDENSER_INSTALLED_DATA
#define CONDENSER_INSTALLED_DATA ""
#endif

const DataFolders compiled{CONDENSER_SOURCE_DATA, CONDENSER_INSTALLED_DATA};
thread_local const DataFolders* current = &compiled;

}  // namespace

const DataFolders& built_in_data_folders() { return *current; }

DataFoldersOverride::DataFoldersOverride(DataFolders folders) : saved_(current), folders_(std::move(folders)) {
  current = &folders_;
}

DataFoldersOverride::~DataFoldersOverride() { current = saved_; }

}  // namespace platform
