// The zoom on a canvas that is not square: pixels stay square from the
// first view on and through the halvings, the shown part narrows in
// proportion, and a wide canvas runs several steps a refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scripted_engine.h"
#include "zoom/zoom_pace.h"

namespace {

using WholeCanvasTest = EngineTest;

long double PixelShape(const ZoomEngine& w) { return w.StepY / w.StepX; }

TEST_F(WholeCanvasTest, TheFirstViewIsWidenedAboutItsCentre) {
  // The pixel step of the square the first view belongs to: the shorter
  // side's, or the 1000-pixel square's on a larger canvas.
  const struct {
    int16_t width, height, square;
  } cases[] = {{1280, 720, 720}, {720, 1280, 720}, {1366, 768, 768}, {1920, 1080, 1000},
               {3840, 2160, 1000}, {1200, 1200, 1000}};
  for (const auto& c : cases) {
    ZoomEngine w(TestSetup(c.width, c.width, c.height, c.height));
    const ViewRect& v = w.TargetView;
    EXPECT_NEAR(static_cast<double>(v.XLow + v.XHigh), -2.0, 1e-15) << c.width;
    EXPECT_NEAR(static_cast<double>(v.YLow + v.YHigh), 0.0, 1e-15) << c.width;
    const long double stepX = (v.XHigh - v.XLow) / (c.width - 1);
    const long double stepY = (v.YHigh - v.YLow) / (c.height - 1);
    EXPECT_NEAR(static_cast<double>(stepX * (c.square - 1)), 6.0, 1e-15) << c.width;
    EXPECT_NEAR(static_cast<double>(stepY * (c.square - 1)), 6.0, 1e-15) << c.width;
    EXPECT_EQ(w.SourceRect.right, c.width);
    EXPECT_EQ(w.SourceRect.bottom, c.height);
  }
}

// A cycle's steps narrow the columns by one each and the rows in
// proportion, so the part shown at the end is about half the canvas both
// ways, around the spot; the halved view keeps square pixels cycle after
// cycle, also where half the width or height is odd.
TEST_F(WholeCanvasTest, ACycleKeepsTheCanvasShapeAndSquarePixels) {
  const struct {
    int16_t width, height;
    POINT spot;
  } cases[] = {{96, 54, {48, 27}}, {54, 96, {20, 40}}, {86, 48, {43, 24}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ScriptedEngine w(c.width, 800, 600, c.height);
    w.FixSpot = true;
    w.GivenSpot = c.spot;
    w.CountOf = [](ComplexPoint) -> int32_t { return 2; };
    w.StartZoom();
    for (int cycle = 1; cycle <= 40; ++cycle) {
      const int16_t startCalls = static_cast<int16_t>(w.StartZoomCalls);
      while (w.StartZoomCalls == startCalls) w.ZoomStep();
      const RECT& r = w.SourceRectAtStartZoom;
      const int shownWidth = r.right - r.left;
      const int shownHeight = r.bottom - r.top;
      ASSERT_NEAR(shownWidth, c.width / 2 + 1, 1) << "cycle " << cycle;
      ASSERT_NEAR(shownHeight, c.height / 2 + 1, 1) << "cycle " << cycle;
      ASSERT_TRUE(r.left <= c.spot.x && c.spot.x <= r.right && r.top <= c.spot.y &&
                  c.spot.y <= r.bottom);
      // The bounds round to their last place, a part of the span that
      // doubles each cycle; halving each axis by its own rounded share
      // would be off by a per cent and more at once.
      ASSERT_NEAR(static_cast<double>(PixelShape(w)), 1.0, std::ldexp(1.0, cycle - 50))
          << "cycle " << cycle;
    }
  }
}

TEST_F(WholeCanvasTest, AWideCanvasRunsSeveralStepsARefreshWhileTheyFit) {
  const struct {
    int16_t width;
    int32_t steps;
  } cases[] = {{400, 1}, {1000, 1}, {1249, 1}, {1920, 2}, {2560, 3}, {3840, 4}, {7680, 8}};
  for (const auto& c : cases) EXPECT_EQ(StepsPerRefresh(c.width), c.steps) << c.width;

  ScriptedEngine w(64, 800, 600, 36);
  w.FixSpot = true;
  w.GivenSpot = {32, 18};
  w.CountOf = [](ComplexPoint) -> int32_t { return 2; };
  w.StartZoom();
  // All four within an endless budget, only the one with its frame within
  // none.
  RefreshPace pace;
  EXPECT_EQ(pace.Run(w, 4, std::numeric_limits<double>::infinity()), 4);
  EXPECT_EQ(w.NextColumn, 10);
  EXPECT_EQ(pace.Run(w, 4, 0), 1);
  EXPECT_EQ(w.NextColumn, 12);
}

}  // namespace
