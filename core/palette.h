// The 256 colours of the one drawing palette: black at index 0, then five
// ramps of 51 entries through red, yellow, green, cyan, blue and magenta at
// intensity 250. A plain table: the logical palette made from it belongs to
// the saver window (zoom/draw_palette.h makes and releases it).
#pragma once

#include <array>
#include <cstdint>

struct PaletteColour {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  uint8_t Flags;
};

// The flag every entry carries: reserved to this palette.
constexpr uint8_t kPaletteReserved = 1;

extern const std::array<PaletteColour, 256> kDrawPaletteColours;
