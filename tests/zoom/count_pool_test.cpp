// The count pool: every pixel of a run counted and gathered once, for the
// run it belongs to, however late a helper wakes; on every thread in the
// long double precision of the engine's; and a helper that stops in the
// middle of a part holds the caller up only where the arithmetic's counts
// need the engine to wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/platform/full_precision.h"
#include "zoom/count_pool.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kMostPixels = 200;

// A pixel's "count" names the pixel and the run, so a count made for
// another run or put in the wrong place shows.
int32_t CountOf(int32_t column, int32_t row, int32_t run) {
  return (run * kWidth + column) * kWidth + row;
}

// Counts by CountOf, tallying each pixel; threads other than the caller's
// stop inside a part while `stall` holds, until it is lifted.
class TallyArithmetic final : public PlaneArithmetic {
 public:
  explicit TallyArithmetic(bool alone) : alone_(alone), tally_(kWidth * kWidth) {}

  int32_t CountLine(const PixelGrid& grid, const PixelLine& line, int32_t, bool,
                    int32_t* counts) const override {
    for (int32_t k = 0; k < line.Count; ++k) {
      counts[k] = Count(grid, line.Column + k * line.ColumnStep, line.Row + k * line.RowStep);
    }
    return line.Count;
  }
  void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n, int32_t,
                   int32_t* counts) const override {
    for (int32_t k = 0; k < n; ++k) counts[k] = Count(grid, pixels[k].Column, pixels[k].Row);
  }
  ComplexPoint PixelPoint(const PixelGrid&, int32_t, int32_t) const override { return {}; }
  void Restart(const PixelGrid&) override {}
  void HalveView(PixelGrid&, int16_t, int16_t, int16_t, int16_t) override {}
  bool TooFine(const PixelGrid&) const override { return false; }
  bool CountsFromGridAlone() const override { return alone_; }

  // The run travels in the grid, as a view would.
  static PixelGrid GridOfRun(int32_t run) {
    return PixelGrid{ViewRect{}, static_cast<long double>(run), 0, nullptr};
  }
  void Clear() {
    for (std::atomic<int>& t : tally_) t = 0;
  }
  int Tally(int32_t column, int32_t row) const { return tally_[column * kWidth + row]; }

  std::thread::id caller = std::this_thread::get_id();
  mutable std::atomic<int> imprecise{0};
  mutable std::atomic<int> stalled{0};
  mutable std::atomic<int> offCaller{0};
  void Stall() { stall_ = true; }
  void Lift() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stall_ = false;
    }
    lifted_.notify_all();
  }

 private:
  int32_t Count(const PixelGrid& grid, int32_t column, int32_t row) const {
    if (!CountsAtFullPrecision()) ++imprecise;
    if (std::this_thread::get_id() != caller) {
      ++offCaller;
      std::unique_lock<std::mutex> lock(mutex_);
      if (stall_) {
        ++stalled;
        lifted_.wait(lock, [&] { return !stall_; });
      }
    } else if (stall_) {
      // The caller gives the helpers time to take a part and stop in it,
      // as a helper that lost its core would, before it goes on.
      for (int wait = 0; wait < 2000 && stalled == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ++tally_[column * kWidth + row];
    return CountOf(column, row, static_cast<int32_t>(grid.StepX));
  }

  const bool alone_;
  mutable std::vector<std::atomic<int>> tally_;
  mutable std::mutex mutex_;
  mutable std::condition_variable lifted_;
  bool stall_ = false;
};

// Run `run` over a line down column run % kWidth, or over a list of
// pixels along a diagonal; n pixels.
struct RunOf {
  CountWork work;
  std::vector<PixelAt> pixels;
};
RunOf MakeRun(const TallyArithmetic& arithmetic, int32_t run, int32_t n) {
  RunOf r;
  r.work.arithmetic = &arithmetic;
  r.work.grid = TallyArithmetic::GridOfRun(run);
  r.work.n = n;
  // A limit that makes each run worth every helper.
  r.work.limit = 1000000;
  if (run % 2) {
    for (int32_t k = 0; k < n; ++k) r.pixels.push_back(PixelAt{k % kWidth, (k / kWidth + k) % kWidth});
    r.work.pixels = r.pixels.data();
  } else {
    r.work.line = PixelLine{run % kWidth, 0, 0, 1, n};
  }
  return r;
}

// The counts a run must give, with a sentinel after them.
void ExpectCounts(const RunOf& r, int32_t run, const std::vector<int32_t>& counts) {
  for (int32_t k = 0; k < r.work.n; ++k) {
    const int32_t column = r.work.pixels ? r.pixels[k].Column : r.work.line.Column;
    const int32_t row = r.work.pixels ? r.pixels[k].Row : k;
    ASSERT_EQ(counts[k], CountOf(column, row, run)) << "run " << run << ", pixel " << k;
  }
  ASSERT_EQ(counts[r.work.n], -7) << "run " << run << " wrote past its counts";
}

TEST(CountPool, EachPixelOfEachRunCountedOnceAndInPlace) {
  // Short runs back to back, one part up to many per thread, so that
  // helpers are often still waking for a run that is over; with counts
  // that need the engine to wait, each pixel is counted exactly once.
  for (const bool alone : {false, true}) {
    TallyArithmetic arithmetic(alone);
    CountPool pool(4, kMostPixels);
    EXPECT_EQ(pool.Threads(), 4);
    std::vector<int32_t> counts(kMostPixels + 1);
    for (int32_t run = 1; run <= 2000; ++run) {
      const int32_t n = 1 + run % kWidth;
      const RunOf r = MakeRun(arithmetic, run, n);
      arithmetic.Clear();
      std::fill(counts.begin(), counts.end(), -7);
      pool.Count(r.work, 3, counts.data());
      ExpectCounts(r, run, counts);
      if (!alone && !r.work.pixels) {
        for (int32_t k = 0; k < n; ++k) ASSERT_EQ(arithmetic.Tally(run % kWidth, k), 1);
      }
    }
    EXPECT_EQ(arithmetic.imprecise, 0);
  }
}

TEST(CountPool, RunsTooLargeOrTooShortForHelpersAreCountedOnTheCaller) {
  const struct {
    const char* name;
    int32_t capacity, n, limit;
  } cases[] = {
      {"more pixels than the pool holds", 16, 40, 1000000},
      {"too few iterations to be worth waking a helper", 100, 60, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TallyArithmetic arithmetic(true);
    CountPool pool(4, c.capacity);
    RunOf r = MakeRun(arithmetic, 2, c.n);
    r.work.limit = c.limit;
    std::vector<int32_t> counts(static_cast<size_t>(c.n) + 1, -7);
    pool.Count(r.work, 3, counts.data());
    ExpectCounts(r, 2, counts);
    EXPECT_EQ(arithmetic.offCaller, 0);
  }
}

TEST(CountPool, StoppedHelpersDoNotHoldTheCallerWhereCountsStandAlone) {
  TallyArithmetic arithmetic(true);
  CountPool pool(4, kMostPixels);
  arithmetic.Stall();
  std::vector<int32_t> counts(kMostPixels + 1);
  // Every helper stops inside the first part it takes and keeps its run's
  // slot; the runs go on without them, on the caller, each complete. On a
  // loaded machine a woken helper may find every part taken for many runs,
  // so the runs go on until one has stalled.
  int32_t run = 1;
  for (; run <= 200 || (arithmetic.stalled == 0 && run <= 20000); ++run) {
    const RunOf r = MakeRun(arithmetic, run, 60);
    std::fill(counts.begin(), counts.end(), -7);
    pool.Count(r.work, 4, counts.data());
    ExpectCounts(r, run, counts);
  }
  EXPECT_GE(arithmetic.stalled, 1);
  // Let go, the helpers finish their old parts into their old runs' slots
  // and take part again.
  arithmetic.Lift();
  for (const int32_t last = run + 200; run <= last; ++run) {
    const RunOf r = MakeRun(arithmetic, run, 60);
    std::fill(counts.begin(), counts.end(), -7);
    pool.Count(r.work, 4, counts.data());
    ExpectCounts(r, run, counts);
  }
}

}  // namespace
