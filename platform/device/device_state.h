// The inside of the graphics device, shared by its source files: the objects
// behind the handles, the one device instance, and the few helpers every
// drawing call starts with (finding the surface and palette of a context,
// turning a colour reference into a stored pixel).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/index_widen.h"
#include "platform/device/object_table.h"
#include "platform/device/screen_changes.h"

namespace device {

struct Palette {
  uint16_t count = 0;  // 1 ... 256
  PALETTEENTRY entries[256] = {};
  uint32_t rgb[256] = {};  // the entries as screen pixels, 0x00RRGGBB
  bool stock = false;
};

enum class PixelFormat { Index8, Rgb32 };

// Counts every drawing and every surface made; see Surface::generation.
inline uint64_t surfaceGenerations = 0;

// A raster image: one byte per pixel (palette indices) or one 0x00RRGGBB
// word per pixel, rows top to bottom without padding.
struct Surface {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Index8;
  std::vector<uint8_t> index;
  std::vector<uint32_t> rgb;
  // A new value whenever the surface is made or drawn on, never one another
  // surface had: equal generations mean the same pixels, even for a surface
  // made later at the same address.
  uint64_t generation = 0;
};

struct Bitmap {
  Surface surface;
  bool stock = false;
  HDC selectedInto{};  // a bitmap sits in at most one context (the stock one excepted)
};

struct Brush {
  COLORREF colour = 0;
  bool stock = false;
};

struct Context {
  bool isScreen = false;
  HBITMAP bitmap{};
  HPALETTE palette{};
  HBRUSH brush{};
  COLORREF bkColour = RGB(0, 0, 0);
  COLORREF textColour = RGB(255, 255, 255);
  FontKind font = FontKind::System;
  // IntersectClipRect's rectangle while `clipped`: blits draw only inside it.
  RECT clip{};
  bool clipped = false;
};

// A stretch onto the screen as it drew (blits.cpp): from which surface as
// it then was, where, through which colours, and the part of the screen it
// covered, which still shows it while `shown` holds. A drawing onto that
// part clears `shown` (NoteDrawn).
struct ScreenStretch {
  const Surface* source = nullptr;
  uint64_t sourceGeneration = 0;
  int place[8] = {};
  RECT clip{};
  bool clipped = false;
  uint32_t colours[256] = {};
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool shown = false;
  uint64_t lastUse = 0;
  // Not drawn into the screen image yet: its rows are widened from the
  // source's conversion when they are wanted, into the screen image or
  // straight into a backend's buffer (screen_stretch.h). While it is
  // pending nothing else is drawn over its part and its source stays as it
  // was.
  bool pending = false;
  std::vector<int> columns;  // the source column of each of x0 ... x1-1
  std::vector<int> rows;     // the source row of each of y0 ... y1-1
  // Set with the maps where the processor widens indices itself
  // (index_widen.h); else the rows come from the source's conversion.
  bool fromIndices = false;
  IndexWidening indexWidening;
  // The pixels of a source drawn over whole while the stretch was pending
  // (HandOverPixels), then its source; kept for the next hand-over.
  Surface held;
};

struct Device {
  Device();

  ObjectTable<DeviceContextTag, Context> contexts;
  ObjectTable<BitmapTag, Bitmap> bitmaps;
  ObjectTable<PaletteTag, Palette> palettes;
  ObjectTable<BrushTag, Brush> brushes;

  Surface screen{0, 0, PixelFormat::Rgb32, {}, {}};
  uint64_t screenGeneration = 0;
  uint64_t screenRepeats = 0;
  // The latest stretch onto the screen from each of the last few sources
  // (one per monitor's zoom).
  static constexpr size_t kStretches = 4;
  ScreenStretch stretches[kStretches];
  uint64_t stretchUses = 0;
  ScreenChanges screenChanges;

  HDC screenDc{};
  HPALETTE defaultPalette{};
  HBITMAP stockBitmap{};
  HBRUSH blackBrush{};
  HBRUSH whiteBrush{};
};

Device& TheDevice();

// Sides beyond this are refused, so that sizes and offsets stay far from
// overflow and a bad header cannot ask for gigabytes.
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// What a drawing call needs of a context: the surface it draws on and the
// palette colours resolve through (the default palette when none or a
// released one is selected).
struct Target {
  Context* context = nullptr;
  Surface* surface = nullptr;
  const Palette* palette = nullptr;
};

// False (and nothing set) for a null or stale context, or a memory context
// whose bitmap is gone. A drawing call may read or draw on the surface
// found: a pending stretch onto the screen (or from that surface) is drawn
// into the screen image first.
bool ResolveTarget(HDC dc, Target& target);
// The same, with pending stretches left as they are: for a call that
// settles what it touches itself, or draws nothing.
bool ResolveTargetAsIs(HDC dc, Target& target);

// Every drawing reports itself once it has drawn, on any surface; one onto
// the screen also says where it drew (columns x0 ... x1-1 of rows
// y0 ... y1-1, clipped here), so backends know to present and what.
inline void NoteDrawn(const Target& target, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  target.surface->generation = ++surfaceGenerations;
  if (!target.context->isScreen) return;
  Device& d = TheDevice();
  ++d.screenGeneration;
  d.screenChanges.Add(x0, y0, x1, y1, d.screen.width, d.screen.height);
  for (ScreenStretch& s : d.stretches) {
    if (s.shown && x0 < s.x1 && s.x0 < x1 && y0 < s.y1 && s.y0 < y1) s.shown = false;
  }
}

// The one place where a colour reference becomes a pixel: palette-index
// references (0x01000000 + i) name entry i, clamped to the last entry;
// anything else is RGB in the low 24 bits. On an index surface the result
// is an index (the nearest entry for RGB, lowest index on a tie); on an RGB
// surface it is 0x00RRGGBB.
uint32_t ResolveColour(const Palette& palette, PixelFormat format, COLORREF colour);

// Nearest entry by squared distance, lowest index on a tie.
uint8_t NearestEntry(const Palette& palette, uint32_t rgb);

constexpr uint32_t ScreenRgb(BYTE r, BYTE g, BYTE b) {
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
constexpr uint32_t ColourRefToScreen(COLORREF c) {
  return ScreenRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
constexpr COLORREF ScreenToColourRef(uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// Fills columns x0 ... x1-1 of rows y0 ... y1-1, clipped to the surface.
void FillRect(Surface& surface, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel);

// A palette made from entries (count 1 ... 256); used by CreatePalette and
// for the default palette.
std::unique_ptr<Palette> MakePalette(const PALETTEENTRY* entries, int count);

// A surface of the given format, all zero; false when memory is short.
bool MakeSurface(Surface& surface, int width, int height, PixelFormat format);

}  // namespace device
