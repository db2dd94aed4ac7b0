// Single pixels. SetPixel runs a couple of thousand times per zoom step, so
// it resolves the context once and writes the pixel directly.
#include "platform/device/device_state.h"

using namespace device;

namespace {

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
