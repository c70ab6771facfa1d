/*
 * Maps zero-filled memory and ties blocks to the thread that asked for them. A thread block is
 * listed with its caller's handle before it is mapped. When the thread ends, the list's destructor
 * runs the optional destroy function, unmaps the block and nulls the handle.
 */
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
    for (const Entry& block : blocks_) {
      if (*block.handle == nullptr) continue;  // its mapping or building failed
      if (block.destroy != nullptr) block.destroy(*block.handle);
      UnmapZeroed(*block.handle, block.size);
      *block.handle = nullptr;
    }
  }
  void add(void** handle, std::size_t size, void (*destroy)(void*)) { blocks_.push_back({handle, size, destroy}); }

 private:
  struct Entry {
    // Must still be valid at thread end, when the destructor reads and clears it.
    void** handle;
    std::size_t size;
    void (*destroy)(void*);  // null for a block of numbers
  };
  std::vector<Entry> blocks_;
};

ThreadBlocks& thread_blocks() {
  thread_local ThreadBlocks blocks;
  return blocks;
}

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
  // Listing first means that a failed growth of the list leaves no mapping behind. *handle must be
  // null on entry, or a failed mapping would leave an old pointer to be unmapped.
  thread_blocks().add(handle, size, nullptr);
  *handle = MapZeroed(size);
  return *handle;
}

void* MapThreadObject(std::size_t size, void** handle, void (*build)(void*), void (*destroy)(void*)) {
  thread_blocks().add(handle, size, destroy);
  void* storage = MapZeroed(size);
  try {
    build(storage);
  } catch (...) {
    // The handle is not set yet, so the cleanup at thread end would not return this storage.
    UnmapZeroed(storage, size);
    throw;
  }
  *handle = storage;
  return storage;
}

}  // namespace platform
