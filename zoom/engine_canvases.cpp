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

void MakeEngineCanvases(SaverWindow& window) {
  HDC screen = GetDC(HWND{});
  window.CurrentCanvas =
      MakeCanvas(screen, window.CanvasWidth, window.CanvasHeight, window.CurrentCanvasOldBitmap);
  window.NextCanvas =
      MakeCanvas(screen, window.CanvasWidth, window.CanvasHeight, window.NextCanvasOldBitmap);
  ReleaseDC(HWND{}, screen);
}

void ReleaseEngineCanvases(SaverWindow& window) {
  ReleaseCanvas(window.CurrentCanvas, window.CurrentCanvasOldBitmap);
  ReleaseCanvas(window.NextCanvas, window.NextCanvasOldBitmap);
}
