// One idle slice of the zoom: the shown part of the current image narrows by
// one pixel step towards the spot and is stretched onto the screen, while the
// next image gets one more column pair. Only the even rows of the even
// columns are always computed; every other pixel is copied or averaged from
// its computed neighbours where they agree, and computed only where they do
// not. All state lives in the engine; nothing is allocated.
#include <cstring>

#include "zoom/pair_rule.h"
#include "zoom/zoom_engine.h"

namespace {

// Moves the edge farther from the spot one pixel towards it; once the spot is
// in the middle, both edges move together on every second call.
void NarrowTowards(int16_t spot, int16_t& low, int16_t& high, BYTE& phase) {
  const int16_t toLow = static_cast<int16_t>(spot - low);
  const int16_t toHigh = static_cast<int16_t>(high - spot);
  if (toLow > toHigh) {
    ++low;
  } else if (toLow < toHigh) {
    --high;
  } else if (phase) {
    ++low;
    --high;
    phase = 0;
  } else {
    phase = 1;
  }
}

}  // namespace

// A canvas larger than the screen gets negative offsets and is cut at the
// screen's edges.
void ZoomEngine::StretchSourceRect(HDC screen) {
  StretchBlt(screen, static_cast<int16_t>((ScreenWidth - CanvasWidth) / 2),
             static_cast<int16_t>((ScreenHeight - CanvasHeight) / 2), CanvasWidth, CanvasHeight,
             CurrentCanvas, SourceRect.left, SourceRect.top,
             static_cast<int16_t>(SourceRect.right - SourceRect.left),
             static_cast<int16_t>(SourceRect.bottom - SourceRect.top), SRCCOPY);
}

void ZoomEngine::ZoomStep() {
  NarrowTowards(Spot.x, SourceRect.left, SourceRect.right, ShrinkPhaseX);
  NarrowTowards(Spot.y, SourceRect.top, SourceRect.bottom, ShrinkPhaseY);

  HDC screen = GetDC(HWND{});
  HPALETTE previous = SelectPalette(screen, DrawPalette, FALSE);
  RealizePalette(screen);
  StretchSourceRect(screen);
  SelectPalette(screen, previous, FALSE);
  ReleaseDC(HWND{}, screen);

  // Column pass: column X at its even rows, into ColumnColors.
  const int16_t x = NextColumn;
  std::memcpy(PrevColumnColors, ColumnColors, sizeof ColumnColors);
  const bool deep = Deep.Active();
  if (deep) {
    Deep.Slice();
    CountDeepColumn(x, true);
  } else {
    CountColumn(PixelRe(x, StepX, TargetView), true);
  }

  // Fill pass: columns X - 2 and X - 1 from the two buffers. Column X itself
  // is drawn by the next call as its column X - 2.
  previous = SelectPalette(NextCanvas, DrawPalette, FALSE);
  RealizePalette(NextCanvas);
  const int16_t left = static_cast<int16_t>(x - 2);
  const int16_t middle = static_cast<int16_t>(x - 1);
  auto put = [&](int16_t column, int16_t row, int value) {
    SetPixel(NextCanvas, column, row, PALETTEINDEX(static_cast<WORD>(value)));
  };
  // With the engine's own count, a pixel to compute waits for the next one
  // and the two are counted together. Each pixel is written once in a pass,
  // so writing the waiting one late leaves the canvas the same; the indices
  // are still asked for in the pixels' order.
  const bool paired = !deep && UsesOwnEscapeCount();
  bool waiting = false;
  int16_t waitingColumn = 0;
  int16_t waitingRow = 0;
  ComplexPoint waitingPixel{};
  auto fill = [&](int16_t column, int16_t row, BYTE p, BYTE q) {
    const int value = PairValue(p, q);
    if (value != kComputePixel) {
      put(column, row, value);
      return;
    }
    if (deep) {
      put(column, row, Deep.Index(Deep.Count(column, row)));
      return;
    }
    ComplexPoint pixel;
    SetComplexPoint(pixel, PixelRe(column, StepX, TargetView), PixelIm(row, StepY, TargetView));
    if (!paired) {
      put(column, row, ColorIndex(EscapeCount(pixel)));
    } else if (!waiting) {
      waiting = true;
      waitingColumn = column;
      waitingRow = row;
      waitingPixel = pixel;
    } else {
      const CountPair counts = EscapeCountPairWithLimit(waitingPixel, pixel, MaxIterations);
      put(waitingColumn, waitingRow, ColorIndex(counts.First));
      put(column, row, ColorIndex(counts.Second));
      waiting = false;
    }
  };
  for (int16_t y = 0; y < CanvasHeight; y = static_cast<int16_t>(y + 2)) {
    const int i = y / 2;
    const BYTE p = PrevColumnColors[i];
    const int16_t below = static_cast<int16_t>(y + 1);
    put(left, y, p);
    fill(middle, y, p, ColumnColors[i]);
    // Judged against the diagonal neighbours (X - 2, y) and (X, y + 2).
    fill(middle, below, p, ColumnColors[i + 1]);
    fill(left, below, p, PrevColumnColors[i + 1]);
  }
  if (waiting) put(waitingColumn, waitingRow, ColorIndex(EscapeCount(waitingPixel)));
  SelectPalette(NextCanvas, previous, FALSE);

  NextColumn = static_cast<int16_t>(NextColumn + 2);
  if (NextColumn >= CanvasWidth) StartZoom();
}
