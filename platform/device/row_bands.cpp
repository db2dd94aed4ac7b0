// The band threads of row_bands.h.
#include "platform/device/row_bands.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The threads, waiting between calls. Band 0 is the caller's.
class Bands {
 public:
  Bands() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves just the
    // caller's band.
    threads_ = std::clamp(static_cast<int>(cores), 1, kMostRowBands);
    // Started in the body, once every member is initialised, since Serve uses the lock and round_
    // at once.
    for (int k = 1; k < threads_; ++k) workers_.emplace_back([this, k] { Serve(k); });
  }
  Bands(const Bands&) = delete;
  Bands& operator=(const Bands&) = delete;
  ~Bands() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
      // A new round is what wakes a waiting worker; without it stopping_ would go unseen and join
      // would hang.
      ++round_;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  int Threads() const { return threads_; }

  // Holds one job at a time, so calls must not overlap. `bands` may not exceed Threads(), or
  // pending_ would count bands that no worker takes.
  void Run(int bands, void (*work)(void*, int), void* context) {
    if (bands > 1) {
      std::lock_guard<std::mutex> hold(lock_);
      work_ = work;
      context_ = context;
      bands_ = bands;
      pending_ = bands - 1;
      ++round_;
      wake_.notify_all();
    }
    work(context, 0);
    if (bands > 1) {
      std::unique_lock<std::mutex> hold(lock_);
      // No worker touches the context after this, so it may live on the caller's stack.
      done_.wait(hold, [this] { return pending_ == 0; });
    }
  }

 private:
  void Serve(int band) {
    // Starts equal to the first round_, so a worker that begins late still sees round 1 as new.
    uint64_t seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [&] { return round_ != seen; });
      seen = round_;
      if (stopping_) return;
      // Workers beyond this round's bands are not counted in pending_, so they go back to waiting.
      if (band >= bands_) continue;
      void (*work)(void*, int) = work_;
      void* context = context_;
      // Released during the work, or the bands would run one after another.
      hold.unlock();
      work(context, band);
      hold.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  int threads_ = 1;
  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::condition_variable wake_, done_;
  uint64_t round_ = 0;
  bool stopping_ = false;
  int bands_ = 0;
  int pending_ = 0;
  void (*work_)(void*, int) = nullptr;
  void* context_ = nullptr;
};

// Never destroyed at exit: a program may end from inside a frame, and its
// threads must not be joined then. A reset of the device stops them.
Bands* theBands = nullptr;

Bands& TheBands() {
  if (!theBands) theBands = new Bands;
  return *theBands;
}

}  // namespace

int RowBandThreads() { return TheBands().Threads(); }

void RunRowBands(int bands, void (*work)(void*, int), void* context) {
  TheBands().Run(std::clamp(bands, 1, TheBands().Threads()), work, context);
}

void StopRowBands() {
  delete theBands;
  theBands = nullptr;
}
