// The two canvases of the zoom engine without the saver's window: for the
// tests and the benchmarks, which run the engine on its own.
#pragma once

#include "zoom/saver_window.h"

// Makes CurrentCanvas and NextCanvas, each a screen-compatible memory canvas
// with its own CanvasWidth x CanvasHeight bitmap, and keeps the displaced
// bitmaps as the window does.
void MakeEngineCanvases(SaverWindow& window);
// Puts the displaced bitmaps back, deletes the canvas bitmaps and canvases.
void ReleaseEngineCanvases(SaverWindow& window);

// One canvas: the displaced bitmap goes back in, the canvas bitmap that
// comes out is deleted, then the canvas; `canvas` becomes null. Nothing
// happens for a null canvas.
void ReleaseCanvas(HDC& canvas, HBITMAP displaced);
