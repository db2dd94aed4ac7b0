// One row of a rendered picture: every pixel counted, none guessed. Pure:
// no threads, no files, so rows can go to any thread in any order and a
// picture is the same however it was divided.
#pragma once

#include <cstdint>

#include "core/escape_time.h"

// ColorIndex with the product 2n taken in 32 bits. Up to 16383 that is the
// 16-bit rule itself; a render's limit may reach 32767, where the 16-bit
// product would wrap negative and give no palette index at all, while this
// goes on stepping by 2 modulo 255 through 1 ... 255.
inline uint8_t RenderIndex(int16_t count, int16_t limit) {
  if (count == limit) return 0;
  return static_cast<uint8_t>(2 * static_cast<int32_t>(count) % 255 + 1);
}

// The palette index of ColorIndex(EscapeCount(c)) at `limit` (2 ... 32767)
// for columns 0 ... width-1 of `row`, c from the pixel-to-plane rule over
// `view` with its steps, into indices[0 ... width-1].
void RenderRowIndices(const ViewRect& view, long double stepX, long double stepY, int32_t row,
                      int32_t width, int16_t limit, uint8_t* indices);

// The view of a picture of toWidth x toHeight pixels that shows `view`, the
// view of a fromWidth x fromHeight picture. The same shape, (toWidth - 1)
// (fromHeight - 1) = (toHeight - 1)(fromWidth - 1), keeps the view exactly;
// another shape widens it about its centre along one axis, by the ratio of
// the two shapes, so that a pixel keeps the proportions it has in the
// original and the whole of the original stays in the picture. Sides are
// at least 2.
ViewRect ViewForSize(const ViewRect& view, int32_t fromWidth, int32_t fromHeight,
                     int32_t toWidth, int32_t toHeight);
