// The zoom past the end of 80 bits, on views of real seeded paths saved at
// 1e-20 ... 1e-300 (the last with the linear start): every count the column
// passes make is the count of the full-precision loop (core/reference_count.h)
// at the engine's view; F5 saves a file that brings that view back; a spot
// search that fails in a deep cycle starts the zoom over instead of ending
// it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "export/saved_view.h"
#include "export/view_on_screen.h"
#include "platform/platform_state.h"
#include "platform/services/services.h"
#include "core/reference_count.h"
#include "tests/support/deep_of.h"
#include "tests/support/temp_folder.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"
#include "zoom/zoom_engine.h"

namespace {

constexpr int16_t kSide = 200;

SavedView PathView(const std::string& name) {
  SavedView saved;
  std::string message;
  EXPECT_TRUE(SavedViewFiles().Read(std::string(QUILL_DEEP_VIEWS) + "/" + name, saved, message))
      << message;
  return saved;
}

class DeepZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    SetScreenSize(kSide, kSide);
    palette_ = BuildDrawPalette();
  }
  void TearDown() override { DeleteDrawPalette(palette_); }

  // An engine at `saved`'s view, its first image drawn, the first cycle begun.
  struct Engine {
    Engine(const SavedView& saved, HPALETTE palette) : e({kSide, kSide, kSide, palette}) {
      MakeEngineCanvases(e);
      e.DeepMode = 1;
      EXPECT_TRUE(saved.Deep);
      const DeepView view = saved.Deep.value_or(DeepView{});
      e.StartFromDeepView(DeepViewForSize(view, saved.Width, saved.Height, kSide, kSide),
                          saved.Iterations);
      DrawTargetView(e, e.MaxIterations);
      UseSeedReadings(1);
      e.StartZoom();
      // The first image, now on CurrentCanvas, for a start-over to go back to.
      const HDC screen = GetDC(HWND{});
      KeepStartCanvas(e, screen);
      ReleaseDC(HWND{}, screen);
    }
    ~Engine() { ReleaseEngineCanvases(e); }
    ZoomEngine e;
  };

  HPALETTE palette_{};
};

TEST_F(DeepZoom, ColumnCountsAreTheFullPrecisionOnes) {
  for (const char* name : {"seed1_1e-20.TVR", "seed1_1e-50.TVR", "seed1_1e-100.TVR",
                           "seed1_1e-200.TVR", "seed2_1e-300.TVR"}) {
    Engine engine(PathView(name), palette_);
    ZoomEngine& e = engine.e;
    ASSERT_NE(DeepOf(e), nullptr) << name;
    // The columns of one tuned-limit stretch: no tuning in between, so that
    // each column is counted under the limit it is judged by.
    e.AutoTune = 0;
    const mpfr_prec_t bits = BitsForStep(std::fmin(e.StepX, e.StepY));
    int same = 0, all = 0;
    for (int step = 0; step < 8; ++step) {
      const int16_t column = static_cast<int16_t>(step == 0 ? 0 : e.NextColumn - 2);
      for (int row = 0; row < kSide; row += 2) {
        const int32_t truth = ReferenceCount(DeepOf(e)->Target(), kSide, kSide, column, row,
                                             e.MaxIterations, bits);
        ++all;
        same += e.ColumnColors[static_cast<size_t>(row / 2)] == PaletteIndex(truth, e.MaxIterations);
      }
      e.ZoomStep();
    }
    EXPECT_GE(same, all * 995 / 1000) << name << ": " << all - same << " of " << all << " differ";
  }
}

