// A zoom engine for the engine tests: its own canvases, escape counts that a
// test scripts, a spot it may fix, and a record of what the engine asked for.
// Its counts go one pixel at a time through an arithmetic of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/platform_state.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"
#include "zoom/zoom_engine.h"

// The drawing palette of the running engine test (EngineTest makes it).
inline HPALETTE& TestPalette() {
  static HPALETTE palette{};
  return palette;
}

inline ZoomEngine::EngineSetup TestSetup(int16_t side, int16_t screenWidth = 800,
                                         int16_t screenHeight = 600, int16_t height = 0) {
  return {side, screenWidth, screenHeight, TestPalette(), height};
}

// Counts one pixel at a time through a function of the test's.
class OneByOneArithmetic final : public ExactArithmetic {
 public:
  explicit OneByOneArithmetic(std::function<int32_t(ComplexPoint, int32_t)> count)
      : count_(std::move(count)) {}
  int32_t CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit, bool stopAtLimit,
                    int32_t* counts) const override {
    for (int32_t k = 0; k < line.Count; ++k) {
      counts[k] = count_(PixelPoint(grid, line.Column + k * line.ColumnStep,
                                    line.Row + k * line.RowStep),
                         limit);
      if (stopAtLimit && counts[k] == limit) return k + 1;
    }
    return line.Count;
  }
  void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n, int32_t limit,
                   int32_t* counts) const override {
    for (int32_t k = 0; k < n; ++k) {
      counts[k] = count_(PixelPoint(grid, pixels[k].Column, pixels[k].Row), limit);
    }
  }
  // A script is read in the order of the counts.
  bool SharesCounts(int32_t) const override { return false; }

 private:
  std::function<int32_t(ComplexPoint, int32_t)> count_;
};

class ScriptedEngine : public ZoomEngine {
 public:
  explicit ScriptedEngine(int16_t side, int16_t screenWidth = 800, int16_t screenHeight = 600,
                          int16_t height = 0)
      : ZoomEngine(TestSetup(side, screenWidth, screenHeight, height)) {
    MakeEngineCanvases(*this);
    UseArithmetic(counter_);
  }
  ~ScriptedEngine() override { ReleaseEngineCanvases(*this); }

  // Counts are taken from Script in order, then from CountOf when set, else
  // the real count under the limit asked for.
  std::vector<int16_t> Script;
  std::function<int32_t(ComplexPoint)> CountOf;
  // Every point counted, and the limit it was counted under.
  std::vector<ComplexPoint> Points;
  std::vector<int32_t> Limits;

  bool FixSpot = false;
  POINT GivenSpot{};
  bool FindSpot(HDC canvas, POINT& spot) override {
    if (FixSpot) {
      spot = GivenSpot;
      return true;
    }
    return ZoomEngine::FindSpot(canvas, spot);
  }

  // With RealStartZoom false a cycle's end is only recorded.
  bool RealStartZoom = true;
  int StartZoomCalls = 0;
  RECT SourceRectAtStartZoom{};
  void StartZoom() override {
    ++StartZoomCalls;
    SourceRectAtStartZoom = SourceRect;
    if (RealStartZoom) ZoomEngine::StartZoom();
  }

 private:
  int32_t Count(ComplexPoint point, int32_t limit) {
    Points.push_back(point);
    Limits.push_back(limit);
    if (scripted_ < Script.size()) return Script[scripted_++];
    if (CountOf) return CountOf(point);
    return EscapeCountWithLimit(point, static_cast<int16_t>(limit));
  }
  size_t scripted_ = 0;
  OneByOneArithmetic counter_{
      [this](ComplexPoint point, int32_t limit) { return Count(point, limit); }};
};

// The engine never ends the program itself (it reports, the owner
// decides): an end inside an engine test, which would pass for success, is
// made a failure.
inline bool& ProgramEndIsFault() {
  static bool fault = false;
  return fault;
}

// The screen and the drawing palette every engine test needs.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool guarded = std::atexit([] {
      if (ProgramEndIsFault()) {
        std::fputs("the program ended inside a test\n", stderr);
        std::_Exit(1);
      }
    }) == 0;
    (void)guarded;
    ProgramEndIsFault() = true;
    ResetPlatform();
    SetScreenSize(800, 600);
    TestPalette() = BuildDrawPalette();
  }
  void TearDown() override {
    DeleteDrawPalette(TestPalette());
    ProgramEndIsFault() = false;
  }
};

inline UINT IndexAt(HDC canvas, int x, int y) {
  return GetNearestPaletteIndex(TestPalette(), GetPixel(canvas, x, y));
}

// Test drawing goes through the palette like the engine's, so any index
// 0 ... 255 can be written.
template <class Draw>
void DrawWithPalette(HDC canvas, Draw draw) {
  HPALETTE previous = SelectPalette(canvas, TestPalette(), FALSE);
  RealizePalette(canvas);
  draw();
  SelectPalette(canvas, previous, FALSE);
}

inline void PutIndex(HDC canvas, int x, int y, BYTE index) {
  DrawWithPalette(canvas, [&] { SetPixel(canvas, x, y, PALETTEINDEX(index)); });
}

inline void FillCanvas(HDC canvas, int side, BYTE index) {
  DrawWithPalette(canvas, [&] {
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) SetPixel(canvas, x, y, PALETTEINDEX(index));
  });
}
