// Read-only views of the device's objects for tests and tools.
#include <vector>

#include "platform/device/device_state.h"
#include "platform/device/gdi_inspect.h"
#include "platform/device/row_bands.h"
#include "platform/device/screen_fade.h"
#include "platform/device/screen_refresh.h"
#include "platform/device/screen_stretch.h"

using namespace device;

namespace {

// The view borrows the surface's own storage and copies no pixels, so it dangles once that storage
// is freed or reallocated.
PixelView ViewOf(const Surface& s) {
  PixelView view;
  view.width = s.width;
  view.height = s.height;
  if (s.format == PixelFormat::Index8) {
    view.indices = s.index.data();
  } else {
    view.rgb = s.rgb.data();
  }
  return view;
}

}  // namespace

PixelView InspectBitmap(HBITMAP handle) {
  const Bitmap* bitmap = TheDevice().bitmaps.Get(handle);
  return bitmap ? ViewOf(bitmap->surface) : PixelView{};
}

PixelView InspectContext(HDC dc) {
  Target target;
  // The target's surface is looked at only when the context resolved; otherwise the view is empty,
  // with both pointers null.
  return ResolveTarget(dc, target) ? ViewOf(*target.surface) : PixelView{};
}

ContextSelection InspectSelection(HDC dc) {
  const Context* context = TheDevice().contexts.Get(dc);
  if (!context) return ContextSelection{{}, {}, {}, 0, 0, FontKind::System};
  return ContextSelection{context->bitmap,   context->palette,    context->brush,
                          context->bkColour, context->textColour, context->font};
}

HPALETTE DefaultPalette() { return TheDevice().defaultPalette; }

LiveObjectCounts CountLiveObjects() {
  const Device& d = TheDevice();
  LiveObjectCounts counts;
  // Adding the negated flag counts 1 for a caller's object and 0 for the device's own.
  d.contexts.ForEach([&](HDC, const Context& c) { counts.contexts += !c.isScreen; });
  d.bitmaps.ForEach([&](HBITMAP, const Bitmap& b) { counts.bitmaps += !b.stock; });
  d.palettes.ForEach([&](HPALETTE, const Palette& p) { counts.palettes += !p.stock; });
  d.brushes.ForEach([&](HBRUSH, const Brush& b) { counts.brushes += !b.stock; });
  return counts;
}

void ResetDevice() {
  SettleScreen();
  StopRowBands();
  EndScreenFade();
  SetScreenFadeFrames(kDefaultScreenFadeFrames);
  ForgetScreenRefreshes();
  Device& d = TheDevice();
  // Handles are gathered first and removed afterwards, so that no table changes while ForEach is
  // walking it.
  std::vector<HDC> contexts;
  std::vector<HBITMAP> bitmaps;
  std::vector<HPALETTE> palettes;
  std::vector<HBRUSH> brushes;
  d.contexts.ForEach([&](HDC h, const Context& c) {
    if (!c.isScreen) contexts.push_back(h);
  });
  d.bitmaps.ForEach([&](HBITMAP h, const Bitmap& b) {
    if (!b.stock) bitmaps.push_back(h);
  });
  d.palettes.ForEach([&](HPALETTE h, const Palette& p) {
    if (!p.stock) palettes.push_back(h);
  });
  d.brushes.ForEach([&](HBRUSH h, const Brush& b) {
    if (!b.stock) brushes.push_back(h);
  });
  // Removal goes straight to the tables and not through DeleteObject, which would refuse a bitmap
  // still selected into a context.
  for (HDC h : contexts) d.contexts.Remove(h);
  for (HBITMAP h : bitmaps) d.bitmaps.Remove(h);
  for (HPALETTE h : palettes) d.palettes.Remove(h);
  for (HBRUSH h : brushes) d.brushes.Remove(h);
  // The screen's context was left out of the removal above, so its handle still resolves here and
  // callers holding it can go on using it.
  Context& screen = *d.contexts.Get(d.screenDc);
  // Assigning a fresh Context also clears the screen flag, the palette and the brush, so these are
  // set again below. Without the flag, CountLiveObjects would count this context as a caller's,
  // and the next reset would remove it.
  screen = Context{};
  screen.isScreen = true;
  screen.palette = d.defaultPalette;
  screen.brush = d.whiteBrush;
}
