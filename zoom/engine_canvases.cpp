// The zoom engine's canvases: made and released one at a time by the saver
// window, both at once when the engine runs without it.
#include "zoom/engine_canvases.h"

HDC MakeCanvas(HDC screen, int16_t width, int16_t height, HBITMAP& displaced) {
  HDC canvas = CreateCompatibleDC(screen);
  displaced = SelectObject(canvas, CreateCompatibleBitmap(screen, width, height));
  return canvas;
}

void ReleaseCanvas(HDC& canvas, HBITMAP displaced) {
  if (!canvas) return;
  DeleteObject(SelectObject(canvas, displaced));
  DeleteDC(canvas);
  canvas = HDC{};
}

void MakeEngineCanvases(ZoomEngine& window) {
  HDC screen = GetDC(HWND{});
  window.CurrentCanvas =
      MakeCanvas(screen, window.CanvasWidth, window.CanvasHeight, window.CurrentCanvasOldBitmap);
  window.NextCanvas =
      MakeCanvas(screen, window.CanvasWidth, window.CanvasHeight, window.NextCanvasOldBitmap);
  ReleaseDC(HWND{}, screen);
}

void KeepStartCanvas(ZoomEngine& window, HDC screen) {
  window.StartCanvas =
      MakeCanvas(screen, window.CanvasWidth, window.CanvasHeight, window.StartCanvasOldBitmap);
  const HPALETTE previous = SelectPalette(window.StartCanvas, window.DrawPalette, FALSE);
  RealizePalette(window.StartCanvas);
  BitBlt(window.StartCanvas, 0, 0, window.CanvasWidth, window.CanvasHeight, window.CurrentCanvas,
         0, 0, SRCCOPY);
  SelectPalette(window.StartCanvas, previous, FALSE);
}

void ReleaseEngineCanvases(ZoomEngine& window) {
  ReleaseCanvas(window.CurrentCanvas, window.CurrentCanvasOldBitmap);
  ReleaseCanvas(window.NextCanvas, window.NextCanvasOldBitmap);
  ReleaseCanvas(window.StartCanvas, window.StartCanvasOldBitmap);
}

void DrawTargetView(ZoomEngine& window, int16_t limit) {
  const ViewRect& view = window.TargetView;
  const long double step = (view.XHigh - view.XLow) / (window.CanvasWidth - 1);
  HPALETTE previous = SelectPalette(window.NextCanvas, window.DrawPalette, FALSE);
  RealizePalette(window.NextCanvas);
  for (int16_t row = 0; row < window.CanvasHeight; ++row) {
    for (int16_t column = 0; column < window.CanvasWidth; ++column) {
      const ComplexPoint point{PixelRe(column, step, view), PixelIm(row, step, view)};
      const int32_t index = ColorIndexWithLimit(EscapeCountWithLimit(point, limit), limit);
      SetPixel(window.NextCanvas, column, row, PALETTEINDEX(static_cast<WORD>(index)));
    }
  }
  SelectPalette(window.NextCanvas, previous, FALSE);
}
