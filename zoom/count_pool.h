// Threads that share out one list of counts, for an arithmetic whose counts
// are dear (the deep one, whose counts reach tens of thousands): the caller
// and its helpers take parts from one counter, and Run returns once every
// part is done. The helpers are made once and wait between runs, so a run
// allocates nothing; counts are independent, so the results are the same
// however the parts fell.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CountPool {
 public:
  // `threads` in all, the caller's among them; 1 makes no helper.
  explicit CountPool(int threads);
  ~CountPool();
  CountPool(const CountPool&) = delete;
  CountPool& operator=(const CountPool&) = delete;

  int Threads() const { return static_cast<int>(helpers_.size()) + 1; }
  // job(context, part) for part = 0 ... parts - 1.
  void Run(int parts, void (*job)(void*, int), void* context);

 private:
  void Help();
  void TakeParts();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  uint64_t generation_ = 0;
  bool stopping_ = false;
  int parts_ = 0;
  void (*job_)(void*, int) = nullptr;
  void* context_ = nullptr;
  std::atomic<int> next_{0};
  int done_ = 0;     // parts done in this run, under mutex_
  int through_ = 0;  // helpers through this run, under mutex_
};