TEST_F(DeepZoom, SavedViewComesBackWithinAThousandthOfAStep) {
  Engine engine(PathView("seed1_1e-100.TVR"), palette_);
  ZoomEngine& e = engine.e;
  // Half a cycle on: the screen shows part of the shown image.
  for (int step = 0; step < kSide / 4; ++step) e.ZoomStep();
  const TempFolder folder("quill-deep-zoom");
  const std::string path = folder.File("QFath01.TVR");
  SavedViewFiles().Write(path, ViewOnScreen(e));
  SavedView saved;
  std::string message;
  ASSERT_TRUE(SavedViewFiles().Read(path, saved, message)) << message;
  ASSERT_TRUE(saved.Deep);
  const DeepView& back = *saved.Deep;
  // The screen's view: the shown view narrowed to SourceRect.
  DeepView screen = DeepOf(e)->Shown();
  const RECT& s = e.SourceRect;
  const int16_t w = static_cast<int16_t>(s.right - s.left), h = static_cast<int16_t>(s.bottom - s.top);
  DeepPixelRectToView(kSide, kSide, h / 2 + s.top, w / 2 + s.left, w, h, screen);
  const long double step = screen.SpanX / (kSide - 1);
  EXPECT_LT(std::fabs(Difference(back.CentreX, screen.CentreX)), step / 1000);
  EXPECT_LT(std::fabs(Difference(back.CentreY, screen.CentreY)), step / 1000);
  EXPECT_EQ(back.SpanX, screen.SpanX);
  EXPECT_LT(screen.SpanX, DeepOf(e)->Shown().SpanX);
}

TEST_F(DeepZoom, AFailedSpotSearchStartsOver) {
  Engine engine(PathView("seed1_1e-50.TVR"), palette_);
  ZoomEngine& e = engine.e;
  // Past the first cycle, with an image of one colour to search.
  while (e.ZoomCount < kScheduledCycles + 2) e.ZoomStep();
  ASSERT_NE(DeepOf(e), nullptr);
  const long double span = DeepOf(e)->Target().SpanX;
  HPALETTE previous = SelectPalette(e.NextCanvas, e.DrawPalette, FALSE);
  RealizePalette(e.NextCanvas);
  for (int16_t y = 0; y < kSide; ++y) {
    for (int16_t x = 0; x < kSide; ++x) SetPixel(e.NextCanvas, x, y, PALETTEINDEX(7));
  }
  SelectPalette(e.NextCanvas, previous, FALSE);
  e.StartZoom();
  // Back at the first view (a deep one here), its first cycle begun.
  EXPECT_EQ(e.ZoomCount, kScheduledCycles + 1);
  ASSERT_NE(DeepOf(e), nullptr);
  EXPECT_GT(DeepOf(e)->Target().SpanX, span);
}

// At the end of the long double range the zoom starts over, from the first
// view; a first view that deep is zoomed into once first, as an 80-bit one
// is at the end of 80 bits.
TEST_F(DeepZoom, TheEndOfTheLongDoubleRangeStartsOver) {
  struct CentreSpot : ZoomEngine {
    using ZoomEngine::ZoomEngine;
    bool FindSpot(HDC, POINT& spot) override {
      spot = {static_cast<int16_t>(CanvasWidth / 2), static_cast<int16_t>(CanvasHeight / 2)};
      return true;
    }
  } e({kSide, kSide, kSide, palette_});
  MakeEngineCanvases(e);
  e.DeepMode = 1;
  const SavedView saved = PathView("seed1_1e-20.TVR");
  ASSERT_TRUE(saved.Deep);
  DeepView view = *saved.Deep;
  view.SpanX = view.SpanY = 3 * kSmallestDeepSpan;
  e.StartFromDeepView(view, 100);
  DrawTargetView(e, e.MaxIterations);
  e.StartZoom();
  ASSERT_NE(DeepOf(e), nullptr);
  EXPECT_EQ(DeepOf(e)->Target().SpanX, view.SpanX / 2);
  const int16_t first = e.ZoomCount;
  // One cycle of steps; the last starts the next cycle, which would halve
  // below the range: the first began again instead.
  for (int step = 0; step < (kSide - 1) / 2; ++step) e.ZoomStep();
  EXPECT_EQ(e.ZoomCount, first);
  EXPECT_EQ(DeepOf(e)->Target().SpanX, view.SpanX / 2);
  ReleaseEngineCanvases(e);
}

}  // namespace
