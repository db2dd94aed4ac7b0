// Block transfers between canvases, device bitmaps and the screen,
// nearest-neighbour. The stretch of a canvas onto the screen runs once per
// frame, so each axis is mapped once per call, and a destination row whose
// source row repeats is a copy of the row above. An index canvas shown on
// the screen is kept converted through the screen's colours, each row
// converted once for as long as canvas and colours stay the same (a whole
// zoom cycle), so a frame only widens rows of screen pixels, and those only
// when they are wanted (screen_stretch.h), straight into where a backend
// shows them. And a stretch
// onto the screen that would draw exactly what the last one drew, onto a
// screen nobody drew on since, draws nothing: half the steps of a zoom show
// the same part of the same canvas again.
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/device/converted_source.h"
#include "platform/device/device_state.h"
#include "platform/device/screen_stretch.h"
#include "platform/device/widen_row.h"

using namespace device;

namespace {

// The source coordinate of every destination coordinate that lands inside
// both surfaces along one axis. Destination d (relative to `dest`) reads
// source `src + d * srcLength / length`; that is monotone in d, so the
// valid ones form one run starting at destination coordinate `first`.
// Only destination coordinates from destLow to destLimit - 1 are drawn.
bool MapAxis(int dest, int length, int destLow, int destLimit, int src, int srcLength,
             int srcLimit, std::vector<int>& map, int& first) {
  map.clear();
  const int64_t lo = std::max<int64_t>(0, int64_t{destLow} - dest);
  const int64_t hi = std::min<int64_t>(length, int64_t{destLimit} - dest);
  // d * srcLength / length, carried from one d to the next without dividing.
  const int64_t whole = srcLength / length;
  const int64_t part = srcLength % length;
  int64_t quotient = lo * srcLength / length;
  int64_t remainder = lo * srcLength % length;
  for (int64_t d = lo; d < hi; ++d) {
    const int64_t s = src + quotient;
    quotient += whole;
    remainder += part;
    if (remainder >= length) {
      remainder -= length;
      ++quotient;
    }
    if (s < 0) continue;
    if (s >= srcLimit) break;
    if (map.empty()) first = static_cast<int>(dest + d);
    map.push_back(static_cast<int>(s));
  }
  return !map.empty();
}

// Copies the mapped block, converting each source pixel with `convert`.
// A destination row whose source row equals the previous one's is copied
// from the row above instead of being gathered again.
// `straight` says that the columns are consecutive (a 1:1 width), so a row
// of the same format is one memcpy; `widen` that they step by 0 or 1 and
// the source rows may be read kWidenOverread pixels past their end.
template <class Src, class Dst, class Convert>
void StretchRows(const Src* src, int srcStride, Dst* dst, int dstStride, int firstColumn,
                 const std::vector<int>& columns, bool straight, bool widen, int firstRow,
                 const std::vector<int>& rows, Convert convert) {
  constexpr bool kScreenPixels = Convert::identity && std::is_same_v<Src, uint32_t> &&
                                 std::is_same_v<Dst, uint32_t>;
  const size_t count = columns.size();
  const int* map = columns.data();
  const Dst* previous = nullptr;
  int previousRow = -1;
  for (size_t r = 0; r < rows.size(); ++r) {
    Dst* out = dst + static_cast<size_t>(firstRow + r) * dstStride + firstColumn;
    const Src* in = src + static_cast<size_t>(rows[r]) * srcStride;
    if (rows[r] == previousRow) {
      std::memcpy(out, previous, count * sizeof(Dst));
    } else if (Convert::identity && straight) {
      std::memcpy(out, in + map[0], count * sizeof(Dst));
    } else if (kScreenPixels && widen) {
      if constexpr (kScreenPixels) WidenRow(in, map, count, out);
    } else {
      // Four at a time: the loads of one pixel need not wait for the
      // store of the one before.
      size_t i = 0;
      for (; i + 4 <= count; i += 4) {
        const Dst a = convert(in[map[i]]);
        const Dst b = convert(in[map[i + 1]]);
        const Dst c = convert(in[map[i + 2]]);
        const Dst d = convert(in[map[i + 3]]);
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
      }
      for (; i < count; ++i) out[i] = convert(in[map[i]]);
    }
    previous = out;
    previousRow = rows[r];
  }
}

struct Same {
  static constexpr bool identity = true;
  template <class T>
  T operator()(T v) const {
    return v;
  }
};

// Colours of a device bitmap onto an index canvas: each distinct colour is
// looked up once in a small direct-mapped cache.
struct RgbToIndex {
  static constexpr bool identity = false;
  static constexpr int kBits = 12;
  const Palette* palette;
  uint32_t* keys;
  uint8_t* values;
  uint8_t operator()(uint32_t rgb) const {
    const uint32_t slot = (rgb * 2654435761u) >> (32 - kBits);
    if (keys[slot] != rgb) {
      keys[slot] = rgb;
      values[slot] = NearestEntry(*palette, rgb);
    }
    return values[slot];
  }
};

// The entry for stretches from `source`: its own, else the least recently
// used one.
ScreenStretch& StretchEntryOf(const Surface* source) {
  Device& d = TheDevice();
  ScreenStretch* pick = &d.stretches[0];
  for (ScreenStretch& s : d.stretches) {
    if (s.source == source) {
      pick = &s;
      break;
    }
    if (s.lastUse < pick->lastUse) pick = &s;
  }
  if (pick->source != source) Settle(*pick);
  pick->lastUse = ++d.stretchUses;
  return *pick;
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sw, int sh, DWORD rop) {
  if (rop != SRCCOPY) return FALSE;
  if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return FALSE;
  Target to, from;
  if (!ResolveTargetAsIs(dest, to) || !ResolveTargetAsIs(source, from)) return FALSE;
  // What is read of the screen image must hold every stretch drawn; a
  // stretch not drawn yet must not see its source change, and what is drawn
  // over on the screen is seen to, below, once the part is known.
  if (from.context->isScreen) SettleScreen();
  // A memory context that still holds its 1x1 placeholder has no picture to
  // give: copying from it (a start picture that could not be loaded) leaves
  // the destination as it was rather than planting one stray pixel.
  if (from.context->bitmap == TheDevice().stockBitmap) return TRUE;

  // Indices beyond the destination's palette show its last entry, as a
  // palette-index colour reference would.
  const bool toRgb = from.surface->format == PixelFormat::Index8 &&
                     to.surface->format == PixelFormat::Rgb32;
  uint32_t colours[256] = {};
  if (toRgb) {
    const Palette& palette = *to.palette;
    for (int i = 0; i < 256; ++i) colours[i] = palette.rgb[std::min(i, palette.count - 1)];
  }

  const int place[8] = {x, y, width, height, sx, sy, sw, sh};
  const bool toScreen = to.context->isScreen && from.surface != to.surface;
  ScreenStretch* last = toScreen ? &StretchEntryOf(from.surface) : nullptr;
  const Context& at = *to.context;
  if (last && last->shown && last->source == from.surface &&
      last->sourceGeneration == from.surface->generation && last->clipped == at.clipped &&
      std::memcmp(&last->clip, &at.clip, sizeof at.clip) == 0 &&
      std::memcmp(last->place, place, sizeof place) == 0 &&
      std::memcmp(last->colours, colours, sizeof colours) == 0) {
    ++TheDevice().screenRepeats;  // the screen already shows it
    return TRUE;
  }

  static std::vector<int> columns;
  static std::vector<int> rows;
  int firstColumn = 0;
  int firstRow = 0;
  const int left = at.clipped ? std::max(0, int{at.clip.left}) : 0;
  const int top = at.clipped ? std::max(0, int{at.clip.top}) : 0;
  const int right = at.clipped ? std::min(to.surface->width, int{at.clip.right}) : to.surface->width;
  const int bottom =
      at.clipped ? std::min(to.surface->height, int{at.clip.bottom}) : to.surface->height;
  if (!MapAxis(x, width, left, right, sx, sw, from.surface->width, columns, firstColumn) ||
      !MapAxis(y, height, top, bottom, sy, sh, from.surface->height, rows, firstRow)) {
    return TRUE;  // nothing of it is visible
  }
  const bool straight = sw == width;
  const int64_t x1 = firstColumn + static_cast<int64_t>(columns.size());
  const int64_t y1 = firstRow + static_cast<int64_t>(rows.size());
  if (to.context->isScreen) {
    ClearScreenFor(firstColumn, firstRow, x1, y1);
  } else {
    // A canvas drawn over whole (a cycle start's) may hand its pixels to
    // the stretch still to be drawn from them rather than have it drawn now.
    const bool whole = from.surface != to.surface && firstColumn == 0 && firstRow == 0 &&
                       x1 == to.surface->width && y1 == to.surface->height;
    if (!whole || !HandOverPixels(*to.surface)) SettleStretchesFrom(to.surface);
  }
  // A canvas enlarged onto the screen (every zoom step's frame) is widened
  // only when its pixels are wanted: straight into a backend's buffer at
  // the next present, or into the screen image when that is read.
  const bool defer = toScreen && toRgb && sw <= width;

  // Within one surface the rows read must not be ones already written.
  Surface copy;
  const Surface* in = from.surface;
  if (in == to.surface) {
    copy = *in;
    in = &copy;
  }
  Surface& out = *to.surface;

  if (in->format == PixelFormat::Index8 && out.format == PixelFormat::Index8) {
    StretchRows(in->index.data(), in->width, out.index.data(), out.width, firstColumn,
                columns, straight, false, firstRow, rows, Same{});
  } else if (in->format == PixelFormat::Rgb32 && out.format == PixelFormat::Rgb32) {
    StretchRows(in->rgb.data(), in->width, out.rgb.data(), out.width, firstColumn, columns,
                straight, false, firstRow, rows, Same{});
  } else if (toRgb) {
    const bool fromIndices = defer && CanWidenIndices();
    if (!fromIndices) {
      ConvertedSource& converted = ConversionOf(in);
      if (!ConvertRows(converted, *in, colours, rows)) return FALSE;
      if (!defer) {
        StretchRows(converted.rgb.data(), in->width, out.rgb.data(), out.width, firstColumn,
                    columns, straight, sw < width, firstRow, rows, Same{});
      }
    }
    if (defer) {
      last->columns.assign(columns.begin(), columns.end());
      last->rows.assign(rows.begin(), rows.end());
      last->fromIndices = fromIndices;
      if (fromIndices) PrepareIndexWidening(last->indexWidening, columns, colours);
    }
  } else {
    static std::vector<uint32_t> keys(1u << RgbToIndex::kBits);
    static std::vector<uint8_t> values(1u << RgbToIndex::kBits);
    // 0xFFFFFFFF is no pixel value (those have a zero top byte).
    std::fill(keys.begin(), keys.end(), 0xFFFFFFFFu);
    StretchRows(in->rgb.data(), in->width, out.index.data(), out.width, firstColumn, columns,
                straight, false, firstRow, rows,
                RgbToIndex{to.palette, keys.data(), values.data()});
  }
  NoteDrawn(to, firstColumn, firstRow, x1, y1);
  if (last) {
    last->source = from.surface;
    last->sourceGeneration = from.surface->generation;
    std::memcpy(last->place, place, sizeof place);
    last->clip = at.clip;
    last->clipped = at.clipped;
    std::memcpy(last->colours, colours, sizeof colours);
    last->x0 = firstColumn;
    last->y0 = firstRow;
    last->x1 = x1;
    last->y1 = y1;
    last->shown = true;
    last->pending = defer;
  }
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            DWORD rop) {
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  Context* context = TheDevice().contexts.Get(dc);
  if (!context) return ERROR;
  RECT clip{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
  if (context->clipped) {
    clip = RECT{std::max(clip.left, context->clip.left), std::max(clip.top, context->clip.top),
                std::min(clip.right, context->clip.right), std::min(clip.bottom, context->clip.bottom)};
  }
  context->clip = clip;
  context->clipped = true;
  return clip.right > clip.left && clip.bottom > clip.top ? SIMPLEREGION : NULLREGION;
}

int SelectClipRgn(HDC dc, HRGN region) {
  Context* context = TheDevice().contexts.Get(dc);
  if (!context || region) return ERROR;
  context->clipped = false;
  return NULLREGION;
}
