// A stretch of index canvases onto the screen that filters instead of
// replicating pixels: each screen pixel reads the canvas at a point between
// pixel centres and mixes the four pixels round it by their nearness
// (bilinear), in linear light, through the colours of the palette selected
// into the screen. Two canvases may be read at once and mixed, again in
// linear light. It is the device's answer to a zoom that moves by less than
// a pixel a frame; StretchBlt stays the nearest-neighbour one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/device/gdi.h"

// Where one canvas is read: screen pixel (x + i, y + j) of the rectangle
// drawn reads the canvas at (OriginX + i * StepX, OriginY + j * StepY), in
// canvas pixels whose centres are whole numbers. Points beyond the canvas
// read its edge.
struct CanvasSampling {
  HDC Canvas{};
  double OriginX = 0;
  double StepX = 1;
  double OriginY = 0;
  double StepY = 1;
};

// The width x height rectangle at (x, y) of the screen (clipped to it and to
// the context's clip rectangle)
// from `first`, or with `second` its mix with that one, `secondWeight`
// 256ths of it. FALSE for a context that is not the screen or a canvas
// that is not an index canvas. Allocates only when the rectangle grows.
// The frame is kept as what it would draw until its pixels are wanted, as
// a stretch onto the screen is (screen_stretch.h), so a present draws it
// straight into the backend's buffer.
BOOL StretchFiltered(HDC screen, int x, int y, int width, int height,
                     const CanvasSampling& first, const CanvasSampling* second = nullptr,
                     int secondWeight = 0);

// The kept frame's side of the screen's pending drawings (screen_stretch.h
// calls them where it settles, clears and draws its stretches).
namespace device {
struct Surface;
// Into the screen image, if pending.
void SettleFilteredFrame();
// The same, if it reads `source`, which is about to change or go.
void SettleFilteredFrameFrom(const Surface* source);
// Before a drawing onto columns x0 ... x1-1 of rows y0 ... y1-1: dropped
// when they cover it, drawn into the screen image when they touch it.
void ClearFilteredFrameFor(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Forgotten (a new screen).
void DropFilteredFrame();
// True when the pending frame covers row y, at columns x0 ... x1-1.
bool FilteredFrameColumns(int64_t y, int64_t& x0, int64_t& x1);
// Its part within columns ax0 ... ax1-1 of rows ay0 ... ay1-1 into out, the
// area's top-left pixel, rows `pitch` apart.
void DrawFilteredFrame(int64_t ax0, int64_t ay0, int64_t ax1, int64_t ay1, uint32_t* out,
                       size_t pitch);
}  // namespace device
