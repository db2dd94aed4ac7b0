// Read-only views into the graphics device for tests and tools: the pixels
// behind a context or bitmap, what a context has selected, and how many
// objects are alive, so a test can show that something was released exactly
// once. Nothing here is for the program itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/device/gdi.h"

// The pixels of a bitmap (or of the one selected into a memory context, or
// of the screen). Exactly one of `indices` (8-bit canvases) and `rgb`
// (device bitmaps from DIBs and the screen; 0x00RRGGBB) is set; both are
// null for a null or stale handle. Valid until the next call that makes,
// deletes or resizes something.
struct PixelView {
  int width = 0;
  int height = 0;
  const uint8_t* indices = nullptr;
  const uint32_t* rgb = nullptr;
};
PixelView InspectBitmap(HBITMAP bitmap);
PixelView InspectContext(HDC dc);

// What a context has selected (all null for a null or stale context).
struct ContextSelection {
  HBITMAP bitmap;
  HPALETTE palette;
  HBRUSH brush;
  COLORREF bkColour;
  COLORREF textColour;
  FontKind font;
};
ContextSelection InspectSelection(HDC dc);

// The palette every context starts with.
HPALETTE DefaultPalette();

// Objects made by callers and not yet deleted; stock objects and the
// screen's context do not count.
struct LiveObjectCounts {
  size_t contexts = 0;
  size_t bitmaps = 0;
  size_t palettes = 0;
  size_t brushes = 0;
};
LiveObjectCounts CountLiveObjects();

// Deletes every object callers made (their handles turn stale, never valid
// again) and gives the screen's context its first selection and colours.
// The screen keeps its size and pixels.
void ResetDevice();
