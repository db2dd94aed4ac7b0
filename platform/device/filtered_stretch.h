// A stretch of index canvases onto the screen that filters instead of
// replicating pixels: each screen pixel reads the canvas at a point between
// pixel centres and mixes the four pixels round it by their nearness
// (bilinear), in linear light, through the colours of the palette selected
// into the screen. Two canvases may be read at once and mixed, again in
// linear light. It is the device's answer to a zoom that moves by less than
// a pixel a frame; StretchBlt stays the nearest-neighbour one.
#pragma once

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
BOOL StretchFiltered(HDC screen, int x, int y, int width, int height,
                     const CanvasSampling& first, const CanvasSampling* second = nullptr,
                     int secondWeight = 0);
