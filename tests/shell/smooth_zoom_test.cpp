// The smooth presentation: its map of a cycle, the rate it zooms at through
// cycles and across their ends, its turn to a new spot, and its frames on
// the screen as the saver window shows them (what a headless shot writes):
// each one new, none of them 2x2 blocks, the cycle's end no jump. The stepped zoom (Smooth 0) is
// the rest of the suite's business, the model tests' above all.
#include "shell/smooth_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"
#include "platform/framework/input.h"
#include "platform/platform_state.h"
#include "platform/services/services.h"
#include "shell/saver_window.h"
#include "tests/shell/shell_scratch.h"
#include "tests/support/whole_file.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"

namespace {

// At progress 0 the canvas itself, at 1 the part the next image shows.
TEST(SmoothZoomMap, RunsFromTheWholeCanvasToTheNextImage) {
  const struct {
    int16_t width, height;
    int16_t spotX, spotY;
  } cases[] = {{600, 600, 300, 300}, {600, 600, 150, 449}, {1920, 1080, 500, 800},
               {999, 999, 700, 250}};
  for (const auto& c : cases) {
    ZoomEngine e(ZoomEngine::EngineSetup{c.width, c.width, c.height, HPALETTE{}, c.height});
    e.Spot = {c.spotX, c.spotY};
    for (bool rows : {false, true}) {
      const HalvingAxis axis = CycleHalving(e, rows);
      const AxisSampling start = SamplingAt(axis, 0);
      EXPECT_NEAR(start.Origin, 0, 1e-9);
      EXPECT_NEAR(start.Step, 1, 1e-12);
      const AxisSampling end = SamplingAt(axis, 1);
      const int length = rows ? c.height : c.width;
      for (double q : {0.0, 100.0, length - 1.0}) {
        EXPECT_NEAR(end.Origin + q * end.Step, axis.Map(q), 1e-9) << c.width << " " << rows;
      }
      // The next image is the engine's half around its spot.
      const int spot = rows ? c.spotY : c.spotX;
      EXPECT_NEAR(axis.Map(0), spot - length / 4.0, 2.0);
      EXPECT_NEAR(axis.Map(length - 1), spot + length / 4.0, 2.0);
    }
  }
}

// Where screen column 0 and the last one show the plane, refresh after
// refresh through two cycle ends: each refresh zooms by the same factor
// (within 5%), and where a cycle ends the screen's edges are where the old
// cycle's zoom, gone on to its end, would have put them (the zoom turns to
// the new spot, it does not jump).
TEST(SmoothZoomMap, ZoomsAtOneRateThroughCyclesAndTheirEnds) {
  for (const auto& size : {std::pair<int16_t, int16_t>{600, 600}, {1920, 1080}}) {
    SetScreenSize(size.first, size.second);
    ZoomEngine e(ZoomEngine::EngineSetup{size.first, size.first, size.second, BuildDrawPalette(),
                                         size.second});
    MakeEngineCanvases(e);
    DrawTargetView(e, 60);
    e.StartZoom();
    const int32_t cycle = (size.first - 1) / 2;
    const double rate = std::log(0.5) / cycle;  // of the width, per step
    const auto edges = [&](double progress, const HalvingAxis& axis, const ViewRect& view) {
      const AxisSampling x = SamplingAt(axis, progress);
      const long double step = (view.XHigh - view.XLow) / (e.CanvasWidth - 1);
      return std::pair<long double, long double>{
          view.XLow + step * x.Origin, view.XLow + step * (x.Origin + x.Step * (e.CanvasWidth - 1))};
    };
    std::pair<long double, long double> last{};
    int ends = 0;
    for (int k = 0; e.ZoomCount < 4; ++k) {
      const int16_t count = e.ZoomCount;
      const HalvingAxis axis = CycleHalving(e, false);
      const ViewRect shown = e.ShownView;
      e.StepWithoutFrame();
      const auto now = edges(CycleProgress(e), CycleHalving(e, false), e.ShownView);
      const long double width = now.second - now.first;
      if (e.ZoomCount != count) {
        ++ends;
        const auto gone = edges(1.0, axis, shown);
        const long double pixel = width / (e.CanvasWidth - 1);
        EXPECT_NEAR(static_cast<double>((gone.first - now.first) / pixel), 0, 1e-3);
        EXPECT_NEAR(static_cast<double>((gone.second - now.second) / pixel), 0, 1e-3);
      }
      if (k > 0) {
        const double zoom = std::log(static_cast<double>(width / (last.second - last.first)));
        ASSERT_NEAR(zoom / rate, 1, 0.05) << size.first << " step " << k;
      }
      last = now;
    }
    EXPECT_EQ(ends, 3);
    ReleaseEngineCanvases(e);
    DeleteDrawPalette(e.DrawPalette);
  }
}

// Where the middle of the screen shows the plane, refresh after refresh
// through three cycle ends, as the frames sample it: the pan's speed changes
// little from one refresh to the next, at a cycle's end too, where the
// zoom goes over from the old spot to the new one (in pixels of the picture
// shown then, on seeded paths).
TEST(SmoothZoomMap, ThePanTurnsToTheNewSpotWithoutAKink) {
  const auto worstChange = [](int16_t width, int16_t height, uint32_t seed) {
    UseSeedReadings(seed);
    SetScreenSize(width, height);
    ZoomEngine e(ZoomEngine::EngineSetup{width, width, height, BuildDrawPalette(), height});
    MakeEngineCanvases(e);
    DrawTargetView(e, 60);
    e.StartZoom();
    HalvingAxis before[2];
    bool follows = false;
    double pixel = 0, lastPan[2] = {}, worst = 0;
    long double lastMiddle[2] = {};
    for (int k = 0; e.ZoomCount < 4; ++k) {
      const int16_t count = e.ZoomCount;
      const HalvingAxis ending[2] = {CycleHalving(e, false), CycleHalving(e, true)};
      e.StepWithoutFrame();
      if (e.ZoomCount != count) {
        before[0] = ending[0];
        before[1] = ending[1];
        follows = true;
      }
      const double progress = CycleProgress(e);
      const ViewRect& view = e.ShownView;
      for (int axis = 0; axis < 2; ++axis) {
        const int length = axis ? e.CanvasHeight : e.CanvasWidth;
        const AxisSampling at =
            ShownSampling(CycleHalving(e, axis == 1), follows ? &before[axis] : nullptr, progress);
        const long double low = axis ? view.YLow : view.XLow;
        const long double step = ((axis ? view.YHigh : view.XHigh) - low) / (length - 1);
        const long double middle = low + step * (at.Origin + at.Step * (length - 1) / 2);
        if (axis == 0) pixel = static_cast<double>(step * at.Step);
        if (k > 0) {
          const double pan = static_cast<double>((middle - lastMiddle[axis]) / pixel);
          if (k > 1) worst = std::max(worst, std::abs(pan - lastPan[axis]));
          lastPan[axis] = pan;
        }
        lastMiddle[axis] = middle;
      }
    }
    ReleaseEngineCanvases(e);
    DeleteDrawPalette(e.DrawPalette);
    ResetPlatform();
    return worst;
  };
  // Turned on the spot these change by 0.06 to 0.65 of a pixel at once.
  for (const auto& size : {std::pair<int16_t, int16_t>{600, 600}, {1920, 1080}}) {
    for (const uint32_t seed : {1u, 7u, 1234u}) {
      EXPECT_LT(worstChange(size.first, size.second, seed), 0.05) << size.first << " " << seed;
    }
  }
}

// The saver window with Smooth 1 on a headless screen, from the real
// start picture.
class SmoothFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string start = ReadWholeFile(QUILL_START_BMP_PATH);
    WriteBytes(scratch_.SystemDirectory() + "/Start.bmp", Bytes(start.begin(), start.end()));
  }

  ScratchEnvironment scratch_;
};

