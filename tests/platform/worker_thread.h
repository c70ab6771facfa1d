#pragma once
// A thread for the thread tests, with a stack large enough for the library's
// per-thread blocks: glibc places a thread's copy of them (about 0.5 MB) at the
// top of its stack, so a thread created with the default stack size (that of
// the main thread, 8 MB here) has little or no stack left to run in.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <utility>

namespace platform::testing {

class WorkerThread {
 public:
  // The blocks plus a working stack as large as the main thread's, with room to spare.
  static constexpr std::size_t kStackBytes = std::size_t{64} << 20;

  explicit WorkerThread(std::function<void()> work) : work_(std::move(work)) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStackBytes);
    started_ = pthread_create(&id_, &attr, &WorkerThread::start, this) == 0;
    pthread_attr_destroy(&attr);
  }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread() { join(); }

  bool started() const { return started_; }
  void join() {
    if (started_) pthread_join(id_, nullptr);
    started_ = false;
  }

 private:
  static void* start(void* self) {
    static_cast<WorkerThread*>(self)->work_();
    return nullptr;
  }
  std::function<void()> work_;
  pthread_t id_{};
  bool started_ = false;
};

}  // namespace platform::testing
