// A zoom engine for the engine tests: its own canvases, escape counts that a
// test scripts, a spot it may fix, and a record of what the engine asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
                                         int16_t screenHeight = 600) {
  return {side, screenWidth, screenHeight, TestPalette()};
}

class ScriptedWindow : public ZoomEngine {
 public:
  explicit ScriptedWindow(int16_t side, int16_t screenWidth = 800, int16_t screenHeight = 600)
      : ZoomEngine(TestSetup(side, screenWidth, screenHeight)) {
    MakeEngineCanvases(*this);
  }
  ~ScriptedWindow() override { ReleaseEngineCanvases(*this); }

  // Counts are taken from Script in order, then from CountOf when set, else
  // the real count under MaxIterations.
  std::vector<int16_t> Script;
  std::function<int16_t(ComplexPoint)> CountOf;
  // Every point counted, and the limit in force at that moment.
  std::vector<ComplexPoint> Points;
  std::vector<int16_t> Limits;

  int16_t EscapeCount(ComplexPoint point) override {
    Points.push_back(point);
    Limits.push_back(MaxIterations);
    if (scripted_ < Script.size()) return Script[scripted_++];
    if (CountOf) return CountOf(point);
    return ZoomEngine::EscapeCount(point);
  }

  bool FixSpot = false;
  POINT GivenSpot{};
  void FindSpot(HDC canvas, POINT& spot) override {
    if (FixSpot) {
      spot = GivenSpot;
    } else {
      ZoomEngine::FindSpot(canvas, spot);
    }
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
  size_t scripted_ = 0;
};

// The spot finder ends the program with exit code 0 when it gives up. Inside
// an ordinary test that would pass for success, so a test that ends the
// program exits with 1 instead; a death test that expects the end says so
// with AllowProgramEnd() first.
inline bool& ProgramEndIsFault() {
  static bool fault = false;
  return fault;
}
inline void AllowProgramEnd() { ProgramEndIsFault() = false; }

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