struct Frame {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

// The canvas's part of the shown screen.
Frame CanvasOnScreen(const ZoomEngine& e) {
  Frame f;
  f.width = std::min<int>(e.CanvasWidth, e.ScreenWidth);
  f.height = std::min<int>(e.CanvasHeight, e.ScreenHeight);
  const int left = std::max(0, (e.ScreenWidth - e.CanvasWidth) / 2);
  const int top = std::max(0, (e.ScreenHeight - e.CanvasHeight) / 2);
  const uint32_t* shown = ShownScreenPixels();
  for (int y = 0; y < f.height; ++y) {
    const uint32_t* row = shown + static_cast<size_t>(top + y) * e.ScreenWidth + left;
    f.pixels.insert(f.pixels.end(), row, row + f.width);
  }
  return f;
}

// Mean absolute difference per channel.
double Difference(const Frame& a, const Frame& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      sum += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                      static_cast<int>((b.pixels[i] >> shift) & 0xFF));
    }
  }
  return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

// Of the columns that are not one colour top to bottom, the part equal to
// the column right of them: about half of them in 2x2 blocks.
double SameColumns(const Frame& f) {
  const auto column = [&](int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; };
  int same = 0, counted = 0;
  for (int x = 0; x + 1 < f.width; ++x) {
    bool flat = true, equal = true;
    for (int y = 0; y < f.height && (flat || equal); ++y) {
      flat = flat && column(x, y) == column(x, 0);
      equal = equal && column(x, y) == column(x + 1, y);
    }
    if (flat) continue;
    ++counted;
    same += equal;
  }
  return counted ? static_cast<double>(same) / counted : 0;
}

