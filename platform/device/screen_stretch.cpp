#include "platform/device/screen_stretch.h"

#include <algorithm>
#include <cstring>
#include <new>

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
// `rows` (SourceRows) into out[0 ...].
void WidenStretchRow(const ScreenStretch& s, const void* rows, int64_t y, int64_t xa,
                     int64_t xb, uint32_t* out) {
  const size_t at = static_cast<size_t>(s.rows[static_cast<size_t>(y - s.y0)]) * s.source->width;
  if (s.fromIndices) {
    WidenIndexRow(s.indexWidening, s.columns.data(), static_cast<const uint8_t*>(rows) + at,
                  s.source->width, s.colours, static_cast<size_t>(xa - s.x0),
                  static_cast<size_t>(xb - s.x0), out);
    return;
  }
  WidenRow(static_cast<const uint32_t*>(rows) + at, s.columns.data() + (xa - s.x0),
           static_cast<size_t>(xb - xa), out);
}

bool Overlaps(const ScreenStretch& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return x0 < s.x1 && s.x0 < x1 && y0 < s.y1 && s.y0 < y1;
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

void DrawScreenArea(const ScreenArea& area, uint32_t* out, size_t pitch) {
  const Surface& screen = TheDevice().screen;
  const int64_t ax0 = std::max(area.x, 0), ay0 = std::max(area.y, 0);
  const int64_t ax1 = std::min(int64_t{area.x} + area.width, int64_t{screen.width});
  const int64_t ay1 = std::min(int64_t{area.y} + area.height, int64_t{screen.height});
  if (ax0 >= ax1 || ay0 >= ay1) return;
  out += static_cast<size_t>(ay0 - area.y) * pitch + static_cast<size_t>(ax0 - area.x);
  const size_t width = static_cast<size_t>(ax1 - ax0);
  if (ScreenFading()) {
    const uint32_t* shown = ShownScreenPixels();
    for (int64_t y = ay0; y < ay1; ++y, out += pitch) {
      std::memcpy(out, shown + static_cast<size_t>(y) * screen.width + ax0, width * 4);
    }
    return;
  }
  // The pending stretches in the area, left to right (they never overlap).
  const ScreenStretch* inside[Device::kStretches];
  const void* rgb[Device::kStretches];
  size_t count = 0;
  for (ScreenStretch& s : TheDevice().stretches) {
    if (!s.pending || !Overlaps(s, ax0, ay0, ax1, ay1)) continue;
    const void* rows = SourceRows(s);
    if (!rows) {
      s.pending = false;
      continue;
    }
    size_t at = count++;
    for (; at > 0 && inside[at - 1]->x0 > s.x0; --at) {
      inside[at] = inside[at - 1];
      rgb[at] = rgb[at - 1];
    }
    inside[at] = &s;
    rgb[at] = rows;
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
      WidenStretchRow(s, rgb[i], y, xa, xb, out + (xa - ax0));
      x = xb;
    }
    if (frame) skipFrame();
    if (x < ax1) std::memcpy(out + (x - ax0), image + x, static_cast<size_t>(ax1 - x) * 4);
  }
  DrawFilteredFrame(ax0, ay0, ax1, ay1, areaOut, pitch);
}
