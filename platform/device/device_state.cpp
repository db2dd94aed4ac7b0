// The one device instance with its stock objects, and the lookup every
// drawing call starts with.
#include "platform/device/device_state.h"

#include <new>

#include "platform/device/screen_stretch.h"

namespace device {
namespace {

// The twenty colours a desktop of this kind keeps in every palette; index 0
// is black so that a context without a palette of its own still draws black
// as index 0.
constexpr PALETTEENTRY kDesktopColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

Device::Device() {
  auto palette = MakePalette(kDesktopColours, 20);
  palette->stock = true;
  defaultPalette = palettes.Add(std::move(palette));

  auto bitmap = std::make_unique<Bitmap>();
  MakeSurface(bitmap->surface, 1, 1, PixelFormat::Index8);
  bitmap->stock = true;
  stockBitmap = bitmaps.Add(std::move(bitmap));

  blackBrush = brushes.Add(std::make_unique<Brush>(Brush{RGB(0, 0, 0), true}));
  whiteBrush = brushes.Add(std::make_unique<Brush>(Brush{RGB(255, 255, 255), true}));

  auto screenContext = std::make_unique<Context>();
  screenContext->isScreen = true;
  screenContext->palette = defaultPalette;
  screenContext->brush = whiteBrush;
  screenDc = contexts.Add(std::move(screenContext));
}

Device& TheDevice() {
  // Never destroyed: objects of other files may release handles from their
  // own destructors at exit, after a static device would be gone.
  static Device* device = new Device;
  return *device;
}

bool ResolveTarget(HDC dc, Target& target) {
  if (!ResolveTargetAsIs(dc, target)) return false;
  if (target.context->isScreen) {
    SettleScreen();
  } else {
    SettleStretchesFrom(target.surface);
  }
  return true;
}

bool ResolveTargetAsIs(HDC dc, Target& target) {
  Device& d = TheDevice();
  Context* context = d.contexts.Get(dc);
  if (!context) return false;
  Surface* surface;
  if (context->isScreen) {
    surface = &d.screen;
  } else {
    Bitmap* bitmap = d.bitmaps.Get(context->bitmap);
    if (!bitmap) return false;
    surface = &bitmap->surface;
  }
  const Palette* palette = d.palettes.Get(context->palette);
  target.context = context;
  target.surface = surface;
  target.palette = palette ? palette : d.palettes.Get(d.defaultPalette);
  return true;
}

std::unique_ptr<Palette> MakePalette(const PALETTEENTRY* entries, int count) {
  auto palette = std::make_unique<Palette>();
  palette->count = static_cast<uint16_t>(count);
  for (int i = 0; i < count; ++i) {
    palette->entries[i] = entries[i];
    palette->rgb[i] = ScreenRgb(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
  }
  return palette;
}

bool MakeSurface(Surface& surface, int width, int height, PixelFormat format) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  surface.generation = ++surfaceGenerations;  // whatever it held is gone
  try {
    if (format == PixelFormat::Index8) {
      surface.index.assign(pixels, 0);
      surface.rgb.clear();
    } else {
      surface.rgb.assign(pixels, 0);
      surface.index.clear();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  surface.width = width;
  surface.height = height;
  surface.format = format;
  return true;
}

}  // namespace device
