#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "scripted_engine.h"

namespace {

using StartZoomTest = EngineTest;

TEST_F(StartZoomTest, FirstSixCyclesFollowTheScheduleThenTuningTakesOver) {
  ScriptedEngine w(40);
  w.FixSpot = true;
  w.GivenSpot = {20, 20};
  w.CountOf = [](ComplexPoint) -> int16_t { return 2; };
  const struct {
    int16_t limit;
    BYTE autoTune;
  } cycles[] = {{60, 0}, {75, 0}, {90, 0}, {105, 0}, {120, 0}, {135, 0}, {135, 1}};
  int16_t cycle = 0;
  for (const auto& c : cycles) {
    w.NextColumn = 38;
    w.AutoTune = 1;
    w.StartZoom();
    ++cycle;
    EXPECT_EQ(w.MaxIterations, c.limit) << "cycle " << cycle;
    EXPECT_EQ(w.AutoTune, c.autoTune) << "cycle " << cycle;
    EXPECT_EQ(w.ZoomCount, cycle);
    EXPECT_EQ(w.NextColumn, 2);
  }
}

TEST_F(StartZoomTest, HalvesTheViewAroundTheSpotAndPrefillsTheNextCanvas) {
  const struct {
    POINT spot;
    ViewRect target;
  } cases[] = {
      {{300, 300}, {-2.5L, 0.5L, -1.5L, 1.5L}},
      // The leftmost spot a random search can give: the rectangle starts at column 0.
      {{150, 300}, {-4, -1, -1.5L, 1.5L}},
  };
  for (const auto& c : cases) {
    ScriptedEngine w(600);
    w.FixSpot = true;
    w.GivenSpot = c.spot;
    w.CountOf = [](ComplexPoint) -> int16_t { return 2; };
    // Markers on the finished image: the corners of the region around the
    // spot, and one pixel just outside it.
    FillCanvas(w.NextCanvas, 600, 1);
    const int left = c.spot.x - 150, top = c.spot.y - 150;
    PutIndex(w.NextCanvas, left, top, 7);
    PutIndex(w.NextCanvas, left + 299, top + 299, 9);
    if (left > 0) PutIndex(w.NextCanvas, left - 1, top, 11);
    w.SourceRect = {3, 4, 5, 6};

    w.StartZoom();

    EXPECT_EQ(w.ShownView.XLow, -4);
    EXPECT_EQ(w.ShownView.XHigh, 2);
    EXPECT_EQ(w.ShownView.YLow, -3);
    EXPECT_EQ(w.ShownView.YHigh, 3);
    EXPECT_EQ(w.TargetView.XLow, c.target.XLow);
    EXPECT_EQ(w.TargetView.XHigh, c.target.XHigh);
    EXPECT_EQ(w.TargetView.YLow, c.target.YLow);
    EXPECT_EQ(w.TargetView.YHigh, c.target.YHigh);
    EXPECT_EQ(w.StepX, 3.0L / 599);
    EXPECT_EQ(w.StepY, 3.0L / 599);
    EXPECT_EQ(w.SourceRect.left, 0);
    EXPECT_EQ(w.SourceRect.top, 0);
    EXPECT_EQ(w.SourceRect.right, 600);
    EXPECT_EQ(w.SourceRect.bottom, 600);
    EXPECT_EQ(w.Spot.x, c.spot.x);
    EXPECT_EQ(w.Spot.y, c.spot.y);

    // The finished image was promoted whole.
    EXPECT_EQ(IndexAt(w.CurrentCanvas, left, top), 7u);
    EXPECT_EQ(IndexAt(w.CurrentCanvas, left + 299, top + 299), 9u);
    // The 300 x 300 region became the whole next canvas, each pixel a 2 x 2 block.
    EXPECT_EQ(IndexAt(w.NextCanvas, 0, 0), 7u);
    EXPECT_EQ(IndexAt(w.NextCanvas, 1, 1), 7u);
    EXPECT_EQ(IndexAt(w.NextCanvas, 2, 0), 1u);
    EXPECT_EQ(IndexAt(w.NextCanvas, 598, 598), 9u);
    EXPECT_EQ(IndexAt(w.NextCanvas, 599, 599), 9u);
    EXPECT_EQ(IndexAt(w.NextCanvas, 597, 597), 1u);
  }
}

TEST_F(StartZoomTest, ComputesColumnZeroAtTheEvenRowsOnly) {
  // 1100 is past the largest square side the settings give: the buffers
  // follow the canvas.
  for (int16_t side : {600, 601, 1000, 1100}) {
    ScriptedEngine w(side);
    w.FixSpot = true;
    w.GivenSpot = {static_cast<int16_t>(side / 2), static_cast<int16_t>(side / 2)};
    // Counts 2, 3, 4, ... row by row, so every entry is told apart.
    int16_t next = 2;
    w.CountOf = [&next](ComplexPoint) { return next++; };
    std::fill(std::begin(w.ColumnColors), std::end(w.ColumnColors), BYTE{0xAA});
    w.StartZoom();

    const int computed = (side + 1) / 2;
    ASSERT_EQ(w.Points.size(), static_cast<size_t>(computed)) << "side " << side;
    for (int k = 0; k < computed; ++k) {
      const int16_t row = static_cast<int16_t>(2 * k);
      EXPECT_EQ(w.Points[k].Re, w.TargetView.XLow);
      EXPECT_EQ(w.Points[k].Im, -(row * w.StepY + w.TargetView.YLow));
      EXPECT_EQ(w.ColumnColors[k], ColorIndexWithLimit(static_cast<int16_t>(2 + k), 60))
          << "side " << side << " entry " << k;
    }
    for (size_t k = computed; k < w.ColumnColors.size(); ++k) EXPECT_EQ(w.ColumnColors[k], 0xAA);
  }
}

TEST_F(StartZoomTest, NeverTunesOnColumnZero) {
  ScriptedEngine w(40);
  w.FixSpot = true;
  w.GivenSpot = {20, 20};
  w.ZoomCount = 6;
  w.MaxIterations = 135;
  // Every point reaches the limit.
  w.CountOf = [&w](ComplexPoint) { return w.MaxIterations; };
  w.StartZoom();
  EXPECT_EQ(w.AutoTune, 1);
  EXPECT_EQ(w.MaxIterations, 135);
  EXPECT_EQ(w.Points.size(), 20u);
  EXPECT_EQ(w.ColumnColors[0], 0);
}

// Views around 1.0, whose unit in the last place is 2^-63, so that the
// halved view's step is an exact number of units: below four the zoom
// starts over from the kept first image, at four or more it goes on.
TEST_F(StartZoomTest, StartsOverWhenTheNewStepFallsBelowFourUnitsInTheLastPlace) {
  const long double unit = std::ldexp(1.0L, -63);
  const struct {
    bool alongX;
    long double widthInUnits;  // of the old view; the new step is 1/78 of it
    bool startsOver;
  } cases[] = {
      {true, 156, true},   // step 2 units
      {true, 300, true},   // 3.85 units
      {true, 312, false},  // exactly 4 units
      {true, 624, false},
      {false, 300, true},
      {false, 312, false},
  };
  for (const auto& c : cases) {
    ScriptedEngine w(40);
    w.FixSpot = true;
    w.GivenSpot = {20, 20};
    w.CountOf = [](ComplexPoint) -> int16_t { return 2; };
    FillCanvas(w.CurrentCanvas, 40, 3);
    const HDC screen = GetDC(HWND{});
    KeepStartCanvas(w, screen);
    ReleaseDC(HWND{}, screen);
    FillCanvas(w.NextCanvas, 40, 9);
    const long double narrow = c.widthInUnits * unit;
    w.TargetView = c.alongX ? ViewRect{1, 1 + narrow, -1, 1} : ViewRect{-1, 1, 1, 1 + narrow};
    w.ZoomCount = 57;
    w.MaxIterations = 300;
    w.ShrinkPhaseX = 1;

    w.StartZoom();

    const std::string name = std::string(c.alongX ? "X" : "Y") + " width " +
                             std::to_string(static_cast<int>(c.widthInUnits)) + " units";
    if (c.startsOver) {
      EXPECT_EQ(w.StartZoomCalls, 2) << name;
      EXPECT_EQ(w.ZoomCount, 1) << name;
      EXPECT_EQ(w.MaxIterations, 60) << name;
      EXPECT_EQ(w.AutoTune, 0) << name;
      EXPECT_EQ(w.ShownView.XLow, -4) << name;
      EXPECT_EQ(w.ShownView.YHigh, 3) << name;
      EXPECT_EQ(w.TargetView.XLow, -2.5L) << name;
      EXPECT_EQ(w.TargetView.YHigh, 1.5L) << name;
      EXPECT_EQ(IndexAt(w.CurrentCanvas, 20, 20), 3u) << name;
      EXPECT_EQ(IndexAt(w.NextCanvas, 39, 39), 3u) << name;
    } else {
      EXPECT_EQ(w.StartZoomCalls, 1) << name;
      EXPECT_EQ(w.ZoomCount, 58) << name;
      EXPECT_EQ(w.MaxIterations, 300) << name;
      EXPECT_EQ(IndexAt(w.CurrentCanvas, 20, 20), 9u) << name;
    }
    EXPECT_EQ(w.NextColumn, 2) << name;
    EXPECT_EQ(w.ShrinkPhaseX, 1) << name;  // goes on either way
  }
}

}  // namespace
