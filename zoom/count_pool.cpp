/*
 * Hands a job from the calling thread to helpers that sleep between jobs. Run publishes it under
 * the mutex with a new generation number, works on it too, then waits until the parts are done and
 * the helpers have checked in. The job's state is held once, so only one Run may be active at a
 * time.
 */
#include "zoom/count_pool.h"

CountPool::CountPool(int threads) {
  for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { Help(); });
}

CountPool::~CountPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void CountPool::TakeParts() {
  int finished = 0;
  // Each thread stops on a number past the end: 3 parts and 2 threads leave the counter at 5.
  // Relaxed order suffices, as the mutex publishes the job.
  for (int part; (part = next_.fetch_add(1, std::memory_order_relaxed)) < parts_;) {
    job_(context_, part);
    ++finished;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  done_ += finished;
}

void CountPool::Help() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing generations means a helper that was not yet waiting at the notification still
      // sees the new run.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    TakeParts();
    // Every helper is through a run before it returns, so none is still
    // taking parts of it when the next one is set up.
    std::lock_guard<std::mutex> lock(mutex_);
    if (++through_ == static_cast<int>(helpers_.size())) finished_.notify_all();
  }
}

void CountPool::Run(int parts, void (*job)(void*, int), void* context) {
  if (helpers_.empty() || parts <= 1) {
    for (int part = 0; part < parts; ++part) job(context, part);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    parts_ = parts;
    done_ = 0;
    through_ = 0;
    next_.store(0, std::memory_order_relaxed);
    ++generation_;
  }
  wake_.notify_all();
  TakeParts();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] {
    return done_ == parts_ && through_ == static_cast<int>(helpers_.size());
  });
}
