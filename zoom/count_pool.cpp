#include "zoom/count_pool.h"

#include "platform/services/workers.h"

CountPool::CountPool(int threads) {
  for (int i = 1; i < threads; ++i) {
    helpers_.emplace_back([this] {
      // An 80-bit count on a helper must round as on the engine's thread.
      PrepareCountingThread();
      Help();
    });
  }
}

CountPool::~CountPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void CountPool::TakeParts(const RunOf& run) {
  int finished = 0;
  uint64_t at = next_.load(std::memory_order_relaxed);
  for (;;) {
    if (static_cast<uint32_t>(at >> 32) != run.generation ||
        static_cast<int>(at & 0xffffffffu) >= run.parts) {
      break;
    }
    if (!next_.compare_exchange_weak(at, at + 1, std::memory_order_relaxed)) continue;
    run.job(run.context, static_cast<int>(at & 0xffffffffu));
    ++finished;
    at = next_.load(std::memory_order_relaxed);
  }
  if (finished == 0) return;
  // A part taken belongs to a run that is still waiting for it.
  std::lock_guard<std::mutex> lock(mutex_);
  done_ += finished;
  if (done_ == run_.parts) finished_.notify_all();
}

void CountPool::Help() {
  uint32_t seen = 0;
  for (;;) {
    RunOf run;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || run_.generation != seen; });
      if (stopping_) return;
      run = run_;
      seen = run.generation;
    }
    TakeParts(run);
  }
}

void CountPool::Run(int parts, void (*job)(void*, int), void* context) {
  if (helpers_.empty() || parts <= 1) {
    for (int part = 0; part < parts; ++part) job(context, part);
    return;
  }
  RunOf run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run_ = {run_.generation + 1, parts, job, context};
    run = run_;
    done_ = 0;
    next_.store(uint64_t{run.generation} << 32, std::memory_order_relaxed);
  }
  wake_.notify_all();
  TakeParts(run);
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return done_ == parts; });
}
