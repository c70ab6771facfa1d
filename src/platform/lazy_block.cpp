#include "platform/lazy_block.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The blocks this thread has mapped, returned when the thread ends.
class ThreadBlocks {
 public:
  ThreadBlocks() = default;
  ThreadBlocks(const ThreadBlocks&) = delete;
  ThreadBlocks& operator=(const ThreadBlocks&) = delete;
  ~ThreadBlocks() {
    for (const auto& [handle, size] : blocks_) {
      UnmapZeroed(*handle, size);
      *handle = nullptr;
    }
  }
  void add(void** handle, std::size_t size) { blocks_.emplace_back(handle, size); }

 private:
  std::vector<std::pair<void**, std::size_t>> blocks_;
};

}  // namespace

void* MapZeroed(std::size_t size) {
  void* storage = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (storage == MAP_FAILED) throw std::bad_alloc();
  return storage;
}

// A private anonymous mapping reads as zero pages again after MADV_DONTNEED.
void ClearMapped(void* storage, std::size_t size) {
  if (madvise(storage, size, MADV_DONTNEED) != 0) std::memset(storage, 0, size);
}

void UnmapZeroed(void* storage, std::size_t size) {
  if (storage != nullptr) munmap(storage, size);
}

void* MapThreadBlock(std::size_t size, void** handle) {
  thread_local ThreadBlocks blocks;
  blocks.add(handle, size);
  *handle = MapZeroed(size);
  return *handle;
}

}  // namespace platform
