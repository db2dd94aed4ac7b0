#include "platform/device/screen_stretch.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/device/buffer_memory.h"
#include "platform/device/converted_source.h"
#include "platform/device/filtered_stretch.h"
#include "platform/device/index_widen.h"
#include "platform/device/screen_fade.h"
#include "platform/device/widen_row.h"

namespace device {
namespace {

// The converted source rows of a pending stretch (its index rows where it
// widens them itself); null when memory is short (the stretch then draws
// nothing, as a failed one would).
const void* SourceRows(const ScreenStretch& s) {
  if (s.fromIndices) return s.source->index.data();
  ConvertedSource& converted = ConversionOf(s.source);
  if (!ConvertRows(converted, *s.source, s.colours, s.rows)) return nullptr;
  return converted.rgb.data();
}

// Columns xa ... xb-1 of screen row y, which the stretch covers, from
// `rows` (SourceRows) into out[0 ...]; over what `shown` drew there (all
// of the row) when it is given.
// Returns the chunks left as they were.
size_t WidenStretchRow(const ScreenStretch& s, const void* rows, int64_t y, int64_t xa,
                       int64_t xb, uint32_t* out, const ScreenBufferMemory::Shown* shown = nullptr) {
  const size_t row = static_cast<size_t>(y - s.y0);
  const size_t at = static_cast<size_t>(s.rows[row]) * s.source->width;
  if (shown) {
    const auto* in = static_cast<const uint8_t*>(rows);
    return WidenIndexRowOver(s.indexWidening, shown->widening, s.columns.data(), in + at,
                             in + static_cast<size_t>(shown->rows[row]) * s.source->width,
                             s.source->width, s.colours, 0, static_cast<size_t>(s.x1 - s.x0),
                             out);
  }
  if (s.fromIndices) {
    WidenIndexRow(s.indexWidening, s.columns.data(), static_cast<const uint8_t*>(rows) + at,
                  s.source->width, s.colours, static_cast<size_t>(xa - s.x0),
                  static_cast<size_t>(xb - s.x0), out);
    return 0;
  }
  WidenRow(static_cast<const uint32_t*>(rows) + at, s.columns.data() + (xa - s.x0),
           static_cast<size_t>(xb - xa), out);
  return 0;
}

bool Overlaps(const ScreenStretch& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return x0 < s.x1 && s.x0 < x1 && y0 < s.y1 && s.y0 < y1;
}

// Whether `shown` is what `s` would draw over: the same source as it
// was, the same part of the screen and the same colours.
bool DrawsOver(const ScreenStretch& s, const ScreenBufferMemory::Shown& shown) {
  return shown.valid && s.fromIndices && shown.source == s.source &&
         shown.generation == s.sourceGeneration && shown.x0 == s.x0 && shown.y0 == s.y0 &&
         shown.x1 == s.x1 && shown.y1 == s.y1 &&
         std::memcmp(shown.colours, s.colours, sizeof s.colours) == 0;
}

// The comparison is worth its cost where the last one left at least an
// eighth of the chunks, and is tried again after a few frames without it.
bool WorthComparing(const ScreenBufferMemory::Shown& shown) {
  constexpr int kFramesUncompared = 8;
  return shown.compared == 0 || shown.left * 8 >= shown.compared ||
         shown.uncompared >= kFramesUncompared;
}

void Remember(const ScreenStretch& s, ScreenBufferMemory::Shown& shown) {
  shown.valid = true;
  shown.source = s.source;
  shown.generation = s.sourceGeneration;
  shown.x0 = s.x0;
  shown.y0 = s.y0;
  shown.x1 = s.x1;
  shown.y1 = s.y1;
  std::memcpy(shown.colours, s.colours, sizeof s.colours);
  shown.rows = s.rows;
  shown.widening.chunkFirst = s.indexWidening.chunkFirst;
  shown.widening.select = s.indexWidening.select;
}

}  // namespace

void Settle(ScreenStretch& s) {
  if (!s.pending) return;
  s.pending = false;
  const void* rgb = SourceRows(s);
  if (!rgb) return;
  Surface& screen = TheDevice().screen;
  for (int64_t y = s.y0; y < s.y1; ++y) {
    WidenStretchRow(s, rgb, y, s.x0, s.x1,
                    screen.rgb.data() + static_cast<size_t>(y) * screen.width + s.x0);
  }
}

bool HandOverPixels(Surface& source) {
  // The smooth frame holds no pixels of its own: it is drawn first.
  SettleFilteredFrameFrom(&source);
  for (ScreenStretch& s : TheDevice().stretches) {
    if (!s.pending || s.source != &source) continue;
    Surface& held = s.held;
    try {
      held.index.resize(source.index.size());
    } catch (const std::bad_alloc&) {
      return false;
    }
    held.width = source.width;
    held.height = source.height;
    held.format = source.format;
    held.rgb.clear();
    held.generation = source.generation;
    held.index.swap(source.index);
    // The rows converted so far are the held pixels' now.
    RenameConversion(&source, &held);
    s.source = &held;
  }
  return true;
}

void SettleScreen() {
  for (ScreenStretch& s : TheDevice().stretches) Settle(s);
  SettleFilteredFrame();
}

void SettleStretchesFrom(const Surface* source) {
  for (ScreenStretch& s : TheDevice().stretches) {
    if (s.pending && s.source == source) Settle(s);
  }
  SettleFilteredFrameFrom(source);
}

void ClearScreenFor(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  ClearFilteredFrameFor(x0, y0, x1, y1);
  for (ScreenStretch& s : TheDevice().stretches) {
    if (!s.pending || !Overlaps(s, x0, y0, x1, y1)) continue;
    if (x0 <= s.x0 && y0 <= s.y0 && s.x1 <= x1 && s.y1 <= y1) {
      s.pending = false;
    } else {
      Settle(s);
    }
  }
}

}  // namespace device

