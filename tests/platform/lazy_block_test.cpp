// Blocks and arrays kept out of the static thread-local area: each thread has
// its own, a block starts as its zero state on first use, a block with texts
// as its built state and is destroyed with its thread, and an array member
// starts zero, copies with its owner and clears to zero.
#include "platform/lazy_block.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <utility>

#include "platform/worker_thread.h"

namespace platform {
namespace {

struct Counts {
  std::array<int, 5000> n{};  // larger than a page
  double last = 0.0;
};

thread_local constinit LazyBlock<Counts> COUNTS;

TEST(LazyBlockTest, EachThreadStartsFromZeroAndKeepsItsOwn) {
  COUNTS->n[4999] = 7;
  COUNTS->last = 1.5;
  Counts* seen_by_worker = nullptr;
  bool unused_at_start = false, zero_at_first_use = false;
  testing::WorkerThread worker([&] {
    unused_at_start = COUNTS.used() == nullptr;
    zero_at_first_use = COUNTS->n[4999] == 0 && COUNTS->last == 0.0;
    COUNTS->n[4999] = 9;
    seen_by_worker = COUNTS.used();
  });
  worker.join();
  EXPECT_TRUE(unused_at_start);
  EXPECT_TRUE(zero_at_first_use);
  EXPECT_NE(seen_by_worker, COUNTS.used());
  EXPECT_EQ(COUNTS->n[4999], 7);
  EXPECT_EQ(COUNTS->last, 1.5);
}

TEST(LazyBlockTest, AResetLeavesAnUnusedBlockUnmappedAndAUsedOneAtZero) {
  bool unused_after_reset = false, zero_after_reset = false;
  testing::WorkerThread worker([&] {
    COUNTS.reset();
    unused_after_reset = COUNTS.used() == nullptr;
    COUNTS->n[4999] = 3;
    COUNTS->last = 2.0;
    COUNTS.reset();
    zero_after_reset = COUNTS.used() != nullptr && COUNTS->n[4999] == 0 && COUNTS->last == 0.0;
  });
  worker.join();
  EXPECT_TRUE(unused_after_reset);
  EXPECT_TRUE(zero_after_reset);
}

std::atomic<int> labels_destroyed{0};

struct Label {
  Label() = default;
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;
  ~Label() { ++labels_destroyed; }
  std::string text = "NUL";
};

struct Labelled {
  std::array<int, 5000> n{};
  Label label;
};

thread_local constinit LazyObject<Labelled> LABELLED;

TEST(LazyObjectTest, EachThreadBuildsItsOwnOnFirstUseAndDestroysItAtItsEnd) {
  LABELLED->label.text = "main";
  LABELLED->n[4999] = 7;
  const int destroyed_before = labels_destroyed;
  bool unused_at_start = false, built_at_first_use = false;
  testing::WorkerThread worker([&] {
    unused_at_start = LABELLED.used() == nullptr;
    built_at_first_use = LABELLED->label.text == "NUL" && LABELLED->n[4999] == 0;
    LABELLED->label.text = "worker";
  });
  worker.join();
  EXPECT_TRUE(unused_at_start);
  EXPECT_TRUE(built_at_first_use);
  EXPECT_EQ(labels_destroyed, destroyed_before + 1);
  EXPECT_EQ(LABELLED->label.text, "main");
  EXPECT_EQ(LABELLED->n[4999], 7);
}

using Rows = std::array<std::array<double, 1000>, 8>;  // several pages

TEST(MappedArrayTest, StartsZeroCopiesByValueAndClearsToZero) {
  MappedArray<Rows> a;
  EXPECT_EQ(a[7][999], 0.0);
  a[0][0] = 1.0;
  a[7][999] = 2.5;
  const Rows& as_array = a;  // the member passed as the array itself
  EXPECT_EQ(as_array[7][999], 2.5);

  MappedArray<Rows> b(a);
  b[0][0] = 3.0;
  EXPECT_EQ(a[0][0], 1.0);
  EXPECT_EQ(b[7][999], 2.5);

  a.clear();
  EXPECT_EQ(a[0][0], 0.0);
  EXPECT_EQ(a[7][999], 0.0);
  a[3][500] = 4.0;  // usable after a clear
  EXPECT_EQ(a[3][500], 4.0);

  a = std::move(b);
  EXPECT_EQ(a[0][0], 3.0);
  MappedArray<Rows> c(std::move(a));
  EXPECT_EQ(c[7][999], 2.5);
  b = c;
  EXPECT_EQ(b[0][0], 3.0);
}

}  // namespace
}  // namespace platform
