// One row of a supersampled picture: n x n samples per pixel, each the
// drawing palette's colour of its escape-time count, averaged in linear
// light. Pure, like the rows of indices: any thread, any order.
#pragma once

#include <cstdint>

#include "core/escape_time.h"

// Pixel (x, row) with the view's steps: sample (i, j), i along x and j down,
// is the point re = (x + SampleOffset(i, n)) * stepX + XLow,
// im = -((row + SampleOffset(j, n)) * stepY + YLow); its colour is
// kDrawPaletteColours[RenderIndex(count, limit)]. The samples are averaged
// j by j, i by i within, and the pixels go as sRGB red, green, blue into
// rgb[0 ... 3 * width - 1]. n is 1 ... kMostSamplesPerSide.
void RenderRowSupersampled(const ViewRect& view, long double stepX, long double stepY,
                           int32_t row, int32_t width, int16_t limit, int n, uint8_t* rgb);
