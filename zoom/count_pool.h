// Threads that share out one list of counts, where counts are dear (the
// deep ones, which reach tens of thousands) or many (a column of a whole
// screen, several columns a refresh): the caller and its helpers take parts
// from one counter, and Run returns once every part is done. The helpers are
// made once and wait between runs, so a run allocates nothing; counts are
// independent, so the results are the same however the parts fell.
//
// A run waits for the parts, not for the helpers: on a busy machine a
// helper may wake after the caller has done every part itself, and then
// finds none left, even if the next run has begun by then.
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
  // One run as a thread took it up.
  struct RunOf {
    uint32_t generation;
    int parts;
    void (*job)(void*, int);
    void* context;
  };
  void Help();
  // Parts of `run` while there are any left and no later run has begun.
  void TakeParts(const RunOf& run);

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  RunOf run_{};  // the latest, under mutex_
  bool stopping_ = false;
  // The run's generation in the high half, the next part to take in the
  // low one: a part is only ever taken for the run it belongs to.
  std::atomic<uint64_t> next_{0};
  int done_ = 0;  // parts done in the latest run, under mutex_
};
