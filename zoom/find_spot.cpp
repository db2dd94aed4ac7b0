// The zoom target: a pixel on a colour band at most one pixel thick, where
// the counts change fastest, near the boundary of the set. The centre is
// tried first; then random points of the central half, so that every
// neighbour read stays on the canvas.
#include "platform/services/services.h"
#include "zoom/zoom_engine.h"

namespace {

constexpr int16_t kMaxRandomTries = 1600;

UINT EntryAt(HPALETTE palette, HDC canvas, int16_t x, int16_t y) {
  return GetNearestPaletteIndex(palette, GetPixel(canvas, x, y));
}

// Inside a uniform area: the pixel matches a horizontal neighbour and a
// vertical one. Neighbours are read right, left, below, above, each only
// while the answer still depends on it.
bool IsUniform(HPALETTE palette, HDC canvas, int16_t x, int16_t y) {
  const UINT a = EntryAt(palette, canvas, x, y);
  const bool horizontal = a == EntryAt(palette, canvas, static_cast<int16_t>(x + 1), y) ||
                          a == EntryAt(palette, canvas, static_cast<int16_t>(x - 1), y);
  if (!horizontal) return false;
  return a == EntryAt(palette, canvas, x, static_cast<int16_t>(y + 1)) ||
         a == EntryAt(palette, canvas, x, static_cast<int16_t>(y - 1));
}

}  // namespace

void ZoomEngine::FindSpot(HDC canvas, POINT& spot) {
  const int16_t centreX = static_cast<int16_t>(CanvasWidth / 2);
  const int16_t centreY = static_cast<int16_t>(CanvasHeight / 2);
  if (!IsUniform(DrawPalette, canvas, centreX, centreY)) {
    spot = {centreX, centreY};
    return;
  }

  int16_t tries = 0;
  SeedRandom(ClockReading());
  for (;;) {
    // x before y: the saved runs depend on the order of the draws.
    const int16_t x = static_cast<int16_t>(Random(static_cast<uint32_t>(CanvasWidth / 2)) +
                                           CanvasWidth / 4);
    const int16_t y = static_cast<int16_t>(Random(static_cast<uint32_t>(CanvasHeight / 2)) +
                                           CanvasHeight / 4);
    if (!IsUniform(DrawPalette, canvas, x, y)) {
      spot = {x, y};
      return;
    }
    ++tries;
    if (tries == kMaxRandomTries) break;
  }

  // The image has run out of detail (a single colour, say): the zoom cannot go on.
  // A deep zoom starts over instead, unless it has just started (over):
  // the first image would only come back.
  if (Deep() && ZoomCount != FirstZoom.ZoomCount + 1) {
    SpotMissing = true;
    return;
  }
  MessageBox(Owner, "Couldn\xB4t find an interesting spot", "Quillfathom", MB_ICONASTERISK);
  ExitProgram(0);
}
