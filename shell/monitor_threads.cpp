// A round is a generation count under one mutex: each thread takes the
// job of a round it has not seen, and the last to finish tells the caller.
#include "shell/monitor_threads.h"

#include "platform/services/workers.h"

MonitorThreads::MonitorThreads(int monitors) {
  for (int k = 1; k < monitors; ++k) {
    threads_.emplace_back([this, k] {
      // An 80-bit count here must round as on the program's thread.
      PrepareCountingThread();
      Serve(k);
    });
  }
}

MonitorThreads::~MonitorThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void MonitorThreads::Serve(int monitor) {
  uint64_t seen = 0;
  for (;;) {
    void (*job)(void*, int);
    void* context;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      job = job_;
      context = context_;
    }
    job(context, monitor);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--unfinished_ == 0) finished_.notify_one();
  }
}

void MonitorThreads::Run(void (*job)(void*, int), void* context) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    unfinished_ = static_cast<int>(threads_.size());
    ++round_;
  }
  wake_.notify_all();
  job(context, 0);
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return unfinished_ == 0; });
}
