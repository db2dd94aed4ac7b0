// Logical palettes and the colour rules: how a colour reference becomes a
// stored pixel, in one place for every drawing call.
#include "platform/device/device_state.h"

using namespace device;

namespace device {

// Turns colour references into the pixels a surface stores, and keeps the palettes that this
// needs. ResolveColour takes a palette index straight from the reference or converts it to RGB,
// and for an Index8 surface searches for the nearest entry. Palettes live in the device's object
// table and contexts hold just their handles, so each call looks the handle up again and a stale
// one finds nothing.
uint8_t NearestEntry(const Palette& palette, uint32_t rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF);
  const int g = static_cast<int>((rgb >> 8) & 0xFF);
  const int b = static_cast<int>(rgb & 0xFF);
  int best = 0;
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so entry 0 always replaces it.
  int bestDistance = 1 << 30;
  for (int i = 0; i < palette.count; ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    const int dr = e.peRed - r;
    const int dg = e.peGreen - g;
    const int db = e.peBlue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {  // strict: the lowest index wins a tie
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

uint32_t ResolveColour(const Palette& palette, PixelFormat format, COLORREF colour) {
  if ((colour >> 24) == 0x01) {
    unsigned index = colour & 0xFFFF;
    // An index past the end takes the last entry: 0x010000FF with 16 entries gives 15. This needs
    // a palette of at least one entry.
    if (index >= palette.count) index = palette.count - 1u;
    return format == PixelFormat::Index8 ? index : palette.rgb[index];
  }
  const uint32_t rgb = ColourRefToScreen(colour);
  return format == PixelFormat::Index8 ? NearestEntry(palette, rgb) : rgb;
}

}  // namespace device

HPALETTE CreatePalette(const LOGPALETTE256& description) {
  if (description.palVersion != 0x300) return {};
  // At least one entry keeps count - 1 valid as the last index; at most 256 lets an index fit a
  // byte.
  if (description.palNumEntries < 1 || description.palNumEntries > 256) return {};
  return TheDevice().palettes.Add(
      MakePalette(description.palPalEntry, description.palNumEntries));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
  Device& d = TheDevice();
  Context* context = d.contexts.Get(dc);
  // Both handles are checked before anything changes, so a failed call leaves the context's
  // palette as it was.
  if (!context || !d.palettes.Get(palette)) return {};
  const HPALETTE previous = context->palette;
  context->palette = palette;
  return previous;
}

UINT RealizePalette(HDC dc) {
  Target target;
  if (!ResolveTargetAsIs(dc, target)) return 0;
  return target.palette->count;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF colour) {
  const Palette* palette = TheDevice().palettes.Get(handle);
  if (!palette) return static_cast<UINT>(CLR_INVALID);
  return static_cast<UINT>(ResolveColour(*palette, PixelFormat::Index8, colour));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* out) {
  const Palette* palette = TheDevice().palettes.Get(handle);
  if (!palette || !out || start >= palette->count) return 0;
  // Compared by subtraction, as start + count could wrap. With 256 entries, start 250 and count 10
  // copy 6.
  const UINT copied = count < palette->count - start ? count : palette->count - start;
  for (UINT i = 0; i < copied; ++i) out[i] = palette->entries[start + i];
  return copied;
}

// Contexts are not searched: Remove bumps the slot's generation, so handles they still keep stop
// resolving.
BOOL DeleteObject(HPALETTE handle) {
  Device& d = TheDevice();
  const Palette* palette = d.palettes.Get(handle);
  if (!palette) return FALSE;
  if (palette->stock) return TRUE;  // stock objects outlive every caller
  // Contexts that still hold it fall back to the default palette.
  d.palettes.Remove(handle);
  return TRUE;
}
