#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/palette.h"
#include "scripted_engine.h"

namespace {

using ZoomStepTest = EngineTest;

// A window ready for the calls of one cycle, without StartZoom having run:
// the spot is set by hand and the end of the cycle is only recorded.
void PrepareCycle(ScriptedEngine& w, POINT spot) {
  w.Spot = spot;
  w.NextColumn = 2;
  w.MaxIterations = 60;
  w.AutoTune = 0;
  w.RealStartZoom = false;
  w.CountOf = [](ComplexPoint) -> int16_t { return 2; };
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ZoomStepTest, SourceRectNarrowsTowardsTheSpot) {
  const struct {
    POINT spot;
    int call;
    RECT expected;
  } cases[] = {
      // Horizontally the right edge is farther: it moves on each of the first
      // 200 calls. Vertically the spot is centred: both edges move on every
      // second call, first on the second one.
      {{200, 300}, 1, {0, 0, 599, 600}},
      {{200, 300}, 2, {0, 1, 598, 599}},
      {{200, 300}, 3, {0, 1, 597, 599}},
      {{200, 300}, 200, {0, 100, 400, 500}},
      {{200, 300}, 201, {0, 100, 400, 500}},
      {{200, 300}, 202, {1, 101, 399, 499}},
      {{200, 300}, 299, {49, 149, 351, 451}},
      // A centred spot ends its cycle on about half the canvas around it.
      {{300, 300}, 299, {149, 149, 451, 451}},
      {{450, 150}, 299, {299, 0, 600, 301}},
  };
  for (const auto& c : cases) {
    ScriptedEngine w(600);
    PrepareCycle(w, c.spot);
    for (int call = 0; call < c.call; ++call) w.ZoomStep();
    EXPECT_TRUE(SameRect(w.SourceRect, c.expected))
        << "spot (" << c.spot.x << ", " << c.spot.y << ") after " << c.call << " calls: ("
        << w.SourceRect.left << ", " << w.SourceRect.top << ", " << w.SourceRect.right << ", "
        << w.SourceRect.bottom << ")";
  }
}

TEST_F(ZoomStepTest, ShrinkPhasesCarryOverIntoTheNextCycle) {
  ScriptedEngine w(600);
  PrepareCycle(w, {300, 300});
  w.ShrinkPhaseX = 1;
  w.ShrinkPhaseY = 1;
  w.ZoomStep();
  EXPECT_TRUE(SameRect(w.SourceRect, {1, 1, 599, 599}));
  EXPECT_EQ(w.ShrinkPhaseX, 0);
  EXPECT_EQ(w.ShrinkPhaseY, 0);
}

TEST_F(ZoomStepTest, ACycleHasHalfTheWidthMinusOneCalls) {
  const struct {
    int16_t side;
    int calls;
  } cases[] = {{600, 299}, {601, 300}, {8, 3}, {1000, 499}};
  for (const auto& c : cases) {
    ScriptedEngine w(c.side);
    PrepareCycle(w, {static_cast<int16_t>(c.side / 2), static_cast<int16_t>(c.side / 2)});
    for (int call = 1; call < c.calls; ++call) w.ZoomStep();
    EXPECT_EQ(w.StartZoomCalls, 0) << "side " << c.side;
    w.ZoomStep();
    EXPECT_EQ(w.StartZoomCalls, 1) << "side " << c.side;
    EXPECT_GE(w.NextColumn, c.side);
  }
}

uint32_t ColourOf(BYTE index) {
  const PaletteColour& e = kDrawPaletteColours[index];
  return (uint32_t{e.Red} << 16) | (uint32_t{e.Green} << 8) | e.Blue;
}

uint32_t ScreenAt(int x, int y) { return ScreenPixels()[y * ScreenPixelWidth() + x] & 0xFFFFFF; }

TEST_F(ZoomStepTest, ShowsTheCanvasCentredOnTheScreen) {
  const struct {
    int16_t side;
    int left, top;  // where canvas pixel (0, 0) lands, possibly off the screen
  } cases[] = {{600, 100, 0}, {1000, -100, -200}, {400, 200, 100}};
  for (const auto& c : cases) {
    SetScreenSize(800, 600);
    ScriptedEngine w(c.side, 800, 600);
    // A centred spot with cleared phases: the first call shows the whole canvas 1:1.
    PrepareCycle(w, {static_cast<int16_t>(c.side / 2), static_cast<int16_t>(c.side / 2)});
    FillCanvas(w.CurrentCanvas, c.side, 20);
    // Markers at the first and last canvas pixels on the screen.
    const int firstX = std::max(0, -c.left), firstY = std::max(0, -c.top);
    const int lastX = std::min(c.side - 1, 799 - c.left), lastY = std::min(c.side - 1, 599 - c.top);
    PutIndex(w.CurrentCanvas, firstX, firstY, 9);
    PutIndex(w.CurrentCanvas, lastX, lastY, 13);
    const uint32_t before = ScreenAt(0, 0);

    w.ZoomStep();

    SCOPED_TRACE(testing::Message() << "side " << c.side);
    EXPECT_TRUE(SameRect(w.SourceRect, {0, 0, c.side, c.side}));
    EXPECT_EQ(ScreenAt(firstX + c.left, firstY + c.top), ColourOf(9));
    EXPECT_EQ(ScreenAt(lastX + c.left, lastY + c.top), ColourOf(13));
    EXPECT_EQ(ScreenAt(firstX + c.left + 1, firstY + c.top), ColourOf(20));
    if (c.left > 0) {
      EXPECT_EQ(ScreenAt(c.left - 1, std::max(c.top, 0)), before);
    }
    if (c.top > 0) {
      EXPECT_EQ(ScreenAt(c.left, c.top - 1), before);
    }
  }
}

// Column 2 of an 8-pixel canvas whose view puts column c, row r on the point
// (c, -r), so a scripted count can tell which pixel it is asked for.
class FillPassTest : public EngineTest {
 protected:
  static int16_t ColumnOf(ComplexPoint p) { return static_cast<int16_t>(p.Re); }
  static int16_t RowOf(ComplexPoint p) { return static_cast<int16_t>(-p.Im); }
  // Counts of column 2 that give the indices 14, 7, 5, 8; computed fill
  // pixels get 20 + 10 * column + row.
  static int16_t Count(ComplexPoint p) {
    if (ColumnOf(p) == 2) {
      const int16_t counts[] = {134, 3, 2, 131};
      return counts[RowOf(p) / 2];
    }
    return static_cast<int16_t>(20 + 10 * ColumnOf(p) + RowOf(p));
  }
  static int Computed(int column, int row) {
    return ColorIndexWithLimit(static_cast<int16_t>(20 + 10 * column + row), 1000);
  }
};

TEST_F(FillPassTest, CopiesAveragesAndComputesInPixelOrder) {
  ScriptedEngine w(8);
  w.TargetView = {0, 7, 0, 7};
  w.StepX = 1;
  w.StepY = 1;
  w.NextColumn = 2;
  w.MaxIterations = 1000;
  w.AutoTune = 0;
  w.RealStartZoom = false;
  w.Spot = {4, 4};
  w.CountOf = &FillPassTest::Count;
  const BYTE column0[] = {10, 9, 5, 0};  // entry 4, below the last row, stays 0
  std::copy(std::begin(column0), std::end(column0), w.ColumnColors.begin());
  FillCanvas(w.NextCanvas, 8, 170);

  w.ZoomStep();

  const int expected[8][2] = {
      // column 0, column 1
      {10, 12},                            // copy; mean of 10 and 14
      {9, Computed(1, 1)},                 // mean of 10 and 9; Q = 7 computes
      {9, Computed(1, 2)},                 // copy; Q = 7 computes
      {Computed(0, 3), Computed(1, 3)},    // Q = 5 computes
      {5, 5},                              // copy; equal pair
      {Computed(0, 5), 6},                 // Q = 0 computes; 5 close to 8
      {0, 4},                              // copy; mean of 0 and 8
      {0, 0},                              // the unwritten entries: 0 copied
  };
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 2; ++column) {
      EXPECT_EQ(IndexAt(w.NextCanvas, column, row), static_cast<UINT>(expected[row][column]))
          << "pixel (" << column << ", " << row << ")";
    }
    for (int column = 2; column < 8; ++column) {
      EXPECT_EQ(IndexAt(w.NextCanvas, column, row), 170u) << "pixel (" << column << ", " << row << ")";
    }
  }

  // The column pass first, then only the pixels whose pair decided nothing.
  const int order[][2] = {{2, 0}, {2, 2}, {2, 4}, {2, 6}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 5}};
  ASSERT_EQ(w.Points.size(), std::size(order));
  for (size_t k = 0; k < std::size(order); ++k) {
    EXPECT_EQ(ColumnOf(w.Points[k]), order[k][0]) << "count " << k;
    EXPECT_EQ(RowOf(w.Points[k]), order[k][1]) << "count " << k;
  }

  const BYTE column2[] = {14, 7, 5, 8, 0};
  EXPECT_TRUE(std::equal(std::begin(column2), std::end(column2), w.ColumnColors.begin()));
  EXPECT_TRUE(std::equal(std::begin(column0), std::end(column0), w.PrevColumnColors.begin()));
  EXPECT_EQ(w.NextColumn, 4);
}

