#pragma once
// Per-thread data kept out of the thread's static storage. The C library
// clears the whole static thread-local area of every thread as the thread
// starts, page by page; a large block that a run may never use (or uses a small
// part of) costs its pages there. Here the data lives in fresh memory from the
// system, whose pages are mapped only when touched: a whole block behind a null
// handle, mapped on first use and returned when the thread ends, or an array
// member of a block with texts, mapped and returned with its block, or a whole
// block with texts, built on first use and destroyed when the thread ends.
//
// The data kept as a block or an array is an aggregate whose initial state is
// all zero bytes (every member initialiser 0, false or empty) and which needs no
// destructor: the zero memory then is that object.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// Fresh zero memory of `size` bytes from the system, whose pages are mapped
// only when touched; throws std::bad_alloc when there is none.
void* MapZeroed(std::size_t size);

// The memory of MapZeroed, all zero again: its touched pages are given back.
void ClearMapped(void* storage, std::size_t size);

void UnmapZeroed(void* storage, std::size_t size);

// MapZeroed for the block whose handle is `*handle`, registered to be
// unmapped, and the handle reset to null, when the thread ends.
void* MapThreadBlock(std::size_t size, void** handle);

// The same for a block that `build` constructs in the fresh memory and
// `destroy` destroys, when the thread ends, before the memory is unmapped.
void* MapThreadObject(std::size_t size, void** handle, void (*build)(void*), void (*destroy)(void*));

template <class T>
inline constexpr bool kZeroStartable =
    std::is_aggregate_v<T> && std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>;

// What both kinds of lazy block share: the handle, null until the thread's
// first use, and the access through it. `Kind::allocate(handle)` sets the
// handle up on first use.
template <class Block, class Kind>
class LazyHandle {
 public:
  constexpr LazyHandle() = default;
  LazyHandle(const LazyHandle&) = delete;
  LazyHandle& operator=(const LazyHandle&) = delete;

  Block& operator*() const { return get(); }
  Block* operator->() const { return &get(); }
  Block& get() const {
    if (storage_ == nullptr) [[unlikely]] Kind::allocate(&storage_);
    return *static_cast<Block*>(storage_);
  }

  // The block if this thread has used it, else null: a reset has nothing to
  // clear in a block never used, and need not map it.
  Block* used() const { return static_cast<Block*>(storage_); }

 private:
  // Mutable: reading a block, even through a const path, is its first use.
  mutable void* storage_ = nullptr;
};

template <class Block>
struct ZeroMappedKind {
  [[gnu::noinline, gnu::cold]] static void allocate(void** handle) { MapThreadBlock(sizeof(Block), handle); }
};

template <class Block>
struct BuiltObjectKind {
  [[gnu::noinline, gnu::cold]] static void allocate(void** handle) {
    MapThreadObject(sizeof(Block), handle, build, destroy);
  }
  static void build(void* storage) { ::new (storage) Block(); }
  static void destroy(void* storage) { static_cast<Block*>(storage)->~Block(); }
};

// A whole block: `thread_local constinit LazyBlock<Block> NAME;`, reached as
// NAME->field or *NAME.
template <class Block>
class LazyBlock : public LazyHandle<Block, ZeroMappedKind<Block>> {
  static_assert(kZeroStartable<Block>, "a lazily mapped block must start as zero bytes and need no destructor");

 public:
  // Every member back to its initial value; a block never used stays unmapped.
  void reset() const {
    if (Block* block = this->used()) *block = Block{};
  }
};

// A whole block with texts, which a run may never use:
// `thread_local constinit LazyObject<Block> NAME;`, reached as NAME->field or
// *NAME. The thread's first use builds it (every member initialiser applied,
// so only what that writes is mapped); a thread that never uses it pays nothing.
template <class Block>
class LazyObject : public LazyHandle<Block, BuiltObjectKind<Block>> {};

// A large array member of a block with texts (such a block is built on its
// thread's first use of it): its storage is reserved with the block, as fresh
// memory whose pages are mapped only when touched, and it is indexed and
// passed as the array itself. A clear gives the touched pages back.
template <class Array>
class MappedArray {
  static_assert(kZeroStartable<Array>, "a mapped array must start as zero bytes and need no destructor");

 public:
  MappedArray() : storage_(static_cast<Array*>(MapZeroed(sizeof(Array)))) {}
  MappedArray(const MappedArray& other) : MappedArray() { *storage_ = *other.storage_; }
  MappedArray(MappedArray&& other) : MappedArray() { std::swap(storage_, other.storage_); }
  MappedArray& operator=(const MappedArray& other) {
    if (this != &other) *storage_ = *other.storage_;
    return *this;
  }
  MappedArray& operator=(MappedArray&& other) noexcept {
    std::swap(storage_, other.storage_);
    return *this;
  }
  ~MappedArray() { UnmapZeroed(storage_, sizeof(Array)); }

  operator Array&() { return *storage_; }
  operator const Array&() const { return *storage_; }
  decltype(auto) operator[](std::size_t i) { return (*storage_)[i]; }
  decltype(auto) operator[](std::size_t i) const { return std::as_const(*storage_)[i]; }

  // Every element zero again, without writing the pages.
  void clear() { ClearMapped(storage_, sizeof(Array)); }

 private:
  Array* storage_;
};

}  // namespace platform
