#include "zoom/count_pool.h"

#include <algorithm>
#include <cstring>

#include "platform/services/workers.h"

namespace {

// Each helper woken costs some microseconds of processor time for the
// switches into it and back; a run wakes one per this many iterations its
// pixels may take at most (pixels times limit), so a short column is left
// to fewer helpers, or to the caller alone.
constexpr int64_t kIterationsPerHelper = 40000;

void CountOnCaller(const CountWork& work, int32_t* counts) {
  if (work.pixels) {
    work.arithmetic->CountPixels(work.grid, work.pixels, work.n, work.limit, counts);
  } else {
    work.arithmetic->CountLine(work.grid, work.line, work.limit, false, counts);
  }
}

}  // namespace

CountPool::CountPool(int threads, int32_t mostPixels) : capacity_(std::max<int32_t>(mostPixels, 1)) {
  const int threadCount = std::max(threads, 1);
  for (Slot& slot : slots_) {
    slot.pixels.resize(static_cast<size_t>(capacity_));
    slot.doneBy = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(capacity_));
    slot.results.resize(static_cast<size_t>(capacity_) * static_cast<size_t>(threadCount));
  }
  for (int i = 1; i < threadCount; ++i) {
    helpers_.emplace_back([this, i] {
      // An 80-bit count on a helper must round as on the engine's thread.
      PrepareCountingThread();
      Help(i);
    });
  }
}

CountPool::~CountPool() {
  {
    std::lock_guard<ThreadLock> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void CountPool::CountPart(Slot& slot, int part, int thread) {
  const CountWork& work = slot.work;
  const int32_t first = part * slot.partPixels;
  const int32_t count = std::min(slot.partPixels, work.n - first);
  int32_t* out = slot.results.data() + static_cast<size_t>(thread) * capacity_ + first;
  if (work.pixels) {
    work.arithmetic->CountPixels(work.grid, work.pixels + first, count, work.limit, out);
    return;
  }
  const PixelLine& line = work.line;
  const PixelLine piece{line.Column + first * line.ColumnStep, line.Row + first * line.RowStep,
                        line.ColumnStep, line.RowStep, count};
  work.arithmetic->CountLine(work.grid, piece, work.limit, false, out);
}

void CountPool::Finish(Slot& slot, int part, int thread) {
  int none = -1;
  if (!slot.doneBy[part].compare_exchange_strong(none, thread, std::memory_order_release,
                                                 std::memory_order_relaxed)) {
    return;  // counted again by the caller meanwhile
  }
  if (slot.unfinished.fetch_sub(1, std::memory_order_acq_rel) != 1 || slot.countAgain) return;
  // The caller may be waiting for this last part.
  std::lock_guard<ThreadLock> lock(mutex_);
  finished_.notify_all();
}

void CountPool::TakeParts(Slot& slot, int thread) {
  for (;;) {
    const int part = slot.next.fetch_add(1, std::memory_order_relaxed);
    if (part >= slot.parts) return;
    CountPart(slot, part, thread);
    Finish(slot, part, thread);
  }
}

void CountPool::Help(int thread) {
  uint64_t seen = 0;
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock<ThreadLock> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      slot = current_;
      slot->held.fetch_add(1, std::memory_order_relaxed);
    }
    TakeParts(*slot, thread);
    slot->held.fetch_sub(1, std::memory_order_release);
  }
}

void CountPool::Count(const CountWork& work, int32_t partPixels, int32_t* counts) {
  const int32_t part = std::max<int32_t>(partPixels, 1);
  const int parts = static_cast<int>((work.n + part - 1) / part);
  const int64_t wanted = std::min<int64_t>(
      {static_cast<int64_t>(helpers_.size()), parts - 1,
       int64_t{work.n} * work.limit / kIterationsPerHelper});
  if (wanted <= 0 || work.n > capacity_) {
    CountOnCaller(work, counts);
    return;
  }
  Slot* slot = nullptr;
  {
    std::lock_guard<ThreadLock> lock(mutex_);
    for (Slot& s : slots_) {
      if (s.held.load(std::memory_order_acquire) == 0) {
        slot = &s;
        break;
      }
    }
    if (slot) {
      // Under the lock, so a helper that holds the slot next sees all of it.
      slot->work = work;
      if (work.pixels) {
        std::copy(work.pixels, work.pixels + work.n, slot->pixels.begin());
        slot->work.pixels = slot->pixels.data();
      }
      slot->partPixels = part;
      slot->parts = parts;
      slot->countAgain = work.arithmetic->CountsFromGridAlone();
      for (int p = 0; p < parts; ++p) slot->doneBy[p].store(-1, std::memory_order_relaxed);
      slot->unfinished.store(parts, std::memory_order_relaxed);
      slot->next.store(0, std::memory_order_relaxed);
      current_ = slot;
      ++generation_;
    }
  }
  if (!slot) {
    // Every slot is still held by helpers late with their parts.
    CountOnCaller(work, counts);
    return;
  }
  for (int64_t i = 0; i < wanted; ++i) wake_.notify_one();
  TakeParts(*slot, 0);
  if (slot->countAgain) {
    // Parts taken and not done yet: counted here rather than waited for.
    for (int p = 0; p < parts; ++p) {
      if (slot->doneBy[p].load(std::memory_order_acquire) >= 0) continue;
      CountPart(*slot, p, 0);
      Finish(*slot, p, 0);
    }
  } else {
    std::unique_lock<ThreadLock> lock(mutex_);
    finished_.wait(lock, [&] { return slot->unfinished.load(std::memory_order_acquire) == 0; });
  }
  for (int p = 0; p < parts; ++p) {
    const int thread = slot->doneBy[p].load(std::memory_order_acquire);
    const int32_t first = p * part;
    const int32_t count = std::min(part, work.n - first);
    std::memcpy(counts + first, slot->results.data() + static_cast<size_t>(thread) * capacity_ + first,
                static_cast<size_t>(count) * sizeof(int32_t));
  }
}