TEST_F(ZoomStepTest, AUniformImageIsFilledWithoutCounting) {
  // Entry 300 is the row below the last one of a 600-pixel side: when it
  // agrees too, nothing is counted but the column itself; left at its
  // starting 0, the two pixels of the last row are computed.
  const struct {
    BYTE belowLastRow;
    size_t countsPerCall;
  } cases[] = {{5, 300}, {0, 302}};
  for (const auto& c : cases) {
    ScriptedEngine w(600);
    PrepareCycle(w, {300, 300});  // every count 2, index 5
    std::fill(std::begin(w.ColumnColors), std::end(w.ColumnColors), BYTE{5});
    w.ColumnColors[300] = c.belowLastRow;
    for (int call = 1; call <= 3; ++call) {
      w.ZoomStep();
      EXPECT_EQ(w.Points.size(), c.countsPerCall * call) << "entry 300 = " << int{c.belowLastRow};
    }
  }
}

class ColumnTuningTest : public EngineTest {
 protected:
  // The seventh cycle of a 600-pixel side, limit 135, tuning allowed.
  void SetUp() override {
    EngineTest::SetUp();
    w_ = std::make_unique<ScriptedEngine>(600);
    PrepareCycle(*w_, {300, 300});
    w_->TargetView = {-1, 1, -1, 1};
    w_->StepX = 2.0L / 599;
    w_->StepY = 2.0L / 599;
    w_->NextColumn = 10;
    w_->MaxIterations = 135;
    w_->AutoTune = 1;
  }
  std::unique_ptr<ScriptedEngine> w_;
};

