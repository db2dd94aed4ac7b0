/*
 * Turns the core's 256-entry colour table into a GDI logical palette, and later deletes that
 * palette and nulls the owner's handle.
 */
#include "zoom/draw_palette.h"

#include "core/palette.h"

HPALETTE BuildDrawPalette() {
  LOGPALETTE256 description;
  description.palVersion = 0x300;
  description.palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    const PaletteColour& c = kDrawPaletteColours[i];
    description.palPalEntry[i] = {c.Red, c.Green, c.Blue, c.Flags};
  }
  return CreatePalette(description);
}

void DeleteDrawPalette(HPALETTE& palette) {
  DeleteObject(palette);
  palette = HPALETTE{};
}
