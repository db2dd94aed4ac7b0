// Brushes, the one pen, and rectangles.
#include <algorithm>
#include <utility>

#include "platform/device/device_state.h"

using namespace device;

namespace {

// The pen of every context: one pixel, black.
constexpr COLORREF kPenColour = RGB(0, 0, 0);

}  // namespace

namespace device {

// Right and bottom edges are exclusive. Clamping in 64 bits makes any input fit: columns -5 to 20
// on a surface 10 wide become 0 to 10. Reversed or outside rectangles draw nothing.
void FillRect(Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) {
  const int left = static_cast<int>(std::clamp<int64_t>(x0, 0, s.width));
  const int top = static_cast<int>(std::clamp<int64_t>(y0, 0, s.height));
  const int right = static_cast<int>(std::clamp<int64_t>(x1, 0, s.width));
  const int bottom = static_cast<int>(std::clamp<int64_t>(y1, 0, s.height));
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * s.width;
    // For an index surface pixel is a palette index and only its low byte is stored; otherwise it
    // is the colour itself.
    if (s.format == PixelFormat::Index8) {
      std::fill(s.index.begin() + row + left, s.index.begin() + row + right,
                static_cast<uint8_t>(pixel));
    } else {
      std::fill(s.rgb.begin() + row + left, s.rgb.begin() + row + right, pixel);
    }
  }
}

}  // namespace device

HBRUSH CreateSolidBrush(COLORREF colour) {
  // Marked as not stock, so DeleteObject will really remove it.
  return TheDevice().brushes.Add(std::make_unique<Brush>(Brush{colour, false}));
}

HBRUSH GetStockObject(int which) {
  Device& d = TheDevice();
  if (which == BLACK_BRUSH) return d.blackBrush;
  if (which == WHITE_BRUSH) return d.whiteBrush;
  return {};
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  Device& d = TheDevice();
  Context* context = d.contexts.Get(dc);
  // An unknown context or brush changes nothing and gives back an empty handle, so the earlier
  // brush stays selected.
  if (!context || !d.brushes.Get(brush)) return {};
  const HBRUSH previous = context->brush;
  context->brush = brush;
  return previous;
}

BOOL DeleteObject(HBRUSH handle) {
  Device& d = TheDevice();
  const Brush* brush = d.brushes.Get(handle);
  if (!brush) return FALSE;
  // A stock brush reports success but stays, as GetStockObject goes on handing out the same
  // handle.
  if (brush->stock) return TRUE;
  // A context that still holds it paints no inside any more.
  d.brushes.Remove(handle);
  return TRUE;
}

// The right and bottom edges lie outside the figure: from (2, 2) to (6, 5) the outline runs over
// columns 2 to 5 and rows 2 to 4, and the brush fills columns 3 and 4 of row 3.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Target target;
  if (!ResolveTarget(dc, target)) return FALSE;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // An empty rectangle counts as success, but draws nothing and notes no change.
  if (right == left || bottom == top) return TRUE;
  Surface& s = *target.surface;
  if (const Brush* brush = TheDevice().brushes.Get(target.context->brush)) {
    // Widened to 64 bits so that one more or less at the ends of the int range cannot overflow. A
    // figure one or two pixels wide has no inside, and FillRect then draws nothing.
    FillRect(s, int64_t{left} + 1, int64_t{top} + 1, int64_t{right} - 1, int64_t{bottom} - 1,
                ResolveColour(*target.palette, s.format, brush->colour));
  }
  const uint32_t pen = ResolveColour(*target.palette, s.format, kPenColour);
  FillRect(s, left, top, right, int64_t{top} + 1, pen);
  FillRect(s, left, int64_t{bottom} - 1, right, bottom, pen);
  FillRect(s, left, top, int64_t{left} + 1, bottom, pen);
  FillRect(s, int64_t{right} - 1, top, right, bottom, pen);
  NoteDrawn(target, left, top, right, bottom);
  return TRUE;
}

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return;
  // Each coordinate is cut to 16 bits, so 40000 is stored as -25536.
  rect->left = static_cast<int16_t>(left);
  rect->top = static_cast<int16_t>(top);
  rect->right = static_cast<int16_t>(right);
  rect->bottom = static_cast<int16_t>(bottom);
}
