// The canvases of the zoom engine. The saver window makes and releases them
// one at a time around its start picture; the tests and the benchmarks, which
// run the engine on its own, make and release both at once.
#pragma once

#include "zoom/zoom_engine.h"

// A screen-compatible memory canvas with its own width x height bitmap
// selected; `displaced` receives the bitmap that selection pushed out.
HDC MakeCanvas(HDC screen, int16_t width, int16_t height, HBITMAP& displaced);

// Makes CurrentCanvas and NextCanvas, each a screen-compatible memory canvas
// with its own CanvasWidth x CanvasHeight bitmap, and keeps the displaced
// bitmaps as the saver window does.
void MakeEngineCanvases(ZoomEngine& engine);
// StartCanvas := a new canvas holding a copy of CurrentCanvas as it is now.
void KeepStartCanvas(ZoomEngine& engine, HDC screen);
// Puts the displaced bitmaps back, deletes the canvas bitmaps and canvases
// (the kept start canvas too, when there is one).
void ReleaseEngineCanvases(ZoomEngine& engine);

// One canvas: the displaced bitmap goes back in, the canvas bitmap that
// comes out is deleted, then the canvas; `canvas` becomes null. Nothing
// happens for a null canvas.
void ReleaseCanvas(HDC& canvas, HBITMAP displaced);

// Draws TargetView into NextCanvas, every pixel counted under `limit` as a
// render of the canvas's size counts it: the stand-in for the start picture
// when the engine runs on its own.
void DrawTargetView(ZoomEngine& engine, int32_t limit);
