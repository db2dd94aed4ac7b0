// The next reference orbit computed on the engine's ahead thread: the same
// counts, cycle after cycle, as the slices of one thread give, also when a
// new start abandons an orbit half done; and a thread that ends cleanly.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/deep_arithmetic.h"
#include "core/reference_count.h"
#include "zoom/ahead_thread.h"

namespace {

constexpr int16_t kSide = 40;
constexpr int kCycles = 3;

struct Depth {
  const char* Name;
  long double Span;
  int32_t Limit;  // above most counts there: about 8 per decimal digit
};
void PrintTo(const Depth& depth, std::ostream* os) { *os << depth.Name; }

// Near a boundary point of the set (z_5 = z_4), off it, so that the
// reference escapes like most.
DeepView ViewAt(const Depth& depth) {
  DeepView view;
  EXPECT_TRUE(MisiurewiczPoint(-0.1011L, 0.9563L, 4, 1, BitsForStep(depth.Span / kSide) + 64,
                               view.CentreX, view.CentreY));
  view.CentreX.Add(0.37L * depth.Span);
  view.CentreY.Add(-0.21L * depth.Span);
  view.SpanX = view.SpanY = depth.Span;
  return view;
}

// Every pixel of the target under `limit`.
std::vector<int32_t> CountAll(const DeepArithmetic& deep, const PixelGrid& grid, int32_t limit) {
  std::vector<int32_t> counts(static_cast<size_t>(kSide) * kSide);
  for (int32_t row = 0; row < kSide; ++row) {
    deep.CountLine(grid, {0, row, 1, 0, kSide}, limit, false, &counts[size_t(row) * kSide]);
  }
  return counts;
}

// The cycles as the engine runs them: a cycle start about a spot off the
// centre, then a step's slice of work ahead per column pair, the target's
// counts noted after each cycle. With `restartAt` the zoom starts at the
// view again at that cycle's start, with the orbit ahead begun.
std::vector<std::vector<int32_t>> Cycles(DeepArithmetic& deep, const Depth& depth,
                                         int restartAt = -1) {
  const DeepView view = ViewAt(depth);
  PixelGrid grid;
  deep.StartAt(view, kSide, kSide, depth.Limit, grid);
  std::vector<std::vector<int32_t>> seen{CountAll(deep, grid, depth.Limit)};
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    if (cycle == restartAt) deep.StartAt(view, kSide, kSide, depth.Limit, grid);
    deep.HalveView(grid, kSide, kSide, static_cast<int16_t>(kSide / 2 + cycle),
                   static_cast<int16_t>(kSide / 2 - 1));
    for (int step = 0; step < kSide / 2; ++step) deep.WorkAhead();
    seen.push_back(CountAll(deep, grid, depth.Limit));
  }
  return seen;
}

class AheadThreadTest : public ::testing::TestWithParam<Depth> {};

TEST_P(AheadThreadTest, CountsAreThoseOfTheSlices) {
  DeepArithmetic sliced;
  const std::vector<std::vector<int32_t>> expected = Cycles(sliced, GetParam());
  AheadThread thread;
  DeepArithmetic ahead;
  ahead.WorkAheadOn(&thread);
  EXPECT_EQ(Cycles(ahead, GetParam()), expected);
}

TEST_P(AheadThreadTest, ANewStartMidOrbitCountsAsTheSlicesDo) {
  DeepArithmetic sliced;
  const std::vector<std::vector<int32_t>> expected = Cycles(sliced, GetParam(), 1);
  AheadThread thread;
  DeepArithmetic ahead;
  ahead.WorkAheadOn(&thread);
  EXPECT_EQ(Cycles(ahead, GetParam(), 1), expected);
}

// Double deltas, the linear start, and a precision where an orbit takes
// some of a cycle.
INSTANTIATE_TEST_SUITE_P(Depths, AheadThreadTest,
                         ::testing::Values(Depth{"At1em25", 1e-25L, 600},
                                           Depth{"At1em400", 1e-400L, 4200},
                                           Depth{"At1em1500", 1e-1500L, 13000}));

// An orbit that would take minutes, on its thread when the arithmetic
// goes: it is abandoned, not waited for to its end.
TEST(AheadThreadStop, AnArithmeticGoneMidOrbitLeavesTheThreadIdle) {
  AheadThread thread;
  const Depth far{"At1em4800", 1e-4800L, 50};
  {
    DeepArithmetic deep;
    deep.WorkAheadOn(&thread);
    PixelGrid grid;
    deep.StartAt(ViewAt(far), kSide, kSide, far.Limit, grid);
    // A limit of millions noted (by a list of no pixels) makes the next
    // orbit as long as the ceiling allows.
    deep.CountPixels(grid, nullptr, 0, 1 << 30, nullptr);
    deep.HalveView(grid, kSide, kSide, kSide / 2, kSide / 2);
  }
  // The thread takes the next piece of work at once.
  bool ran = false;
  thread.Start([](void* flag) { *static_cast<bool*>(flag) = true; }, &ran);
  thread.Wait();
  EXPECT_TRUE(ran);
}

}  // namespace
