// The one drawing palette: black at index 0, then five ramps of 51 entries
// through red, yellow, green, cyan, blue and magenta at intensity 250.
#pragma once

#include "platform/device/gdi.h"

extern HPALETTE DrawPalette;

// The 256 entries as the palette is created from them (flags 1 on each).
void FillDrawPaletteEntries(PALETTEENTRY (&entries)[256]);

// Creates the logical palette and stores it in DrawPalette. A refused
// creation leaves DrawPalette null; nothing tests it.
void BuildDrawPalette();

// Releases DrawPalette.
void DeleteDrawPalette();
