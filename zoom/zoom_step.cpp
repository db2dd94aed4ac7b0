// One idle slice of the zoom: the shown part of the current image narrows by
// one pixel step towards the spot and is stretched onto the screen, while the
// next image gets one more column pair. Only the even rows of the even
// columns are always computed; every other pixel is copied or averaged from
// its computed neighbours where they agree, and computed only where they do
// not. A step is counted (CountStep, no device call: it may run on a thread
// of its own) and then drawn (DrawStep). All state lives in the engine;
// nothing is allocated.
#include <algorithm>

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

// A canvas larger than its part of the screen gets negative offsets and is
// cut at that part's edges, so that it never reaches a neighbour monitor.
void ZoomEngine::StretchSourceRect(HDC screen) {
  IntersectClipRect(screen, ScreenLeft, ScreenTop, ScreenLeft + ScreenWidth,
                    ScreenTop + ScreenHeight);
  StretchBlt(screen, static_cast<int16_t>(ScreenLeft + (ScreenWidth - CanvasWidth) / 2),
             static_cast<int16_t>(ScreenTop + (ScreenHeight - CanvasHeight) / 2), CanvasWidth,
             CanvasHeight, CurrentCanvas, SourceRect.left, SourceRect.top,
             static_cast<int16_t>(SourceRect.right - SourceRect.left),
             static_cast<int16_t>(SourceRect.bottom - SourceRect.top), SRCCOPY);
  SelectClipRgn(screen, HRGN{});
}

void ZoomEngine::ZoomStep() { Step(true); }

void ZoomEngine::StepWithoutFrame() { Step(false); }

void ZoomEngine::Step(bool showFrame) {
  CountStep();
  DrawStep(showFrame);
}

void ZoomEngine::CountStep() {
  // With no spot to zoom into the zoom stands still.
  counted_ = !SpotNotFound;
  if (!counted_) return;
  NarrowTowards(Spot.x, SourceRect.left, SourceRect.right, ShrinkPhaseX);
  // Step k of the cycle has narrowed the rows k H / W times in all; on a
  // square canvas once a step.
  const int32_t step = NextColumn / 2;
  const int32_t rowSteps =
      step * CanvasHeight / CanvasWidth - (step - 1) * CanvasHeight / CanvasWidth;
  for (int32_t n = 0; n < rowSteps; ++n) {
    NarrowTowards(Spot.y, SourceRect.top, SourceRect.bottom, ShrinkPhaseY);
  }

  // Column pass: column X at its even rows, into ColumnColors.
  const int16_t x = NextColumn;
  std::copy(ColumnColors.begin(), ColumnColors.end(), PrevColumnColors.begin());
  Arithmetic().WorkAhead();
  CountColumn(x, true);

  // Fill pass: columns X - 2 and X - 1 from the two buffers, into the
  // staged columns that DrawStep puts on NextCanvas. Column X itself is
  // drawn by the next step as its column X - 2. The pixels to compute are
  // listed in their order and counted in one call after the pass; each
  // pixel is written once, so writing them late leaves the canvas the same.
  const int16_t left = static_cast<int16_t>(x - 2);
  const size_t rows = staged_.size() / 2;
  auto put = [&](int32_t column, int32_t row, int value) {
    staged_[(column == left ? 0 : rows) + static_cast<size_t>(row)] = static_cast<BYTE>(value);
  };
  const int16_t middle = static_cast<int16_t>(x - 1);
  int32_t pending = 0;
  auto fill = [&](int16_t column, int16_t row, BYTE p, BYTE q) {
    const int value = PairValue(p, q);
    if (value != kComputePixel) {
      put(column, row, value);
    } else {
      pending_[static_cast<size_t>(pending++)] = {column, row};
    }
  };
  for (int16_t y = 0; y < CanvasHeight; y = static_cast<int16_t>(y + 2)) {
    const size_t i = static_cast<size_t>(y / 2);
    const BYTE p = PrevColumnColors[i];
    const int16_t below = static_cast<int16_t>(y + 1);
    put(left, y, p);
    fill(middle, y, p, ColumnColors[i]);
    // Judged against the diagonal neighbours (X - 2, y) and (X, y + 2).
    fill(middle, below, p, ColumnColors[i + 1]);
    fill(left, below, p, PrevColumnColors[i + 1]);
  }
  if (pending > 0) {
    CountPixels(Target(), pending_.data(), pending, counts_.data());
    for (int32_t k = 0; k < pending; ++k) {
      const PixelAt& pixel = pending_[static_cast<size_t>(k)];
      put(pixel.Column, pixel.Row, ColorIndex(counts_[static_cast<size_t>(k)]));
    }
  }
}

void ZoomEngine::DrawStep(bool showFrame) {
  if (!counted_) return;
  counted_ = false;
  if (showFrame) {
    HDC screen = GetDC(HWND{});
    const HPALETTE shown = SelectPalette(screen, DrawPalette, FALSE);
    RealizePalette(screen);
    StretchSourceRect(screen);
    SelectPalette(screen, shown, FALSE);
    ReleaseDC(HWND{}, screen);
  }

  // The staged columns X - 2 and X - 1 onto NextCanvas (column -1 of the
  // cycle's first step lies off it, as do the rows below an odd height).
  const HPALETTE previous = SelectPalette(NextCanvas, DrawPalette, FALSE);
  RealizePalette(NextCanvas);
  const size_t rows = staged_.size() / 2;
  for (int16_t column = static_cast<int16_t>(NextColumn - 2), half = 0; half < 2; ++column, ++half) {
    SetPixelColumn(NextCanvas, column, 0, staged_.data() + (half == 0 ? 0 : rows), CanvasHeight);
  }
  SelectPalette(NextCanvas, previous, FALSE);

  NextColumn = static_cast<int16_t>(NextColumn + 2);
  if (NextColumn >= CanvasWidth) StartZoom();
}
