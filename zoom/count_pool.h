// Threads that share out one line or list of counts, where counts are dear
// (the deep ones, which reach tens of thousands) or many (a column of a
// whole screen, several columns a refresh): the caller and its helpers take
// parts from one counter, each counting into a row of results of its own,
// and the caller gathers them once every part is done. The helpers are made
// once and wait between runs, and every buffer is sized when the pool is
// made, so a run allocates nothing; counts are independent, so the results
// are the same however the parts fell.
//
// A run wakes only as many helpers as its work is worth (each wake-up
// costs the processor some microseconds): none for a short column, all of
// them for deep counts.
//
// A run waits for the parts, not for the helpers: a helper that wakes after
// the caller did every part itself finds none left. Where the arithmetic's
// counts read nothing but the run's own copy of its grid and pixels
// (PlaneArithmetic::CountsFromGridAlone), the caller does not even wait for
// a part a helper has taken: it counts that part again itself, so a helper
// that lost its core on a busy machine costs at most one part, never the
// column. A helper late with such a part finishes it into the run's slot,
// which no later run uses until the helper has let it go.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/plane_arithmetic.h"
#include "platform/services/thread_sync.h"

// What one run counts: the pixels of `line`, or pixels[0 ... n-1] when
// `pixels` is set (then `line` is unused), by `arithmetic` under `limit`.
struct CountWork {
  const PlaneArithmetic* arithmetic = nullptr;
  PixelGrid grid{};
  PixelLine line{};
  const PixelAt* pixels = nullptr;
  int32_t n = 0;
  int32_t limit = 0;
};

class CountPool {
 public:
  // `threads` in all, the caller's among them (1 makes no helper); a run of
  // more than `mostPixels` pixels is counted on the caller alone.
  CountPool(int threads, int32_t mostPixels);
  ~CountPool();
  CountPool(const CountPool&) = delete;
  CountPool& operator=(const CountPool&) = delete;

  int Threads() const { return static_cast<int>(helpers_.size()) + 1; }
  // The counts of `work` into counts[0 ... work.n - 1], in parts of
  // `partPixels` pixels.
  void Count(const CountWork& work, int32_t partPixels, int32_t* counts);

 private:
  // A run and what its threads write, kept until no helper holds it.
  struct Slot {
    CountWork work;
    std::vector<PixelAt> pixels;  // the run's own copy of work.pixels
    int32_t partPixels = 0;
    int parts = 0;
    bool countAgain = false;  // the caller counts taken parts again
    std::atomic<int> next{0};
    // Per part: the thread whose results hold it, -1 while none.
    std::unique_ptr<std::atomic<int>[]> doneBy;
    std::atomic<int> unfinished{0};
    // Thread t's counts of the whole run at t * capacity.
    std::vector<int32_t> results;
    // Helpers inside the run: taken under mutex_, so a slot found free
    // there stays free until it is handed out; let go without it.
    std::atomic<int> held{0};
  };
  static constexpr int kSlots = 4;

  void Help(int thread);
  // Parts of `slot` while there are any left to take.
  void TakeParts(Slot& slot, int thread);
  void CountPart(Slot& slot, int part, int thread);
  // Marks `part` done by `thread` unless another thread was first.
  void Finish(Slot& slot, int part, int thread);

  const int32_t capacity_;
  std::vector<std::thread> helpers_;
  // The system's slim ones on Windows, whose waits stay out of the wine
  // server (thread_sync.h).
  ThreadLock mutex_;
  ThreadCondition wake_;
  ThreadCondition finished_;
  Slot slots_[kSlots];
  Slot* current_ = nullptr;  // the latest run, under mutex_
  uint64_t generation_ = 0;  // runs begun, under mutex_
  bool stopping_ = false;
};
