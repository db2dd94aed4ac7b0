// The drawing palette's entries and the one logical palette made from them.
#include "core/palette.h"

HPALETTE DrawPalette{};

void FillDrawPaletteEntries(PALETTEENTRY (&entries)[256]) {
  entries[0] = {0, 0, 0, PC_RESERVED};
  for (int i = 0; i < 51; ++i) {
    const BYTE up = static_cast<BYTE>(5 * i);
    const BYTE down = static_cast<BYTE>(250 - 5 * i);
    entries[1 + i] = {250, up, 0, PC_RESERVED};
    entries[52 + i] = {down, 250, 0, PC_RESERVED};
    entries[103 + i] = {0, 250, up, PC_RESERVED};
    entries[154 + i] = {0, down, 250, PC_RESERVED};
    entries[205 + i] = {up, 0, 250, PC_RESERVED};
  }
}

void BuildDrawPalette() {
  LOGPALETTE256 description;
  description.palVersion = 0x300;
  description.palNumEntries = 256;
  FillDrawPaletteEntries(description.palPalEntry);
  DrawPalette = CreatePalette(description);
}

void DeleteDrawPalette() { DeleteObject(DrawPalette); }
