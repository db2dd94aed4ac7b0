// The zoom target: a pixel on a colour band at most one pixel thick, where
// the counts change fastest, near the boundary of the set. The centre is
// tried first; then random points of the central half, so that every
// neighbour read stays on the canvas.
//
// A deep zoom goes on for thousands of cycles, and random one-pixel bands
// lead it astray: they also lie in smooth areas far from the set (relative
// to the view), where the bands widen twofold per cycle until none is left
// and the search fails. There the target is the band pixel nearest the
// highest count of the image (CountPeak), which lies nearest the set, so
// that every image keeps the set's boundary and its detail in the middle;
// with no band left, the nearest pixel on the edge of a wider one.
#include <algorithm>
#include <cstdint>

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

// On the edge of an area of one colour: the pixel differs from one of its
// four neighbours. Wider bands than one pixel have such edges too.
bool IsOnEdge(HPALETTE palette, HDC canvas, int16_t x, int16_t y) {
  const UINT a = EntryAt(palette, canvas, x, y);
  return a != EntryAt(palette, canvas, static_cast<int16_t>(x + 1), y) ||
         a != EntryAt(palette, canvas, static_cast<int16_t>(x - 1), y) ||
         a != EntryAt(palette, canvas, x, static_cast<int16_t>(y + 1)) ||
         a != EntryAt(palette, canvas, x, static_cast<int16_t>(y - 1));
}

// The pixel nearest (px, py) within the central half that `qualifies`:
// square rings around it, until one holds a candidate and the rings have
// gone past the nearest so far, or have left the central half.
template <typename Qualifies>
bool NearestTo(HPALETTE palette, HDC canvas, int16_t width, int16_t height, int px, int py,
               Qualifies qualifies, POINT& spot) {
  const int left = width / 4;
  const int right = width / 4 + width / 2 - 1;
  const int top = height / 4;
  const int bottom = height / 4 + height / 2 - 1;
  const int farthest = std::max({px - left, right - px, py - top, bottom - py});
  int nearest = INT32_MAX;  // squared distance of the best so far
  for (int r = 0; r <= farthest && r * r <= nearest; ++r) {
    for (int y = std::max(top, py - r); y <= std::min(bottom, py + r); ++y) {
      // Inner rows of the ring hold only its two ends.
      const bool edgeRow = y == py - r || y == py + r;
      const int step = edgeRow || r == 0 ? 1 : 2 * r;
      for (int x = px - r; x <= px + r; x += step) {
        const int distance = (x - px) * (x - px) + (y - py) * (y - py);
        if (x < left || x > right || distance >= nearest) continue;
        const int16_t x16 = static_cast<int16_t>(x);
        const int16_t y16 = static_cast<int16_t>(y);
        if (qualifies(palette, canvas, x16, y16)) {
          spot = {x16, y16};
          nearest = distance;
        }
      }
    }
  }
  return nearest != INT32_MAX;
}

}  // namespace

// The centre if it qualifies, else random points of the central half.
bool ZoomEngine::SpotByChance(HDC canvas, POINT& spot) {
  const int16_t centreX = static_cast<int16_t>(CanvasWidth / 2);
  const int16_t centreY = static_cast<int16_t>(CanvasHeight / 2);
  if (!IsUniform(DrawPalette, canvas, centreX, centreY)) {
    spot = {centreX, centreY};
    return true;
  }

  int16_t tries = 0;
  SeedRandom(SeedOffset == 0 ? ClockReading() : ClockReadingAhead(SeedOffset, SeedReadings++));
  for (;;) {
    // x before y: the saved runs depend on the order of the draws.
    const int16_t x = static_cast<int16_t>(Random(static_cast<uint32_t>(CanvasWidth / 2)) +
                                           CanvasWidth / 4);
    const int16_t y = static_cast<int16_t>(Random(static_cast<uint32_t>(CanvasHeight / 2)) +
                                           CanvasHeight / 4);
    if (!IsUniform(DrawPalette, canvas, x, y)) {
      spot = {x, y};
      return true;
    }
    ++tries;
    if (tries == kMaxRandomTries) return false;
  }
}

bool ZoomEngine::FindSpot(HDC canvas, POINT& spot) {
  if (!Arithmetic().SpotFollowsPeak()) return SpotByChance(canvas, spot);
  auto isBand = [](HPALETTE palette, HDC c, int16_t x, int16_t y) {
    return !IsUniform(palette, c, x, y);
  };
  // An image with no peak noted (the first of a deep view, drawn whole) is
  // searched at random, as the 80-bit zoom's are.
  const bool noted = Peak.Count >= 0;
  if (noted ? NearestTo(DrawPalette, canvas, CanvasWidth, CanvasHeight, Peak.Column, Peak.Row,
                        isBand, spot)
            : SpotByChance(canvas, spot)) {
    return true;
  }
  // Only bands wider than a pixel: an 80-bit path that followed a level
  // line far from the set ends in two flat colours split by a straight
  // edge, which no halving brings nearer the set. The zoom goes on along
  // that edge, at its pixel nearest the peak (the centre where none was
  // noted), rather than starting over or, for a saved view, ending.
  const int px = noted ? Peak.Column : CanvasWidth / 2;
  const int py = noted ? Peak.Row : CanvasHeight / 2;
  return NearestTo(DrawPalette, canvas, CanvasWidth, CanvasHeight, px, py, IsOnEdge, spot);
}
