// std::thread with a count of finished threads under a condition variable,
// so that the caller can wake up for progress between waits.
#include "platform/services/workers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct WorkerThreads::State {
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
  std::vector<std::thread> threads;
};

WorkerThreads::WorkerThreads(int count, std::function<void(int)> work)
    : state_(std::make_unique<State>()) {
  if (count < 1) count = 1;
  State& state = *state_;
  // Set to the full count before the first thread starts, so a piece that finishes early cannot
  // bring it to 0 while others are still to be started.
  state.running = count;
  state.threads.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Each thread has its own copy of work, but state is a reference: it stays valid because the
    // destructor joins before state_ is freed.
    state.threads.emplace_back([&state, work, i] {
      PrepareCountingThread();
      work(i);
      std::lock_guard<std::mutex> lock(state.mutex);
      if (--state.running == 0) state.finished.notify_all();
    });
  }
}

WorkerThreads::~WorkerThreads() {
  for (std::thread& thread : state_->threads) thread.join();
}

// The result is the predicate's, so a call made after the last piece has returned gives true at
// once.
bool WorkerThreads::WaitFor(double seconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->finished.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [this] { return state_->running == 0; });
}
