// Device contexts and device bitmaps: the screen's context, memory canvases,
// and which bitmap sits in which context.
#include "platform/device/device_state.h"
#include "platform/device/screen_stretch.h"

using namespace device;

HDC GetDC(HWND hwnd) {
  if (hwnd) return {};
  return TheDevice().screenDc;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  return !hwnd && dc == TheDevice().screenDc ? 1 : 0;
}

HDC CreateCompatibleDC(HDC reference) {
  Device& d = TheDevice();
  // A null reference means the screen, as on the desktop.
  if (reference && !d.contexts.Get(reference)) return {};
  auto context = std::make_unique<Context>();
  context->bitmap = d.stockBitmap;
  context->palette = d.defaultPalette;
  context->brush = d.whiteBrush;
  return d.contexts.Add(std::move(context));
}

BOOL DeleteDC(HDC dc) {
  Device& d = TheDevice();
  Context* context = d.contexts.Get(dc);
  if (!context || context->isScreen) return FALSE;
  // The bitmap inside is not deleted, only freed for another context.
  if (Bitmap* bitmap = d.bitmaps.Get(context->bitmap); bitmap && bitmap->selectedInto == dc) {
    bitmap->selectedInto = {};
  }
  d.contexts.Remove(dc);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
  Device& d = TheDevice();
  if (!d.contexts.Get(reference)) return {};
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return {};
  if (int64_t{width} * height > kMaxPixels) return {};
  auto bitmap = std::make_unique<Bitmap>();
  if (!MakeSurface(bitmap->surface, width, height, PixelFormat::Index8)) return {};
  return d.bitmaps.Add(std::move(bitmap));
}

HBITMAP SelectObject(HDC dc, HBITMAP handle) {
  Device& d = TheDevice();
  Context* context = d.contexts.Get(dc);
  Bitmap* bitmap = d.bitmaps.Get(handle);
  if (!context || context->isScreen || !bitmap) return {};
  if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != dc) return {};
  const HBITMAP previous = context->bitmap;
  if (Bitmap* old = d.bitmaps.Get(previous); old && old->selectedInto == dc) {
    old->selectedInto = {};
  }
  if (!bitmap->stock) bitmap->selectedInto = dc;
  context->bitmap = handle;
  return previous;
}

BOOL DeleteObject(HBITMAP handle) {
  Device& d = TheDevice();
  Bitmap* bitmap = d.bitmaps.Get(handle);
  if (!bitmap) return FALSE;
  if (bitmap->stock) return TRUE;
  // A bitmap still selected into a context is refused, as on the desktop:
  // the context would otherwise draw on nothing.
  if (d.contexts.Get(bitmap->selectedInto)) return FALSE;
  SettleStretchesFrom(&bitmap->surface);
  d.bitmaps.Remove(handle);
  return TRUE;
}