// Refreshes around the end of the second cycle (the first from a computed
// image to a computed one): every frame new, no blocks, and the frame
// difference at the cycle's end no more than 1.5 times that of its
// neighbours.
TEST_F(SmoothFramesTest, EveryRefreshMovesOnWithoutBlocksOrAJumpAtTheCycleEnd) {
  const struct {
    const char* side;
    int width, height;
  } screens[] = {{"600", 800, 600}, {"-1", 1920, 1080}, {"-1", 3840, 2160}};
  constexpr int kAround = 24;  // refreshes each side of the cycle's end
  for (const auto& s : screens) {
    ResetPlatform();
    SetScreenSize(s.width, s.height);
    InputSetCursorPosition(s.width / 2, s.height / 2);
    scratch_.SetSide(s.side);
    RunSettings settings = StoredSettings();
    settings.Smooth = true;
    auto* w = new SaverWindow(nullptr, "Quillfathom", settings);
    w->PrepareWindow();
    PAINTSTRUCT paint{};
    w->PaintWindow(HDC{}, paint);
    ZoomEngine& e = w->Engine();
    // Unseen to shortly before the second cycle's end: the frames are
    // drawn from the engine as it stands.
    const int32_t perRefresh = StepsPerRefresh(e.CanvasWidth);
    while (e.ZoomCount < 2 || e.NextColumn + 2 * perRefresh * (kAround + 1) < e.CanvasWidth) {
      e.StepWithoutFrame();
    }
    std::vector<Frame> frames;
    int end = -1;
    for (int k = 0; k < 2 * kAround; ++k) {
      const int16_t cycle = e.ZoomCount;
      w->ZoomStep();
      if (e.ZoomCount != cycle) end = k;
      frames.push_back(CanvasOnScreen(e));
    }
    ASSERT_GT(end, 2) << s.width;
    ASSERT_LT(end, 2 * kAround - 3) << s.width;
    std::vector<double> differences{0};
    for (size_t k = 0; k < frames.size(); ++k) {
      EXPECT_LT(SameColumns(frames[k]), 0.05) << s.width << " refresh " << k;
      if (k == 0) continue;
      differences.push_back(Difference(frames[k], frames[k - 1]));
      EXPECT_GT(differences.back(), 0) << s.width << " refresh " << k << " shows nothing new";
    }
    double nearEnd = 0, beside = 0;
    for (int k = 1; k < static_cast<int>(differences.size()); ++k) {
      (std::abs(k - end) <= 2 ? nearEnd : beside) =
          std::max(std::abs(k - end) <= 2 ? nearEnd : beside, differences[static_cast<size_t>(k)]);
    }
    EXPECT_LE(nearEnd, 1.5 * beside) << s.width << ": the cycle's end jumps";
    RecordProperty("difference_at_end_" + std::to_string(s.width), std::to_string(nearEnd));
    RecordProperty("difference_beside_" + std::to_string(s.width), std::to_string(beside));
    w->Teardown(true);
  }
}

}  // namespace
