// Single pixels, and a column of palette indices at once (the zoom writes
// two canvas columns a step: one call each resolves the context once per
// column, not once per pixel).
#include <algorithm>

#include "platform/device/device_state.h"

using namespace device;

namespace {

// Reads and writes single pixels and vertical runs of them through a device context. Each call
// resolves the context to a surface and palette, tests the position against the surface's size and
// uses the index or the RGB array by format; the writing calls then report the touched rectangle
// through NoteDrawn. An index surface reads back as palette index references, not as RGB.
COLORREF ReadBack(const Surface& surface, size_t at) {
  if (surface.format == PixelFormat::Index8) return PALETTEINDEX(surface.index[at]);
  return ScreenToColourRef(surface.rgb[at]);
}

}  // namespace

// Returns what GetPixel reads back afterwards.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  Target target;
  if (!ResolveTarget(dc, target)) return CLR_INVALID;
  Surface& s = *target.surface;
  // As unsigned, a negative coordinate becomes huge, so one compare per axis catches both sides.
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return CLR_INVALID;
  }
  const size_t at = static_cast<size_t>(y) * s.width + x;
  const uint32_t pixel = ResolveColour(*target.palette, s.format, colour);
  if (s.format == PixelFormat::Index8) {
    s.index[at] = static_cast<uint8_t>(pixel);
  } else {
    s.rgb[at] = pixel;
  }
  NoteDrawn(target, x, y, int64_t{x} + 1, int64_t{y} + 1);
  return ReadBack(s, at);
}

// Indices beyond the palette are drawn as its last entry, in both formats.
void SetPixelColumn(HDC dc, int x, int y, const BYTE* indices, int count) {
  Target target;
  if (!ResolveTarget(dc, target)) return;
  Surface& s = *target.surface;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width)) return;
  const int64_t y0 = std::max<int64_t>(y, 0);
  // Summed in 64 bits, since y + count may exceed an int. For y = -3, count = 10 and height 5,
  // rows 0 to 4 remain.
  const int64_t y1 = std::min<int64_t>(int64_t{y} + count, s.height);
  // Also ends the call for a zero or negative count.
  if (y0 >= y1) return;
  const Palette& palette = *target.palette;
  const unsigned last = palette.count - 1u;
  const size_t width = static_cast<size_t>(s.width);
  // Skips the indices of rows cut off above the surface: with y = -3 the first one used is
  // indices[3].
  const BYTE* from = indices + (y0 - y);
  if (s.format == PixelFormat::Index8) {
    uint8_t* at = s.index.data() + static_cast<size_t>(y0) * width + x;
    for (int64_t row = y0; row < y1; ++row, at += width) {
      *at = static_cast<uint8_t>(std::min<unsigned>(*from++, last));
    }
  } else {
    uint32_t* at = s.rgb.data() + static_cast<size_t>(y0) * width + x;
    for (int64_t row = y0; row < y1; ++row, at += width) {
      *at = palette.rgb[std::min<unsigned>(*from++, last)];
    }
  }
  NoteDrawn(target, x, y0, int64_t{x} + 1, y1);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Target target;
  if (!ResolveTarget(dc, target)) return CLR_INVALID;
  const Surface& s = *target.surface;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return CLR_INVALID;
  }
  return ReadBack(s, static_cast<size_t>(y) * s.width + x);
}
