// The stop request of the counting loops: a count that would run for hours
// ends at the next look once the request is raised, with the limit as its
// count; rows and orbits cut short say so rather than pass for finished.
// Without the stop each of these counts would outlast the test's timeout.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/count_stop.h"
#include "core/deep_arithmetic.h"
#include "core/render_picture.h"

namespace {

std::atomic<int> looks{0};
std::atomic<int> looksBeforeStop{0};

// Says stop from the (looksBeforeStop + 1)-th look on.
bool StopAfterSomeLooks() { return looks.fetch_add(1) >= looksBeforeStop.load(); }

class CountStop : public testing::Test {
 protected:
  void StopAfter(int allowed) {
    looks = 0;
    looksBeforeStop = allowed;
    SetCountingStop(&StopAfterSomeLooks);
  }
  void TearDown() override { SetCountingStop(nullptr); }
};

TEST_F(CountStop, ADeepPixelAtTheLargestLimitEndsAtALook) {
  // A view inside the period-3 component at 1e-20: its orbit never escapes
  // and its pixels would run 2^31 iterations each. The orbit is stopped
  // too, after a thousand iterations, as the longest kept takes a second.
  DeepView view;
  view.CentreX = BigReal(0, 128);
  ASSERT_TRUE(view.CentreX.Parse("-1.75487766624669276004950889635852"));
  view.CentreY = BigReal(0, 128);
  view.SpanX = view.SpanY = 1e-20L;
  DeepArithmetic deep;
  PixelGrid grid;
  StopAfter(16);
  deep.StartAt(view, 64, 64, 2147483647, grid);
  int32_t counts[4] = {-1, -1, -1, -1};
  StopAfter(3);
  EXPECT_EQ(deep.CountLine(grid, {30, 30, 1, 0, 4}, 2147483647, false, counts), 4);
  for (const int32_t count : counts) EXPECT_EQ(count, 2147483647);
  // One look lets a pixel run a few thousand iterations on: three looks do
  // not finish the first pixel, and each pixel after makes one more.
  EXPECT_EQ(looks.load(), 3 + 1 + 3);
}

TEST_F(CountStop, AStoppedOrbitEndsShortButWhole) {
  BigReal x(0, 4000), y(0, 4000);
  ASSERT_TRUE(x.Parse("-1.75487766624669276004950889635852"));
  ReferenceOrbit orbit;
  // Two million iterations at 4000 bits would take minutes.
  orbit.Begin(x, y, 4000, kLongestOrbit, 1e-1000L, 1e-1000L);
  StopAfter(5);
  orbit.Finish();
  EXPECT_TRUE(orbit.Ready());
  EXPECT_LT(orbit.Doubles().Last, 1000);
  EXPECT_GT(orbit.Doubles().Last, 0);
}

// Inside the main cardioid at the 80-bit limit: a row of 100000 pixels
// would count for seconds; it is looked at every 64 pixels.
TEST_F(CountStop, RowsCountedWhileAStopCameAreLeftUnready) {
  PictureRows rows({{-0.1L, 0.1L, -0.1L, 0.1L}, 100000, 200, 100000, 200, 32767});
  StopAfter(4);
  rows.Work();
  EXPECT_FALSE(rows.Complete());
  EXPECT_EQ(rows.RowsDone(), 0);
  EXPECT_FALSE(rows.Ready(0));
  // One look before the row, three between its first pieces, the fifth
  // says stop and the row ends.
  EXPECT_EQ(looks.load(), 6);
}

}  // namespace
