// The start of a zoom cycle: the finished image becomes the shown one, the
// limit follows its schedule, the spot is chosen, the view is halved around
// it, column 0 of the new image is computed, and the next canvas is
// pre-filled with a twofold enlargement of the region around the spot.
// Where 80 bits can no longer tell the new image's pixels apart, the zoom
// starts over from the first image instead.
#include <cmath>
#include <initializer_list>

#include "zoom/zoom_engine.h"

namespace {

// The fixed limits 60, 75, ..., 135 of the first six cycles; tuning after.
constexpr int16_t kFirstLimit = 60;
constexpr int16_t kLimitStep = 15;
// Pixel steps of fewer units in the last place than this no longer give
// distinct pixels: the image would turn into a few flat blocks.
constexpr long double kSmallestStepInUnits = 4;

long double UnitInLastPlace(long double m) {
  return std::nextafter(m, HUGE_VALL) - m;
}

bool TooFine(long double step, long double low, long double high) {
  const long double m = std::fmax(std::fabs(low), std::fabs(high));
  return step < kSmallestStepInUnits * UnitInLastPlace(m);
}

// Both canvases get the first image back and the zoom the state the engine
// was made with. The narrowing toggles, the column buffers and the random
// sequence go on as they are.
void StartOver(ZoomEngine& w) {
  for (HDC canvas : {w.CurrentCanvas, w.NextCanvas}) {
    const HPALETTE previous = SelectPalette(canvas, w.DrawPalette, FALSE);
    RealizePalette(canvas);
    BitBlt(canvas, 0, 0, w.CanvasWidth, w.CanvasHeight, w.StartCanvas, 0, 0, SRCCOPY);
    SelectPalette(canvas, previous, FALSE);
  }
  w.Deep.Leave();
  w.SetFirstZoomState();
}

// The deep target's nearest 80-bit bounds and steps, for whatever reads
// them between steps.
void UseDeepTarget(ZoomEngine& w) {
  w.TargetView = NearestViewRect(w.Deep.Target);
  w.StepX = w.Deep.StepX;
  w.StepY = w.Deep.StepY;
}

}  // namespace

void ZoomEngine::StartZoom() {
  HPALETTE previous = SelectPalette(CurrentCanvas, DrawPalette, FALSE);
  RealizePalette(CurrentCanvas);
  BitBlt(CurrentCanvas, 0, 0, CanvasWidth, CanvasHeight, NextCanvas, 0, 0, SRCCOPY);
  SelectPalette(CurrentCanvas, previous, FALSE);

  NextColumn = 2;

  AutoTune = 1;
  if (ZoomCount < kScheduledCycles) {
    MaxIterations = static_cast<int16_t>(ZoomCount * kLimitStep + kFirstLimit);
    AutoTune = 0;
  }
  ++ZoomCount;

  SourceRect = {0, 0, CanvasWidth, CanvasHeight};
  ShownView = TargetView;

  SpotMissing = false;
  FindSpot(CurrentCanvas, Spot);
  if (SpotMissing) {
    StartOver(*this);
    StartZoom();
    return;
  }

  const int16_t halfWidth = static_cast<int16_t>(CanvasWidth / 2);
  const int16_t halfHeight = static_cast<int16_t>(CanvasHeight / 2);
  if (Deep.Active()) {
    if (!Deep.Halve(Spot.x, Spot.y)) {
      StartOver(*this);
      StartZoom();
      return;
    }
    UseDeepTarget(*this);
  } else {
    PixelRectToView(Spot.y, Spot.x, halfWidth, halfHeight, TargetView, TargetView);
    StepX = (TargetView.XHigh - TargetView.XLow) / (CanvasWidth - 1);
    StepY = (TargetView.YHigh - TargetView.YLow) / (CanvasHeight - 1);
    // A first view already that deep is zoomed into once anyway: starting
    // over would only come back to it, for ever. The deep zoom takes over
    // at once.
    const bool firstCycle = ZoomCount == FirstZoom.ZoomCount + 1;
    if ((DeepMode || !firstCycle) && (TooFine(StepX, TargetView.XLow, TargetView.XHigh) ||
                                      TooFine(StepY, TargetView.YLow, TargetView.YHigh))) {
      if (!DeepMode) {
        StartOver(*this);
        StartZoom();
        return;
      }
      Deep.Enter(ShownView, Spot.x, Spot.y, CanvasWidth, MaxIterations);
      UseDeepTarget(*this);
    }
  }

  // Column 0 is only remembered; the first zoom step draws it. No tuning here.
  if (Deep.Active()) {
    CountDeepColumn(0, false);
  } else {
    CountColumn(TargetView.XLow, false);
  }

  previous = SelectPalette(NextCanvas, DrawPalette, FALSE);
  RealizePalette(NextCanvas);
  StretchBlt(NextCanvas, 0, 0, CanvasWidth, CanvasHeight, CurrentCanvas,
             Spot.x - CanvasWidth / 4, Spot.y - CanvasHeight / 4, halfWidth, halfHeight, SRCCOPY);
  SelectPalette(NextCanvas, previous, FALSE);
}