using namespace device;

void DrawScreenArea(const ScreenArea& area, uint32_t* out, size_t pitch,
                    ScreenBufferMemory* memory) {
  static_assert(ScreenBufferMemory::kEntries == Device::kStretches);
  const Surface& screen = TheDevice().screen;
  const int64_t ax0 = std::max(area.x, 0), ay0 = std::max(area.y, 0);
  const int64_t ax1 = std::min(int64_t{area.x} + area.width, int64_t{screen.width});
  const int64_t ay1 = std::min(int64_t{area.y} + area.height, int64_t{screen.height});
  if (ax0 >= ax1 || ay0 >= ay1) return;
  out += static_cast<size_t>(ay0 - area.y) * pitch + static_cast<size_t>(ax0 - area.x);
  const size_t width = static_cast<size_t>(ax1 - ax0);
  // What the memory says of the area is true only of what this call
  // draws as a whole stretch over the same one (below); the rest of it is
  // written here by other means.
  bool remembered[Device::kStretches] = {};
  const auto forgetTheRest = [&] {
    if (!memory) return;
    for (size_t i = 0; i < Device::kStretches; ++i) {
      ScreenBufferMemory::Shown& m = memory->shown[i];
      if (!remembered[i] && m.valid && ax0 < m.x1 && m.x0 < ax1 && ay0 < m.y1 && m.y0 < ay1) {
        m.valid = false;
      }
    }
  };
  if (ScreenFading()) {
    const uint32_t* shown = ShownScreenPixels();
    for (int64_t y = ay0; y < ay1; ++y, out += pitch) {
      std::memcpy(out, shown + static_cast<size_t>(y) * screen.width + ax0, width * 4);
    }
    forgetTheRest();
    return;
  }
  // The pending stretches in the area, left to right (they never overlap),
  // each with what it draws over when the memory holds it.
  const ScreenStretch* inside[Device::kStretches];
  const void* rgb[Device::kStretches];
  ScreenBufferMemory::Shown* over[Device::kStretches];
  size_t count = 0;
  // A smooth frame in the area is drawn over the rows afterwards: the
  // memory is then left out altogether.
  bool anyFrame = false;
  for (int64_t y = ay0; memory && !anyFrame && y < ay1; ++y) {
    int64_t fx0 = 0, fx1 = 0;
    anyFrame = FilteredFrameColumns(y, fx0, fx1) && fx0 < ax1 && ax0 < fx1;
  }
  for (size_t e = 0; e < Device::kStretches; ++e) {
    ScreenStretch& s = TheDevice().stretches[e];
    if (!s.pending || !Overlaps(s, ax0, ay0, ax1, ay1)) continue;
    const void* rows = SourceRows(s);
    if (!rows) {
      s.pending = false;
      continue;
    }
    ScreenBufferMemory::Shown* drawsOver = nullptr;
    if (memory && !anyFrame && s.fromIndices && ax0 <= s.x0 && s.x1 <= ax1 && ay0 <= s.y0 &&
        s.y1 <= ay1) {
      ScreenBufferMemory::Shown& m = memory->shown[e];
      if (!DrawsOver(s, m)) {
        m.compared = 0;
      } else if (WorthComparing(m)) {
        drawsOver = &m;
      } else {
        ++m.uncompared;
      }
      remembered[e] = true;
    }
    size_t at = count++;
    for (; at > 0 && inside[at - 1]->x0 > s.x0; --at) {
      inside[at] = inside[at - 1];
      rgb[at] = rgb[at - 1];
      over[at] = over[at - 1];
    }
    inside[at] = &s;
    rgb[at] = rows;
    over[at] = drawsOver;
    if (drawsOver) {
      drawsOver->left = 0;
      drawsOver->compared = s.indexWidening.chunkFirst.size() * static_cast<size_t>(s.y1 - s.y0);
      drawsOver->uncompared = 0;
    }
  }
  // The pending smooth frame (filtered_stretch.h) is drawn after the rows,
  // over the columns they leave it.
  uint32_t* const areaOut = out;
  for (int64_t y = ay0; y < ay1; ++y, out += pitch) {
    const uint32_t* image = screen.rgb.data() + static_cast<size_t>(y) * screen.width;
    int64_t x = ax0;
    int64_t fx0 = 0, fx1 = 0;
    bool frame = FilteredFrameColumns(y, fx0, fx1) && fx0 < ax1 && ax0 < fx1;
    const auto skipFrame = [&] {
      const int64_t xa = std::max(fx0, ax0), xb = std::min(fx1, ax1);
      if (xa > x) std::memcpy(out + (x - ax0), image + x, static_cast<size_t>(xa - x) * 4);
      x = xb;
      frame = false;
    };
    for (size_t i = 0; i < count; ++i) {
      const ScreenStretch& s = *inside[i];
      if (y < s.y0 || y >= s.y1) continue;
      if (frame && fx0 < s.x0) skipFrame();
      const int64_t xa = std::max(s.x0, ax0), xb = std::min(s.x1, ax1);
      if (xa > x) std::memcpy(out + (x - ax0), image + x, static_cast<size_t>(xa - x) * 4);
      const size_t left = WidenStretchRow(s, rgb[i], y, xa, xb, out + (xa - ax0), over[i]);
      if (over[i]) over[i]->left += left;
      x = xb;
    }
    if (frame) skipFrame();
    if (x < ax1) std::memcpy(out + (x - ax0), image + x, static_cast<size_t>(ax1 - x) * 4);
  }
  DrawFilteredFrame(ax0, ay0, ax1, ay1, areaOut, pitch);
  // What was drawn whole is what the buffer holds of those stretches now.
  for (size_t e = 0; memory && e < Device::kStretches; ++e) {
    if (remembered[e]) Remember(TheDevice().stretches[e], memory->shown[e]);
  }
  forgetTheRest();
}
