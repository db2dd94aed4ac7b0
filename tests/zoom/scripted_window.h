// A SaverWindow for the engine tests: its own canvases, escape counts that a
// test scripts, a spot it may fix, and a record of what the engine asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/palette.h"
#include "platform/device/gdi.h"
#include "platform/platform_state.h"
#include "zoom/engine_canvases.h"
#include "zoom/saver_window.h"

class ScriptedWindow : public SaverWindow {
 public:
  explicit ScriptedWindow(int16_t side, int16_t screenWidth = 800, int16_t screenHeight = 600)
      : SaverWindow(EngineSetup{side, screenWidth, screenHeight}) {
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
    return SaverWindow::EscapeCount(point);
  }

  bool FixSpot = false;
  POINT GivenSpot{};
  void FindSpot(HDC canvas, POINT& spot) override {
    if (FixSpot) {
      spot = GivenSpot;
    } else {
      SaverWindow::FindSpot(canvas, spot);
    }
  }

  // With RealStartZoom false a cycle's end is only recorded.
  bool RealStartZoom = true;
  int StartZoomCalls = 0;
  RECT SourceRectAtStartZoom{};
  void StartZoom() override {
    ++StartZoomCalls;
    SourceRectAtStartZoom = SourceRect;
    if (RealStartZoom) SaverWindow::StartZoom();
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
    BuildDrawPalette();
  }
  void TearDown() override {
    DeleteDrawPalette();
    ProgramEndIsFault() = false;
  }
};

inline UINT IndexAt(HDC canvas, int x, int y) {
  return GetNearestPaletteIndex(DrawPalette, GetPixel(canvas, x, y));
}

// Test drawing goes through DrawPalette like the engine's, so any index
// 0 ... 255 can be written.
template <class Draw>
void DrawWithPalette(HDC canvas, Draw draw) {
  HPALETTE previous = SelectPalette(canvas, DrawPalette, FALSE);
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
