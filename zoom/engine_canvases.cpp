// The zoom engine's canvases: made and released one at a time by the saver
// window, both at once when the engine runs without it.
#include "zoom/engine_canvases.h"

#include "zoom/draw_picture.h"

HDC MakeCanvas(HDC screen, int16_t width, int16_t height, HBITMAP& displaced) {
  HDC canvas = CreateCompatibleDC(screen);
  // The bitmap is made from `screen` because a new memory context holds only a monochrome 1 x 1
  // one; that one goes out through `displaced` for ReleaseCanvas to put back.
  displaced = SelectObject(canvas, CreateCompatibleBitmap(screen, width, height));
  return canvas;
}

void ReleaseCanvas(HDC& canvas, HBITMAP displaced) {
  if (!canvas) return;
  // Putting the displaced bitmap back returns the canvas's own, which can be deleted only once no
  // context has it selected.
  DeleteObject(SelectObject(canvas, displaced));
  DeleteDC(canvas);
  // A cleared handle makes a second release do nothing.
  canvas = HDC{};
}

void MakeEngineCanvases(ZoomEngine& engine) {
  HDC screen = GetDC(HWND{});
  engine.CurrentCanvas =
      MakeCanvas(screen, engine.CanvasWidth, engine.CanvasHeight, engine.CurrentCanvasOldBitmap);
  engine.NextCanvas =
      MakeCanvas(screen, engine.CanvasWidth, engine.CanvasHeight, engine.NextCanvasOldBitmap);
  ReleaseDC(HWND{}, screen);
}

// Needs the current canvas already made and drawn, since its pixels are copied here.
void KeepStartCanvas(ZoomEngine& engine, HDC screen) {
  engine.StartCanvas =
      MakeCanvas(screen, engine.CanvasWidth, engine.CanvasHeight, engine.StartCanvasOldBitmap);
  const HPALETTE previous = SelectPalette(engine.StartCanvas, engine.DrawPalette, FALSE);
  RealizePalette(engine.StartCanvas);
  BitBlt(engine.StartCanvas, 0, 0, engine.CanvasWidth, engine.CanvasHeight, engine.CurrentCanvas,
         0, 0, SRCCOPY);
  SelectPalette(engine.StartCanvas, previous, FALSE);
}

void ReleaseEngineCanvases(ZoomEngine& engine) {
  ReleaseCanvas(engine.CurrentCanvas, engine.CurrentCanvasOldBitmap);
  ReleaseCanvas(engine.NextCanvas, engine.NextCanvasOldBitmap);
  ReleaseCanvas(engine.StartCanvas, engine.StartCanvasOldBitmap);
}

// When a stop request ends the counting, the next canvas keeps its old pixels and the caller isn't
// told.
void DrawTargetView(ZoomEngine& engine, int32_t limit) {
  DrawPicture(engine.NextCanvas, engine.DrawPalette, engine.TargetPicture(limit));
}
