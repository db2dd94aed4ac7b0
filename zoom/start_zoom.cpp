// The start of a zoom cycle: the finished image becomes the shown one, the
// limit follows its schedule, the spot is chosen, the view is halved around
// it, column 0 of the new image is computed, and the next canvas is
// pre-filled with a twofold enlargement of the region around the spot.
// Where the arithmetic can no longer tell the new image's pixels apart, the zoom
// starts over from the first image instead.
#include <initializer_list>

#include "zoom/zoom_engine.h"

namespace {

// The fixed limits 60, 75, ..., 135 of the first six cycles; tuning after.
constexpr int16_t kFirstLimit = 60;
constexpr int16_t kLimitStep = 15;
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
  w.SetFirstZoomState();
  if (w.OnStartOver) w.OnStartOver();
}

// `from`'s whole picture copied onto `to`.
void CopyCanvas(const ZoomEngine& w, HDC to, HDC from) {
  const HPALETTE previous = SelectPalette(to, w.DrawPalette, FALSE);
  RealizePalette(to);
  BitBlt(to, 0, 0, w.CanvasWidth, w.CanvasHeight, from, 0, 0, SRCCOPY);
  SelectPalette(to, previous, FALSE);
}

// The finished image becomes the shown one. The canvases trade bitmaps
// rather than copy one onto the other: the next canvas is drawn over whole
// before it is read again (the enlargement of the spot's region below), so
// what it holds meanwhile does not matter. A copy where they cannot trade.
void ShowFinishedImage(ZoomEngine& w) {
  const HBITMAP shown = SelectObject(w.CurrentCanvas, w.CurrentCanvasOldBitmap);
  const HBITMAP finished = shown ? SelectObject(w.NextCanvas, shown) : HBITMAP{};
  if (finished) {
    SelectObject(w.CurrentCanvas, finished);
    return;
  }
  if (shown) SelectObject(w.CurrentCanvas, shown);
  CopyCanvas(w, w.CurrentCanvas, w.NextCanvas);
}

}  // namespace

void ZoomEngine::StartZoom() {
  ShowFinishedImage(*this);

  NextColumn = 2;

  AutoTune = 1;
  if (ZoomCount < kScheduledCycles) {
    MaxIterations = static_cast<int16_t>(ZoomCount * kLimitStep + kFirstLimit);
    AutoTune = 0;
  }
  ++ZoomCount;

  SourceRect = {0, 0, CanvasWidth, CanvasHeight};
  ShownView = TargetView;

  if (!FindSpot(CurrentCanvas, Spot)) {
    // The image has run out of detail (a single colour, say). A zoom past
    // the first arithmetic starts over instead, unless it has just started
    // (over): the first image would only come back.
    if (!arithmetics_.AtFirst() && ZoomCount != FirstZoom.ZoomCount + 1) {
      StartOver(*this);
      StartZoom();
      return;
    }
    SpotNotFound = true;
    // Both canvases hold the finished image, as they would have by a copy.
    CopyCanvas(*this, NextCanvas, CurrentCanvas);
    if (OnNoSpot) OnNoSpot();
    return;
  }
  // The new image's column passes note their own peak.
  Peak = {};

  const PixelGrid shown = Target();
  PixelGrid grid = shown;
  const int16_t spotColumn = static_cast<int16_t>(Spot.x);
  const int16_t spotRow = static_cast<int16_t>(Spot.y);
  Arithmetic().HalveView(grid, CanvasWidth, CanvasHeight, spotColumn, spotRow);
  if (Arithmetic().TooFine(grid)) {
    // A first view already that deep is zoomed into once anyway: starting
    // over would only come back to it, for ever. With DeepMode the next
    // arithmetic of the set takes over instead, from the shown view halved
    // at its precision.
    const bool firstCycle = ZoomCount == FirstZoom.ZoomCount + 1;
    if (DeepMode && arithmetics_.HandOver(shown, CanvasWidth, CanvasHeight, spotColumn, spotRow,
                                          MaxIterations, grid)) {
      ShareCounts();
    } else if (!firstCycle) {
      StartOver(*this);
      StartZoom();
      return;
    }
  }
  SetTarget(grid);

  // Column 0 is only remembered; the first zoom step draws it. No tuning here.
  CountColumn(0, false);

  const HPALETTE previous = SelectPalette(NextCanvas, DrawPalette, FALSE);
  RealizePalette(NextCanvas);
  StretchBlt(NextCanvas, 0, 0, CanvasWidth, CanvasHeight, CurrentCanvas,
             Spot.x - CanvasWidth / 4, Spot.y - CanvasHeight / 4, CanvasWidth / 2,
             CanvasHeight / 2, SRCCOPY);
  SelectPalette(NextCanvas, previous, FALSE);
}