TEST_F(ColumnTuningTest, TheTriggerKeepsTheIndexOfItsOldCount) {
  ScriptedEngine& w = *w_;
  // Row 0 reaches 135; the walk below it counts 300, 400, 500, 1000.
  w.Script = {135, 300, 400, 500, 1000};
  w.CountOf = [](ComplexPoint) -> int16_t { return 135; };
  std::fill(std::begin(w.ColumnColors), std::end(w.ColumnColors), BYTE{16});
  w.ZoomStep();

  EXPECT_EQ(w.MaxIterations, 400);
  EXPECT_EQ(w.AutoTune, 0);
  EXPECT_EQ(w.ColumnColors[0], 16);  // ColorIndex(135), not 0
  EXPECT_EQ(w.ColumnColors[1], 16);
  // The walk: the point recounted, then rows 1, 2, 3 of the same column, under 1000.
  ASSERT_GE(w.Points.size(), 6u);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(w.Limits[k], 1000);
    EXPECT_EQ(w.Points[k].Re, w.Points[0].Re);
    EXPECT_EQ(w.Points[k].Im, -((k - 1) * w.StepY + w.TargetView.YLow)) << "sample " << k;
  }
  // Every later point of the pass, row 2 first, is counted under the new limit.
  EXPECT_EQ(w.Points[5].Im, -(2 * w.StepY + w.TargetView.YLow));
  EXPECT_EQ(w.Points.size(), 4u + 300u);
  for (size_t k = 5; k < w.Points.size(); ++k) EXPECT_EQ(w.Limits[k], 400) << "count " << k;
}

TEST_F(ColumnTuningTest, NoTuningWithoutAPointAtTheLimitNorFromTheFillPass) {
  ScriptedEngine& w = *w_;
  // The column stays below the limit; every pixel the fill pass computes
  // reaches it.
  w.CountOf = [&w](ComplexPoint p) -> int16_t {
    return p.Re == PixelRe(10, w.StepX, w.TargetView) ? 2 : w.MaxIterations;
  };
  std::fill(std::begin(w.ColumnColors), std::end(w.ColumnColors), BYTE{100});
  w.ZoomStep();
  EXPECT_GT(w.Points.size(), 300u);
  EXPECT_EQ(w.MaxIterations, 135);
  EXPECT_EQ(w.AutoTune, 1);
}

}  // namespace
